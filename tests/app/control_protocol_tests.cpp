// End-to-end tests of the control protocol: the real wordgame binary on the "Demo" scene, driven
// through ControlClient with a manual clock.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include <fstream>
#include <sstream>

#include "support/control_client.h"

namespace wordgame::testing {
namespace {

using Json = nlohmann::json;

// The tests start wordgame as a separate process and judge it by its replies, exit code, output
// and files. In a control session ControlClient sends one command and gets one JSON reply, whose
// "ok" member tells success from refusal; a script run feeds a file of commands instead and
// collects the output at the end. These arguments give the common starting point: the Demo scene,
// a fixed seed and a manual clock, so game time passes by commands such as "advance" and "wait"
// rather than by real time. The expected texts, paths, sizes and delays belong to the Demo scene
// and must change with it.
const std::vector<std::string> kDemoArgs = {"--headless", "--control", "stdio", "--clock", "manual",
                                            "--scene", "Demo", "--seed", "7"};

// GoogleTest builds a new fixture object for each test, so every test here has its own process and
// starts from an untouched scene. The helpers ok() and error() send a command and check which way
// it went; text() and live() build on ok() to read one fact from a snapshot.
class DemoSession : public ::testing::Test {
 protected:
  void SetUp() override { client_ = startClient(kDemoArgs); }

  static std::unique_ptr<ControlClient> startClient(const std::vector<std::string>& args) {
    std::string error;
    auto client = ControlClient::start(args, {}, &error);
    EXPECT_NE(client, nullptr) << error;
    return client;
  }

  // Sends a command that must succeed and returns its reply.
  Json ok(const std::string& command) {
    Json reply = client_->send(command);
    // The default is the opposite of what is expected, so a reply without an "ok" member counts as
    // a failure; error() below uses true for the same reason.
    EXPECT_EQ(reply.value("ok", false), true) << command << " -> " << reply.dump();
    return reply;
  }
  // Sends a command that must fail and returns its error text.
  std::string error(const std::string& command) {
    Json reply = client_->send(command);
    EXPECT_EQ(reply.value("ok", true), false) << command << " -> " << reply.dump();
    return reply.value("error", std::string());
  }
  // The text of the Text component of a live object.
  std::string text(const std::string& path) {
    // Without "all" the snapshot refuses a hidden object, so this helper also fails the test when
    // the object is not live.
    Json reply = ok("snapshot " + path);
    for (const auto& component : reply["snapshot"]["components"]) {
      if (component["type"] == "Text") return component["fields"]["text"];
    }
    ADD_FAILURE() << path << " has no Text: " << reply.dump();
    return {};
  }
  bool live(const std::string& path) {
    // "all" lets the snapshot reach hidden objects, so a closed panel gives false here instead of
    // an error.
    Json reply = ok("snapshot " + path + " all");
    return reply["snapshot"].value("activeInHierarchy", false);
  }

