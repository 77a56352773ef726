/*
 * Counts open connections in total and per peer under one mutex. Admit checks both caps and hands
 * out a Slot; destroying that Slot calls Release, which undoes both counts. The limiter must
 * therefore outlive its slots.
 */
#include "net/connection_limiter.h"

namespace wordgame::server {

namespace {
// An IPv4 client reaching a dual-stack listener shows up as ::ffff:a.b.c.d; it is the same peer.
boost::asio::ip::address Plain(boost::asio::ip::address peer) {
  if (peer.is_v6() && peer.to_v6().is_v4_mapped())
    return boost::asio::ip::make_address_v4(boost::asio::ip::v4_mapped, peer.to_v6());
  return peer;
}
}  // namespace

ConnectionLimiter::Slot::~Slot() {
  // A moved-from Slot has no owner, so each admission is released once.
  if (owner_) owner_->Release(peer_);
}

std::optional<ConnectionLimiter::Slot> ConnectionLimiter::Admit(boost::asio::ip::address peer,
                                                                const ConnectionLimits& limits) {
  peer = Plain(peer);
  std::lock_guard lock(mutex_);
  auto it = per_peer_.find(peer);
  std::size_t from_peer = it == per_peer_.end() ? 0 : it->second;
  // With a per-address cap of 1000, a peer holding 999 is admitted and one holding 1000 is
  // refused.
  if (open_ >= limits.total || from_peer >= limits.per_address) {
    ++refused_;
    return std::nullopt;
  }
  ++open_;
  ++per_peer_[peer];
  return Slot(this, peer);
}

void ConnectionLimiter::Release(const boost::asio::ip::address& peer) {
  std::lock_guard lock(mutex_);
  --open_;
  auto it = per_peer_.find(peer);
  // Dropping entries at zero keeps the map to peers that are connected now.
  if (it != per_peer_.end() && --it->second == 0) per_peer_.erase(it);
}

std::size_t ConnectionLimiter::Open() const {
  std::lock_guard lock(mutex_);
  return open_;
}

std::size_t ConnectionLimiter::TakeRefused() {
  std::lock_guard lock(mutex_);
  return std::exchange(refused_, 0);
}

}  // namespace wordgame::server
