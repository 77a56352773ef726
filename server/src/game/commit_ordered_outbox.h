// The game's outbox behind the row writer: a message waits for the commit of every row the game
// queued before sending it, so no player is told of a row that a crash could still take back.
// While the database refuses the rows, a refusal on the error queue (which tells of no row) leaves
// at once, so a player whose command failed hears so now rather than when the database is back.
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/outbox.h"
#include "core/work_threads.h"
#include "store/background_writer.h"

namespace wordgame::server {

class CommitOrderedOutbox final : public Outbox {
 public:
  // WORKERS threads run the units of InOrder().
  CommitOrderedOutbox(BackgroundWriter& writer, Outbox& delivery, int workers)
      : writer_(writer), delivery_(delivery), workers_(workers) {}
  void Send(AccountId to, Queue queue, const std::string& json_body) override {
    if (queue == Queue::Error && writer_.Stalled()) return delivery_.Send(to, queue, json_body);
    writer_.AfterQueued([this, to, queue, json_body] { delivery_.Send(to, queue, json_body); });
  }
  // Runs `then` in the place of a message sent now: after what was sent before it has been handed
  // on, before anything sent later. While the database refuses the rows it runs at once, like a
  // refusal: what waits for the rows may wait long, and `then` must not wait with it.
  void After(std::function<void()> then) {
    if (writer_.Stalled()) return then();
    writer_.AfterQueued(std::move(then));
  }
  // Runs `work` on a work thread, with no lock of the game held, and delivers what it sends in the
  // place of a message sent now: after the commit of the rows queued before it and after the
  // messages sent before it, before anything sent later. Database work that an answer depends on
  // (an outcome and its prizes) goes here; several such units run side by side on the pool.
  void InOrder(std::function<void(Outbox& collected)> work) {
    auto place = writer_.Keep();
    workers_.Post([this, place, work = std::move(work)] {
      auto collected = std::make_shared<Collected>();
      try {
        work(*collected);
      } catch (const std::exception& e) {
        // Reported by the writer in its place; what waits behind this place must not wait for ever.
        place->Fill([what = std::string(e.what())] { throw std::runtime_error(what); });
        return;
      }
      place->Fill([this, collected] {
        for (const auto& message : collected->messages) delivery_.Send(message.to, message.queue, message.body);
      });
    });
  }

 private:
  // The messages of one unit, kept until its place in the order comes.
  struct Collected final : Outbox {
    struct Message {
      AccountId to;
      Queue queue;
      std::string body;
    };
    std::vector<Message> messages;
    void Send(AccountId to, Queue queue, const std::string& json_body) override {
      messages.push_back({to, queue, json_body});
    }
  };

  BackgroundWriter& writer_;
  Outbox& delivery_;
  WorkThreads workers_;  // last: joined first, so every place it holds is filled before the rest goes
};

}  // namespace wordgame::server
