// Launch, guest registration, the profile, settings and the sign-in code exchange.
#include "common/utf8.h"
#include "core/time_text.h"
#include "net/rest_api.h"
#include "words/persian_text.h"

namespace wordgame::server {

namespace {
// The settings a client may read; the rest are the server's own switches.
constexpr const char* kPublicSettings[] = {
    "match.prize.winner.grail", "match.prize.winner.gold", "match.entry.gold", "match.duration.seconds",
    "xp.formula.x",             "xp.formula.y",            "match.hint.cost.gold",
    "leaderboard.user.weekly.prize.gold", "match.prize.winner.xp"};

// A display name: 1 to 24 letters after trimming, no control characters, valid UTF-8.
std::optional<std::string> CleanName(const std::string& raw) {
  // Decoding first makes the limit count code points, not bytes: 24 Persian letters take 48 bytes
  // in UTF-8 and still pass. The two loops then strip spaces and zero-width non-joiners (U+200C)
  // from the ends only; a non-joiner inside a word stays.
  auto letters = utf8::decode(raw);
  if (!letters) return std::nullopt;
  while (!letters->empty() && (letters->front() == U' ' || letters->front() == U'\u200C')) letters->erase(letters->begin());
  while (!letters->empty() && (letters->back() == U' ' || letters->back() == U'\u200C')) letters->pop_back();
  // Tested after the trim, so a name of nothing but spaces is refused as empty, while 24 letters
  // with a space on each side pass.
  if (letters->empty() || letters->size() > 24) return std::nullopt;
  // Refuses the C0 controls, DEL with the C1 controls (0x7F to 0x9F), and the Unicode line and
  // paragraph separators, which could break a name over two lines.
  for (char32_t c : *letters)
    if (c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0x2028 || c == 0x2029) return std::nullopt;
  return utf8::encode(*letters);
}
}  // namespace

// The owner's view of an account, shared by GetAccount and UpdateAccount so that both answer in
// the same shape. It carries the gold, xp and email that OtherUser leaves out. The id goes out as
// text, so a client whose numbers are doubles cannot round a large one.
nlohmann::ordered_json RestApi::AccountJson(const Account& a) {
  nlohmann::ordered_json body = {{"id", std::to_string(a.id)}, {"name", a.name},   {"gold", a.gold},
                                 {"tag", a.tag},               {"level", a.level}, {"mwin", a.mwin},
                                 {"mloss", a.mloss},           {"avatar", a.avatar}, {"xp", a.xp}};
  // An account without an email has no such key at all; a client must test for the key, not for an
  // empty string.
  if (!a.email.empty()) body["email"] = a.email;
  return body;
}

HttpResponse RestApi::Launch(Call& call) {
  auto body = JsonBody(call.request);
  std::optional<long long> version;
  // The object test comes before the lookup, because operator[] with a key throws on an array or a
  // number. IntegerField takes 12 and "12" alike; a missing field, 1.5 or "1.5" leaves the version
  // empty and ends in the 400 below.
  if (body && body->is_object() && body->contains("version")) version = IntegerField((*body)["version"]);
  if (!version) return ErrorResponse(call.request, http::status::bad_request, "version missing");
  // The minimum itself is still accepted: with a minimum of 12, version 11 gets the 400 and
  // version 12 goes on.
  if (*version < static_cast<long long>(d_.settings.Number("app.version.minimum")))
    return ErrorResponse(call.request, http::status::bad_request, "this version must be updated");
  nlohmann::ordered_json reply = {{"time", IsoUtc(d_.clock.Now())},
                                  {"maintenance", d_.settings.Flag("maintenance")},
                                  // Clients learn that they must update from the 400 above; kept false for them.
                                  {"outdated", false},
                                  {"httpTimeout", static_cast<long long>(d_.settings.Number("http.timeout.ms"))},
                                  {"httpRetryLimit", static_cast<long long>(d_.settings.Number("http.retry.limit"))},
                                  {"clearData", d_.settings.Flag("clearData")}};
  return JsonResponse(call.request, http::status::ok, reply.dump());
}

// Makes a guest account with an empty name and the configured starting gold, then answers 201 with
// a token. The account has to come first, because the token is issued for its id.
HttpResponse RestApi::Register(Call& call) {
  auto gold = static_cast<std::int64_t>(d_.settings.Number("account.start.gold"));
  auto account = d_.accounts.Create(AccountKind::Guest, "", gold, d_.clock.Now());
  if (!account) return ErrorResponse(call.request, http::status::internal_server_error, "cannot create account");
  auto token = d_.accounts.IssueToken(account->id, d_.clock.Now());
  if (!token) return ErrorResponse(call.request, http::status::internal_server_error, "cannot issue token");
  return JsonResponse(call.request, http::status::created, nlohmann::json{{"id_token", token.value()}}.dump());
}

// Needs call.account to be filled beforehand; it answers from that copy without another read of
// the store.
HttpResponse RestApi::GetAccount(Call& call) {
  return JsonResponse(call.request, http::status::ok, AccountJson(*call.account).dump());
}

// Changes one field per request: the name when the body has one, otherwise the avatar. With both
// present the avatar is ignored, so a client must send two requests to change both.
HttpResponse RestApi::UpdateAccount(Call& call) {
  auto body = JsonBody(call.request);
  if (!body || !body->is_object()) return ErrorResponse(call.request, http::status::bad_request, "body must be a JSON object");
  AccountId id = call.account->id;
  if (body->contains("name")) {
    const auto& raw = (*body)["name"];
    // A value that is not a string ends in the same 400 as a name CleanName refuses; the test also
    // keeps get<std::string>() from throwing on another type.
    auto name = raw.is_string() ? CleanName(raw.get<std::string>()) : std::nullopt;
    if (!name) return ErrorResponse(call.request, http::status::bad_request, "name must be 1 to 24 letters");
    if (!d_.accounts.SetName(id, *name)) return ErrorResponse(call.request, http::status::internal_server_error, "cannot save");
  } else if (body->contains("avatar")) {
    auto avatar = IntegerField((*body)["avatar"]);
    // The range test must come before the casts to int below: with a 32-bit int, 4294967297 would
    // be cut down to 1 and name another avatar.
    if (!avatar || *avatar < 0 || *avatar > 1'000'000)
      return ErrorResponse(call.request, http::status::bad_request, "avatar must be a number");
    // Existence is tested before ownership, so the client can tell an unknown avatar (404) from
    // one it does not own (403).
    if (!d_.catalog.FindAvatar(static_cast<int>(*avatar))) return ErrorResponse(call.request, http::status::not_found, "no such avatar");
    if (!d_.catalog.Owns(id, static_cast<int>(*avatar)))
      return ErrorResponse(call.request, http::status::forbidden, "avatar not owned");
    if (!d_.accounts.SetAvatar(id, static_cast<int>(*avatar)))
      return ErrorResponse(call.request, http::status::internal_server_error, "cannot save");
  } else {
    return ErrorResponse(call.request, http::status::bad_request, "nothing to change");
  }
  // Reads the account again, since call.account was filled before the change and still holds the
  // old name or avatar.
  auto account = d_.accounts.Get(id);
  return JsonResponse(call.request, http::status::ok, AccountJson(*account).dump());
}

HttpResponse RestApi::SettingsList(Call& call) {
  auto body = JsonBody(call.request);
  if (!body || !body->is_object() || !body->contains("ids") || !(*body)["ids"].is_array())
    return ErrorResponse(call.request, http::status::bad_request, "body must be {\"ids\": [...]}");
  nlohmann::ordered_json reply = nlohmann::ordered_json::array();
  // Answers in the order of the request and repeats a setting asked for twice. Entries that are
  // not strings and keys outside kPublicSettings are skipped without an error, so the reply can be
  // shorter than the request, or empty.
  for (const auto& id : (*body)["ids"]) {
    if (!id.is_string()) continue;
    const auto& key = id.get_ref<const std::string&>();
    // The value is sent as JSON text inside a string: a setting of 50 arrives as "50", and a text
    // setting keeps its own quotes inside the string.
    for (const char* known : kPublicSettings)
      if (key == known) reply.push_back({{"id", key}, {"value", d_.settings.Get(key).dump()}});
  }
  return JsonResponse(call.request, http::status::ok, reply.dump());
}

// Trades a sign-in code for a token in one of three ways: for the account that already has the
// email, else for the calling guest's account with the email added, else for a new account. A
// caller without a token just skips the second way.
HttpResponse RestApi::GoogleAuthenticate(Call& call) {
  auto body = JsonBody(call.request);
  if (!body || !body->is_object() || !(*body).contains("authCode") || !(*body)["authCode"].is_string())
    return ErrorResponse(call.request, http::status::bad_request, "authCode missing");
  auto who = d_.auth_codes.Consume((*body)["authCode"].get<std::string>(), d_.clock.Now());
  if (!who) return ErrorResponse(call.request, http::status::unauthorized, "unknown, used or expired code");
  // The email is looked up before the caller is considered: a guest who signs in with a known
  // email gets a token for that account, and nothing is moved over from the guest's own.
  std::optional<Account> account = d_.accounts.FindByEmail(who->email);
  // An account that already has another email is not relinked; it falls through to the creation of
  // a new account.
  if (!account && call.account && call.account->email.empty() && !call.account->is_bot) {
    // A guest signing in for the first time keeps its progress under the new identity.
    if (!d_.accounts.SetEmail(call.account->id, who->email))
      return ErrorResponse(call.request, http::status::internal_server_error, "cannot link account");
    account = d_.accounts.Get(call.account->id);
  }
  if (!account) {
    // The email is set in a second step, so the account is read again afterwards: the copy in
    // created predates it.
    auto created = d_.accounts.Create(AccountKind::Guest, who->name,
                                      static_cast<std::int64_t>(d_.settings.Number("account.start.gold")), d_.clock.Now());
    if (!created || !d_.accounts.SetEmail(created->id, who->email))
      return ErrorResponse(call.request, http::status::internal_server_error, "cannot create account");
    account = d_.accounts.Get(created->id);
  }
  auto token = d_.accounts.IssueToken(account->id, d_.clock.Now());
  if (!token) return ErrorResponse(call.request, http::status::internal_server_error, "cannot issue token");
  return JsonResponse(call.request, http::status::ok, nlohmann::json{{"id_token", token.value()}}.dump());
}

// Reads call.account unchecked, so its route must demand a token. The code is made for the
// caller's own account; RecoverAccount takes it back on another device.
HttpResponse RestApi::RecoveryCode(Call& call) {
  if (call.account->is_bot) return ErrorResponse(call.request, http::status::forbidden, "not for bots");
  auto code = d_.auth_codes.CreateRecovery(call.account->id, d_.clock.Now());
  if (!code) return ErrorResponse(call.request, http::status::internal_server_error, "cannot make a code");
  return JsonResponse(call.request, http::status::ok, nlohmann::json{{"code", code.value()}}.dump());
}

// Spends a recovery code: the account's name and level, to be confirmed on the new device, and
// a fresh token for it (the old device keeps its own).
HttpResponse RestApi::RecoverAccount(Call& call) {
  auto body = JsonBody(call.request);
  if (!body || !body->is_object() || !body->contains("code") || !(*body)["code"].is_string())
    return ErrorResponse(call.request, http::status::bad_request, "code missing");
  // The code alone names the account. call.account is not used here, so a device that has no token
  // yet can recover.
  auto id = d_.auth_codes.ConsumeRecovery((*body)["code"].get<std::string>(), d_.clock.Now());
  if (!id) return ErrorResponse(call.request, http::status::not_found, "unknown, used or expired code");
  // Fetched for the name and level in the reply, and before the token, so that none is issued for
  // an id without an account.
  auto account = d_.accounts.Get(*id);
  if (!account) return ErrorResponse(call.request, http::status::not_found, "no such account");
  auto token = d_.accounts.IssueToken(account->id, d_.clock.Now());
  if (!token) return ErrorResponse(call.request, http::status::internal_server_error, "cannot issue token");
  nlohmann::ordered_json reply = {{"token", token.value()}, {"name", account->name}, {"level", account->level}};
  return JsonResponse(call.request, http::status::ok, reply.dump());
}

}  // namespace wordgame::server
