#include "net/stomp_session.h"

#include <boost/asio/post.hpp>

#include "core/whole_json.h"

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
// Frames averaging more than 256 bytes reach this limit before the frame count does: sixteen
// queued texts of 64 KiB fill it exactly, and the next one drops the client.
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

// Detach may already have run after a read error, a DISCONNECT or a drop, and a session that
// failed its handshake was not attached at all, so the broker has to accept both cases.
StompSession::~StompSession() { broker_.Detach(account_, this); }

void StompSession::Run(HttpRequest upgrade) {
  // The TCP stream's own timer is switched off because the WebSocket timeouts set below take over;
  // two timers would interfere with each other.
  beast::get_lowest_layer(ws_).expires_never();
  auto timeouts = websocket::stream_base::timeout::suggested(beast::role_type::server);
  timeouts.idle_timeout = std::chrono::seconds(120);
  // Beast pings after half the idle time, here 60 seconds, so a quiet client that still answers
  // stays connected while a dead one is closed after 120.
  timeouts.keep_alive_pings = true;
  ws_.set_option(timeouts);
  ws_.read_message_max(kMaxMessageBytes);
  ws_.text(true);
  // Selected when offered; a client that offers no subprotocol (the game's own) gets none.
  if (ListNames(upgrade[http::field::sec_websocket_protocol], kStompSubprotocol))
    ws_.set_option(websocket::stream_base::decorator([](websocket::response_type& response) {
      response.set(http::field::sec_websocket_protocol, kStompSubprotocol);
    }));
  // All options are set before this call: the decorator shapes the handshake response, which is
  // too late to change afterwards.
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
    // A client that listens on its error queue is told there and keeps the connection, so one
    // bad frame does not cost the player the match; any other gets an ERROR and the close.
    RejectFrame("malformed", "malformed frame: " + frame.error().message, nullptr);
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
  if (!closing_ && !paused_) ReadNext();
}

std::function<void()> StompSession::ResumeAfter(const StompFrame& frame) {
  paused_ = true;
  std::optional<std::string> receipt;
  if (const std::string* asked = frame.Header("receipt")) receipt = *asked;
  return [self = shared_from_this(), receipt = std::move(receipt)] {
    boost::asio::post(self->ws_.get_executor(), [self, receipt] {
      self->paused_ = false;
      if (receipt && !self->closing_) self->SendFrame({"RECEIPT", {{"receipt-id", *receipt}}, ""});
      if (!self->closing_) self->ReadNext();
    });
  };
}

