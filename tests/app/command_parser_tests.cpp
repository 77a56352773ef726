// The control protocol's line parser: word splitting, quoting, argument checking.
#include <gtest/gtest.h>

#include "frontend/headless/command_line.h"
#include "frontend/headless/commands.h"

namespace wordgame::control {
namespace {

// Feeds literal lines to the command splitter and the command parser, and JSON values to the
// comparison behind expect and wait, without starting a game. A line ends in one of three ways: an
// error with a message, success without a command, or success with one alternative of the Command
// variant, which the tests take out with std::get. Table-driven cases print the offending line on
// failure, so a new rule usually needs just one more row.
TEST(CommandLine, SplitsWordsAndDecodesQuotedText) {
  // The compiler undoes one level of escaping, so the splitter still sees a backslash before the
  // inner quote and two before the c. Spaces, the tab and the trailing carriage return must yield
  // no words of their own.
  auto words = splitCommandLine("  type  \"سلام دنیا\"\t\"a\\\"b\\\\c\" plain\r");
  ASSERT_TRUE(words.ok()) << words.error().message;
  EXPECT_EQ(words.value(), (std::vector<std::string>{"type", "سلام دنیا", "a\"b\\c", "plain"}));

  auto escaped = splitCommandLine(R"(type "\u0633\u0644")");
  ASSERT_TRUE(escaped.ok());
  EXPECT_EQ(escaped.value()[1], "سل");
}

TEST(CommandLine, BlankLinesAndCommentsAreEmpty) {
  // The last line has an open quote behind the #. It must pass, because quoting is not examined
  // inside a comment.
  for (const char* line : {"", "   ", "# a comment", "   # indented comment \"unterminated"}) {
    auto words = splitCommandLine(line);
    ASSERT_TRUE(words.ok()) << line;
    EXPECT_TRUE(words.value().empty()) << line;
  }
}

TEST(CommandLine, RejectsBrokenQuoting) {
  // In order: a quote never closed, text glued to a closing quote, an unknown escape, and a final
  // quote that is itself escaped, which leaves the text open.
  for (const char* line : {"type \"open", "type \"a\"b", "type \"\\x\"", "type \"ab\\\""}) {
    EXPECT_FALSE(splitCommandLine(line).ok()) << line;
  }
}

TEST(CommandParser, ParsesEachCommandWithItsArguments) {
  // ASSERT macros cannot be used in a lambda that returns a value, so a failed parse is recorded
  // and HelpCommand is returned instead. std::get then throws for the wrong alternative, which
  // also fails the test.
  auto parse = [](std::string_view line) {
    auto r = parseCommand(line);
    EXPECT_TRUE(r.ok()) << line << ": " << (r.ok() ? "" : r.error().message);
    EXPECT_TRUE(r.ok() && r.value().has_value()) << line;
    return r.ok() && r.value() ? *r.value() : Command{HelpCommand{}};
  };

  EXPECT_EQ(std::get<TapCommand>(parse("tap Canvas_Demo/OpenButton")).target, "Canvas_Demo/OpenButton");
  auto advance = std::get<AdvanceCommand>(parse("advance 2.5 0.02"));
  EXPECT_DOUBLE_EQ(advance.seconds, 2.5);
  EXPECT_DOUBLE_EQ(advance.step, 0.02);
  EXPECT_DOUBLE_EQ(std::get<AdvanceCommand>(parse("advance 1")).step, kDefaultAdvanceStep);
  EXPECT_EQ(std::get<FramesCommand>(parse("frames 30")).count, 30);
  EXPECT_EQ(std::get<KeyCommand>(parse("key backspace")).key, ControlKey::Backspace);
  // The state is an optional: false forces the network off, while auto gives nullopt, meaning no
  // forced state.
  EXPECT_EQ(std::get<NetworkCommand>(parse("network off")).reachable, std::optional<bool>(false));
  EXPECT_EQ(std::get<NetworkCommand>(parse("network auto")).reachable, std::nullopt);
  EXPECT_FALSE(std::get<PauseCommand>(parse("resume")).paused);
  auto snapshot = std::get<SnapshotCommand>(parse("snapshot Canvas_Demo all"));
  EXPECT_EQ(snapshot.path, "Canvas_Demo");
  EXPECT_TRUE(snapshot.includeInactive);
  EXPECT_TRUE(std::get<SnapshotCommand>(parse("snapshot")).path.empty());

  auto setInt = std::get<PrefsSetCommand>(parse("prefs set-int gold -25"));
  EXPECT_EQ(setInt.kind, PrefKind::Int);
  EXPECT_EQ(setInt.intValue, -25);
  auto setString = std::get<PrefsSetCommand>(parse("prefs set-string Displayname \"علی رضا\""));
  EXPECT_EQ(setString.stringValue, "علی رضا");
  EXPECT_EQ(std::get<PrefsGetCommand>(parse("prefs get-float Teloranc")).kind, PrefKind::Float);
  EXPECT_EQ(std::get<PrefsEraseCommand>(parse("prefs erase Token")).key, "Token");

  // The time limit and the step are optional trailing numbers. Without them, as in the scene case
  // below, the limit is 10 seconds.
  auto wait = std::get<WaitCommand>(parse("wait text Canvas_Demo/Status \"بسته شد\" 5 0.1"));
  EXPECT_EQ(wait.condition.kind, Condition::Kind::TextEquals);
  EXPECT_EQ(wait.condition.value, "بسته شد");
  EXPECT_DOUBLE_EQ(wait.timeoutSeconds, 5);
  EXPECT_DOUBLE_EQ(wait.step, 0.1);
  EXPECT_DOUBLE_EQ(std::get<WaitCommand>(parse("wait scene MainMenu")).timeoutSeconds, 10);
  // This condition takes three words before the numbers (object, selector, expected value), where
  // text takes two. The expected value stays text at this stage.
  auto value = std::get<WaitCommand>(parse("wait value socket SocketHandler.ConnectionLive true 8 0.05"));
  EXPECT_EQ(value.condition.kind, Condition::Kind::ValueEquals);
  EXPECT_EQ(value.condition.subject, "socket");
  EXPECT_EQ(value.condition.selector, "SocketHandler.ConnectionLive");
  EXPECT_EQ(value.condition.value, "true");
  EXPECT_DOUBLE_EQ(value.timeoutSeconds, 8);

  auto expect = std::get<ExpectCommand>(parse("expect Canvas_Demo/Panel Animator.flags.Open true"));
  EXPECT_EQ(expect.selector, "Animator.flags.Open");
  EXPECT_EQ(expect.expected, "true");
  EXPECT_EQ(std::get<AdvertsCommand>(parse("adverts no-fill")).mode, AdvertMode::NoFill);
  EXPECT_EQ(std::get<AdvertsCommand>(parse("adverts auto")).mode, AdvertMode::Auto);
  EXPECT_EQ(std::get<DeepLinkCommand>(parse("deeplink \"wordgame://signin?a b\"")).url, "wordgame://signin?a b");
  auto call = std::get<CallCommand>(parse("call Canvas_Demo DemoController SetCount 3"));
  EXPECT_EQ(call.argument, std::optional<std::string>("3"));
}

TEST(CommandParser, BlankLineIsNoCommand) {
  // Success with an empty optional lets a caller skip the line without treating it as a failure.
  auto r = parseCommand("   # nothing here");
  ASSERT_TRUE(r.ok());
  EXPECT_FALSE(r.value().has_value());
}

TEST(CommandParser, RejectsBadCommandsWithAReason) {
  struct Case {
    const char* line;
    const char* mentions;
  };
  // Some rows differ only in which check catches them. A step of 0.00001 over 86400 seconds would
  // need 8.64 billion frames, so it is refused for its frame count. 4294967296 is 2^32, too large
  // for 32 bits. In "wait live X soon" the word after the path is read as the time limit, hence
  // "not a number".
  const Case cases[] = {
      {"jump", "unknown command \"jump\""},
      {"tap", "wrong number of words"},
      {"tap a b", "wrong number of words"},
      {"advance -1", "out of range"},
      {"advance 1 0", "out of range"},
      {"advance ten", "not a number"},
      {"advance nan", "not a number"},
      {"advance 1e9 0.0001", "out of range"},
      {"advance 86400 0.00001", "frames"},
      {"frames 2.5", "integer"},
      {"frames -3", "integer"},
      {"key space", "unknown key"},
      {"network maybe", "unknown network state"},
      {"adverts sometimes", "unknown advert mode"},
      {"deeplink", "wrong number of words"},
      {"snapshot a b", "unexpected word"},
      {"prefs set-int gold lots", "not a 32-bit integer"},
      {"prefs set-int gold 4294967296", "not a 32-bit integer"},
      {"prefs set-bool x 1", "unknown prefs verb"},
      {"prefs get-int", "wrong number of words"},
      {"wait scene", "wrong number of words"},
      {"wait colour x y", "unknown or incomplete condition"},
      {"wait live X 5 0.1 extra", "too many words"},
      {"wait value X Text.text", "unknown or incomplete condition"},
      {"wait live X soon", "not a number"},
      {"type \"unterminated", "unterminated"},
  };
  for (const auto& c : cases) {
    // A line that is accepted by mistake ends the test here, because the next check reads error(),
    // which only a failed result has.
    auto r = parseCommand(c.line);
    ASSERT_FALSE(r.ok()) << c.line;
    EXPECT_NE(r.error().message.find(c.mentions), std::string::npos)
        << c.line << " gave: " << r.error().message;
  }
}

TEST(SnapshotValueEquals, ComparesByTheTypeOfTheSnapshotValue) {
  using Json = nlohmann::ordered_json;
  struct Case {
    Json actual;
    const char* expected;
    bool equal;
  };
  // The snapshot value's type picks the comparison. The number 3 equals "3.0", but the string "3"
  // does not. A difference of 0.0000001 is tolerated between numbers, 0.1 is not. Arrays compare
  // in order, and expected text that is not valid JSON counts as unequal instead of raising an
  // error.
  const Case cases[] = {
      {Json("3"), "3", true},           {Json("3"), "3.0", false},
      {Json(3), "3.0", true},           {Json(0.5), "0.5000001", true},
      {Json(0.5), "0.6", false},        {Json(1), "one", false},
      {Json(true), "true", true},       {Json(false), "true", false},
      {Json(nullptr), "null", true},    {Json::array({1, 2}), "[1,2]", true},
      {Json::array({1, 2}), "[2,1]", false}, {Json::object({{"a", 1}}), "{\"a\":1}", true},
      {Json::array(), "not json", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(snapshotValueEquals(c.actual, c.expected), c.equal) << c.actual.dump() << " vs " << c.expected;
}

}  // namespace
}  // namespace wordgame::control
