#pragma once
// The keys of the stored preferences, in one place so every reader and writer spells them alike.
#include <string>
#include <string_view>

namespace wordgame::prefkeys {

inline constexpr std::string_view kToken = "Token";
inline constexpr std::string_view kServerTimeOffset = "Teloranc";
// Present once the tutorial has been finished (won or lost); only its presence is read.
inline constexpr std::string_view kTutorialPassed = "TotPas";
inline constexpr std::string_view kDisplayName = "Displayname";
inline constexpr std::string_view kUserName = "Username";
inline constexpr std::string_view kGold = "gold";
inline constexpr std::string_view kTag = "Tag";
inline constexpr std::string_view kMute = "Mute";
inline constexpr std::string_view kRate = "Rate";
inline constexpr std::string_view kLastSeenRatePanel = "LastSeenRatePanel";
inline constexpr std::string_view kNewsLastId = "NewsLastId";
// Followed by the package index 0 to 3.
inline constexpr std::string_view kShopPrefix = "Shop";
inline std::string shopCounterKey(int index) { return std::string(kShopPrefix) + std::to_string(index); }

}  // namespace wordgame::prefkeys
