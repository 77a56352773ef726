// The game's outbox behind the row writer: a message waits for the commit of every row the game
// queued before sending it, so no player is told of a row that a crash could still take back.
// While the database refuses the rows, a refusal on the error queue (which tells of no row) leaves
// at once, so a player whose command failed hears so now rather than when the database is back.
#pragma once

#include <functional>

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
  // Runs `work` on the writer thread in the place of a message sent now: after the commit of the
  // rows queued before it and after the messages sent before it, before anything sent later. What
  // it sends through the outbox it is handed leaves at once, in that place. Database work that an
  // answer depends on (an outcome and its prizes) goes here, off the game's threads and locks.
  void InOrder(std::function<void(Outbox& direct)> work) {
    writer_.Later([this, work = std::move(work)] { work(delivery_); });
  }

 private:
  BackgroundWriter& writer_;
  Outbox& delivery_;
};

}  // namespace wordgame::server
