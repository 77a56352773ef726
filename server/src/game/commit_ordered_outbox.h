// The game's outbox behind the row writer: a message waits for the commit of every row the game
// queued before sending it, so no player is told of a row that a crash could still take back.
// While the database refuses the rows, a refusal on the error queue (which tells of no row) leaves
// at once, so a player whose command failed hears so now rather than when the database is back.
#pragma once

#include "game/outbox.h"
#include "store/background_writer.h"

namespace wordgame::server {

class CommitOrderedOutbox final : public Outbox {
 public:
  CommitOrderedOutbox(BackgroundWriter& writer, Outbox& delivery) : writer_(writer), delivery_(delivery) {}
  void Send(AccountId to, Queue queue, const std::string& json_body) override {
    if (queue == Queue::Error && writer_.Stalled()) return delivery_.Send(to, queue, json_body);
    writer_.AfterQueued([this, to, queue, json_body] { delivery_.Send(to, queue, json_body); });
  }

 private:
  BackgroundWriter& writer_;
  Outbox& delivery_;
};

}  // namespace wordgame::server
