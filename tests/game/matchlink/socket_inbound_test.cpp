// SocketHandler's inbound side: every event body → match state and raised flags, the failure
// rules, collapsing events, the error queue, and frames that change nothing.
#include <algorithm>
#include <functional>
#include <set>

#include "engine/fields.h"
#include "engine/tree_snapshot.h"
#include "link_rig.h"

namespace wordgame::testing {
namespace {

using namespace std::string_literals;

// The names of the raised flags; clears them, as the dispatcher would.
std::set<std::string> takeRaised(SocketHandler& s) {
  // Pairs each flag with the name the expected sets use. A flag missing from this table is neither
  // reported nor cleared, so a new one has to be added here before a case can expect it or notice
  // it being raised by mistake.
  const std::pair<const char*, std::atomic<bool>*> flags[] = {
      {"StartedFlag", &s.StartedFlag}, {"OwnsubmittedFlag", &s.OwnsubmittedFlag},
      {"RivalsubmittedFlag", &s.RivalsubmittedFlag}, {"wrong_wordFlag", &s.wrong_wordFlag},
      {"NotifWin", &s.NotifWin}, {"NotifLose", &s.NotifLose}, {"NotifDraw", &s.NotifDraw},
      {"Win", &s.Win}, {"Lose", &s.Lose}, {"Draw", &s.Draw}, {"NoMoreTry", &s.NoMoreTry},
      {"NoMoreTryLose", &s.NoMoreTryLose}, {"findword", &s.findword}, {"winafterloss", &s.winafterloss},
      {"LoadOwnMatrix", &s.LoadOwnMatrix}, {"LoadRivalMatrix", &s.LoadRivalMatrix},
      {"HintCorrectFlag", &s.HintCorrectFlag}, {"HintWrongFlag", &s.HintWrongFlag},
      {"HintIncludedFlag", &s.HintIncludedFlag}, {"CanceledFlag", &s.CanceledFlag}};
  std::set<std::string> raised;
  for (const auto& [name, flag] : flags) {
    // exchange reads and clears in one atomic step, so a raised flag is reported once and a second
    // call straight afterwards returns an empty set.
    if (flag->exchange(false)) raised.insert(name);
  }
  return raised;
}

// Turns the stored rows into plain integers so that they can be compared with literals. No rows
// gives {}, while one row without codes gives {{}}, and the "validated with an empty row" case
// relies on that difference.
std::vector<std::vector<int>> rowsOf(const SharedValue<std::vector<RowMarks>>& rows) {
  std::vector<std::vector<int>> out;
  for (const RowMarks& row : rows.get()) out.push_back(row.codes());
  return out;
}

// The record holds three things worth noticing: the player u-1 has no matrix, the rival's level is
// the text "7", and the rival's first row has six codes instead of five. The record case checks
// what becomes of each.
const std::string kMatchRecord =
    R"({"event":"provideMatch","match":{"id":"m1","league":0,"createdDate":"2030-01-01T00:00:05Z","duration":180,)"
    R"("players":[{"user":{"id":"u-1","name":"من","tag":"A1","level":3,"loss":1,"win":2,"avatar":4}},)"
    R"({"user":{"id":"r-9","name":"حریف","tag":"B2","level":"7","loss":5,"win":6,"avatar":11},)"
    R"("matrix":[[0,1,2,0,0,9],[2,2,1,0,0],[2,2,2,2,1]],"present":true}]}})";

// before seeds state after the reset and ahead of the body, and check looks at the result; either
// may be empty and is then skipped. raised is the exact set, so an extra flag fails a case as much
// as an absent one.
struct EventCase {
  const char* what;
  std::function<void(SocketHandler&)> before;
  std::string body;
  std::set<std::string> raised;
  std::function<void(SocketHandler&)> check;
};

TEST_F(LinkTest, EveryEventBodyBecomesMatchState) {
  // The user name has to be the id of the first player in kMatchRecord, since the record case
  // expects r-9, and not u-1, to end up as the rival.
  openAndConnect("u-1");
  const std::vector<EventCase> cases = {
      {"own winning row", [](SocketHandler& s) { s.Answertemp.set("کتاب"); },
       R"({"event":"submitted","me":true,"entity":[2,2,2,2,2],"done":true})",
       {"OwnsubmittedFlag", "findword"},
       [](SocketHandler& s) {
         EXPECT_EQ(s.OwnResult.get(), (std::vector<int>{2, 2, 2, 2, 2}));
         EXPECT_EQ(s.OwnPlayerRows.get().size(), 1u);
         EXPECT_TRUE(s.Done.load());
         // The body carries no answer, so the word comes from Answertemp, which the case filled
         // beforehand.
         EXPECT_EQ(s.AnswerWord.get(), "کتاب");
       }},
      {"own row with a Persian answer", {}, R"({"event":"submitted","me":true,"entity":[0,1,0,0,2],"answer":"سلام"})",
       {"OwnsubmittedFlag", "NoMoreTry"}, [](SocketHandler& s) { EXPECT_EQ(s.AnswerWord.get(), "سلام"); }},
      {"a Latin answer is upper-cased", {}, R"({"event":"submitted","me":true,"entity":[0,0,0,0,0],"answer":"abcde"})",
       {"OwnsubmittedFlag", "NoMoreTry"}, [](SocketHandler& s) { EXPECT_EQ(s.AnswerWord.get(), "ABCDE"); }},
      {"answer and done: the answer ends as the word sent", [](SocketHandler& s) { s.Answertemp.set("sent"); },
       R"({"event":"submitted","me":true,"entity":[2,2,2,2,2],"answer":"xx","done":"TRUE"})",
       {"OwnsubmittedFlag", "NoMoreTry", "findword"}, [](SocketHandler& s) { EXPECT_EQ(s.AnswerWord.get(), "sent"); }},
      {"done false", {}, R"({"event":"submitted","me":true,"entity":[1,0,0,0,0],"done":false})", {"OwnsubmittedFlag"},
       [](SocketHandler& s) { EXPECT_FALSE(s.Done.load()); }},
      {"rival row; answer and done not read", {},
       R"({"event":"submitted","me":false,"entity":[1,1,0,0,2],"answer":"no","done":true})", {"RivalsubmittedFlag"},
       [](SocketHandler& s) {
         EXPECT_EQ(s.RivalResult.get(), (std::vector<int>{1, 1, 0, 0, 2}));
         EXPECT_EQ(rowsOf(s.RivalPlayerRows), (std::vector<std::vector<int>>{{1, 1, 0, 0, 2}}));
         // The body does hold "answer":"no" and "done":true. Both values stay at their reset state
         // because the row belongs to the rival.
         EXPECT_TRUE(s.AnswerWord.get().empty());
         EXPECT_FALSE(s.Done.load());
       }},
      {"validated all 2 with ten rows wins after the loss",
       [](SocketHandler& s) { s.OwnPlayerRows.set(std::vector<RowMarks>(9, RowMarks{0, 0, 0, 0, 0})); },
       R"({"event":"validated","entity":[2,"2",2,2,2]})", {"OwnsubmittedFlag", "winafterloss"},
       [](SocketHandler& s) { EXPECT_EQ(s.OwnPlayerRows.get().size(), 10u); }},
      {"validated reaching ten rows without the word",
       [](SocketHandler& s) { s.OwnPlayerRows.set(std::vector<RowMarks>(9, RowMarks{0, 0, 0, 0, 0})); },
       R"({"event":"validated","entity":[2,1,2,2,2]})", {"OwnsubmittedFlag", "NoMoreTryLose"}, {}},
      {"validated below ten rows", [](SocketHandler& s) { s.OwnPlayerRows.set(std::vector<RowMarks>(8, RowMarks())); },
       R"({"event":"validated","entity":[2,1,2,2,2]})", {"OwnsubmittedFlag"}, {}},
      {"validated with an empty row", {}, R"({"event":"validated","entity":[]})", {"OwnsubmittedFlag", "winafterloss"},
       [](SocketHandler& s) { EXPECT_EQ(rowsOf(s.OwnPlayerRows), (std::vector<std::vector<int>>{{}})); }},
      {"included-letters hint keeps the kind first", {}, R"({"event":"hinted","hint":["1","a","ب"]})",
       {"HintIncludedFlag"},
       [](SocketHandler& s) {
         // Only the letters are changed: "a" becomes "A", the Persian letter has no case and
         // stays, and the kind "1" remains as the first entry.
         EXPECT_EQ(s.HintIncludedWords.get(), (std::vector<std::string>{"1", "A", "ب"}));
         EXPECT_TRUE(s.HintWrongWords.get().empty());
       }},
      {"wrong-letters hint", {}, R"({"event":"hinted","hint":[0,"x"]})", {"HintWrongFlag"},
       [](SocketHandler& s) { EXPECT_EQ(s.HintWrongWords.get(), (std::vector<std::string>{"0", "X"})); }},
      {"correct-letter hint empties both lists",
       [](SocketHandler& s) { s.HintIncludedWords.set({"1", "A"}); s.HintWrongWords.set({"0", "B"}); },
       R"({"event":"hinted","hint":["2","q",3]})", {"HintCorrectFlag"},
       [](SocketHandler& s) {
         // The body ["2","q",3] is read as kind, letter and place, so the letter ends as "Q" and
         // the place as 3, stored without any shift.
         EXPECT_EQ(s.HintCorrectWord.get(), "Q");
         EXPECT_EQ(s.HintCorrectWordIndex.load(), 3);
         // Both lists were seeded before the body arrived, so finding them empty shows that this
         // kind of hint clears them.
         EXPECT_TRUE(s.HintIncludedWords.get().empty());
         EXPECT_TRUE(s.HintWrongWords.get().empty());
       }},
      {"an unknown hint kind clears and raises nothing", [](SocketHandler& s) { s.HintCorrectWord.set("Q"); },
       R"({"event":"hinted","hint":["7","a"]})", {},
       [](SocketHandler& s) {
         EXPECT_EQ(s.HintCorrectWord.get(), "");
         // -1 stands for no place. The letter seeded as "Q" is gone too, so the old hint is
         // cleared even though the kind 7 is not recognised.
         EXPECT_EQ(s.HintCorrectWordIndex.load(), -1);
       }},
      {"victory of this match", {}, R"({"event":"victory","current":true,"answer":"abc","lvl1":3,"lvl2":"4","xp1":10,"xp2":25})",
       {"Win"},
       [](SocketHandler& s) {
         EXPECT_EQ(s.AnswerWord.get(), "ABC");
         EXPECT_EQ(s.CurrentLevel.load(), 3);
         // lvl2 arrives as the text "4" and lvl1 as a number; both are accepted as integers.
         EXPECT_EQ(s.NextLevel.load(), 4);
         EXPECT_EQ(s.CurrentXp.load(), 10);
         EXPECT_EQ(s.NextXp.load(), 25);
       }},
      {"victory of another match reads nothing else", [](SocketHandler& s) { s.CurrentLevel.store(8); },
       R"({"event":"victory","current":false,"answer":"zzz","lvl1":1})", {"NotifWin"},
       [](SocketHandler& s) {
         EXPECT_EQ(s.AnswerWord.get(), "");
         // The body says lvl1 is 1, but the seeded 8 survives, because with current false nothing
         // beyond that member is stored.
         EXPECT_EQ(s.CurrentLevel.load(), 8);
       }},
      {"defeat", {}, R"({"event":"defeat","current":"true","answer":"کلمه"})", {"Lose"},
       [](SocketHandler& s) { EXPECT_EQ(s.AnswerWord.get(), "کلمه"); }},
      {"defeat elsewhere", {}, R"({"event":"defeat","current":false})", {"NotifLose"}, {}},
      {"draw", {}, R"({"event":"draw","current":true,"answer":"ab"})", {"Draw"},
       [](SocketHandler& s) { EXPECT_EQ(s.AnswerWord.get(), "AB"); }},
      {"draw elsewhere", {}, R"({"event":"draw","current":false})", {"NotifDraw"}, {}},
      {"canceled", {}, R"({"event":"canceled"})", {"CanceledFlag"}, {}},
      {"an unknown event", {}, R"({"event":"teleported","x":1})", {}, {}},
      {"match record: rival with three rows, player without", {}, kMatchRecord, {"LoadRivalMatrix"},
       [](SocketHandler& s) {
         // One copy is taken, so the expectations below all look at the same reading of the rival.
         const OtherPlayerInfo rival = s.OtherPlayer.get();
         EXPECT_EQ(rival.Id, "r-9");
         EXPECT_EQ(rival.Displayname, "حریف");
         EXPECT_EQ(rival.FriendCode, "B2");
         EXPECT_EQ(rival.level, 7);
         // Wins and losses differ, 6 against 5, and the body lists loss first, so swapping the two
         // would show up here.
         EXPECT_EQ(rival.win, 6);
         EXPECT_EQ(rival.loss, 5);
         EXPECT_EQ(rival.Avatar, 11);
         // The first row came as [0,1,2,0,0,9]. Its first five codes are kept and the sixth, 9, is
         // dropped without failing the record.
         EXPECT_EQ(rowsOf(s.RivalPlayerRows),
                   (std::vector<std::vector<int>>{{0, 1, 2, 0, 0}, {2, 2, 1, 0, 0}, {2, 2, 2, 2, 1}}));
         // The player's entry has no matrix, so there are no own rows and LoadOwnMatrix is absent
         // from the expected set.
         EXPECT_TRUE(s.OwnPlayerRows.get().empty());
         // createdDate is five seconds past midnight, and the expected start is the same five
         // seconds past kDeviceStart.
         EXPECT_EQ(s.StartTime.get(), kDeviceStart + std::chrono::seconds(5));
       }},
      {"a rival without an avatar keeps the previous one",
       [](SocketHandler& s) { s.OtherPlayer.update([](OtherPlayerInfo& o) { o.Avatar = 13; }); },
       R"({"event":"provideMatch","match":{"createdDate":"2030-01-01T00:00:00","players":[)"
       R"({"user":{"id":"r-2","name":"n","tag":"t","level":1,"loss":0,"win":0}}]}})",
       {}, [](SocketHandler& s) { EXPECT_EQ(s.OtherPlayer.get().Avatar, 13); }},
  };
  for (const auto& c : cases) {
    SocketHandler& s = *socket();
    // The order matters: reset first, then let before seed its values, then deliver. Seeding ahead
    // of the reset would lose the rows and words the case depends on.
    s.ResetFlags();
    // The result is thrown away; the call is made only to lower the flags in the table, so that
    // none from an earlier case is counted for this one.
    takeRaised(s);
    if (c.before) c.before(s);
    message(c.body);
    // No frame runs between the delivery and this line, so the dispatcher has not yet taken the
    // flags.
    EXPECT_EQ(takeRaised(s), c.raised) << c.what;
    if (c.check) {
      SCOPED_TRACE(c.what);
      c.check(s);
    }
  }
}

TEST_F(LinkTest, StartedRaisesItsFlagAndFetchesTheMatch) {
  openAndConnect();
  message(R"({"event":"started","matchId":"m1","league":3})");
  // The flag is only loaded here, not cleared, and it is still raised because no frame has run
  // since the message.
  EXPECT_TRUE(socket()->StartedFlag.load());
  const auto frames = sentFrames();
  // openAndConnect emptied the sent list after the subscriptions, so the single frame left is the
  // fetch that the event caused.
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].header("destination"), "/topic/match/fetch");
  EXPECT_TRUE(rig.logged("Started"));
}

