// Caps on open connections, overall and per peer address, so one client cannot take every
// descriptor of the server. A connection over a cap is refused at once (closed before any TLS
// work); an admitted one holds a Slot for as long as it lives, through the upgrade to the
// realtime channel, and gives it back when it ends.
#pragma once

#include <boost/asio/ip/address.hpp>
#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <utility>

namespace wordgame::server {

struct ConnectionLimits {
  std::size_t total = 10000;
  std::size_t per_address = 1000;
};

class ConnectionLimiter {
 public:
  class Slot {
   public:
    Slot(Slot&& other) noexcept : owner_(other.owner_), peer_(other.peer_) { other.owner_ = nullptr; }
    Slot& operator=(Slot&&) = delete;
    Slot(const Slot&) = delete;
    ~Slot();

   private:
    friend class ConnectionLimiter;
    Slot(ConnectionLimiter* owner, boost::asio::ip::address peer) : owner_(owner), peer_(peer) {}
    ConnectionLimiter* owner_;
    boost::asio::ip::address peer_;
  };

  // Nothing when admitting `peer` would pass a cap; the refusal is counted.
  std::optional<Slot> Admit(boost::asio::ip::address peer, const ConnectionLimits& limits);
  std::size_t Open() const;
  // Refusals since the last call, for one log line now and then rather than one per refusal.
  std::size_t TakeRefused();

 private:
  void Release(const boost::asio::ip::address& peer);

  mutable std::mutex mutex_;
  std::map<boost::asio::ip::address, std::size_t> per_peer_;
  std::size_t open_ = 0;
  std::size_t refused_ = 0;
};

}  // namespace wordgame::server
