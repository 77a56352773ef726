// Control-protocol lines (stdin of the headless front end, test scripts). Every line parses to
// nothing, a command or an error with a message; the word splitter, the UTF-8 decoder used by
// "type" and the number readers see the same bytes.
#include <cmath>
#include <cstdint>
#include <string>

#include "frontend/headless/command_line.h"
#include "frontend/headless/commands.h"
#include "fuzz_check.h"

namespace control = wordgame::control;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto line = wordgame::fuzz::asText(data, size);
  auto command = control::parseCommand(line);
  if (!command.ok()) FUZZ_CHECK(!command.error().message.empty());
  if (command.ok() && command.value()) {
    if (const auto* advance = std::get_if<control::AdvanceCommand>(&*command.value())) {
      FUZZ_CHECK(std::isfinite(advance->seconds) && advance->seconds <= control::kMaxAdvanceSeconds);
    }
    if (const auto* frames = std::get_if<control::FramesCommand>(&*command.value())) {
      FUZZ_CHECK(frames->count <= control::kMaxFrames);
    }
    if (const auto* wait = std::get_if<control::WaitCommand>(&*command.value())) {
      FUZZ_CHECK(std::isfinite(wait->timeoutSeconds) && wait->timeoutSeconds <= control::kMaxWaitSeconds);
    }
  }
  auto words = control::splitCommandLine(line);
  if (!words.ok()) FUZZ_CHECK(!words.error().message.empty());

  if (auto number = control::parseNumber(line)) FUZZ_CHECK(std::isfinite(*number));
  (void)control::parseInteger(line);

  // Snapshot comparison reads the expected word by the type of the value found.
  const nlohmann::ordered_json samples[] = {nullptr, true, 1.5, "text", nlohmann::ordered_json::array()};
  for (const auto& actual : samples) (void)control::snapshotValueEquals(actual, std::string(line));
  return 0;
}