// There is no set of expected flags here because the answer is the same for the whole table: a
// body that fails part of the way raises nothing.
struct FailureCase {
  const char* what;
  std::string body;
  std::function<void(SocketHandler&)> check;  // what was stored before the failure
};

TEST_F(LinkTest, ABadBodyEndsItsHandlingRaisesNothingAndKeepsWhatCameBefore) {
  openAndConnect("u-1");
  const std::vector<FailureCase> cases = {
      {"not JSON", "{\"event\":\"submitted\",", {}},
      {"not an object", R"(["event","started"])", {}},
      {"entity not a list", R"({"event":"submitted","me":true,"entity":5})",
       [](SocketHandler& s) { EXPECT_TRUE(s.OwnResult.get().empty()); }},
      {"a code that is not a number", R"({"event":"submitted","me":false,"entity":[1,"x",0,0,0]})",
       [](SocketHandler& s) { EXPECT_TRUE(s.RivalPlayerRows.get().empty()); }},
      {"a code beyond 32 bits", R"({"event":"validated","entity":[4294967296]})", {}},
      {"me missing", R"({"event":"submitted","entity":[2,2,2,2,2]})", {}},
      {"victory with a bad last figure keeps the first three",
       R"({"event":"victory","current":true,"answer":"a","lvl1":1,"lvl2":2,"xp1":3,"xp2":"many"})",
       [](SocketHandler& s) {
         // Members are stored one by one as they are read. The answer and the first three figures
         // are in place before "many" fails as xp2, and Win is not raised because the handling
         // ended there.
         EXPECT_EQ(s.AnswerWord.get(), "A");
         EXPECT_EQ(s.CurrentXp.load(), 3);
       }},
      {"a short matrix row ends the record at that row",
       R"({"event":"provideMatch","match":{"createdDate":"2030-01-01T00:00:00Z","players":[)"
       R"({"user":{"id":"r-1","name":"n","tag":"t","level":1,"loss":0,"win":0},"matrix":[[1,1,1,1,1],[2,2]]}]}})",
       [](SocketHandler& s) {
         // The second row has two codes where five are needed. The row before it was already
         // stored and stays, but LoadRivalMatrix is not raised.
         EXPECT_EQ(rowsOf(s.RivalPlayerRows), (std::vector<std::vector<int>>{{1, 1, 1, 1, 1}}));
       }},
      {"a bad rival level keeps the name", R"({"event":"provideMatch","match":{"createdDate":"2030-01-01T00:00:00Z",)"
       R"("players":[{"user":{"id":"r-5","name":"نام","tag":"t","level":"high","loss":0,"win":0}}]}})",
       [](SocketHandler& s) { EXPECT_EQ(s.OtherPlayer.get().Displayname, "نام"); }},
      {"a bad date stops before the players", R"({"event":"provideMatch","match":{"createdDate":"soon","players":[]}})", {}},
      {"hint of kind 2 without a place keeps the letter", R"({"event":"hinted","hint":["2","k"]})",
       [](SocketHandler& s) { EXPECT_EQ(s.HintCorrectWord.get(), "K"); }},
  };
  for (const auto& c : cases) {
    SocketHandler& s = *socket();
    s.ResetFlags();
    // The rival is emptied by hand, so a name left by one record cannot satisfy the check of a
    // later one.
    s.OtherPlayer.set({});
    takeRaised(s);
    message(c.body);
    // This holds even for the cases that stored something before failing, so a partly read body
    // leaves values behind but gives the dispatcher nothing to act on.
    EXPECT_EQ(takeRaised(s), std::set<std::string>{}) << c.what;
    if (c.check) {
      SCOPED_TRACE(c.what);
      c.check(s);
    }
  }
  // One check for the whole table: it needs at least one logged error, not one for each case.
  EXPECT_TRUE(rig.logged("Error! "));
  // A body that cannot be handled is not treated as a connection failure, so the same socket is
  // still open after all of them.
  EXPECT_EQ(ws()->state(), WebSocketState::Open);
}

