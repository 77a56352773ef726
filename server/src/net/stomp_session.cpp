#include "net/stomp_session.h"

#include <boost/asio/post.hpp>

namespace wordgame::server {

namespace {
// "entity_type" of an error-queue message, for the error counter: the server's own words, and
// "other" for anything that is not plainly one.
std::string ErrorKind(const std::string& json_body) {
  auto body = nlohmann::json::parse(json_body, nullptr, false);
  if (!body.is_object()) return "other";
  std::string kind = body.value("entity", std::string()) + "_" + body.value("type", std::string());
  bool plain = kind.size() <= 48 && kind.find_first_not_of("abcdefghijklmnopqrstuvwxyz_") == std::string::npos;
  return plain ? kind : "other";
}

constexpr std::size_t kMaxMessageBytes = 64 * 1024;
// A client that does not read its messages is dropped rather than allowed to grow the queue:
// past this many frames, or this many bytes (a frame may be up to 64 KiB).
constexpr std::size_t kMaxQueuedFrames = 4096;
constexpr std::size_t kMaxQueuedBytes = 1024 * 1024;
// The STOMP 1.2 subprotocol name; standard STOMP clients offer it in the upgrade.
constexpr std::string_view kStompSubprotocol = "v12.stomp";
}  // namespace

StompSession::StompSession(TlsStream&& stream, AccountId account, StompServices services,
                           ConnectionLimiter::Slot slot, std::uint64_t id)
    : ws_(std::move(stream)),
      slot_(std::move(slot)),
      account_(account),
      game_(services.game),
      broker_(services.broker),
      log_(services.log),
      metrics_(services.metrics),
      id_(id) {}

StompSession::~StompSession() { broker_.Detach(account_, this); }

void StompSession::Run(HttpRequest upgrade) {
  beast::get_lowest_layer(ws_).expires_never();
  auto timeouts = websocket::stream_base::timeout::suggested(beast::role_type::server);
  timeouts.idle_timeout = std::chrono::seconds(120);
  timeouts.keep_alive_pings = true;
  ws_.set_option(timeouts);
  ws_.read_message_max(kMaxMessageBytes);
  ws_.text(true);
  // Selected when offered; a client that offers no subprotocol (the game's own) gets none.
  if (ListNames(upgrade[http::field::sec_websocket_protocol], kStompSubprotocol))
    ws_.set_option(websocket::stream_base::decorator([](websocket::response_type& response) {
      response.set(http::field::sec_websocket_protocol, kStompSubprotocol);
    }));
  ws_.async_accept(upgrade, beast::bind_front_handler(&StompSession::OnAccept, shared_from_this()));
}

void StompSession::Fail(beast::error_code ec, const char* stage) {
  if (ec == websocket::error::closed || ec == boost::asio::error::operation_aborted ||
      ec == boost::asio::error::eof || ec == beast::error::timeout)
    return;
  log_.Warn(std::string("realtime ") + stage + ": " + ec.message(), {.connection = id_, .player = account_});
}

void StompSession::OnAccept(beast::error_code ec) {
  if (ec) return Fail(ec, "accept");
  ReadNext();
}

void StompSession::ReadNext() {
  ws_.async_read(buffer_, beast::bind_front_handler(&StompSession::OnRead, shared_from_this()));
}

void StompSession::OnRead(beast::error_code ec, std::size_t) {
  if (ec) {
    broker_.Detach(account_, this);
    return Fail(ec, "read");
  }
  std::string text = beast::buffers_to_string(buffer_.data());
  buffer_.consume(buffer_.size());
  auto frame = ParseStompFrame(text);
  if (!frame || !frame->command.empty()) metrics_.frames_in.Add();
  if (!frame) {
    // The standard would close the connection; we answer and keep it, so one bad frame
    // does not cost the player the match.
    RejectFrame("malformed", "malformed frame: " + frame.error().message);
  } else if (!frame->command.empty()) {
    // The edge of the realtime module: an error thrown while handling one frame is logged and
    // the connection reads on.
    try {
      HandleFrame(frame.value());
    } catch (const std::exception& e) {
      metrics_.errors.Add("internal");
      log_.Error(std::string("realtime: internal error: ") + e.what(), {.connection = id_, .player = account_});
    }
  }
  if (!closing_) ReadNext();
}

void StompSession::HandleFrame(const StompFrame& frame) {
  const std::string& command = frame.command;
  if (command == "CONNECT" || command == "STOMP") {
    if (!ListNames(frame.HeaderOr("accept-version", "1.0"), "1.2")) return SendError("only STOMP 1.2 is spoken here");
    if (!connected_) broker_.Attach(account_, shared_from_this());
    connected_ = true;
    return SendFrame({"CONNECTED",
                      {{"version", "1.2"}, {"heart-beat", "0,0"}, {"server", "wordgame-server"},
                       {"user-name", std::to_string(account_)}},
                      ""});
  }
  if (!connected_) return SendError("CONNECT first");
  if (command == "SUBSCRIBE") return HandleSubscribe(frame);
  if (command == "UNSUBSCRIBE") {
    std::string id = frame.HeaderOr("id");
    for (auto* sub : {&user_queue_sub_, &shared_queue_sub_, &error_queue_sub_})
      if (!id.empty() && *sub == id) sub->clear();
    return SendReceipt(frame);
  }
  if (command == "SEND") return HandleSend(frame);
  if (command == "DISCONNECT") {
    SendReceipt(frame);
    closing_ = true;
    broker_.Detach(account_, this);
    connected_ = false;
    if (outgoing_.empty()) CloseNow();
    return;
  }
  if (command == "ACK" || command == "NACK" || command == "BEGIN" || command == "COMMIT" || command == "ABORT")
    return SendReceipt(frame);
  SendError("unknown command " + command.substr(0, 32));
}

void StompSession::HandleSubscribe(const StompFrame& frame) {
  std::string id = frame.HeaderOr("id");
  std::string destination = frame.HeaderOr("destination");
  std::string own = "/user/" + std::to_string(account_);
  if (id.empty() || destination.empty()) return SendError("SUBSCRIBE needs id and destination");
  bool match_queue = destination == own + "/queue/match" || destination == "/user/queue/match" ||
                     destination == "/queue/match";
  // What was kept for the player is handed over first: it is delivered on this strand after the
  // subscription below is in place.
  if (match_queue) game_.Subscribed(account_);
  if (destination == own + "/queue/match" || destination == "/user/queue/match")
    user_queue_sub_ = id;
  else if (destination == "/queue/match")
    shared_queue_sub_ = id;
  else if (destination == own + "/queue/error" || destination == "/user/queue/error")
    error_queue_sub_ = id;
  else
    return SendError("no such destination for this user");
  SendReceipt(frame);
}

void StompSession::HandleSend(const StompFrame& frame) {
  std::string destination = frame.HeaderOr("destination");
  SendReceipt(frame);
  nlohmann::json body = nlohmann::json::object();
  if (!frame.body.empty()) {
    body = nlohmann::json::parse(frame.body, nullptr, false);
    if (body.is_discarded() || !body.is_object()) return RejectFrame("bad_body", "the body is not a JSON object");
  }
  auto integer = [&](const char* key) -> std::optional<int> {
    auto it = body.find(key);
    if (it == body.end() || !it->is_number_integer()) return std::nullopt;
    auto value = it->get<long long>();
    if (value < -1000 || value > 1000) return std::nullopt;
    return static_cast<int>(value);
  };
  auto text = [&](const char* key) -> std::optional<std::string> {
    auto it = body.find(key);
    if (it == body.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
  };
  if (destination == "/topic/matcher/start") {
    auto league = integer("matchType");
    if (!league) return RejectFrame("bad_body", "matchType must be a small integer");
    return game_.Start(account_, *league);
  }
  if (destination == "/topic/matcher/cancel") return game_.Cancel(account_);
  if (destination == "/topic/match/fetch") return game_.Fetch(account_);
  if (destination == "/topic/match/submit" || destination == "/topic/match/validate") {
    auto word = text("word");
    if (!word) return RejectFrame("bad_body", "word must be a text");
    if (destination == "/topic/match/submit") {
      constexpr std::size_t kMostTimedSubmits = 64;
      if (submits_waiting_.size() >= kMostTimedSubmits) submits_waiting_.pop_front();
      submits_waiting_.push_back(std::chrono::steady_clock::now());
      return game_.Submit(account_, *word);
    }
    return game_.Validate(account_, *word);
  }
  if (destination == "/topic/match/hint") {
    auto kind = integer("type");
    if (!kind) return RejectFrame("bad_body", "type must be a small integer");
    return game_.Hint(account_, *kind);
  }
  // The two presence destinations differ in their middle part because the clients send them so.
  if (destination == "/topic/matcher/absent") return game_.SetPresence(account_, false);
  if (destination == "/topic/rooms/present") return game_.SetPresence(account_, true);
  RejectFrame("unknown_destination", "no such destination: " + Printable(destination, 64));
}

void StompSession::RejectFrame(const std::string& type, const std::string& message) {
  // Told on the error queue when the client listens there, else as an ERROR frame: an unread
  // frame never goes unanswered.
  if (connected_ && !error_queue_sub_.empty()) return game_.RejectCommand(account_, type);
  SendError(message);
}

void StompSession::SendReceipt(const StompFrame& frame) {
  if (const std::string* receipt = frame.Header("receipt")) SendFrame({"RECEIPT", {{"receipt-id", *receipt}}, ""});
}

void StompSession::SendError(const std::string& message) {
  metrics_.errors.Add("stomp_error_frame");
  SendFrame({"ERROR", {{"message", message}}, ""});
}

void StompSession::SendFrame(StompFrame frame) {
  metrics_.frames_out.Add();
  Write(SerialiseStompFrame(frame));
}

void StompSession::Observe(Queue queue, const std::string& json_body) {
  if (queue == Queue::Error) {
    metrics_.errors.Add(ErrorKind(json_body));
    // A refused word answers its submit: that submit is no longer waiting.
    if (json_body.find("\"wrong_word\"") != std::string::npos && !submits_waiting_.empty()) submits_waiting_.pop_front();
    return;
  }
  if (json_body.rfind(R"({"event":"submitted","me":true)", 0) == 0 && !submits_waiting_.empty()) {
    metrics_.submit_latency.ObserveSince(submits_waiting_.front());
    submits_waiting_.pop_front();
  }
}

void StompSession::Deliver(Queue queue, const std::string& json_body) {
  boost::asio::post(ws_.get_executor(), [self = shared_from_this(), queue, json_body] {
    const std::string& sub = queue == Queue::Error ? self->error_queue_sub_
                             : self->user_queue_sub_.empty() ? self->shared_queue_sub_
                                                              : self->user_queue_sub_;
    if (!self->connected_ || sub.empty()) return;
    self->Observe(queue, json_body);
    std::string destination = queue == Queue::Error ? "/user/" + std::to_string(self->account_) + "/queue/error"
                              : sub == self->user_queue_sub_ ? "/user/" + std::to_string(self->account_) + "/queue/match"
                                                             : "/queue/match";
    self->SendFrame({"MESSAGE",
                     {{"destination", destination},
                      {"subscription", sub},
                      {"message-id", std::to_string(self->account_) + "-" + std::to_string(++self->next_message_id_)},
                      {"content-type", "application/json"},
                      {"content-length", std::to_string(json_body.size())}},
                     json_body});
  });
}

void StompSession::CloseNow() {
  // Only once every queued frame (the RECEIPT of DISCONNECT included) has gone out.
  ws_.async_close(websocket::close_code::normal, [self = shared_from_this()](beast::error_code) {});
}

void StompSession::Write(std::string text) {
  if (dropped_) return;
  if (outgoing_.size() >= kMaxQueuedFrames || queued_bytes_ + text.size() > kMaxQueuedBytes) {
    // Closed like any other end of the connection: no more reads, no more deliveries.
    log_.Warn("realtime: dropping a client that does not read", {.connection = id_, .player = account_});
    dropped_ = closing_ = true;
    connected_ = false;
    broker_.Detach(account_, this);
    beast::get_lowest_layer(ws_).close();
    return;
  }
  queued_bytes_ += text.size();
  outgoing_.push_back(std::move(text));
  if (outgoing_.size() > 1) return;
  ws_.async_write(boost::asio::buffer(outgoing_.front()),
                  beast::bind_front_handler(&StompSession::OnWrite, shared_from_this()));
}

void StompSession::OnWrite(beast::error_code ec, std::size_t) {
  if (ec || dropped_) {
    outgoing_.clear();
    queued_bytes_ = 0;
    return ec ? Fail(ec, "write") : void();
  }
  queued_bytes_ -= outgoing_.front().size();
  outgoing_.pop_front();
  if (outgoing_.empty() && closing_) return CloseNow();
  if (!outgoing_.empty())
    ws_.async_write(boost::asio::buffer(outgoing_.front()),
                    beast::bind_front_handler(&StompSession::OnWrite, shared_from_this()));
}

}  // namespace wordgame::server
