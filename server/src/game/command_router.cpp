#include "game/command_router.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "core/whole_json.h"

namespace wordgame::server {

namespace {
// A holder that neither takes commands nor lets its heartbeat lapse within this is not waited
// for: the heartbeat lives 3 s, so a node that died is taken over well inside it.
constexpr auto kHolderGrace = std::chrono::seconds(5);
// A holder says within this that it ran a forwarded command, or the player hears `room`/`notready`.
// Running a command takes milliseconds; the bound leaves room for a busy node and for a
// database slow to answer.
constexpr double kForwardAnswerSeconds = 3;

constexpr std::pair<PlayerCommand::Op, const char*> kOpNames[] = {
    {PlayerCommand::Op::Start, "start"},   {PlayerCommand::Op::Cancel, "cancel"},
    {PlayerCommand::Op::Fetch, "fetch"},   {PlayerCommand::Op::Submit, "submit"},
    {PlayerCommand::Op::Validate, "validate"}, {PlayerCommand::Op::Hint, "hint"},
    {PlayerCommand::Op::Absent, "absent"}, {PlayerCommand::Op::Present, "present"},
    {PlayerCommand::Op::Daily, "daily"},
};
}  // namespace

std::string EncodeCommand(const PlayerCommand& command) {
  const char* name = "fetch";
  for (const auto& [op, text] : kOpNames)
    if (op == command.op) name = text;
  nlohmann::json body = {{"op", name}, {"player", command.player}, {"number", command.number}, {"word", command.word}};
  if (!command.from.empty()) {
    body["from"] = command.from;
    body["id"] = command.id;
  }
  return body.dump();
}

std::string EncodeRunNotice(std::uint64_t id) { return nlohmann::json{{"ran", id}}.dump(); }

std::optional<std::uint64_t> DecodeRunNotice(const std::string& text) {
  auto parsed = ParseWholeJson(text);
  if (!parsed || !parsed->is_object()) return std::nullopt;
  auto ran = parsed->find("ran");
  if (ran == parsed->end() || !ran->is_number_unsigned()) return std::nullopt;
  return ran->get<std::uint64_t>();
}

std::optional<PlayerCommand> DecodeCommand(const std::string& text) {
  auto parsed = ParseWholeJson(text);
  if (!parsed || !parsed->is_object()) return std::nullopt;
  const auto& body = *parsed;
  auto op = body.find("op");
  auto player = body.find("player");
  auto number = body.find("number");
  auto word = body.find("word");
  if (op == body.end() || !op->is_string() || player == body.end() || !player->is_number_integer() ||
      number == body.end() || !number->is_number_integer() || word == body.end() || !word->is_string())
    return std::nullopt;
  PlayerCommand command;
  bool known = false;
  for (const auto& [value, name] : kOpNames)
    if (*op == name) {
      command.op = value;
      known = true;
    }
  if (!known) return std::nullopt;
  command.player = player->get<AccountId>();
  auto n = number->get<long long>();
  if (n < -1000 || n > 1000) return std::nullopt;
  command.number = static_cast<int>(n);
  command.word = word->get<std::string>();
  // A node of an earlier release forwards without them; its commands simply go unconfirmed.
  auto from = body.find("from");
  auto id = body.find("id");
  if (from != body.end() && from->is_string() && id != body.end() && id->is_number_unsigned()) {
    command.from = from->get<std::string>();
    command.id = id->get<std::uint64_t>();
  }
  return command;
}

namespace {
// Lanes for forwarded commands: a match start among them waits on the database, and the others
// should not wait behind it.
constexpr int kForwardLanes = 8;
// Lanes for starts and cancels: as many starts wait on the database at once as a pool of its
// default size serves (SQLite's one connection takes them one by one anyway).
constexpr int kStartLanes = 8;
}  // namespace

CommandRouter::CommandRouter(GameService& game, Bus& bus, CommitOrderedOutbox& answers, const Clock& clock, Log& log)
    : game_(game), bus_(bus), answers_(answers), clock_(clock), log_(log) {
  if (bus_.Shared())
    for (int i = 0; i < kForwardLanes; ++i) lanes_.push_back(std::make_unique<WorkThreads>(1));
  for (int i = 0; i < kStartLanes; ++i) start_lanes_.push_back(std::make_unique<WorkThreads>(1));
}

void CommandRouter::DrainForwarded() {
  std::vector<std::unique_ptr<WorkThreads>> lanes;
  {
    std::lock_guard lock(lanes_mutex_);
    lanes.swap(start_lanes_);
    for (auto& lane : lanes_) lanes.push_back(std::move(lane));
    lanes_.clear();
  }
  lanes.clear();  // each runs what it holds, then stops
}

void CommandRouter::OnStartLane(const PlayerCommand& command, std::function<void()> done) {
  auto run = [this, command, done = std::move(done)] {
    try {
      Route(command);
    } catch (const std::exception& e) {
      log_.Error(std::string("start: internal error: ") + e.what());
    }
    if (done) done();
  };
  {
    std::lock_guard lock(lanes_mutex_);
    if (!start_lanes_.empty()) {
      auto lane = static_cast<std::size_t>(command.player) % start_lanes_.size();
      return start_lanes_[lane]->Post(std::move(run));
    }
  }
  run();
}

void CommandRouter::Run(const PlayerCommand& c) {
  game_.NoteBack(c.player);
  switch (c.op) {
    case PlayerCommand::Op::Start:
      bus_.AwaitListening(c.player);
      return game_.Start(c.player, c.number);
    case PlayerCommand::Op::Daily:
      bus_.AwaitListening(c.player);
      return game_.StartDaily(c.player);
    case PlayerCommand::Op::Cancel: return game_.Cancel(c.player);
    case PlayerCommand::Op::Fetch: return game_.Fetch(c.player);
    case PlayerCommand::Op::Submit: return game_.Submit(c.player, c.word);
    case PlayerCommand::Op::Validate: return game_.Validate(c.player, c.word);
    case PlayerCommand::Op::Hint: return game_.Hint(c.player, c.number);
    case PlayerCommand::Op::Absent: return game_.SetPresence(c.player, false);
    case PlayerCommand::Op::Present: return game_.SetPresence(c.player, true);
  }
}

void CommandRouter::Refuse(const PlayerCommand& command) {
  log_.Line("player " + std::to_string(command.player) + ": the node holding the match does not answer");
  // Run here without the match: the game answers as for a player without one (room/notready),
  // and a start or a cancel still works, on the shared queues.
  Run(command);
}

CommandRouter::Delivery CommandRouter::TryDeliver(const PlayerCommand& command) {
  if (!bus_.Shared() || game_.HoldsMatchOf(command.player)) {
    Run(command);
    return Delivery::Done;
  }
  auto located = bus_.Locate(command.player);
  if (!located || !located.value()) {
    // No match elsewhere, or the bus cannot say: the game here answers what it can.
    Run(command);
    return Delivery::Done;
  }
  const MatchRoute route = *located.value();
  bool ours = route.holder == bus_.node();
  if (!ours) {
    // The holder answers through the bus: this node must listen for the player's messages before
    // the command leaves (a player who has just connected here may not be listened for yet).
    bus_.AwaitListening(command.player);
    PlayerCommand sent = command;
    sent.from = bus_.node();
    {
      // Noted before it is sent: the holder's word may come back before Forward returns.
      std::lock_guard lock(mutex_);
      sent.id = ++next_id_;
      in_flight_.push_back({sent.id, command.player, clock_.Now() + ToDuration(kForwardAnswerSeconds), command.op});
    }
    auto forwarded = bus_.Forward(route, EncodeCommand(sent));
    if (!forwarded || !forwarded.value()) Settle(sent.id);  // nobody took it; answered below
    if (!forwarded) {
      Run(command);
      return Delivery::Done;
    }
    if (forwarded.value()) return Delivery::Done;
    auto adopted = bus_.Adopt(route);
    if (!adopted || !adopted.value()) return Delivery::HolderSilent;
    log_.Line("match " + std::to_string(route.match) + ": node " + route.holder + " is gone; held here now");
  }
  auto resumed = game_.Resume(route.match);
  if (!resumed || !resumed.value()) {
    log_.Line("match " + std::to_string(route.match) + " cannot be taken up: " +
              (resumed ? std::string("it is not in the store") : resumed.error().message));
    bus_.Release(route.match, command.player);
    bus_.LetGo(route.match);
  }
  Run(command);
  return Delivery::Done;
}

void CommandRouter::Route(const PlayerCommand& command) {
  {
    // Behind the player's commands that wait already, so they keep their order.
    std::lock_guard lock(mutex_);
    for (const auto& waiting : waiting_)
      if (waiting.command.player == command.player) {
        waiting_.push_back({command, std::chrono::steady_clock::now() + kHolderGrace});
        return;
      }
  }
  if (TryDeliver(command) == Delivery::Done) return;
  std::lock_guard lock(mutex_);
  waiting_.push_back({command, std::chrono::steady_clock::now() + kHolderGrace});
}

void CommandRouter::Forwarded(const std::string& text) {
  if (auto ran = DecodeRunNotice(text)) return Settle(*ran);
  auto command = DecodeCommand(text);
  if (!command) return log_.Line("bus: an unreadable forwarded command");
  // The holder runs it; when the match moved on meanwhile it is routed again (and that node
  // answers the player). Either way the sender hears that it was taken, once the answers have
  // gone: told before them, it would wait for nothing if this node died before they left.
  auto run = [this, command = *command] {
    PlayerCommand local = command;
    local.from.clear();
    if (TryDeliver(local) == Delivery::HolderSilent) Refuse(local);
    if (command.from.empty() || command.from == bus_.node()) return;
    // The bus, not this router, is called then: it outlives the outbox.
    answers_.After([&bus = bus_, from = command.from, id = command.id] { bus.SendToNode(from, EncodeRunNotice(id)); });
  };
  {
    std::lock_guard lock(lanes_mutex_);
    if (!lanes_.empty()) {
      auto lane = static_cast<std::size_t>(command->player) % lanes_.size();
      return lanes_[lane]->Post(std::move(run));
    }
  }
  run();
}

void CommandRouter::Settle(std::uint64_t id) {
  std::lock_guard lock(mutex_);
  for (auto it = in_flight_.begin(); it != in_flight_.end(); ++it)
    if (it->id == id) {
      in_flight_.erase(it);
      return;
    }
}

namespace {

// Whether a message to the player answers a command of kind OP: a refusal answers any command
// that has an answer; a match event only the command it answers (a rival's row, an outcome or a
// start told to both players answer none).
bool Answers(PlayerCommand::Op op, Queue queue, const nlohmann::json& event) {
  using Op = PlayerCommand::Op;
  if (op == Op::Absent || op == Op::Present) return false;
  if (queue == Queue::Error) return true;
  const std::string kind = event.is_object() ? event.value("event", "") : "";
  switch (op) {
    case Op::Submit: return kind == "submitted" && event.value("me", false);
    case Op::Validate: return kind == "validated";
    case Op::Hint: return kind == "hinted";
    case Op::Fetch: return kind == "provideMatch";
    case Op::Cancel: return kind == "canceled";
    default: return false;
  }
}

}  // namespace

void CommandRouter::DeliveredFromElsewhere(AccountId player, Queue queue, const std::string& body) {
  {
    std::lock_guard lock(mutex_);
    if (std::none_of(in_flight_.begin(), in_flight_.end(), [&](const InFlight& f) { return f.player == player; }))
      return;  // the usual case: nothing of this player's is waiting, so the body is not read
  }
  const auto event = queue == Queue::Match ? nlohmann::json::parse(body, nullptr, false) : nlohmann::json();
  std::lock_guard lock(mutex_);
  for (auto it = in_flight_.begin(); it != in_flight_.end(); ++it)
    if (it->player == player && Answers(it->op, queue, event)) {
      in_flight_.erase(it);
      return;
    }
}

void CommandRouter::AnswerUnanswered(TimePoint now) {
  std::vector<AccountId> unanswered;
  {
    std::lock_guard lock(mutex_);
    while (!in_flight_.empty() && now >= in_flight_.front().give_up) {
      unanswered.push_back(in_flight_.front().player);
      in_flight_.pop_front();
    }
  }
  for (AccountId player : unanswered) {
    log_.Line("player " + std::to_string(player) + ": the node holding the match took a command and did not run it");
    game_.RefuseUnanswered(player);
  }
}

std::size_t CommandRouter::UnansweredCommands() const {
  std::lock_guard lock(mutex_);
  return in_flight_.size();
}

void CommandRouter::Tick() {
  AnswerUnanswered(clock_.Now());
  std::deque<Waiting> waiting;
  {
    std::lock_guard lock(mutex_);
    waiting.swap(waiting_);
  }
  if (waiting.empty()) return;
  auto now = std::chrono::steady_clock::now();
  std::deque<Waiting> still;
  for (auto& entry : waiting) {
    bool behind = false;
    for (const auto& kept : still) behind = behind || kept.command.player == entry.command.player;
    if (behind) {
      still.push_back(std::move(entry));
      continue;
    }
    if (TryDeliver(entry.command) == Delivery::Done) continue;
    if (now >= entry.give_up) {
      Refuse(entry.command);
      continue;
    }
    still.push_back(std::move(entry));
  }
  std::lock_guard lock(mutex_);
  // Commands that came in during the retries queue behind the ones kept.
  for (auto& entry : waiting_) still.push_back(std::move(entry));
  waiting_.swap(still);
}

std::size_t CommandRouter::WaitingCommands() const {
  std::lock_guard lock(mutex_);
  return waiting_.size();
}

}  // namespace wordgame::server