TEST_F(LinkTest, TwoEventsOfOneKindBeforeAFrameCollapseButKeepBothRows) {
  openAndConnect();
  // No frame runs between the two messages, so both land before the dispatcher has a chance to
  // look.
  message(R"({"event":"submitted","me":true,"entity":[0,0,1,0,0]})");
  message(R"({"event":"submitted","me":true,"entity":[2,0,1,0,2]})");
  // A flag is a single boolean, so raising it twice leaves one event for the dispatcher to see.
  EXPECT_EQ(takeRaised(*socket()), std::set<std::string>{"OwnsubmittedFlag"});
  EXPECT_EQ(socket()->OwnResult.get(), (std::vector<int>{2, 0, 1, 0, 2}));
  // OwnResult is overwritten by the second message, while the row list is appended to. Code that
  // must not miss a row therefore has to read the list and not count flags.
  EXPECT_EQ(rowsOf(socket()->OwnPlayerRows), (std::vector<std::vector<int>>{{0, 0, 1, 0, 0}, {2, 0, 1, 0, 2}}));
}

TEST_F(LinkTest, ErrorQueueMessagesCountOnlyOnTheCurrentErrorSubscription) {
  openAndConnect();
  const std::string before = socket()->ErrorReceipt.get();
  // The link is broken with an error followed by a close, and the frame after them lets the link
  // deal with the loss before the test opens the connection again.
  ws()->deliverError("reset by peer");
  ws()->deliverClose();
  rig.step(0.0);
  ws()->connect();
  connect();
  const std::string after = socket()->ErrorReceipt.get();
  // Without a new id the next message would arrive on the current subscription, and the rest of
  // the test would prove nothing.
  ASSERT_NE(before, after);
  // The old id is passed explicitly, as if a message of the former subscription came in late; it
  // must not count.
  message(R"({"entity":"match","type":"wrong_word"})", before);
  EXPECT_FALSE(socket()->wrong_wordFlag.load());
  message(R"({"entity":"match","type":"wrong_word"})", after);
  // exchange lowers the flag again, so the last check can only see what the message below raises.
  EXPECT_TRUE(socket()->wrong_wordFlag.exchange(false));
  // The same body on the match subscription is read as an event body, and as it has no event it
  // raises no flag.
  message(R"({"entity":"match","type":"wrong_word"})", socket()->RECEIPT1.get());
  EXPECT_FALSE(socket()->wrong_wordFlag.load());
}

