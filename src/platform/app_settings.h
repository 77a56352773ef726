#pragma once
// The client's build settings: where the game server is, which CA to trust for it, the store page,
// the version code sent at launch and the advert account. They come from config/client.json and
// command-line flags override them. Game code reads them through engine.service<AppSettings>().
#include <filesystem>
#include <string>
#include <string_view>

#include "common/result.h"

namespace wordgame {

struct AdvertSettings {
  std::string accountId;
  std::string interstitial = "Interstitial_Android";
  std::string rewarded = "Rewarded_Android";
  std::string banner = "Banner_Android";
  // The local advert provider: the chance that a load fills and that a show fails.
  double fillRate = 1.0;
  double failureRate = 0.0;
};

// The settings file's caFile for "trust what the system trusts" (the installed client's).
inline constexpr std::string_view kSystemTrustStore = "system";

struct AppSettings {
  // REST base address: scheme https, always ends in "/".
  std::string serverBaseUrl = "https://127.0.0.1:8443/";
  // PEM file of the CA that signs the server's certificate. Empty in the file means the CA the
  // local server generated (see defaultServerCaFile); kSystemTrustStore means the system's trust
  // store, which resolveDefaults turns into an empty caFile (what the TLS clients read as "the
  // system store").
  std::string caFile;
  std::string storePageUrl;
  int versionCode = 1;
  AdvertSettings adverts;

  // Host (and port, when given) of serverBaseUrl, e.g. "127.0.0.1:8443"; the realtime channel
  // connects to the same host.
  std::string serverHostPort() const;
};

// Checks and normalises a server base address: blanks before the scheme are dropped, the scheme
// must be https and a host must follow, and a missing final "/" is added.
Result<std::string> normalizeServerBaseUrl(std::string_view text);

// Parses the settings file's JSON text. Members that are absent keep their defaults; a member of
// the wrong type or an unknown member is an error naming it (a typo must not pass silently).
// `origin` names the source in messages (usually the file path).
Result<AppSettings> parseAppSettings(std::string_view jsonText, std::string_view origin);

// Reads and parses a settings file; a missing or unreadable file is an error naming the path.
Result<AppSettings> readAppSettings(const std::filesystem::path& file);

// The CA certificate the local game server writes on first start:
// $XDG_DATA_HOME/wordgame-server/ca.pem, else ~/.local/share/wordgame-server/ca.pem.
std::filesystem::path defaultServerCaFile();

// Fills the values whose empty form means "the default" (today only caFile) and turns
// kSystemTrustStore into the empty caFile of the system's store.
void resolveDefaults(AppSettings& settings);

}  // namespace wordgame
