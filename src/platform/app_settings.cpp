/*
 * Parses JSON text over an AppSettings that starts at its defaults and stops at the first problem,
 * returning an Error that names the source and, where there is one, the member. Reading from a
 * file only loads the bytes and hands them to the same parser, so both ways in share the checks.
 * The server address passes through the normaliser, whose result has the scheme and final slash
 * that the host extraction expects. Choosing the CA file is a separate later step that the parser
 * does not run.
 */
#include "platform/app_settings.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace wordgame {
namespace {

using Json = nlohmann::ordered_json;

// An empty `member` marks a problem with the whole document and leaves that part out. With a
// member the text reads: settings "client.json": member "adverts.fillRate": out of range 0..1.
Error settingError(std::string_view origin, std::string_view member, std::string_view problem) {
  std::string message = "settings \"";
  message += origin;
  message += "\": ";
  if (!member.empty()) {
    message += "member \"";
    message += member;
    message += "\": ";
  }
  message += problem;
  return fail(std::move(message));
}

// Reads one optional string member into `out`; absent leaves `out` untouched.
Result<void> readString(const Json& object, const char* key, std::string_view path,
                        std::string_view origin, std::string& out) {
  auto it = object.find(key);
  if (it == object.end()) return {};
  // The type is tested before get, which would throw on a mismatch outside the parser's try block.
  // A JSON null counts as present, so it is an error and does not select the default.
  if (!it->is_string()) return settingError(origin, path, "must be a string");
  out = it->get<std::string>();
  return {};
}

// Reads one optional number 0..1 into `out`.
Result<void> readRate(const Json& object, const char* key, std::string_view path, std::string_view origin,
                      double& out) {
  auto it = object.find(key);
  if (it == object.end()) return {};
  if (!it->is_number()) return settingError(origin, path, "must be a number");
  const double value = it->get<double>();
  // Both ends are allowed. The negated form also refuses a NaN, for which every comparison is
  // false.
  if (!(value >= 0 && value <= 1)) return settingError(origin, path, "out of range 0..1");
  out = value;
  return {};
}

// A new setting must be added to the caller's `known` list as well as read, or files that use it
// are refused. `prefix` only completes the name in the message, as in "adverts." + "baner".
Result<void> checkKnownMembers(const Json& object, std::initializer_list<std::string_view> known,
                               std::string_view prefix, std::string_view origin) {
  for (const auto& [key, value] : object.items()) {
    bool found = false;
    for (auto name : known) found = found || name == key;
    if (!found) return settingError(origin, std::string(prefix) + key, "unknown member");
  }
  return {};
}

// May have filled part of `out` when it fails; the caller then drops the whole settings object.
Result<void> readAdverts(const Json& adverts, std::string_view origin, AdvertSettings& out) {
  if (!adverts.is_object()) return settingError(origin, "adverts", "must be an object");
  if (auto known = checkKnownMembers(adverts,
                                     {"accountId", "interstitial", "rewarded", "banner", "fillRate", "failureRate"},
                                     "adverts.", origin);
      !known.ok())
    return known;
  if (auto r = readString(adverts, "accountId", "adverts.accountId", origin, out.accountId); !r.ok())
    return r;
  if (auto r = readString(adverts, "interstitial", "adverts.interstitial", origin, out.interstitial);
      !r.ok())
    return r;
  if (auto r = readString(adverts, "rewarded", "adverts.rewarded", origin, out.rewarded); !r.ok())
    return r;
  if (auto r = readString(adverts, "banner", "adverts.banner", origin, out.banner); !r.ok()) return r;
  if (auto r = readRate(adverts, "fillRate", "adverts.fillRate", origin, out.fillRate); !r.ok()) return r;
  return readRate(adverts, "failureRate", "adverts.failureRate", origin, out.failureRate);
}

std::filesystem::path userDataDir() {
  // Only an absolute path is accepted: an empty or relative value falls through to HOME.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg == '/')
    return xdg;
  const char* home = std::getenv("HOME");
  // With HOME unset or empty the result is relative to the working directory: ./.local/share.
  return std::filesystem::path(home != nullptr && *home != '\0' ? home : ".") / ".local" / "share";
}

}  // namespace

