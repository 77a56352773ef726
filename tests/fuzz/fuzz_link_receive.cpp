// Client side: the whole receive path of the match link. Each input arrives three ways: as a raw
// message, and as the JSON body of a MESSAGE on the match queue and on the error queue. The
// handler decodes it into the match state on the calling thread (standing for the io thread);
// frames then run the dispatcher and the general-error hand-off on the main thread.
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "support/test_link.h"

namespace {

std::string message(const std::string& subscription, std::string_view body) {
  return "MESSAGE\nsubscription:" + subscription + "\n\n" + std::string(body) + '\0';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static wordgame::TestLink link;
  const std::string_view input = wordgame::fuzz::asText(data, size);
  wordgame::SocketHandler& s = *link.socket;
  link.ws->deliverMessage(std::string(input));
  link.ws->deliverMessage(message(s.RECEIPT1.get(), input));
  link.ws->deliverMessage(message(s.ErrorReceipt.get(), input));
  link.test.engine.frame();
  // A raised hint flag has its own data and no other hint's: a correct letter empties both lists.
  if (s.HintCorrectFlag.exchange(false))
    FUZZ_CHECK(s.HintIncludedWords.get().empty() && s.HintWrongWords.get().empty());
  if (s.HintIncludedFlag.exchange(false)) FUZZ_CHECK(!s.HintIncludedWords.get().empty());
  s.ResetFlags();
  FUZZ_CHECK(s.OwnPlayerRows.get().empty() && s.AnswerWord.get().empty());
  (void)link.test.log.takeLines();
  link.ws->clearSent();
  return 0;
}
