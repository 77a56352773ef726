// Client side: the streaming reader of match-event bodies. Whatever it reads itself must be a
// JSON object the tree parser reads too, with the same value in every member a handler reads;
// whatever it leaves goes to the tree (fuzz_link_receive covers that path).
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "game/matchlink/event_body.h"
#include "platform/json_read.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input = wordgame::fuzz::asText(data, size);
  wordgame::EventBody flat;
  if (!flat.read(input)) return 0;
  auto tree = wordgame::parseJson(input);
  FUZZ_CHECK(tree.ok());
  FUZZ_CHECK(tree.value().is_object());
  const wordgame::TreeEventFields fromTree(tree.value());
  const wordgame::Json* event = fromTree.member("event");
  FUZZ_CHECK(event != nullptr && event->is_string() && event->get<std::string>() == flat.eventName());
  for (std::string_view key : wordgame::EventBody::kMembers) {
    if (key == "event") continue;
    const wordgame::Json* mine = flat.member(key);
    const wordgame::Json* theirs = fromTree.member(key);
    FUZZ_CHECK((mine == nullptr) == (theirs == nullptr));
    const auto myList = flat.list(key);
    const auto theirList = fromTree.list(key);
    FUZZ_CHECK(myList.present == theirList.present && myList.isList == theirList.isList);
    if (myList.isList) {
      FUZZ_CHECK(myList.entries.size() == theirList.entries.size());
      for (std::size_t i = 0; i < myList.entries.size(); ++i) {
        FUZZ_CHECK(myList.entries[i] == theirList.entries[i] && myList.entries[i].type() == theirList.entries[i].type());
      }
    } else if (mine) {
      FUZZ_CHECK(*mine == *theirs && mine->type() == theirs->type());
    }
  }
  return 0;
}
