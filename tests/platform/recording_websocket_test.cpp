// The WebSocket double: what game tests rely on when they play the server's part.
#include "platform/recording_websocket.h"

#include <gtest/gtest.h>

#include "task_queue.h"

namespace wordgame {
namespace {

using namespace std::chrono_literals;

// The handlers keep a pointer to this object, so it must outlive any notification that can still
// reach them.
struct Events {
  std::vector<std::string> seen;
  WebSocketHandlers handlers() {
    return {[this] { seen.push_back("open"); },
            [this](const std::string& error) { seen.push_back("error: " + error); },
            [this] { seen.push_back("close"); },
            [this](const std::string& text) { seen.push_back("message: " + text); }};
  }
};

// Without an executor the handlers run inside the deliver calls, so the checks need no waiting.
TEST(RecordingWebSocket, FollowsTheClientsStatesAndRecordsOnlyWhatAnOpenConnectionSends) {
  RecordingWebSocket socket("wss://h/ws");
  Events events;
  socket.setHandlers(events.handlers());
  EXPECT_FALSE(socket.send("early").ok());
  socket.connect();
  // A repeated connect is counted but changes nothing: the socket is still connecting.
  socket.connect();
  EXPECT_EQ(socket.connectCalls(), 2);
  EXPECT_EQ(socket.state(), WebSocketState::Connecting);
  socket.deliverOpen();
  ASSERT_TRUE(socket.send("one").ok());
  ASSERT_TRUE(socket.send("two").ok());
  socket.deliverMessage("in");
  // Closing only starts the handshake; the state stays Closing until the test delivers the other
  // side's close.
  socket.close();
  EXPECT_EQ(socket.state(), WebSocketState::Closing);
  EXPECT_FALSE(socket.send("after close").ok());
  socket.deliverClose();
  // A failed connect reports the error and then a close, as a real client does, even on a socket
  // that has closed before.
  socket.failConnect("refused");
  EXPECT_EQ(socket.sent(), (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(events.seen, (std::vector<std::string>{"open", "message: in", "close", "error: refused", "close"}));
  EXPECT_EQ(socket.state(), WebSocketState::Closed);
}

TEST(RecordingWebSocket, PingsWaitForTheTestAndFailAtOnceWhenNotOpen) {
  RecordingWebSocket socket;
  std::vector<bool> answers;
  // There is no connection yet, so the answer is false and arrives before ping returns.
  socket.ping(5000ms, [&](bool answered) { answers.push_back(answered); });
  EXPECT_EQ(answers, std::vector<bool>{false});
  socket.connect();
  socket.deliverOpen();
  socket.ping(5000ms, [&](bool answered) { answers.push_back(answered); });
  socket.ping(5000ms, [&](bool answered) { answers.push_back(answered); });
  EXPECT_EQ(socket.pendingPings(), 2u);
  EXPECT_EQ(socket.lastPingWait(), 5000ms);
  // Both waiting pings get the same answer and are used up, so the next one is the only ping that
  // the close can fail.
  EXPECT_EQ(socket.answerPings(true), 2u);
  socket.ping(5000ms, [&](bool answered) { answers.push_back(answered); });
  socket.deliverClose();  // a waiting ping fails with the connection
  EXPECT_EQ(answers, (std::vector<bool>{false, true, true, false}));
}

// The factory passes its executor to the sockets it creates, and keeps track of those still alive
// without owning them.
TEST(RecordingWebSocket, WithAnExecutorNotificationsWaitAndAreDroppedOnceTheSocketIsGone) {
  testing::TaskQueue queue;
  RecordingWebSocketFactory factory(queue.executor());
  Events events;
  auto first = factory.create("wss://h/a");
  auto second = factory.create("wss://h/b");
  EXPECT_EQ(factory.createdCount(), 2u);
  ASSERT_EQ(factory.last(), second.get());
  EXPECT_EQ(factory.last()->url(), "wss://h/b");
  first->setHandlers(events.handlers());
  // The live sockets are listed in creation order, so the first entry is the socket held by first.
  factory.alive()[0]->deliverOpen();
  EXPECT_TRUE(events.seen.empty());
  ASSERT_TRUE(queue.runTasks(1));
  EXPECT_EQ(events.seen, std::vector<std::string>{"open"});
  // This queues two notifications, an error and a close, and the socket is destroyed before either
  // has run.
  factory.alive()[0]->failConnect("gone");
  first.reset();
  EXPECT_EQ(factory.alive(), std::vector<RecordingWebSocket*>{static_cast<RecordingWebSocket*>(second.get())});
  // Both tasks still run, but they must notice that their socket is gone and call no handler, so
  // events stays as it was.
  EXPECT_TRUE(queue.runTasks(2));
  EXPECT_EQ(events.seen, std::vector<std::string>{"open"});
}

}  // namespace
}  // namespace wordgame
