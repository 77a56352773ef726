#pragma once
// The objects that live across scene loads, by name, and typed finders for what they carry. A
// component on one of them is reached through these (never by a name typed at the call site) and
// held as the handle they return, which reads null once the object is gone (a restart destroys
// them all).
#include "engine/engine.h"
#include "game/common/interface_handle.h"

namespace wordgame {

namespace persistent {
// The REST client, the profile, the record holders and the reachability watch.
inline constexpr char kGameManager[] = "Gamemanager";
// The match link and its dispatcher (found through findMatchLink).
inline constexpr char kSocket[] = "socket";
// The advert manager.
inline constexpr char kAdAdmin[] = "AdAdmin";
// The banner holder.
inline constexpr char kBannerManager[] = "BannerManager";
}  // namespace persistent

// The component (or interface) T on "Gamemanager"; empty when there is none.
template <class T>
Handle<T> findOnGameManager(Engine& engine) {
  return interfaceHandle<T>(engine.find(persistent::kGameManager));
}

// The component (or interface) T on "AdAdmin"; empty when there is none.
template <class T>
Handle<T> findOnAdAdmin(Engine& engine) {
  return interfaceHandle<T>(engine.find(persistent::kAdAdmin));
}

}  // namespace wordgame
