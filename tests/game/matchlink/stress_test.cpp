// The hand-over under load (run under ThreadSanitizer by ./go tsan): a receive thread delivers
// rows as fast as it can while the main thread runs frames (the dispatcher clears flags and reads
// the rows) and resets the match. No row may be lost, torn or reordered. Bounded by a count, not
// by time.
#include <thread>

#include "link_rig.h"

namespace wordgame::testing {
namespace {

constexpr int kRows = 3000;

std::string rowMessage(int i, const std::string& subscription) {
  const int code = i % 3;
  std::string codes;
  for (int k = 0; k < 5; ++k) codes += (k ? "," : "") + std::to_string(code);
  const std::string body = R"({"event":"submitted","me":)" + std::string(i % 2 ? "false" : "true") +
                           R"(,"entity":[)" + codes + "]}";
  return "MESSAGE\nsubscription:" + subscription + "\n\n" + body + std::string(1, '\0');
}

bool uniform(const std::vector<int>& row) {
  return row.size() == 5 && std::all_of(row.begin(), row.end(), [&](int c) { return c == row[0]; });
}

// Delivers kRows rows from a second thread while the main thread runs `frame` (a frame and its
// checks) until the last has arrived; returns the number of frames.
template <class Frame>
int whileRowsArrive(LinkTest& t, Frame frame) {
  const std::string subscription = t.socket()->RECEIPT1.get();
  std::atomic<bool> finished{false};
  std::thread receive([&] {
    for (int i = 0; i < kRows; ++i) t.ws()->deliverMessage(rowMessage(i, subscription));
    finished.store(true);
  });
  int frames = 0;
  while (!finished.load()) {
    t.rig.step(0.0);
    frame(++frames);
  }
  receive.join();
  return frames;
}

TEST_F(LinkTest, StressRowsCrossThreadsWholeAndInOrder) {
  openAndConnect();
  const int frames = whileRowsArrive(*this, [this](int) {
    const auto own = socket()->OwnResult.get();
    EXPECT_TRUE(own.empty() || uniform(own.codes()));
    for (const RowMarks& row : socket()->RivalPlayerRows.get()) ASSERT_TRUE(uniform(row.codes()));
  });
  rig.step(0.0);
  // Without resets every row is kept, in arrival order: own rows are the even messages.
  const auto own = socket()->OwnPlayerRows.get();
  ASSERT_EQ(own.size(), static_cast<std::size_t>(kRows / 2));
  for (std::size_t i = 0; i < own.size(); ++i) ASSERT_EQ(own[i].codes(), std::vector<int>(5, (2 * i) % 3)) << i;
  EXPECT_GT(frames, 0);
}

TEST_F(LinkTest, StressResetsWhileRowsArriveTearNothing) {
  openAndConnect();
  whileRowsArrive(*this, [this](int frame) {
    if (frame % 3 == 0) socket()->ResetFlags();
    for (const RowMarks& row : socket()->OwnPlayerRows.get()) ASSERT_TRUE(uniform(row.codes()));
    const auto rival = socket()->RivalResult.get();
    ASSERT_TRUE(rival.empty() || uniform(rival.codes()));
  });
  socket()->ResetFlags();
  EXPECT_TRUE(socket()->OwnPlayerRows.get().empty());
}

}  // namespace
}  // namespace wordgame::testing