TEST_F(LinkTest, RoomNotReadyAndFullAreIgnoredAnyOtherErrorOpensTheGeneralErrorPanel) {
  openAndConnect();
  // The recorder stands in for the screen's controller, so a panel that would open shows up as an
  // entry in calls.
  ScreenRecorder& screen = loadMatchScene("Multiplayer");
  errorMessage(R"({"entity":"room","type":"notready"})");
  errorMessage(R"({"entity":"room","type":"full"})");
  // The frames come before the check, because a panel call would be made on a frame; an empty list
  // without them would say nothing.
  rig.step(0.0, 2);
  EXPECT_TRUE(screen.calls.empty());
  errorMessage(R"({"entity":"gold","type":"insufficient"})");
  EXPECT_TRUE(screen.calls.empty());  // not from the receive thread
  // The delivery only queues the work, and this one frame is enough to run it on the game's side,
  // where the screen may be touched.
  rig.step(0.0);
  EXPECT_EQ(screen.methods(), std::vector<std::string>{"OpenUI_Panel_GeneralError"});
}

TEST_F(LinkTest, ReceiptsErrorFramesAndHeartBeatsChangeNothing) {
  openAndConnect();
  // A rival row is stored first, so the comparison below is made on a state that holds something
  // which could be lost.
  message(R"({"event":"submitted","me":false,"entity":[1,1,0,0,2]})");
  const Json state = inspectFields(*socket());
  // Counted after the first message, so that its own log lines are not part of the difference
  // checked below.
  const auto logBefore = rig.allLogLines().size();
  // The s suffix makes these std::string values, which lets the closing null byte be appended. The
  // body of the ERROR frame is a valid "started" event, placed there to show that only a MESSAGE
  // frame has its body handled.
  for (const std::string& frame : {"RECEIPT\nreceipt-id:x\n\n"s + '\0', "ERROR\nmessage:bad\n\n{\"event\":\"started\"}"s + '\0',
                                   "\n"s, "\r\n"s, ""s}) {
    ws()->deliverMessage(frame);
  }
  EXPECT_EQ(inspectFields(*socket()), state);
  // A handled "started" would have sent a fetch, so the empty list also shows that the body of the
  // ERROR frame was not acted on.
  EXPECT_TRUE(ws()->sent().empty());
  // The arrival lines and the server's ERROR message; no error line of the client's own.
  const auto lines = rig.allLogLines();
  // Five frames give one arrival line each, including the empty one, and the ERROR frame adds a
  // line with the server's message: 5 + 1 = 6.
  EXPECT_EQ(lines.size(), logBefore + 6);
  for (std::size_t i = logBefore; i < lines.size(); ++i) EXPECT_EQ(lines[i].find("Error!"), std::string::npos);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "socket: ERROR from the server: bad"), lines.end());
  EXPECT_EQ(ws()->state(), WebSocketState::Open);
}

