#include "game/backend/net_handler.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/fields.h"
#include "game/backend/scene_controllers.h"
#include "game/backend/sign_in_link.h"
#include "game/backend/user_info.h"
#include "game/common/preference_keys.h"
#include "platform/app_settings.h"
#include "platform/json_read.h"
#include "platform/loggable_body.h"
#include "platform/os_services.h"
#include "platform/reachability.h"
#include "game/common/game_constants.h"
#include "game/common/member_actions.h"
#include "game/common/persistent_objects.h"

namespace wordgame {
namespace {

constexpr std::size_t kLoggedBodyLimit = 2000;
constexpr double kLaunchWaitSeconds = 1.0;  // the loading screen shows this long before the launch
constexpr int kStartupConnections = 4;

}  // namespace

void NetHandler::fields(Fields& f) {
  f("ServerAddress", ServerAddress);
  f("sceneName", sceneName);
}

void NetHandler::actions(Actions& actions) {
  MemberActions a(actions, this);
  a("SetHttpeClient", &NetHandler::SetHttpClient);
  a("launch", &NetHandler::launch);
  a("RegisterGuest", &NetHandler::RegisterGuest);
  a("OpenErrorconnection", &NetHandler::OpenErrorConnection);
  a("GetUserInfo", &NetHandler::GetUserInfo);
  a("SetLeaugeInfo", &NetHandler::SetLeagueInfo);
  a("Bestuserweekly", &NetHandler::Bestuserweekly);
  a("BestAllUser", &NetHandler::BestAllUser);
  a("History", &NetHandler::History);
  a("NotifHistory", &NetHandler::NotifHistory);
  a("ClearNotifHistory", &NetHandler::ClearNotifHistory);
  a("GetNews", &NetHandler::GetNews);
  a("AvatarList", &NetHandler::AvatarList);
  a("products", &NetHandler::products);
  a("UnlockAvatar", &NetHandler::UnlockAvatar);
  a("ChangeAvatar", &NetHandler::ChangeAvatar);
  a("CheckAdPackag", &NetHandler::CheckAdPackage);
  a("GetOtheruserProfile", &NetHandler::GetOtheruserProfile);
  a("SetRegisterGmail", &NetHandler::SetRegisterGmail);
  a("SetUserDisplayName", &NetHandler::SetUserDisplayName);
  a("RecoveryCode", &NetHandler::RecoveryCode);
  a("RecoverAccount", &NetHandler::RecoverAccount);
  a("ChangeScene", [this](const ActionArg& x) {
    std::string name = x.asString();
    startRoutine([this, name] { return ChangeScene(name); });
  });
}

void NetHandler::awake() {
  if (ServerAddress.empty()) {
    if (const auto* settings = engine().service<AppSettings>()) ServerAddress = settings->serverBaseUrl;
  }
}

void NetHandler::start() {
  Preferences& prefs = engine().prefs();
  if (!prefs.has(prefkeys::kTutorialPassed)) return;
  destroyOtherManagers();
  engine().setScreenSleepAllowed(false);
  engine().setTargetFrameRate(kTargetFrameRate);
  auto* reachability = engine().service<Reachability>();
  if (reachability != nullptr && !reachability->reachable()) {
    if (ObjectRef loading = engine().find("Canvas-Loading"))
      (void)invokeAction(*loading, "Canvas_Loading", "OpenUI_Panel_NoConnection");
    return;
  }
  SetHttpClient();
  // The loading screen's requests leave after the wait, the last four at once: connections
  // opened now are ready by then, so none of them waits for a handshake.
  if (auto* http = engine().service<HttpClient>()) http->prepareConnections(requestUrl(""), kStartupConnections);
  // Timed in real time from the moment the loading screen was swapped in (a wait on game time
  // would end only at a frame past it, and frames at rest may be far apart): opening the window
  // before the first frame is part of the wait, not added to it.
  const double shownFor = engine().time().realtime() - engine().sceneShownAt();
  invoke([this] { launch(); }, std::max(0.0, kLaunchWaitSeconds - shownFor), Clock::Real);
}

void NetHandler::destroyOtherManagers() {
  for (Object* older : findObjectsNamed(engine(), persistent::kGameManager, &object())) engine().destroy(older->ref());
  if (Object* socket = findObjectNamed(engine(), persistent::kSocket)) engine().destroy(socket->ref());
}

void NetHandler::SetHttpClient() {
  client = std::make_unique<Client>();
  client->timeoutMs = 5000;
  client->retryLimit = 2;
  const std::string token = engine().prefs().getString(prefkeys::kToken);
  if (engine().prefs().has(prefkeys::kToken)) {
    engine().log().addSecret(token);
    header = HttpHeaders{{"Authorization", "Bearer " + token}};
  }
  client->headers = header;
}

// The operating system's version code comes first, then the one in the settings, then 0 when
// neither service exists.
int NetHandler::getBundelInt() {
  if (const auto* os = engine().service<OsServices>()) return os->versionCode();
  if (const auto* settings = engine().service<AppSettings>()) return settings->versionCode;
  return 0;
}

void NetHandler::launch() {
  Json body;
  body["version"] = getBundelInt();
  // Taken just before sending; onLaunch measures the round trip from it.
  ReqTime = engine().wallClock().now();
  send(HttpMethod::Post, "api/launch", writeJson(body), &NetHandler::onLaunch);
}

void NetHandler::onLaunch(const HttpResponse& answer) {
  ResTime = engine().wallClock().now();
  if (answer.status == 400) {
    callSceneControllerLogged(engine(), "OpenUI_Panel_Update");
    return;
  }
  if (answer.status != 200 && answer.status != 201) {
    OpenErrorConnection();
    return;
  }
  if (!parseStartupResponse(answer, "launch")) return;
  auto serverTime = readDateTime(response, "time");
  if (!serverTime.ok()) return stopStartup("launch", serverTime.error().message);
  // The round trip of the attempt that was answered: time spent on attempts that went
  // unanswered (a 5 s time-out before a retry) is no part of the server's clock.
  const double roundTrip =
      std::max(0.0, secondsBetween(ReqTime, ResTime) - answer.secondsBeforeLastAttempt);
  const double offset =
      secondsBetween(engine().wallClock().now(), serverTime.value()) - roundTrip;
  Preferences& prefs = engine().prefs();
  prefs.setFloat(prefkeys::kServerTimeOffset, static_cast<float>(offset));
  auto clear = readOr(response, "clearData", &readBool, false);
  if (!clear.ok()) return stopStartup("launch", clear.error().message);
  if (clear.value()) {
    engine().log().line("Launch: clearData, erasing the preference store");
    prefs.eraseAll();
  }
  auto maintenance = readBool(response, "maintenance");
  if (!maintenance.ok()) return stopStartup("launch", maintenance.error().message);
  auto outdated = readBool(response, "outdated");
  if (!outdated.ok()) return stopStartup("launch", outdated.error().message);
  if (!maintenance.value() && !outdated.value()) {
    auto retryLimit = readInt32(response, "httpRetryLimit");
    if (!retryLimit.ok()) return stopStartup("launch", retryLimit.error().message);
    auto timeout = readInt32(response, "httpTimeout");
    if (!timeout.ok()) return stopStartup("launch", timeout.error().message);
    if (!client) client = std::make_unique<Client>();
    client->retryLimit = retryLimit.value();
    client->timeoutMs = timeout.value();
    if (!prefs.has(prefkeys::kToken)) RegisterGuest();
    else GetUserInfo();
  } else if (maintenance.value()) {
    callSceneControllerLogged(engine(), "OpenUI_Panel_ServerDown");
  } else {
    callSceneControllerLogged(engine(), "OpenUI_Panel_Update");
  }
}

void NetHandler::RegisterGuest() {
  send(HttpMethod::Post, "api/register", "", &NetHandler::onRegister);
}

void NetHandler::onRegister(const HttpResponse& answer) {
  if (answer.status != 201) {
    OpenErrorConnection();
    return;
  }
  if (!parseStartupResponse(answer, "register")) return;
  auto token = readText(response, "id_token");
  if (!token.ok()) return stopStartup("register", token.error().message);
  if (!isUsableToken(token.value()))
    return stopStartup("register", "field \"id_token\": not a usable bearer token");
  engine().prefs().setString(prefkeys::kToken, token.value());
  if (userInfo* info = holder()) info->Token = engine().prefs().getString(prefkeys::kToken);
  SetHttpClient();
  GetUserInfo();
}

void NetHandler::OpenErrorConnection() {
  recordScene();
  callSceneControllerLogged(engine(), "OpenUI_Panel_GeneralError");
}

Routine NetHandler::ChangeScene(std::string name) {
  // The scene is read and built while the wait runs; at its end it is only swapped in.
  engine().prepareScene(name);
  co_await realSeconds(0.2);
  engine().loadScene(name);
  // `name` lives in the coroutine frame; g++ 12 miscompiles a by-value std::string capture in a
  // lambda built inside a co_await expression, so it is captured by reference.
  co_await until([this, &name] {
    return !engine().sceneLoadPending() &&
           (engine().activeSceneName() == name || engine().lastLoadError().has_value());
  });
}

// Joins address and path with nothing between them, so ServerAddress must end in "/". Only leading
// blanks and line breaks are stripped; trailing ones would end up inside the URL.
std::string NetHandler::requestUrl(std::string_view path) const {
  std::string_view base(ServerAddress);
  while (!base.empty() && (base.front() == ' ' || base.front() == '\t' || base.front() == '\r' ||
                           base.front() == '\n'))
    base.remove_prefix(1);
  return std::string(base) + std::string(path);
}

void NetHandler::recordScene() { sceneName = engine().activeSceneName(); }

userInfo* NetHandler::holder() { return object().get<userInfo>(); }

void NetHandler::send(HttpMethod method, std::string_view path, std::string body, Handler handler) {
  auto* http = engine().service<HttpClient>();
  if (!client) SetHttpClient();
  if (http == nullptr) {
    engine().log().line("NetHandler: no HTTP client for " + std::string(path));
    OpenErrorConnection();
    return;
  }
  HttpRequest request;
  request.method = method;
  request.url = requestUrl(path);
  request.contentType = body.empty() ? "" : "application/json";
  request.body = std::move(body);
  request.headers = client->headers;
  request.timeoutMs = client->timeoutMs;
  request.retryLimit = client->retryLimit;
  auto self = handleTo(this);
  http->send(std::move(request), [self, handler = std::move(handler), path = std::string(path)](HttpResponse answer) {
    NetHandler* me = self.get();
    if (me == nullptr) return;  // the manager was replaced while the request ran
    me->logResponse(path, answer);
    handler(*me, answer);
  });
}

void NetHandler::request(HttpMethod method, std::string_view path, std::string body,
                         std::function<void(const HttpResponse&)> done) {
  send(method, path, std::move(body),
       [done = std::move(done)](NetHandler&, const HttpResponse& answer) { done(answer); });
}

// On a parse failure response keeps its previous content, so callers must return on false or they
// would read fields of an earlier answer.
bool NetHandler::parseResponse(const HttpResponse& answer, std::string_view what) {
  auto parsed = parseJson(answer.body);
  if (!parsed.ok()) {
    stopAt(what, "body: " + parsed.error().message);
    return false;
  }
  response = std::move(parsed.value());
  return true;
}

void NetHandler::logResponse(std::string_view path, const HttpResponse& answer) {
  std::string line = "HTTP " + std::to_string(answer.status) + " " + std::string(path);
  if (!answer.transportError.empty()) line += " (" + answer.transportError + ")";
  // Masked before it is cut, and by member whatever the escapes (see loggable_body.h).
  line += ": " + loggableBody(answer.body, kLoggedBodyLimit, engine().log());
  engine().log().line(line);
}

// Only writes the log line. The caller has to return after it, or it would go on to use a value
// that could not be read.
void NetHandler::stopAt(std::string_view what, const std::string& problem) {
  engine().log().line("NetHandler: " + std::string(what) + " response: " + problem);
}

// On the loading screen nothing else would ever move on: an answer that cannot be read opens
// the general error panel, whose button starts the loading screen again.
void NetHandler::stopStartup(std::string_view what, const std::string& problem) {
  stopAt(what, problem);
  if (inScene(engine(), scenes::kLoading)) OpenErrorConnection();
}

bool NetHandler::parseStartupResponse(const HttpResponse& answer, std::string_view what) {
  if (parseResponse(answer, what)) return true;
  if (inScene(engine(), scenes::kLoading)) OpenErrorConnection();
  return false;
}

}  // namespace wordgame
