// One realtime connection: a WebSocket over TLS carrying one STOMP frame per text message. All
// of its work runs on its strand; writes go through a queue with one write in flight.
#pragma once

#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "core/log.h"
#include "core/metrics.h"
#include "game/command_router.h"
#include "net/broker.h"
#include "net/connection_limiter.h"
#include "net/rest_api.h"
#include "net/stomp_frame.h"

namespace wordgame::server {

namespace beast = boost::beast;
namespace websocket = beast::websocket;
// Asio's TLS stream: a write gathers a frame's header and payload (up to 8 KiB) into one TLS
// record, as Beast's ssl_stream wrapper would, without that wrapper's extra layer of operations.
using TlsStream = boost::asio::ssl::stream<beast::tcp_stream>;

struct StompServices {
  CommandRouter& game;
  Broker& broker;
  Log& log;
  Metrics& metrics;
};

class StompSession final : public QueueSink, public std::enable_shared_from_this<StompSession> {
 public:
  StompSession(TlsStream&& stream, AccountId account, StompServices services, ConnectionLimiter::Slot slot,
               std::uint64_t id);
  ~StompSession() override;
  void Run(HttpRequest upgrade);
  void Deliver(Queue queue, const std::string& json_body) override;

 private:
  void OnAccept(beast::error_code ec);
  void ReadNext();
  void OnRead(beast::error_code ec, std::size_t bytes);
  void HandleFrame(const StompFrame& frame);
  void HandleSubscribe(const StompFrame& frame);
  void HandleSend(const StompFrame& frame);
  // Hands a SEND's command to the game; false when it was refused (and the refusal sent).
  bool RouteSend(const std::string& destination, const nlohmann::json& body, const StompFrame& frame);
  void SendFrame(StompFrame frame);
  // Counts an outgoing message (errors by kind) and times the "submitted" of a waiting submit.
  void Observe(Queue queue, const std::string& json_body);
  // An ERROR frame (with the receipt-id of the frame that caused it, when it asked for a
  // receipt), after which the connection closes.
  void SendError(const std::string& message, const StompFrame* cause = nullptr,
                 std::vector<std::pair<std::string, std::string>> extra = {});
  // A frame or body the server cannot read: on the error queue, or as an ERROR frame.
  void RejectFrame(const std::string& type, const std::string& message, const StompFrame* cause);
  void RejectFrame(const std::string& type, const std::string& message, const StompFrame& cause) {
    RejectFrame(type, message, &cause);
  }
  void SendReceipt(const StompFrame& frame);
  // Stops reading while a command runs off the I/O threads; what it returns, called once the
  // command has run, sends the frame's receipt and reads on.
  std::function<void()> ResumeAfter(const StompFrame& frame);
  void Write(std::string text);
  void OnWrite(beast::error_code ec, std::size_t bytes);
  void CloseNow();
  void Fail(beast::error_code ec, const char* stage);

  websocket::stream<TlsStream> ws_;
  ConnectionLimiter::Slot slot_;
  AccountId account_;
  CommandRouter& game_;
  Broker& broker_;
  Log& log_;
  Metrics& metrics_;
  std::uint64_t id_;  // the connection's number in log lines
  beast::flat_buffer buffer_;
  std::deque<std::string> outgoing_;
  std::size_t queued_bytes_ = 0;
  bool connected_ = false;
  bool closing_ = false;
  bool dropped_ = false;  // closed for not reading; nothing more is written
  bool paused_ = false;   // a start or a cancel is running; the next frame is read after it
  struct Subscription {
    std::string id;     // empty: not subscribed
    bool acks = false;  // ack:client or client-individual; its messages carry an "ack" header
  };
  Subscription user_queue_sub_, shared_queue_sub_, error_queue_sub_;
  std::uint64_t next_message_id_ = 0;
  // When each submit not yet answered was read, oldest first: its "submitted" is timed from it.
  std::deque<std::chrono::steady_clock::time_point> submits_waiting_;
};

}  // namespace wordgame::server
