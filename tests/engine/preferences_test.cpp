// Preferences: typed values, the file store's format, mode, atomic replacement and crash safety.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/preferences.h"

namespace wordgame::testing {
namespace {

class PreferencesTest : public ::testing::Test {
 protected:
  PreferencesTest() {
    char pattern[] = "/tmp/wordgame-prefs-XXXXXX";
    dir = ::mkdtemp(pattern);
    path = dir + "/sub/prefs.json";
  }
  ~PreferencesTest() override { std::filesystem::remove_all(dir); }

  std::unique_ptr<FilePreferences> open() {
    auto store = FilePreferences::create(path);
    EXPECT_TRUE(store.ok()) << (store.ok() ? "" : store.error().message);
    return store.ok() ? std::move(store.value()) : nullptr;
  }
  void write(const std::string& text) {
    std::filesystem::create_directories(dir + "/sub");
    std::ofstream(path) << text;
  }

  std::string dir;
  std::string path;
};

TEST_F(PreferencesTest, TypedValuesOneKindPerKey) {
  MemoryPreferences p;
  p.setInt("Gold", 5);
  p.setFloat("Volume", 0.5f);
  p.setString("Token", "abc");
  EXPECT_EQ(p.getInt("Gold"), 5);
  EXPECT_FLOAT_EQ(p.getFloat("Volume"), 0.5f);
  EXPECT_EQ(p.getString("Token"), "abc");
  EXPECT_EQ(p.getInt("Token", -1), -1);  // wrong kind: the default
  p.setString("Gold", "five");           // replaces the int
  EXPECT_EQ(p.getInt("Gold", -1), -1);
  EXPECT_EQ(p.keys(), (std::vector<std::string>{"Gold", "Token", "Volume"}));
  p.erase("Token");
  EXPECT_FALSE(p.has("Token"));
  p.eraseAll();
  EXPECT_TRUE(p.keys().empty());
}

TEST_F(PreferencesTest, FileStoreRoundTripsWithMode0600AndNoTempLeft) {
  {
    auto store = open();
    ASSERT_TRUE(store);
    store->setInt("TotPas", 1);
    store->setFloat("Teloranc", -2.5f);
    store->setString("Name", "پارسا \"quoted\"");
    EXPECT_FALSE(store->lastWriteError());
  }
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  struct stat folder {};
  ASSERT_EQ(::stat((dir + "/sub").c_str(), &folder), 0);
  EXPECT_EQ(folder.st_mode & 0777, 0700u);
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir + "/sub")) {
    (void)e;
    ++files;
  }
  EXPECT_EQ(files, 1);

  auto reopened = open();
  ASSERT_TRUE(reopened);
  EXPECT_EQ(reopened->getInt("TotPas"), 1);
  EXPECT_FLOAT_EQ(reopened->getFloat("Teloranc"), -2.5f);
  EXPECT_EQ(reopened->getString("Name"), "پارسا \"quoted\"");

  // Erasing is a change too, and is written at once.
  reopened->erase("TotPas");
  EXPECT_FALSE(open()->has("TotPas"));
  reopened->eraseAll();
  EXPECT_TRUE(open()->keys().empty());
}

// A value that would make the file larger than the loader reads back is refused: the key keeps
// its value, the last good file stays, and the next start reads every preference.
TEST_F(PreferencesTest, AStoreTooLargeToReadBackIsNeverWritten) {
  for (const bool keyExisted : {true, false}) {
    SCOPED_TRACE(keyExisted);
    std::filesystem::remove_all(dir + "/sub");
    {
      auto store = open();
      ASSERT_TRUE(store);
      store->setString("Token", "tok-1");
      if (keyExisted) store->setString("Displayname", "سارا");
      store->setString("Displayname", std::string(5u << 20, 'x'));
      ASSERT_TRUE(store->lastWriteError());
      EXPECT_NE(store->lastWriteError()->find("exceed"), std::string::npos) << *store->lastWriteError();
      EXPECT_EQ(store->getString("Displayname", "none"), keyExisted ? "سارا" : "none");
      // The store goes on: a later small change is written.
      store->setInt("TotPas", 1);
      EXPECT_FALSE(store->lastWriteError());
    }
    auto reopened = open();
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->getString("Token"), "tok-1");
    EXPECT_EQ(reopened->getString("Displayname", "none"), keyExisted ? "سارا" : "none");
    EXPECT_EQ(reopened->getInt("TotPas"), 1);
  }
}

// A frame's changes are written once, when its (nested) batch ends; a value too large to write
// back is refused inside a batch as outside one.
TEST_F(PreferencesTest, ABatchWritesItsChangesOnceAtItsEnd) {
  auto store = open();
  ASSERT_TRUE(store);
  store->setString("Token", "tok-1");
  {
    PreferencesBatch outer(*store);
    {
      PreferencesBatch inner(*store);
      store->setInt("Gold", 500);
      store->setString("Displayname", "سارا");
    }
    EXPECT_FALSE(open()->has("Gold")) << "written before the outer batch ended";
    store->setString("Displayname", std::string(5u << 20, 'x'));
    EXPECT_EQ(store->getString("Displayname"), "سارا");
  }
  ASSERT_TRUE(store->lastWriteError());
  EXPECT_NE(store->lastWriteError()->find("exceed"), std::string::npos) << *store->lastWriteError();
  auto reopened = open();
  ASSERT_TRUE(reopened);
  EXPECT_EQ(reopened->getString("Token"), "tok-1");
  EXPECT_EQ(reopened->getInt("Gold"), 500);
  EXPECT_EQ(reopened->getString("Displayname"), "سارا");
  store->setInt("Gold", 600);  // outside a batch: at once
  EXPECT_EQ(open()->getInt("Gold"), 600);
  EXPECT_FALSE(store->lastWriteError());
}