void StompSession::HandleFrame(const StompFrame& frame) {
  const std::string& command = frame.command;
  if (command == "CONNECT" || command == "STOMP") {
    if (!ListNames(frame.HeaderOr("accept-version", "1.0"), "1.2"))
      return SendError("only STOMP 1.2 is spoken here", &frame, {{"version", "1.2"}});
    if (!connected_) broker_.Attach(account_, shared_from_this());
    connected_ = true;
    return SendFrame({"CONNECTED",
                      {{"version", "1.2"}, {"heart-beat", "0,0"}, {"server", "wordgame-server"},
                       {"user-name", std::to_string(account_)}},
                      ""});
  }
  if (!connected_) return SendError("CONNECT first", &frame);
  if (command == "SUBSCRIBE") return HandleSubscribe(frame);
  if (command == "UNSUBSCRIBE") {
    std::string id = frame.HeaderOr("id");
    for (auto* sub : {&user_queue_sub_, &shared_queue_sub_, &error_queue_sub_})
      if (!id.empty() && sub->id == id) *sub = {};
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
  if (command == "ACK" || command == "NACK") {
    // Nothing is sent again, so an acknowledgement changes nothing; it must still name its message.
    if (!frame.Header("id")) return SendError(command + " needs an id", &frame);
    return SendReceipt(frame);
  }
  // Transactions are refused rather than half kept: a SEND inside one would run at once, also
  // when the client later aborts it.
  if (command == "BEGIN") return SendError("transactions are not supported", &frame);
  if (command == "COMMIT" || command == "ABORT") return SendError("no such transaction", &frame);
  SendError("unknown command " + Printable(command, 32), &frame);
}

void StompSession::HandleSubscribe(const StompFrame& frame) {
  std::string id = frame.HeaderOr("id");
  std::string destination = frame.HeaderOr("destination");
  std::string own = "/user/" + std::to_string(account_);
  if (id.empty() || destination.empty()) return SendError("SUBSCRIBE needs id and destination", &frame);
  std::string ack = frame.HeaderOr("ack", "auto");
  if (ack != "auto" && ack != "client" && ack != "client-individual")
    return SendError("ack must be auto, client or client-individual", &frame);
  bool match_queue = destination == own + "/queue/match" || destination == "/user/queue/match" ||
                     destination == "/queue/match";
  // What was kept for the player is handed over first: it is delivered on this strand after the
  // subscription below is in place.
  if (match_queue) game_.Subscribed(account_);
  Subscription* sub = nullptr;
  if (destination == own + "/queue/match" || destination == "/user/queue/match")
    sub = &user_queue_sub_;
  else if (destination == "/queue/match")
    sub = &shared_queue_sub_;
  else if (destination == own + "/queue/error" || destination == "/user/queue/error")
    sub = &error_queue_sub_;
  else
    return SendError("no such destination for this user", &frame);
  *sub = {id, ack != "auto"};
  SendReceipt(frame);
}

void StompSession::HandleSend(const StompFrame& frame) {
  std::string destination = frame.HeaderOr("destination");
  if (frame.Header("transaction")) return SendError("no such transaction", &frame);
  nlohmann::json body = nlohmann::json::object();
  if (!frame.body.empty()) {
    auto parsed = ParseWholeJson(frame.body);
    if (!parsed || !parsed->is_object()) return RejectFrame("bad_body", "the body is not a JSON object", frame);
    body = std::move(*parsed);
  }
  // The receipt tells that the frame was taken: it follows the command, never a refusal.
  if (!RouteSend(destination, body, frame)) return;
  if (!paused_) SendReceipt(frame);
}

bool StompSession::RouteSend(const std::string& destination, const nlohmann::json& body, const StompFrame& frame) {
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
  auto refuse = [&](const char* type, const std::string& message) {
    RejectFrame(type, message, frame);
    return false;
  };
  if (destination == "/topic/matcher/start") {
    auto league = integer("matchType");
    if (!league) return refuse("bad_body", "matchType must be a small integer");
    game_.Start(account_, *league, ResumeAfter(frame));
  } else if (destination == "/topic/matcher/daily") {
    game_.StartDaily(account_, ResumeAfter(frame));
  } else if (destination == "/topic/matcher/cancel") {
    game_.Cancel(account_, ResumeAfter(frame));
  } else if (destination == "/topic/match/fetch") {
    game_.Fetch(account_);
  } else if (destination == "/topic/match/submit" || destination == "/topic/match/validate") {
    auto word = text("word");
    if (!word) return refuse("bad_body", "word must be a text");
    if (destination == "/topic/match/submit") {
      constexpr std::size_t kMostTimedSubmits = 64;
      if (submits_waiting_.size() >= kMostTimedSubmits) submits_waiting_.pop_front();
      submits_waiting_.push_back(std::chrono::steady_clock::now());
      game_.Submit(account_, *word);
    } else {
      game_.Validate(account_, *word);
    }
  } else if (destination == "/topic/match/hint") {
    auto kind = integer("type");
    if (!kind) return refuse("bad_body", "type must be a small integer");
    game_.Hint(account_, *kind);
  } else if (destination == "/topic/matcher/absent") {
    // The two presence destinations differ in their middle part because the clients send them so.
    game_.SetPresence(account_, false);
  } else if (destination == "/topic/rooms/present") {
    game_.SetPresence(account_, true);
  } else {
    return refuse("unknown_destination", "no such destination: " + Printable(destination, 64));
  }
  return true;
}

void StompSession::RejectFrame(const std::string& type, const std::string& message, const StompFrame* cause) {
  // Told on the error queue when the client listens there (the connection goes on), else as an
  // ERROR frame, which ends it: an unread frame never goes unanswered.
  if (connected_ && !error_queue_sub_.id.empty()) return game_.RejectCommand(account_, type);
  SendError(message, cause);
}

void StompSession::SendReceipt(const StompFrame& frame) {
  if (const std::string* receipt = frame.Header("receipt")) SendFrame({"RECEIPT", {{"receipt-id", *receipt}}, ""});
}

void StompSession::SendError(const std::string& message, const StompFrame* cause,
                             std::vector<std::pair<std::string, std::string>> extra) {
  if (closing_) return;
  metrics_.errors.Add("stomp_error_frame");
  StompFrame error{"ERROR", {{"message", message}}, ""};
  if (cause)
    if (const std::string* receipt = cause->Header("receipt")) error.headers.emplace_back("receipt-id", *receipt);
  for (auto& header : extra) error.headers.push_back(std::move(header));
  error.headers.emplace_back("content-type", "text/plain");
  error.body = message;
  SendFrame(std::move(error));
  // STOMP ends the connection after an ERROR: nothing more is read or delivered, and it closes
  // once the ERROR has been written.
  closing_ = true;
  connected_ = false;
  broker_.Detach(account_, this);
  if (outgoing_.empty()) CloseNow();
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
    const Subscription& sub = queue == Queue::Error            ? self->error_queue_sub_
                              : self->user_queue_sub_.id.empty() ? self->shared_queue_sub_
                                                                 : self->user_queue_sub_;
    if (!self->connected_ || sub.id.empty()) return;
    self->Observe(queue, json_body);
    std::string destination = queue == Queue::Error ? "/user/" + std::to_string(self->account_) + "/queue/error"
                              : &sub == &self->user_queue_sub_
                                  ? "/user/" + std::to_string(self->account_) + "/queue/match"
                                  : "/queue/match";
    std::string id = std::to_string(self->account_) + "-" + std::to_string(++self->next_message_id_);
    StompFrame message{"MESSAGE",
                       {{"destination", destination},
                        {"subscription", sub.id},
                        {"message-id", id},
                        {"content-type", "application/json"},
                        {"content-length", std::to_string(json_body.size())}},
                       json_body};
    // What an ACK or NACK of this message names.
    if (sub.acks) message.headers.emplace_back("ack", id);
    self->SendFrame(std::move(message));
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
  // The size is taken off before the pop destroys the text, keeping queued_bytes_ equal to the
  // total size of outgoing_.
  queued_bytes_ -= outgoing_.front().size();
  outgoing_.pop_front();
  if (outgoing_.empty() && closing_) return CloseNow();
  if (!outgoing_.empty())
    ws_.async_write(boost::asio::buffer(outgoing_.front()),
                    beast::bind_front_handler(&StompSession::OnWrite, shared_from_this()));
}

}  // namespace wordgame::server
