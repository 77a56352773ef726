// One simulated player for the load run: registers over HTTPS, connects the realtime channel,
// and then plays league matches back to back until told to stop, timing each "submit" until its
// "submitted" arrives. Everything runs on the connection's strand.
#pragma once

#include <atomic>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <chrono>
#include <deque>
#include <random>
#include <memory>
#include <string>
#include <vector>

namespace wordgame::bench {

struct LoadTotals {
  std::atomic<long> connected{0};
  std::atomic<long> matches_won{0};
  std::atomic<long> matches_ended{0};
  std::atomic<long> errors{0};
  std::atomic<long> failures{0};
  std::atomic<bool> stop{false};
  std::atomic<bool> measuring{false};  // samples and matches count only inside the window
};

struct LoadPlan {
  unsigned short port;
  std::vector<std::string> wrong_words;  // submitted before the answer
  std::string answer;
  std::chrono::milliseconds think{0};
};

class LoadClient : public std::enable_shared_from_this<LoadClient> {
 public:
  LoadClient(boost::asio::io_context& io, boost::asio::ssl::context& tls, const LoadPlan& plan, std::string token,
             LoadTotals& totals);
  void Run();
  void Close();
  const std::vector<double>& latencies_ms() const { return latencies_ms_; }

 private:
  void Fail(const char* stage);
  void Write(std::string text);
  void WriteFront();
  void OnWrite(boost::beast::error_code ec);
  void Read();
  void OnMessage(const std::string& text);
  void StartMatch();
  void SubmitNext();

  // Asio's TLS stream: its writes gather a frame's header and payload (up to 8 KiB) into one TLS
  // record, as Beast's ssl_stream does, without that wrapper's extra layer of operations.
  using Stream = boost::beast::websocket::stream<boost::asio::ssl::stream<boost::beast::tcp_stream>>;
  Stream ws_;
  boost::asio::steady_timer think_timer_;
  const LoadPlan& plan_;
  std::string token_;
  LoadTotals& totals_;
  boost::beast::flat_buffer buffer_;
  std::deque<std::string> outgoing_;
  std::string user_;
  int receipts_ = 0;
  std::size_t row_ = 0;
  bool in_match_ = false;
  bool waiting_verdict_ = false;
  std::chrono::steady_clock::time_point sent_at_;
  std::vector<double> latencies_ms_;
  std::minstd_rand random_;
};

// A guest token from POST /api/register; empty on failure.
std::string RegisterGuest(unsigned short port, const std::string& ca_file);

}  // namespace wordgame::bench
