/*
 * Shares queues, match holders and messages between nodes through Redis. Matchmaking and holding
 * are direct requests on a pool of command links, with scripts where several keys must change as
 * one step. Outgoing messages take another path: Send and SendToNode put them in a bounded queue
 * that the publisher thread empties in batches, adding this node's heartbeat. A subscriber thread
 * with its own connection listens to this node's command channel and to a channel for each player
 * connected here, and passes what arrives to the sessions or the handlers. Create must claim the
 * node's name before either thread starts.
 */
#include "bus/redis_bus.h"

#include <hiredis/hiredis.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "bus/redis_scripts.h"
#include "core/random.h"
#include "core/time_text.h"

namespace wordgame::server {

namespace {
// Six beats fit into the 3000 ms life of the heartbeat key, so a few late or failed ones do not
// make this node look gone.
constexpr auto kHeartbeatEvery = std::chrono::milliseconds(500);
constexpr long long kHeartbeatMs = 3000;  // a node silent this long is gone
// Six hours, 21,600,000 ms: the life given to an adopted match's holder key and to its hints.
constexpr auto kAdoptedKeepMs = 6LL * 3600 * 1000;
// Bounds the memory used while Redis is away; past it QueuePublish gives up the oldest message.
constexpr std::size_t kMaxOutgoing = 100000;
constexpr std::size_t kBatch = 1000;
// Links for commands: matchmaking runs on every I/O thread, and one link would queue them all
// behind its round trip.
constexpr int kCommandLinks = 8;
constexpr auto kListenWait = std::chrono::milliseconds(500);

// Keys carry no database number, unlike the channels, because Redis already keeps the keys of its
// databases apart.
const std::string kWaiting = "wordgame:waiting";
const std::string kHolderPrefix = "wordgame:holder:";
const std::string kNodePrefix = "wordgame:node:";

std::string QueueKey(int league) { return "wordgame:queue:" + std::to_string(league); }
std::string PlayerKey(AccountId player) { return "wordgame:player:" + std::to_string(player); }
std::string HolderKey(MatchId match) { return kHolderPrefix + std::to_string(match); }
std::string Millis(TimePoint at) { return std::to_string(UnixMillis(at)); }

// Reads an id written in plain digits: "42" gives 42, while "", "-1" and "4x" give nothing.
// Eighteen digits stay below 10^18, which fits a long long, so the multiplication cannot overflow.
std::optional<long long> Id(const std::string& text) {
  if (text.empty() || text.size() > 18) return std::nullopt;
  long long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}
}  // namespace

// Prepares names and links; claiming the name and starting the threads is left to Create. With
// database 2 and node "a", commands arrive on "wordgame:2:commands:a" and messages for player 42
// on "wordgame:2:to:42".
RedisBus::RedisBus(RedisAddress address, std::string node, Outbox& sessions_here, Log& log)
    : address_(address),
      node_(std::move(node)),
      sessions_here_(sessions_here),
      log_(log),
      // Channels are shared by every database of one Redis; the database number keeps two games
      // (or two tests) on one Redis apart.
      delivery_prefix_("wordgame:" + std::to_string(address.db) + ":to:"),
      command_prefix_("wordgame:" + std::to_string(address.db) + ":commands:"),
      commands_(address, "commands", log, kCommandLinks),
      publisher_link_(address, "publisher", log) {}

Result<std::unique_ptr<RedisBus>> RedisBus::Create(const std::string& url, std::string node, Outbox& sessions_here, Log& log) {
  auto address = ParseRedisAddress(url);
  if (!address) return Error{address.error().message};
  std::unique_ptr<RedisBus> bus(new RedisBus(address.value(), std::move(node), sessions_here, log));
  // A node killed a moment ago may still have a heartbeat under this name; it lapses within
  // kHeartbeatMs. A live one keeps it, and two nodes must not share a name.
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kHeartbeatMs + 1000);
  // Tries about every 100 ms for 4000 ms, longer than the 3000 ms a stale heartbeat can last. A
  // name still taken after that is being renewed by a running node.
  for (;;) {
    auto claimed = bus->commands_.Command({"SET", kNodePrefix + bus->node_, "1", "NX", "PX", std::to_string(kHeartbeatMs)});
    if (!claimed) return Error{"cannot reach the bus at " + address->Text() + ": " + claimed.error().message};
    // SET with NX answers with a status when it wrote the key and with nil when the key was there,
    // so a status means the name is ours.
    if (claimed->kind == RedisReply::Kind::Status) break;
    if (std::chrono::steady_clock::now() >= until) return Error{"a live node already runs as " + bus->node_};
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  // Made before the threads, since the subscriber polls it. It does not block, so reading it when
  // nothing was written returns at once.
  bus->wake_fd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (bus->wake_fd_ < 0) return Error{"cannot make an eventfd"};
  // The threads keep a bare pointer to the bus. Returning the unique_ptr does not move the object
  // itself, and the destructor joins both threads before the members go.
  bus->publisher_ = std::thread([b = bus.get()] { b->Publish(); });
  bus->subscriber_ = std::thread([b = bus.get()] { b->Subscribe(); });
  log.Line("bus: node " + bus->node_ + " on redis at " + address->Text());
  return bus;
}

// Ends the subscriber thread but leaves the publisher running, so this node can still send. A
// second call finds nothing to join, which lets the destructor call it again.
void RedisBus::StopListening() {
  {
    // Waits for a reconnect handler that runs; none starts afterwards.
    std::lock_guard calling(callback_mutex_);
    stop_listening_ = true;
  }
  if (wake_fd_ >= 0) {
    // Wakes the subscriber from its poll, so it sees the flag without waiting for the timeout.
    std::uint64_t one = 1;
    [[maybe_unused]] auto written = write(wake_fd_, &one, sizeof one);
  }
  if (subscriber_.joinable()) subscriber_.join();
}

RedisBus::~RedisBus() {
  StopListening();
  stopping_ = true;
  publish_wake_.notify_all();
  // The publisher returns only when its queue is empty, so messages still waiting are tried once
  // before the bus goes.
  if (publisher_.joinable()) publisher_.join();
  if (wake_fd_ >= 0) close(wake_fd_);
  // A node that stops cleanly lets others take its matches over at once.
  if (auto gone = commands_.Command({"DEL", kNodePrefix + node_}); !gone)
    log_.Line("bus: cannot clear this node's heartbeat (it lapses by itself): " + gone.error().message);
}

// Redis runs a script without letting other clients' commands in between, which is what makes a
// step such as pairing indivisible. The key count tells it where keys end and arguments begin: two
// keys and three arguments become EVAL, script, 2, then the five values.
Result<RedisReply> RedisBus::Script(const char* script, const std::vector<std::string>& keys,
                                    const std::vector<std::string>& args) {
  std::vector<std::string> command = {"EVAL", script, std::to_string(keys.size())};
  command.insert(command.end(), keys.begin(), keys.end());
  command.insert(command.end(), args.begin(), args.end());
  return commands_.Command(command);
}

// Sessions here get the message at once, even when Redis is away. The same message is published
// for the player's sessions on other nodes as sender, queue mark and body on separate lines, such
// as "a", "m" and the JSON; Received uses the sender to skip this node's own copy.
void RedisBus::Send(AccountId to, Queue queue, const std::string& json_body) {
  sessions_here_.Send(to, queue, json_body);
  QueuePublish(delivery_prefix_ + std::to_string(to), node_ + "\n" + (queue == Queue::Error ? "e" : "m") + "\n" + json_body);
}

void RedisBus::SendToNode(const std::string& node, const std::string& text) {
  // Through the publisher's one link, in its queue: Redis passes messages on in the order one
  // link sent them, so the node gets what was published before this first.
  QueuePublish(command_prefix_ + node, text);
}

void RedisBus::QueuePublish(std::string channel, std::string payload) {
  std::lock_guard lock(publish_mutex_);
  // When full, the oldest message makes room for the newest. The loss is counted here and logged
  // by Publish once Redis answers again.
  if (outgoing_.size() >= kMaxOutgoing) {
    outgoing_.pop_front();
    ++dropped_;
  }
  outgoing_.emplace_back(std::move(channel), std::move(payload));
  publish_wake_.notify_one();
}

void RedisBus::AwaitListening(AccountId player) {
  // A rival's node publishes "started" to this player's channel; listen there first.
  if (std::this_thread::get_id() == subscriber_.get_id()) return;
  std::unique_lock lock(subscribe_mutex_);
  // A player without a session here has no subscription coming, so there is nothing to wait for.
  if (!local_players_.contains(player)) return;
  // The wait releases the lock, which lets the subscriber record the confirmation. After 500 ms
  // the caller goes on either way and is not told which happened.
  listening_changed_.wait_for(lock, kListenWait, [&] { return listening_.contains(player) || stop_listening_; });
}

Result<JoinResult> RedisBus::Join(int league, AccountId player, TimePoint now) {
  auto reply = Script(redis_scripts::kJoin, {QueueKey(league), kWaiting},
                      {std::to_string(player), std::to_string(league), Millis(now)});
  if (!reply) return Error{reply.error().message};
  if (reply->kind != RedisReply::Kind::Array || reply->items.empty()) return Error{"bus: unexpected join reply"};
  const std::string& kind = reply->items[0].text;
  if (kind == "waiting") return JoinResult{JoinKind::AlreadyWaiting};
  if (kind == "queued") return JoinResult{JoinKind::Queued};
  // Any other first word is taken as a pairing, whose second item must be the rival's id. A
  // missing or unreadable id is an error, so a match is not begun against player 0.
  auto rival = reply->items.size() > 1 ? Id(reply->items[1].text) : std::nullopt;
  if (!rival) return Error{"bus: unreadable waiter in the queue of league " + std::to_string(league)};
  return JoinResult{JoinKind::Paired, *rival};
}

Result<bool> RedisBus::Leave(AccountId player) {
  std::vector<std::string> keys = {kWaiting};
  // The caller does not say which league the player waits in, so the queues of leagues 0 to 3 all
  // go to the script. A league added beyond 3 must be added here too.
  for (int league = 0; league < 4; ++league) keys.push_back(QueueKey(league));
  auto reply = Script(redis_scripts::kLeave, keys, {std::to_string(player)});
  if (!reply) return Error{reply.error().message};
  return reply->integer == 1;
}

Result<bool> RedisBus::IsWaiting(AccountId player) {
  auto reply = commands_.Command({"HEXISTS", kWaiting, std::to_string(player)});
  if (!reply) return Error{reply.error().message};
  return reply->integer == 1;
}

Result<void> RedisBus::Requeue(int league, AccountId player, TimePoint since) {
  auto reply = Script(redis_scripts::kRequeue, {QueueKey(league), kWaiting},
                      {std::to_string(player), std::to_string(league), Millis(since)});
  if (!reply) return Error{reply.error().message};
  return {};
}

Result<std::optional<AccountId>> RedisBus::TakeWaitingSince(int league, TimePoint cutoff) {
  auto reply = Script(redis_scripts::kTakeWaitingSince, {QueueKey(league), kWaiting}, {Millis(cutoff)});
  if (!reply) return Error{reply.error().message};
  // A reply that is not text means nobody has waited long enough, which is a normal empty result
  // and not an error.
  if (reply->kind != RedisReply::Kind::Text) return std::optional<AccountId>{};
  auto player = Id(reply->text);
  if (!player) return Error{"bus: unreadable waiter in the queue of league " + std::to_string(league)};
  return std::optional<AccountId>{*player};
}

// Counts waiters across all nodes and leagues. A failed request also gives 0, so callers cannot
// tell an outage from empty queues.
std::size_t RedisBus::WaitingCount() {
  auto reply = commands_.Command({"HLEN", kWaiting});
  return reply && reply->integer > 0 ? static_cast<std::size_t>(reply->integer) : 0;
}

Result<void> RedisBus::Hold(MatchId match, const std::vector<AccountId>& players, Seconds keep_for) {
  // Redis refuses an expiry of zero or less, so the time is at least 1000 ms: a keep_for of 0 s
  // gives 1000, and 90 s gives 90000.
  auto ms = std::to_string(std::max<long long>(
      1000, std::chrono::duration_cast<std::chrono::milliseconds>(keep_for).count()));
  std::vector<std::vector<std::string>> commands = {{"SET", HolderKey(match), node_, "PX", ms}};
  // Holding match 7 for players 1 and 2 writes the holder key of 7 and then two player keys
  // containing "7". Locate follows them the other way, from player to match to holder.
  for (AccountId player : players) commands.push_back({"SET", PlayerKey(player), std::to_string(match), "PX", ms});
  auto held = commands_.Pipeline(commands);
  if (!held) {
    log_.Line("bus: cannot record match " + std::to_string(match) + " as held here: " + held.error().message);
    return Error{held.error().message};
  }
  return {};
}

void RedisBus::Release(MatchId match, AccountId player) {
  // The match id goes along as the value expected in the key, since the player may already have
  // been recorded in a newer match that must stay.
  if (auto released = Script(redis_scripts::kDeleteIfHolds, {PlayerKey(player)}, {std::to_string(match)}); !released)
    log_.Line("bus: cannot release player " + std::to_string(player) + ": " + released.error().message);
}

void RedisBus::LetGo(MatchId match) {
  // The expected value is this node's name, since another node may have taken the match over
  // meanwhile.
  if (auto gone = Script(redis_scripts::kDeleteIfHolds, {HolderKey(match)}, {node_}); !gone)
    log_.Line("bus: cannot let match " + std::to_string(match) + " go: " + gone.error().message);
}

Result<std::optional<MatchRoute>> RedisBus::Locate(AccountId player) {
  // The script gets the prefix and not a whole holder key, because the match number is known only
  // after the player's key has been read.
  auto reply = Script(redis_scripts::kLocate, {PlayerKey(player)}, {kHolderPrefix});
  if (!reply) return Error{reply.error().message};
  if (reply->kind != RedisReply::Kind::Array || reply->items.size() != 2) return std::optional<MatchRoute>{};
  auto match = Id(reply->items[0].text);
  if (!match) return std::optional<MatchRoute>{};
  return std::optional<MatchRoute>{MatchRoute{*match, reply->items[1].text}};
}

// Uses a command link and not the publisher's queue because the caller needs the answer: PUBLISH
// returns how many subscribers received the command. A positive count shows that it was received,
// not that it has been run. It therefore has no fixed order with messages still queued; SendToNode
// keeps that order.
Result<bool> RedisBus::Forward(const MatchRoute& route, const std::string& command) {
  if (route.holder.empty()) return false;
  auto reply = commands_.Command({"PUBLISH", command_prefix_ + route.holder, command});
  if (!reply) return Error{reply.error().message};
  return reply->integer > 0;
}

Result<bool> RedisBus::Adopt(const MatchRoute& route) {
  // The script is given the holder the caller saw and the prefix of the heartbeat keys, so
  // checking that node and changing the holder can be one step.
  auto reply = Script(redis_scripts::kAdopt, {HolderKey(route.match)},
                      {kNodePrefix, node_, route.holder, std::to_string(kAdoptedKeepMs)});
  if (!reply) return Error{reply.error().message};
  return reply->integer == 1;
}

Result<bool> RedisBus::NodeAlive(const std::string& node) {
  // Answered without Redis, so a node counts itself alive during an outage too.
  if (node == node_) return true;
  auto reply = commands_.Command({"EXISTS", kNodePrefix + node});
  if (!reply) return Error{reply.error().message};
  return reply->integer == 1;
}

void RedisBus::NoteHint(MatchId match, AccountId player, int kind) {
  std::string key = "wordgame:hints:" + std::to_string(match);
  // Hint 1 of player 42 is stored as "42:1". The set keeps one copy if it is noted again, and each
  // purchase restarts the six hours.
  auto noted = commands_.Pipeline({{"SADD", key, std::to_string(player) + ":" + std::to_string(kind)},
                                   {"PEXPIRE", key, std::to_string(kAdoptedKeepMs)}});
  if (!noted) log_.Line("bus: cannot note a hint of match " + std::to_string(match) + ": " + noted.error().message);
}

// A failed read is logged and gives an empty list, the same as a match without hints.
std::vector<std::pair<AccountId, int>> RedisBus::HintsBought(MatchId match) {
  std::vector<std::pair<AccountId, int>> hints;
  auto members = commands_.Command({"SMEMBERS", "wordgame:hints:" + std::to_string(match)});
  if (!members) {
    log_.Line("bus: cannot read the hints of match " + std::to_string(match) + ": " + members.error().message);
    return hints;
  }
  for (const auto& member : members->items) {
    auto colon = member.text.find(':');
    if (colon == std::string::npos) continue;
    auto player = Id(member.text.substr(0, colon));
    auto kind = Id(member.text.substr(colon + 1));
    // Members that do not parse are skipped. Id takes no minus sign, so the kinds let through are
    // 0, 1 and 2.
    if (player && kind && *kind < 3) hints.emplace_back(*player, static_cast<int>(*kind));
  }
  return hints;
}

void RedisBus::OnCommand(std::function<void(const std::string&)> handler) {
  std::lock_guard lock(subscribe_mutex_);
  on_command_ = std::move(handler);
}

void RedisBus::OnReconnect(std::function<bool()> handler) {
  // This handler is under publish_mutex_ because the publisher thread reads it; the other two are
  // read by the subscriber and use subscribe_mutex_.
  std::lock_guard lock(publish_mutex_);
  on_reconnect_ = std::move(handler);
}

void RedisBus::PlayerArrived(AccountId player) {
  std::lock_guard lock(subscribe_mutex_);
  // Counts sessions, so only the step from 0 to 1 asks for a subscription; a second device of the
  // same player changes nothing on Redis.
  if (local_players_[player]++ > 0) return;
  // The connection belongs to the subscriber thread, and a hiredis context must not be used by two
  // threads at once. The change is therefore queued, and the eventfd wakes that thread to send it.
  subscription_changes_.emplace_back(true, player);
  std::uint64_t one = 1;
  [[maybe_unused]] auto written = write(wake_fd_, &one, sizeof one);
}

void RedisBus::PlayerLeft(AccountId player) {
  std::lock_guard lock(subscribe_mutex_);
  auto it = local_players_.find(player);
  // With two sessions the first to leave brings the count to 1 and the channel stays; the second
  // brings it to 0 and ends the subscription. A player not counted here is ignored.
  if (it == local_players_.end() || --it->second > 0) return;
  local_players_.erase(it);
  subscription_changes_.emplace_back(false, player);
  std::uint64_t one = 1;
  [[maybe_unused]] auto written = write(wake_fd_, &one, sizeof one);
}

bool RedisBus::Listening(AccountId player) {
  std::lock_guard lock(subscribe_mutex_);
  return listening_.contains(player);
}

void RedisBus::Publish() {
  auto next_beat = std::chrono::steady_clock::now();
  for (;;) {
    std::vector<std::vector<std::string>> commands;
    std::size_t messages = 0;
    {
      std::unique_lock lock(publish_mutex_);
      // Wakes for a message, for stopping or when the next heartbeat is due, so an idle node still
      // renews its name.
      publish_wake_.wait_until(lock, next_beat, [&] { return stopping_ || !outgoing_.empty(); });
      if (stopping_ && outgoing_.empty()) return;
      // At most 1000 messages go in one round. The rest make the next wait return at once, and the
      // heartbeat gets its turn between batches.
      while (!outgoing_.empty() && commands.size() < kBatch) {
        commands.push_back({"PUBLISH", std::move(outgoing_.front().first), std::move(outgoing_.front().second)});
        outgoing_.pop_front();
      }
      messages = commands.size();
    }
    auto now = std::chrono::steady_clock::now();
    if (now >= next_beat) {
      // Written without NX, so it renews the key Create claimed and also restores it if Redis lost
      // it.
      commands.push_back({"SET", kNodePrefix + node_, "1", "PX", std::to_string(kHeartbeatMs)});
      next_beat = now + kHeartbeatEvery;
    }
    auto sent = publisher_link_.Pipeline(commands);
    std::size_t lost = 0;
    std::function<bool()> reconnected;
    {
      std::lock_guard lock(publish_mutex_);
      // The batch has already left the queue and is not put back, so a failed round counts all its
      // messages as dropped. The first round that succeeds takes the whole count and reports it
      // once.
      if (!sent) dropped_ += messages;
      if (sent && dropped_ > 0) std::swap(lost, dropped_);
      if (sent && publisher_was_down_) reconnected = on_reconnect_;
      publisher_was_down_ = !sent;
    }
    // Messages cannot wait for Redis: a player on another node learns the state again on fetch.
    if (lost > 0) log_.Line("bus: " + std::to_string(lost) + " messages for other nodes were dropped while redis was away");
    if (reconnected) {
      // Held while the handler runs, so StopListening can wait for it. publish_mutex_ is free by
      // now, so the handler may send messages through this bus.
      std::lock_guard calling(callback_mutex_);
      if (!stop_listening_ && !reconnected()) {
        std::lock_guard lock(publish_mutex_);
        publisher_was_down_ = true;  // tried again on the next round
      }
    }
  }
}

void RedisBus::Subscribe() {
  while (!stop_listening_) {
    std::string why;
    if (SubscribeOnce(why) || stop_listening_) continue;
    if (!subscriber_down_) log_.Line("bus: subscriber lost redis at " + address_.Text() + ": " + why);
    subscriber_down_ = true;
    {
      std::lock_guard lock(subscribe_mutex_);
      // Subscriptions end with the connection, so AwaitListening must wait for new confirmations
      // and not trust the old ones.
      listening_.clear();
    }
    pollfd wake{wake_fd_, POLLIN, 0};
    // Pauses up to 200 ms before connecting again; a write to the eventfd, as StopListening makes,
    // cuts it short.
    poll(&wake, 1, 200);
  }
}

// Runs one connection from connect to loss. Returns true only when the bus is stopping; otherwise
// WHY says what ended it and Subscribe tries again.
bool RedisBus::SubscribeOnce(std::string& why) {
  auto connected = ConnectRedis(address_, std::chrono::milliseconds(500));
  if (!connected) {
    why = connected.error().message;
    return false;
  }
  redisContext* context = connected.value();
  if (subscriber_down_) log_.Line("bus: subscriber is back on redis at " + address_.Text());
  subscriber_down_ = false;
  std::vector<std::string> channels = {command_prefix_ + node_};
  {
    // The full list of players replaces the changes still pending. Both are handled under one
    // lock, so a player who arrives afterwards leaves a new change and is not missed.
    std::lock_guard lock(subscribe_mutex_);
    listening_.clear();
    subscription_changes_.clear();
    for (const auto& [player, sessions] : local_players_) channels.push_back(delivery_prefix_ + std::to_string(player));
  }
  bool ok = SendSubscription(context, "SUBSCRIBE", channels);
  while (ok && !stop_listening_) {
    pollfd fds[2] = {{context->fd, POLLIN, 0}, {wake_fd_, POLLIN, 0}};
    // A signal may interrupt the poll without anything being wrong. The 500 ms limit makes the
    // loop look at the stop flag even when nothing arrives.
    if (poll(fds, 2, 500) < 0 && errno != EINTR) break;
    if (fds[1].revents & POLLIN) ok = SendSubscriptionChanges(context);
    if (!ok || !(fds[0].revents & (POLLIN | POLLHUP | POLLERR))) continue;
    if (redisBufferRead(context) != REDIS_OK) break;
    HandleSubscriberReplies(context);
  }
  // Copied before redisFree, because the error text lives inside the context.
  why = context->err ? context->errstr : "connection closed";
  bool stopped = stop_listening_;
  redisFree(context);
  return stopped;
}

// Writes the command without waiting for an answer: a player's message could arrive ahead of the
// confirmation, so both are left to HandleSubscriberReplies.
bool RedisBus::SendSubscription(redisContext* context, const char* verb, const std::vector<std::string>& channels) {
  std::vector<const char*> argv = {verb};
  std::vector<std::size_t> lengths = {std::strlen(verb)};
  for (const auto& channel : channels) {
    argv.push_back(channel.data());
    lengths.push_back(channel.size());
  }
  redisAppendCommandArgv(context, static_cast<int>(argv.size()), argv.data(), lengths.data());
  int done = 0;
  // One write may send just part of the buffer, so it repeats until hiredis reports it empty.
  while (!done)
    if (redisBufferWrite(context, &done) != REDIS_OK) return false;
  return true;
}

bool RedisBus::SendSubscriptionChanges(redisContext* context) {
  std::uint64_t count = 0;
  // Drained before the changes are taken. A change queued after the swap then writes the eventfd
  // again; in the other order its wake-up could be swallowed and the change left waiting.
  [[maybe_unused]] auto drained = read(wake_fd_, &count, sizeof count);
  std::deque<std::pair<bool, AccountId>> changes;
  {
    std::lock_guard lock(subscribe_mutex_);
    changes.swap(subscription_changes_);
  }
  for (const auto& [subscribe, player] : changes)
    if (!SendSubscription(context, subscribe ? "SUBSCRIBE" : "UNSUBSCRIBE", {delivery_prefix_ + std::to_string(player)}))
      return false;
  return true;
}

void RedisBus::HandleSubscriberReplies(redisContext* context) {
  void* raw = nullptr;
  // One read can bring several replies or part of one. The loop takes the complete ones, and a
  // null reply means the rest is still to come.
  while (redisGetReplyFromReader(context, &raw) == REDIS_OK && raw) {
    auto reply = TakeReply(raw);
    raw = nullptr;
    if (!reply || reply->kind != RedisReply::Kind::Array || reply->items.size() < 3) continue;
    const std::string& kind = reply->items[0].text;
    const std::string& channel = reply->items[1].text;
    if (kind == "message") {
      Received(channel, reply->items[2].text);
    } else if ((kind == "subscribe" || kind == "unsubscribe") && channel.rfind(delivery_prefix_, 0) == 0) {
      if (auto player = Id(channel.substr(delivery_prefix_.size()))) {
        std::lock_guard lock(subscribe_mutex_);
        if (kind == "subscribe") listening_.insert(*player);
        else listening_.erase(*player);
        listening_changed_.notify_all();
      }
    }
  }
}

void RedisBus::Received(const std::string& channel, const std::string& payload) {
  if (channel.rfind(command_prefix_, 0) == 0) {
    std::function<void(const std::string&)> handler;
    {
      std::lock_guard lock(subscribe_mutex_);
      // Copied so that the handler runs without the lock; it may then call methods of this bus
      // that take the same mutex.
      handler = on_command_;
    }
    if (!handler) return;
    try {
      handler(payload);
    } catch (const std::exception& e) {
      log_.Line(std::string("bus: a forwarded command failed: ") + e.what());
    }
    return;
  }
  auto player = Id(channel.substr(delivery_prefix_.size()));
  auto first = payload.find('\n');
  // In "b\ne\n{}" the breaks are at 1 and 3, giving sender "b", mark "e" and body "{}". Later line
  // breaks belong to the body. A payload with fewer than two is dropped.
  auto second = first == std::string::npos ? first : payload.find('\n', first + 1);
  if (!player || second == std::string::npos) return;
  if (std::string_view(payload).substr(0, first) == node_) return;  // delivered here already
  Queue queue = payload.compare(first + 1, second - first - 1, "e") == 0 ? Queue::Error : Queue::Match;
  const std::string body = payload.substr(second + 1);
  sessions_here_.Send(*player, queue, body);
  std::function<void(AccountId, Queue, const std::string&)> delivered;
  {
    std::lock_guard lock(subscribe_mutex_);
    delivered = on_delivered_;
  }
  // Called after the sessions have been given the message, and without the lock, as for commands.
  if (delivered) delivered(*player, queue, body);
}

void RedisBus::OnDeliveredFromElsewhere(std::function<void(AccountId, Queue, const std::string&)> handler) {
  std::lock_guard lock(subscribe_mutex_);
  on_delivered_ = std::move(handler);
}

}  // namespace wordgame::server