std::string AppSettings::serverHostPort() const {
  constexpr std::string_view scheme = "https://";
  std::string_view rest(serverBaseUrl);
  if (rest.starts_with(scheme)) rest.remove_prefix(scheme.size());
  // Cuts at the first slash, so "host:8443/api/" gives "host:8443"; without a slash find returns
  // npos and the whole rest is kept.
  return std::string(rest.substr(0, rest.find('/')));
}

Result<std::string> normalizeServerBaseUrl(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\n' ||
                           text.front() == '\r'))
    text.remove_prefix(1);
  constexpr std::string_view scheme = "https://";
  if (!text.starts_with(scheme))
    return fail("server address \"" + std::string(text) + "\" must start with https://");
  std::string_view rest = text.substr(scheme.size());
  std::string_view host = rest.substr(0, rest.find('/'));
  if (host.empty()) return fail("server address \"" + std::string(text) + "\" has no host");
  for (char c : text) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed and be refused
    // as control characters. Trailing blanks are not trimmed and fail here.
    auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte == 0x7f)
      return fail("server address \"" + std::string(text) + "\" contains a blank or control character");
  }
  std::string url(text);
  if (url.back() != '/') url += '/';
  return url;
}

Result<AppSettings> parseAppSettings(std::string_view jsonText, std::string_view origin) {
  Json root;
  try {
    root = Json::parse(jsonText);
  } catch (const Json::exception& e) {  // also out_of_range: a number too large for a double
    return settingError(origin, "", std::string("not valid JSON: ") + e.what());
  }
  if (!root.is_object()) return settingError(origin, "", "must be a JSON object");
  if (auto known = checkKnownMembers(
          root, {"server", "caFile", "storePage", "versionCode", "adverts"}, "", origin);
      !known.ok())
    return known.error();

  AppSettings settings;
  // Starts from the default, so an absent member goes through the same normalisation as a given
  // one.
  std::string server = settings.serverBaseUrl;
  if (auto r = readString(root, "server", "server", origin, server); !r.ok()) return r.error();
  auto normalized = normalizeServerBaseUrl(server);
  if (!normalized.ok()) return settingError(origin, "server", normalized.error().message);
  settings.serverBaseUrl = normalized.value();

  if (auto r = readString(root, "caFile", "caFile", origin, settings.caFile); !r.ok())
    return r.error();
  if (auto r = readString(root, "storePage", "storePage", origin, settings.storePageUrl); !r.ok())
    return r.error();
  if (auto it = root.find("versionCode"); it != root.end()) {
    if (!it->is_number_integer()) return settingError(origin, "versionCode", "must be an integer");
    // An unsigned value above the long long range turns negative here, so the check below refuses
    // it too: 18446744073709551615 becomes -1.
    auto value = it->get<long long>();
    if (value < 0 || value > 2147483647)
      return settingError(origin, "versionCode", "out of range 0..2147483647");
    settings.versionCode = static_cast<int>(value);
  }
  if (auto it = root.find("adverts"); it != root.end()) {
    if (auto r = readAdverts(*it, origin, settings.adverts); !r.ok()) return r.error();
  }
  return settings;
}

Result<AppSettings> readAppSettings(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return fail("settings \"" + file.string() + "\": cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return fail("settings \"" + file.string() + "\": read error");
  // An empty file gets this far as empty text and is reported as invalid JSON.
  return parseAppSettings(text.str(), file.string());
}

std::filesystem::path defaultServerCaFile() {
  return userDataDir() / "wordgame-server" / "ca.pem";
}

// Run this once, after the last change to caFile. Empty means the local server's CA before the
// call but the system store after it, so a second call would turn "system" into the local CA path.
void resolveDefaults(AppSettings& settings) {
  if (settings.caFile == kSystemTrustStore) {
    settings.caFile.clear();
  } else if (settings.caFile.empty()) {
    settings.caFile = defaultServerCaFile().string();
  }
}

}  // namespace wordgame