TEST_F(PreferencesTest, CorruptOrWrongFilesAreErrorsAndAreNotOverwritten) {
  const std::string cases[] = {
      "{\"ints\": {\"a\": 1",                    // cut short
      "[1, 2]",                                  // not an object
      "{\"ints\": {\"a\": \"one\"}}",            // wrong kind
      "{\"ints\": {\"a\": 99999999999}}",        // out of range
      "{\"strings\": 5}",                        // section not an object
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(text);
    write(text);
    auto store = FilePreferences::create(path);
    ASSERT_FALSE(store.ok());
    EXPECT_EQ(store.error().message.rfind("preferences \"" + path + "\": ", 0), 0u);
    std::ifstream in(path);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), text);
  }
  // The app may choose to start fresh; the first write replaces the file.
  auto fresh = FilePreferences::createFresh(path);
  ASSERT_TRUE(fresh.ok());
  fresh.value()->setInt("a", 2);
  EXPECT_EQ(open()->getInt("a"), 2);
}

TEST_F(PreferencesTest, LooseModeIsTightenedOnOpen) {
  write("{\"ints\":{\"a\":1}}");
  ::chmod(path.c_str(), 0644);
  ASSERT_TRUE(open());
  struct stat info {};
  ::stat(path.c_str(), &info);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// A child rewrites the store in a loop and is killed after it reports `writes` completed
// iterations; returns how many it reported. Bounded: the child stops by itself after 100000.
int killWriterAfter(const std::string& path, int writes, std::size_t padding) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return -1;
  const pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) {
    ::close(pipeFds[0]);
    auto store = FilePreferences::create(path);
    if (!store.ok()) ::_exit(2);
    const int first = store.value()->getInt("Counter") + 1;
    for (int i = first; i < first + 100000; ++i) {
      store.value()->setInt("Counter", i);
      store.value()->setString("Padding", std::string(padding, static_cast<char>('a' + i % 26)));
      const char tick = 1;
      if (::write(pipeFds[1], &tick, 1) != 1) ::_exit(3);
    }
    ::_exit(0);
  }
  ::close(pipeFds[1]);
  int reported = 0;
  char tick;
  while (reported < writes && ::read(pipeFds[0], &tick, 1) == 1) ++reported;
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  ::close(pipeFds[0]);
  return WIFSIGNALED(status) ? reported : -1;
}

// The reopened store is whole and holds what the killed writer last wrote or the write
// before: never a torn file. Several rounds, killed at different points of the write cycle.
TEST_F(PreferencesTest, SurvivesAWriterKilledMidWrite) {
  constexpr std::size_t kPadding = 20000;  // several blocks per write
  {
    auto store = open();
    ASSERT_TRUE(store);
    store->setInt("Counter", 0);
    store->setString("Padding", std::string(kPadding, 'a'));
  }
  int lastCounter = 0;
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    const int writes = 1 + round % 7;
    ASSERT_EQ(killWriterAfter(path, writes, kPadding), writes);
    auto reopened = FilePreferences::create(path);
    ASSERT_TRUE(reopened.ok()) << reopened.error().message;
    const int counter = reopened.value()->getInt("Counter", -1);
    EXPECT_GE(counter, lastCounter + writes);
    const std::string padding = reopened.value()->getString("Padding");
    ASSERT_EQ(padding.size(), kPadding);
    EXPECT_EQ(padding.find_first_not_of(padding[0]), std::string::npos);
    // The counter is written first in each iteration: the padding is this iteration's or the
    // previous one's.
    const char now = static_cast<char>('a' + counter % 26);
    const char before = static_cast<char>('a' + (counter + 25) % 26);
    EXPECT_TRUE(padding[0] == now || padding[0] == before) << counter;
    EXPECT_EQ(reopened.value()->keys(), (std::vector<std::string>{"Counter", "Padding"}));
    lastCounter = counter;
  }
}

TEST(DefaultPreferencesPath, UsesXdgDataHomeThenHome) {
  const char* oldXdg = std::getenv("XDG_DATA_HOME");
  const std::string savedXdg = oldXdg ? oldXdg : "";
  ::setenv("XDG_DATA_HOME", "/data", 1);
  EXPECT_EQ(defaultPreferencesPath(), "/data/wordgame/prefs.json");
  ::unsetenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') {
    EXPECT_EQ(defaultPreferencesPath(), std::string(home) + "/.local/share/wordgame/prefs.json");
  }
  if (oldXdg != nullptr) ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
}

}  // namespace
}  // namespace wordgame::testing
