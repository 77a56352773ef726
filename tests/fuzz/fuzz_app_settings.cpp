// The settings file (config/client.json, user-editable). Anything it accepts has a well-formed
// https base address ending in "/" that normalises to itself.
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "platform/app_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto text = wordgame::fuzz::asText(data, size);
  auto settings = wordgame::parseAppSettings(text, "fuzz.json");
  if (!settings.ok()) {
    FUZZ_CHECK(!settings.error().message.empty());
  } else {
    const std::string& url = settings.value().serverBaseUrl;
    FUZZ_CHECK(url.starts_with("https://") && url.ends_with("/"));
    auto again = wordgame::normalizeServerBaseUrl(url);
    FUZZ_CHECK(again.ok() && again.value() == url);
    FUZZ_CHECK(settings.value().versionCode >= 0);
    (void)settings.value().serverHostPort();
  }
  // The same bytes as a bare address (the command-line flag's path).
  auto url = wordgame::normalizeServerBaseUrl(text);
  if (url.ok()) {
    FUZZ_CHECK(url.value().starts_with("https://") && url.value().ends_with("/"));
    FUZZ_CHECK(url.value().size() > 9 && url.value()[8] != '/');  // a host follows the scheme
  }
  return 0;
}