// A large inbound frame is logged as a bounded prefix with its length, cut between letters.
TEST_F(LinkTest, ALargeFrameIsLoggedAsABoundedPrefix) {
  openAndConnect();
  // The two-byte letter is followed by 1048576 line breaks. Breaks are the worst case for the size
  // of the log line, as each of them doubles when it is written out.
  const std::string body = "ب" + std::string(1u << 20, '\n');
  const std::string frame = "MESSAGE\ndestination:/queue/match\n\n" + body + '\0';
  // The count before the delivery is also the index of the first new line, which is how the logged
  // frame is found below.
  const auto before = rig.allLogLines().size();
  ws()->deliverMessage(frame);
  const auto lines = rig.allLogLines();
  // Checked with ASSERT because the next line indexes the list at before.
  ASSERT_GT(lines.size(), before);
  const std::string& logged = lines[before];
  // The prefix can at most double in size, and the 64 extra bytes leave room for the trailing note
  // that gives the full length.
  EXPECT_LT(logged.size(), 2 * SocketHandler::kLoggedFrameBytes + 64);  // each break logged as two bytes
  EXPECT_EQ(logged.rfind("MESSAGE\\n", 0), 0u) << logged.substr(0, 40);
  // The logged length leaves out the closing null byte. The headers take 34 bytes and the body
  // 1048578, so the line has to end its count at 1048612.
  EXPECT_NE(logged.find("... (" + std::to_string(frame.size() - 1) + " bytes)"), std::string::npos);
}