  std::unique_ptr<ControlClient> client_;
};

std::vector<std::string> childNames(const Json& object) {
  std::vector<std::string> names;
  for (const auto& child : object["children"]) names.push_back(child["name"]);
  return names;
}

TEST_F(DemoSession, StartsInTheRequestedScene) {
  EXPECT_EQ(ok("scene")["scene"], "Demo");
  // Position 0 means that the help text has to begin with the tap command.
  EXPECT_EQ(ok("help")["commands"].get<std::string>().find("tap"), 0u);
}

TEST_F(DemoSession, TapOpensThePanelAndCloseHidesItAfterTheExitTween) {
  EXPECT_FALSE(live("Canvas_Demo/Panel"));
  // A bare object name is enough for tap; the reply gives the full path that it resolved to.
  EXPECT_EQ(ok("tap OpenButton")["target"], "Canvas_Demo/OpenButton");
  EXPECT_TRUE(live("Canvas_Demo/Panel"));
  ok("expect Canvas_Demo/Panel Animator.flags.Open true");
  ok("expect Canvas_Demo/Panel Animator.flags.Exit false");
  EXPECT_EQ(text("Canvas_Demo/Status"), "پنل باز است");

  ok("tap Canvas_Demo/Panel/CloseButton");
  ok("expect Canvas_Demo/Panel Animator.flags.Open false");
  ok("expect Canvas_Demo/Panel Animator.flags.Exit true");
  ok("advance 0.2 0.02");
  // Two steps of 0.2 s bracket the exit tween: the panel is still live after 0.2 s and gone after
  // 0.4 s. A tween changed to end outside that span breaks one of the two checks.
  EXPECT_TRUE(live("Canvas_Demo/Panel")) << "hidden before the exit tween ended";
  ok("advance 0.2 0.02");
  EXPECT_FALSE(live("Canvas_Demo/Panel"));
  EXPECT_EQ(text("Canvas_Demo/Status"), "پنل بسته شد");
  // The button still exists under the hidden panel, so the refusal speaks of it not being live
  // rather than of a missing object.
  EXPECT_NE(error("tap CloseButton").find("not live"), std::string::npos);
}

TEST_F(DemoSession, BackKeyClosesTheOpenPanel) {
  ok("tap OpenButton");
  ok("back");
  // The back key sets the same Exit flag as the close button, so the panel again stays until its
  // tween has ended.
  ok("expect Canvas_Demo/Panel Animator.flags.Exit true");
  ok("advance 0.5");
  EXPECT_FALSE(live("Canvas_Demo/Panel"));
}

TEST_F(DemoSession, PointerReleaseHitsTheTopmostTargetUnderIt) {
  // OpenButton: anchored bottom-centre, pivot at (360, 1120), 360 x 110.
  EXPECT_EQ(ok("pointer 360 1065")["hit"], "Canvas_Demo/OpenButton");
  EXPECT_TRUE(live("Canvas_Demo/Panel"));
  // A release over empty space is still a successful command; its "hit" is null.
  EXPECT_EQ(ok("pointer 20 20")["hit"], nullptr);
}

TEST_F(DemoSession, TypedTextGoesToTheFocusedInputField) {
  // Typing without a focused field is accepted and changes nothing, which the next line confirms.
  ok("type \"ب\"");
  ok("expect Canvas_Demo/NameField InputField.text \"\"");  // nothing focused yet
  ok("tap NameField");
  // The count is in characters, not bytes: these four letters take eight bytes in UTF-8. Backspace
  // below likewise removes a whole letter.
  EXPECT_EQ(ok("type \"سلام\"")["characters"], 4);
  ok("expect Canvas_Demo/NameField InputField.text \"سلام\"");
  ok("key backspace");
  ok("expect Canvas_Demo/NameField InputField.text \"سلا\"");
  ok("type \"دنیا\"");  // the field holds five characters
  // Three letters were left, so the first two of the four typed ones fit and the other two are
  // dropped.
  ok("expect Canvas_Demo/NameField InputField.text \"سلادن\"");
  EXPECT_NE(error("type \"\\u00\"").find("bad quoted text"), std::string::npos);
}

TEST_F(DemoSession, DelayedCallAndRoutineMoveOnlyWithTheManualClock) {
  // Frames alone do not move the manual clock, so after thirty of them the counter and the status
  // still show their starting values.
  ok("frames 30");
  EXPECT_EQ(text("Canvas_Demo/Counter"), "0");
  EXPECT_EQ(text("Canvas_Demo/Status"), "در حال آماده شدن…");

  Json advanced = ok("advance 2.5 0.02");
  // 2.5 s in steps of 0.02 s makes 125 frames. The time is compared with a tolerance because
  // adding 0.02 repeatedly is not exact in floating point.
  EXPECT_EQ(advanced["frames"], 125);
  EXPECT_NEAR(advanced["time"].get<double>(), 2.5, 1e-6);
  EXPECT_EQ(text("Canvas_Demo/Status"), "آماده");
  EXPECT_EQ(text("Canvas_Demo/Counter"), "2");
  ok("advance 1 0.1");
  // The clock now stands at 3.5 s and the counter at 3, as it stood at 2 after 2.5 s: it counts
  // full seconds.
  EXPECT_EQ(text("Canvas_Demo/Counter"), "3");
}

TEST_F(DemoSession, WaitRunsFramesUntilTheConditionOrTheTimeLimit) {
  // The two numbers are the time limit and the step, both in seconds of game time.
  Json waited = ok("wait text Canvas_Demo/Status \"آماده\" 10 0.05");
  EXPECT_GE(waited["frames"].get<int>(), 40);  // 2 s of game time in steps of 0.05 s
  // With a limit of 0 a condition that already holds still succeeds.
  ok("wait scene Demo 0");
  std::string timeout = error("wait live Canvas_Demo/Panel 0.05");
  EXPECT_NE(timeout.find("timed out"), std::string::npos) << timeout;
  EXPECT_NE(timeout.find("Canvas_Demo/Panel"), std::string::npos) << timeout;
}

TEST_F(DemoSession, WaitReachableHoldsOnlyWhileNothingIsDrawnOverTheObject) {
  ok("wait reachable Canvas_Demo/NameField 0");
  ok("tap Canvas_Demo/OpenButton");  // the panel opens over the name field
  std::string covered = error("wait reachable Canvas_Demo/NameField 0.05");
  // The error names the object that a pointer would reach instead, which here lies in the panel.
  EXPECT_NE(covered.find("reaches \"Canvas_Demo/Panel"), std::string::npos) << covered;
  EXPECT_NE(error("wait reachable Canvas_Demo/Panel/Nothing 0").find("missing or not live"), std::string::npos);
}

TEST_F(DemoSession, SnapshotShowsTheLiveTreeInSiblingOrderWithDeclaredFields) {
  Json all = ok("snapshot")["snapshot"];
  EXPECT_EQ(all["scene"], "Demo");
  ASSERT_FALSE(all["roots"].empty());
  const Json& canvas = all["roots"][0];
  EXPECT_EQ(canvas["name"], "Canvas_Demo");
  // A plain snapshot leaves out hidden children, so Panel is absent here and appears below, in
  // sixth place, once "all" is given.
  EXPECT_EQ(childNames(canvas), (std::vector<std::string>{"Title", "Counter", "Status", "NameField", "OpenButton"}));

  Json withHidden = ok("snapshot Canvas_Demo all")["snapshot"];
  EXPECT_EQ(childNames(withHidden),
            (std::vector<std::string>{"Title", "Counter", "Status", "NameField", "OpenButton", "Panel"}));
  EXPECT_EQ(withHidden["children"][5]["active"], false);

  Json button = ok("snapshot Canvas_Demo/OpenButton")["snapshot"];
  std::vector<std::string> types;
  for (const auto& c : button["components"]) types.push_back(c["type"]);
  EXPECT_EQ(types, (std::vector<std::string>{"Image", "Button"}));
  EXPECT_EQ(button["components"][1]["fields"]["interactable"], true);
  // The label is a child object of the button, with its Text as the first component.
  EXPECT_EQ(button["children"][0]["components"][0]["fields"]["text"], "باز کن");
  EXPECT_EQ(button["children"][0]["components"][0]["fields"]["rtl"], true);

  // Its rectangle on screen, in the coordinates `pointer` takes.
  const Json& rect = button["rect"];
  EXPECT_EQ(rect["w"], 360);
  EXPECT_EQ(rect["h"], 110);
  const double x = rect["x"], y = rect["y"];
  // The point that the pointer test taps, 360 by 1065, has to lie inside this rectangle; the left
  // and top edges count as inside, the right and bottom ones do not.
  EXPECT_TRUE(x <= 360 && 360 < x + 360 && y <= 1065 && 1065 < y + 110) << rect.dump();
  EXPECT_EQ(all["roots"][0]["rect"]["w"], 720) << "the canvas fills the screen";

  Json controller = ok("snapshot Canvas_Demo")["snapshot"]["components"][1];
  EXPECT_EQ(controller["type"], "DemoController");
  // A field that refers to another object is shown as that object's path, even while the object is
  // hidden, as Panel is here.
  EXPECT_EQ(controller["fields"]["Panel"], "Canvas_Demo/Panel");
  EXPECT_EQ(controller["fields"]["StatusText"], "Canvas_Demo/Status");

  // A hidden object and a missing one give different messages, so a script's author can tell a
  // closed panel from a wrong path.
  EXPECT_NE(error("snapshot Canvas_Demo/Panel").find("not live"), std::string::npos);
  EXPECT_NE(error("snapshot Canvas_Demo/Nothing").find("no object"), std::string::npos);
}

TEST_F(DemoSession, PreferencesRoundTripIntoThePreferenceFile) {
  ok("prefs set-int gold 120");
  ok("prefs set-float Teloranc -1.5");
  ok("prefs set-string Displayname \"علی رضا\"");
  EXPECT_EQ(ok("prefs get-int gold")["value"], 120);
  EXPECT_NEAR(ok("prefs get-float Teloranc")["value"].get<double>(), -1.5, 1e-6);
  EXPECT_EQ(ok("prefs get-string Displayname")["value"], "علی رضا");
  // The keys come back sorted by byte value, capitals before small letters, and not in the order
  // they were set.
  EXPECT_EQ(ok("prefs keys")["keys"], Json::array({"Displayname", "Teloranc", "gold"}));

  auto file = client_->prefsDir() / "prefs.json";
  // The file is opened afresh on each call, so changes made by the running game show up. The last
  // argument of parse turns exceptions off: bad text yields a discarded value, which the is_object
  // check catches.
  auto readStore = [&] {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return Json::parse(text.str(), nullptr, false);
  };
  Json stored = readStore();
  ASSERT_TRUE(stored.is_object()) << "no readable store at " << file;
  EXPECT_EQ(stored["ints"]["gold"], 120);
  EXPECT_EQ(stored["strings"]["Displayname"], "علی رضا");
  struct stat info {};
  ASSERT_EQ(stat(file.c_str(), &info), 0);
  // Only the owner may read or write the file; group and others get no access.
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  EXPECT_EQ(ok("prefs erase gold")["existed"], true);
  // Asking for an absent key is not an error: the command succeeds and "exists" is false.
  EXPECT_EQ(ok("prefs get-int gold")["exists"], false);
  // The process is still running, so the erased key has to leave the file at once and not at exit.
  EXPECT_FALSE(readStore()["ints"].contains("gold"));
  ok("prefs erase-all");
  EXPECT_TRUE(ok("prefs keys")["keys"].empty());
}

TEST(ControlProtocol, PreferencesSurviveARestartWithTheSamePrefsDir) {
  // A folder the test owns, so it outlives both clients.
  std::string pattern = (std::filesystem::temp_directory_path() / "wordgame-prefs-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  auto args = kDemoArgs;
  args.insert(args.end(), {"--prefs-dir", pattern});

  auto first = ControlClient::start(args);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->send("prefs set-string Token \"t-123\"").value("ok", false), true);
  // The first process must have ended before the second starts, so that the value can only come
  // from the file.
  EXPECT_EQ(first->finish(), 0);

  auto second = ControlClient::start(args);
  ASSERT_NE(second, nullptr);
  Json reply = second->send("prefs get-string Token");
  // The default is a JSON null, so a reply without a value fails the comparison and prints the
  // whole reply.
  EXPECT_EQ(reply.value("value", Json()), "t-123") << reply.dump();
  EXPECT_EQ(second->finish(), 0);
  std::filesystem::remove_all(pattern);
}

TEST(ControlProtocol, AnUnreadablePreferenceFileIsKeptAsideAndTheGameStarts) {
  std::string dir = (std::filesystem::temp_directory_path() / "wordgame-prefs-XXXXXX").string();
  ASSERT_NE(mkdtemp(dir.data()), nullptr);
  // The text breaks off inside the object, as a half-written file would.
  const std::string corrupt = "{\"ints\":{\"gold\":12";
  // The temporary stream closes at the end of this statement, so the bytes are on disk before the
  // client starts.
  std::ofstream(dir + "/prefs.json") << corrupt;
  auto args = kDemoArgs;
  args.insert(args.end(), {"--prefs-dir", dir});

  auto client = ControlClient::start(args);
  ASSERT_NE(client, nullptr);
  EXPECT_EQ(client->send("prefs keys").value("keys", Json()), Json::array());
  std::string lines = client->send("log").value("lines", Json()).dump();
  EXPECT_NE(lines.find("started with empty preferences"), std::string::npos) << lines;

  int kept = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    // The end of the name is left open; the test asks for exactly one such file, with its contents
    // unchanged.
    if (entry.path().filename().string().starts_with("prefs.json.unreadable-")) {
      std::ifstream in(entry.path());
      std::stringstream text;
      text << in.rdbuf();
      EXPECT_EQ(text.str(), corrupt);
      ++kept;
    }
  }
  EXPECT_EQ(kept, 1);
  EXPECT_EQ(client->finish(), 0);
  std::filesystem::remove_all(dir);
}

TEST_F(DemoSession, LogLinesAreReadOnceAndNeverReachTheReplies) {
  ok("log");  // drop the start-up lines
  // The load command itself succeeds although the scene does not exist. The failure shows up
  // later, in "lastLoadError" and the log, while the current scene stays.
  ok("load NoSuchScene");
  ok("frames 3");
  Json scene = ok("scene");
  EXPECT_EQ(scene["scene"], "Demo");
  EXPECT_NE(scene.value("lastLoadError", std::string()).find("NoSuchScene"), std::string::npos) << scene.dump();

  Json lines = ok("log")["lines"];
  bool mentioned = false;
  for (const auto& line : lines) mentioned = mentioned || line.get<std::string>().find("NoSuchScene") != std::string::npos;
  EXPECT_TRUE(mentioned) << lines.dump();
  // The previous log command took the lines away, so nothing is left to report.
  EXPECT_TRUE(ok("log")["lines"].empty());
}

TEST_F(DemoSession, BadCommandsAreRefusedAndTheSessionGoesOn) {
  struct Case {
    const char* command;
    const char* mentions;
  };
  // Neighbouring rows separate similar causes: a name that does not exist, an object that is
  // hidden, and a live object without a Button. "advance 1 0" is refused since steps of zero could
  // never add up to one second.
  const Case cases[] = {
      {"jump", "unknown command"},
      {"tap Nobody", "no object \"Nobody\""},
      {"tap Canvas_Demo/Panel", "not live"},
      {"tap Canvas_Demo/Title", "has no Button"},
      {"advance 1 0", "out of range"},
      {"type \"open", "unterminated"},
      {"expect Canvas_Demo/Counter Text.text 99", "expected 99"},
      {"expect Canvas_Demo/Counter Image.color 1", "has no component Image"},
      {"expect Canvas_Demo/Counter Text.nothing 1", "nothing at \"nothing\""},
      {"call Canvas_Demo DemoController NoSuchMethod", "NoSuchMethod"},
  };
  for (const auto& c : cases) {
    std::string message = error(c.command);
    EXPECT_NE(message.find(c.mentions), std::string::npos) << c.command << " gave: " << message;
  }
  // After all the refusals the same process must still answer and still be in its scene.
  EXPECT_EQ(ok("scene")["scene"], "Demo");
}

TEST_F(DemoSession, AnOverlongLineIsRefusedWithoutLosingTheSession) {
  std::string message = error("type \"" + std::string(1100000, 'x') + "\"");
  EXPECT_NE(message.find("line longer than"), std::string::npos) << message.substr(0, 200);
  // The whole long line has to be consumed with the refusal: if any rest of it were left, it would
  // run into this command and spoil it.
  EXPECT_EQ(ok("scene")["scene"], "Demo");
}

TEST_F(DemoSession, CallRunsAComponentActionByName) {
  ok("call Canvas_Demo DemoController OpenPanel");
  EXPECT_TRUE(live("Canvas_Demo/Panel"));
  // A number given to an action that takes text arrives as it was written.
  for (const char* word : {"0042", "1.50", "-7"}) {
    // Read as numbers, "0042" would come back as 42 and "1.50" as 1.5, so the comparison below
    // fails if the argument is ever converted. The samples also fit the field's limit of five
    // characters.
    ok(std::string("call Canvas_Demo/NameField InputField SetText ") + word);
    ok(std::string("expect Canvas_Demo/NameField InputField.text \"") + word + "\"");
  }
}

TEST_F(DemoSession, NetworkOverrideGoesThroughTheReachabilityService) {
  EXPECT_EQ(ok("network off")["reachable"], false);
  EXPECT_EQ(ok("network on")["reachable"], true);
  // The "reachable" value is not checked here, because without the override it depends on the
  // network of the machine running the test.
  ok("network auto");
}

TEST_F(DemoSession, PauseResumeAndQuitEndTheProcessCleanly) {
  EXPECT_EQ(ok("pause")["paused"], true);
  EXPECT_EQ(ok("resume")["paused"], false);
  // The quit command is answered before the process ends; the exit code is read afterwards.
  ok("quit");
  EXPECT_EQ(client_->exitCode(), std::optional<int>(0));
}

TEST(ControlProtocol, AdvanceNeedsTheManualClock) {
  auto client = ControlClient::start({"--headless", "--control", "stdio", "--scene", "Demo"});
  ASSERT_NE(client, nullptr);
  Json reply = client->send("advance 1");
  EXPECT_EQ(reply.value("ok", true), false);
  // The refusal names the flag that is missing, and the session can still finish normally with
  // code 0.
  EXPECT_NE(reply.value("error", std::string()).find("--clock manual"), std::string::npos) << reply.dump();
  EXPECT_EQ(client->finish(), 0);
}

// Each test here writes its commands to a temporary file, runs wordgame on it to the end and gets
// back the exit code and both output streams. There is no dialogue, so the checks look at the
// finished output.
class ScriptRun : public ::testing::Test {
 protected:
  ProcessOutput runScript(const std::string& text) {
    // The process id and the test's name make the path unique, so tests running side by side do
    // not overwrite each other's script.
    auto path = std::filesystem::temp_directory_path() /
                ("wordgame-script-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt");
    std::ofstream(path) << text;
    auto output = runWordgame({"--headless", "--clock", "manual", "--scene", "Demo", "--script", path.string()});
    std::filesystem::remove(path);
    return output;
  }
};

TEST_F(ScriptRun, RunsEveryCommandAndPrintsOneReplyEach) {
  auto output = runScript(
      "# open the panel and check it\n"
      "tap OpenButton\n"
      "\n"
      "expect Canvas_Demo/Panel Animator.flags.Open true\n"
      "advance 2.5\n"
      "expect Canvas_Demo/Status Text.text \"آماده\"\n"
      "expect Canvas_Demo/Counter Text.text 2\n");
  EXPECT_EQ(output.exitCode, 0) << output.err;
  std::istringstream lines(output.out);
  std::string line;
  int replies = 0;
  while (std::getline(lines, line)) {
    Json reply = Json::parse(line, nullptr, false);
    EXPECT_EQ(reply.value("ok", false), true) << line;
    ++replies;
  }
  // Seven lines were written, but the comment and the blank line give no reply, which leaves five.
  EXPECT_EQ(replies, 5);
}

TEST_F(ScriptRun, StopsWithAFailureAtTheFirstFailedCommand) {
  auto output = runScript(
      "tap OpenButton\n"
      "expect Canvas_Demo/Panel Animator.flags.Open false\n"
      "quit\n");
  EXPECT_EQ(output.exitCode, 1);
  EXPECT_NE(output.err.find(":2: expect Canvas_Demo/Panel"), std::string::npos) << output.err;
  // Two replies were printed, one for the tap and one for the failed expect; the quit after it was
  // never run.
  EXPECT_EQ(std::count(output.out.begin(), output.out.end(), '\n'), 2) << output.out;
}

TEST(AppStart, FlagsAndFirstSceneErrorsExitNonZeroWithAMessage) {
  auto help = runWordgame({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("--control stdio"), std::string::npos);

  auto badFlag = runWordgame({"--headless", "--colour", "red"});
  // A mistake in the flags has its own exit code, 2; for the start-up errors below any code but 0
  // will do.
  EXPECT_EQ(badFlag.exitCode, 2);
  EXPECT_NE(badFlag.err.find("unknown flag --colour"), std::string::npos) << badFlag.err;

  auto badScene = runWordgame({"--headless", "--scene", "NoSuchScene"});
  EXPECT_NE(badScene.exitCode, 0);
  EXPECT_NE(badScene.err.find("cannot load scene \"NoSuchScene\""), std::string::npos) << badScene.err;

  // The scene is a valid one, so the refusal can only be about the address, which is not https.
  auto badServer = runWordgame({"--headless", "--server", "http://127.0.0.1:8443/", "--scene", "Demo"});
  EXPECT_NE(badServer.exitCode, 0);
  EXPECT_NE(badServer.err.find("https"), std::string::npos) << badServer.err;
}

}  // namespace
}  // namespace wordgame::testing
