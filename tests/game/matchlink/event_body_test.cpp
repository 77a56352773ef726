// The streaming reader of event bodies: which bodies it reads itself and which it leaves to the
// tree, that what it reads equals the tree's reading, and that through the handler every body
// ends as it did with the tree alone (same state, same refusal).
#include <set>

#include "game/matchlink/event_body.h"
#include "link_rig.h"
#include "platform/json_read.h"

namespace wordgame::testing {
namespace {

// One row of the table that the first test walks. streamed is the exact value EventBody::read must
// return for body, so a body that starts being read directly fails the test just as one that stops
// being read does; what only labels the failure output.
struct BodyCase {
  const char* what;
  std::string body;
  bool streamed;
};

// The table is a function-local static, so it is built on the first call and the returned
// reference stays valid for the callers' whole run. For a row with streamed true the test also
// parses the body as a tree, so such a body must be valid JSON with a text under "event".
const std::vector<BodyCase>& bodyCases() {
  static const std::vector<BodyCase> cases = {
      {"the server's submitted", R"({"event":"submitted","me":true,"entity":[2,1,0,0,2],"done":false})", true},
      {"JSON's whitespace", "\t{ \"event\" : \"validated\" ,\r\n\"entity\" : [ 2 , 2 ] }\n", true},
      {"texts read as numbers and booleans", R"({"event":"submitted","me":"TRUE","entity":["2","-1",null,true]})", true},
      {"members no handler reads", R"({"x":1,"event":"draw","current":false,"y":"z","z":null})", true},
      {"an empty list", R"({"event":"validated","entity":[]})", true},
      {"the largest unsigned", R"({"event":"draw","current":true,"answer":18446744073709551615})", true},
      {"a negative figure", R"({"event":"victory","current":true,"answer":"a","lvl1":-9223372036854775808})", true},
      {"a scalar entity", R"({"event":"submitted","me":true,"entity":5})", true},
      {"a later member wins", R"({"event":"validated","entity":[1],"entity":7})", true},
      // Left to the tree: what it alone can judge, or what this reader does not take.
      {"truncated", R"({"event":"submitted","me":true,"entity":[2,1)", false},
      {"trailing text", R"({"event":"started"} x)", false},
      {"two documents", R"({"event":"started"}{})", false},
      {"a trailing comma", R"({"event":"started",})", false},
      {"a float", R"({"event":"submitted","me":true,"entity":[1.5,0,0,0,0]})", false},
      {"an exponent", R"({"event":"validated","entity":[1e2]})", false},
      {"a leading zero", R"({"event":"victory","current":true,"lvl1":01})", false},
      {"beyond 64 bits", R"({"event":"draw","current":true,"answer":18446744073709551616})", false},
      {"below 64 bits", R"({"event":"draw","current":true,"answer":-9223372036854775809})", false},
      {"an escape", R"({"event":"sub\u006ditted","me":true,"entity":[2,2,2,2,2]})", false},
      {"Persian text", R"({"event":"victory","current":true,"answer":"کتاب"})", false},
      {"a control character", "{\"event\":\"started\",\"a\":\"\x01\"}", false},
      {"a nested object", R"({"event":"provideMatch","match":{"players":[]}})", false},
      {"a list of lists", R"({"event":"validated","entity":[[2]]})", false},
      {"a list under another name", R"({"event":"hinted","hint":["1","a"]})", false},
      {"a second entity list", R"({"event":"validated","entity":[1],"entity":[2]})", false},
      {"more codes than a row", R"({"event":"validated","entity":[1,2,3,4,5,6,7,8,9]})", false},
      {"an event that is not a text", R"({"event":5})", false},
      {"no event", R"({"entity":"room","type":"full"})", false},
      {"not an object", R"(["event","started"])", false},
      {"deep nesting", std::string(100, '[') + std::string(100, ']'), false},
      {"a bare word", "true", false},
      {"empty", "", false},
  };
  return cases;
}

TEST(EventBody, ReadsPlainBodiesItselfAndAgreesWithTheTree) {
  for (const BodyCase& c : bodyCases()) {
    SCOPED_TRACE(c.what);
    EventBody flat;
    // An ASSERT leaves the whole test, not just this case, so the first wrong answer hides the
    // rows after it. The trace above names the row that failed.
    ASSERT_EQ(flat.read(c.body), c.streamed);
    // For a body left to the tree only the refusal is checked here. Several of them, such as the
    // empty one or the truncated one, have no tree to compare with.
    if (!c.streamed) continue;
    auto tree = parseJson(c.body);
    ASSERT_TRUE(tree.ok());
    // Both readers now answer through the same calls, member and list, so the loop below can ask
    // each the same question for each key and compare the replies.
    const TreeEventFields fromTree(tree.value());
    EXPECT_EQ(flat.eventName(), tree.value()["event"].get<std::string>());
    for (std::string_view key : EventBody::kMembers) {
      // The event name was compared just above through eventName, so it is left out of the member
      // comparison.
      if (key == "event") continue;
      const Json* mine = flat.member(key);
      const Json* theirs = fromTree.member(key);
      // The two pointers lead into different objects, so only null against non-null is compared.
      // This also guarantees that theirs can be dereferenced below whenever mine is set.
      ASSERT_EQ(mine != nullptr, theirs != nullptr) << key;
      const EventFields::List myList = flat.list(key);
      const EventFields::List theirList = fromTree.list(key);
      EXPECT_EQ(myList.present, theirList.present) << key;
      EXPECT_EQ(myList.isList, theirList.isList) << key;
      if (myList.isList) {
        // Each reader's entries are copied into a JSON array first, so the comparison does not
        // depend on how either one stores its list.
        EXPECT_EQ(Json(std::vector<Json>(myList.entries.begin(), myList.entries.end())),
                  Json(std::vector<Json>(theirList.entries.begin(), theirList.entries.end())))
            << key;
      } else if (mine) {
        EXPECT_EQ(*mine, *theirs) << key;
        // JSON equality compares numbers by value, so a signed 5 equals an unsigned 5. The type is
        // checked as well, because a handler may treat the two kinds differently at the edges of
        // the range.
        EXPECT_EQ(mine->type(), theirs->type()) << key;
      }
    }
  }
}

// Through the handler: what each body raises and the refusal it logs.
TEST_F(LinkTest, EveryBodyEndsAsTheTreeReadingEndsIt) {
  openAndConnect("u-1");
  struct Case {
    std::string body;
    std::set<std::string> raised;
    std::string logged;  // the refusal, "" for none
  };
  const std::vector<Case> cases = {
      {R"({"event":"submitted","me":true,"entity":[2,1,0,0,2],"done":false})", {"own"}, ""},
      {R"({"event":"sub\u006ditted","me":true,"entity":[2,2,2,2,2]})", {"own"}, ""},
      {R"({"event":"submitted","me":"no","entity":[2,1,0,0,2]})", {}, R"(Error! field "me": "no" is not true or false)"},
      {R"({"event":"submitted","entity":[2,1,0,0,2]})", {}, R"(Error! field "me": missing)"},
      {R"({"event":"submitted","me":false,"entity":5})", {}, R"(Error! "entity" is not a list)"},
      {R"({"event":"submitted","me":false})", {}, R"(Error! no "entity")"},
      {R"({"event":"validated","entity":[4294967296]})", {}, R"(Error! "entity": 4294967296 is out of the 32-bit range)"},
      {R"({"event":"validated","entity":[null]})", {}, R"(Error! "entity": not an integer)"},
      {R"({"event":"submitted","me":true,"entity":[1.5]})", {}, R"(Error! "entity": not an integer)"},
      {R"({"event":"submitted","me":true,"entity":[2,1)", {}, "Error! message body is not JSON: not valid JSON"},
      {std::string(100, '[') + std::string(100, ']'), {}, "Error! message body is not JSON: JSON nested deeper than 64"},
      {R"({"event":"draw","current":"yes"})", {}, R"(Error! field "current": "yes" is not true or false)"},
      {R"({"event":"defeat","current":true,"answer":null})", {}, R"(Error! field "answer": not a text)"},
      {R"({"event":"defeat","current":true,"answer":"w"})", {"lose"}, ""},
      {R"({"event":"canceled"})", {"canceled"}, ""},
  };
  // The cases share one connection. A refused body must therefore leave the link able to take the
  // next one, as the accepted bodies after the refused ones show.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    SocketHandler& s = *socket();
    // State, flags and log lines left by the previous case are dropped here, so what is collected
    // below comes from this body alone.
    s.ResetFlags();
    (void)rig.log.takeLines();
    message(c.body);
    std::set<std::string> raised;
    // The flags are read straight after delivery with no frame in between, because a frame would
    // let the dispatcher take them first. exchange also clears what it reads.
    if (s.OwnsubmittedFlag.exchange(false)) raised.insert("own");
    if (s.Lose.exchange(false)) raised.insert("lose");
    if (s.CanceledFlag.exchange(false)) raised.insert("canceled");
    EXPECT_EQ(raised, c.raised);
    std::string refusal;
    for (const std::string& line : rig.log.takeLines()) {
      // rfind from position 0 is a prefix test. If several lines matched, the last would be kept;
      // with none, refusal stays empty, which is what the accepted cases expect.
      if (line.rfind("Error! ", 0) == 0) refusal = line;
    }
    EXPECT_EQ(refusal, c.logged);
  }
}

}  // namespace
}  // namespace wordgame::testing