TEST_F(LinkTest, AReconnectionSubscribesAnewAndLeavesTheMatchStateAsItWas) {
  openAndConnect();
  socket()->Answertemp.set("کتاب");
  message(kMatchRecord);
  message(R"({"event":"submitted","me":true,"entity":[2,2,2,2,2],"done":true})");
  // Without this frame the flags would still be raised in the first reading and taken by the time
  // of the second, and the two would differ for a reason that has nothing to do with the
  // reconnection.
  rig.step(0.0);  // the dispatcher takes the flags
  const Json state = inspectFields(*socket());
  const std::string oldReceipt = socket()->RECEIPT1.get();
  ws()->deliverError("reset by peer");
  ws()->deliverClose();
  rig.step(0.0);
  // The test reopens the connection itself, so it does not depend on when the link would try
  // again; connect() below then plays the server's side of the handshake.
  ws()->connect();
  connect();
  const auto frames = sentFrames();
  // The sent list was emptied after the first connection, so these four are the new CONNECT and
  // the three subscriptions.
  ASSERT_EQ(frames.size(), 4u);
  EXPECT_EQ(frames[0].Command, "CONNECT");
  EXPECT_NE(socket()->RECEIPT1.get(), oldReceipt);
  Json now = inspectFields(*socket());
  // Only the two subscription ids may change. They are removed from both readings, so a difference
  // in any other inspected field, such as rows, answer or rival, fails the comparison.
  for (const char* changed : {"RECEIPT1", "ErrorRecipte"}) {
    now.erase(changed);
  }
  Json then = state;
  then.erase("RECEIPT1");
  then.erase("ErrorRecipte");
  EXPECT_EQ(now, then);
  // The match is not asked for again after a reconnection, which fits the state having been kept.
  for (const auto& f : frames) EXPECT_NE(f.header("destination"), "/topic/match/fetch");
}

}  // namespace
}  // namespace wordgame::testing
