#pragma once
// NetHandler: the one client of the game server's REST interface, on the persistent manager
// object "Gamemanager". It runs the launch handshake when it starts (version check, maintenance,
// remote data reset, server clock offset, guest registration) and then the profile and settings
// requests that end the start-up in the main menu.
//
// Every request is built from `client` (time-out, retry limit, headers) and answered on the main
// thread; a handler that finds a needed field missing or unreadable logs one line and stops,
// keeping what it stored before. Handlers hold a handle to this component, so an answer that
// arrives after the manager was replaced is dropped.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/actions.h"
#include "engine/component.h"
#include "engine/json.h"
#include "engine/routine.h"
#include "platform/date_time.h"
#include "platform/http_client.h"

namespace wordgame {

class userInfo;

class NetHandler : public Component {
 public:
  // The settings of the one HTTP client: replaced as a whole by SetHttpClient.
  struct Client {
    int timeoutMs = 5000;
    int retryLimit = 2;
    HttpHeaders headers;
  };

  Json response;   // the body being handled
  Json response1;  // a value that arrives as JSON text inside a field, parsed again
  std::string ServerAddress;
  HttpHeaders header;
  std::unique_ptr<Client> client;
  std::string sceneName;
  SysTime ReqTime{};
  SysTime ResTime{};

  void fields(Fields& f) override;
  void actions(Actions& a) override;
  void awake() override;
  void start() override;

  void SetHttpClient();
  void launch();
  void RegisterGuest();
  void OpenErrorConnection();
  int getBundelInt();
  // Waits 0.2 s of real time, loads `name`, then waits until the load has finished.
  Routine ChangeScene(std::string name);
  void GetUserInfo();
  void SetLeagueInfo();
  // Sign-in and account (net_handler_account.cpp).
  void SetRegisterGmail(const std::string& authCode);
  void SetUserDisplayName(const std::string& DisplayName);
  // Moving an account between devices: a recovery code for this account, and the account a
  // code from another device names (shown on "UI_AccountRecover" for the player to confirm).
  void RecoveryCode();
  void RecoverAccount(const std::string& code);

  // Catalogue and social requests (net_handler_catalogue.cpp).
  void Bestuserweekly();
  void BestAllUser();
  void History();
  void NotifHistory();
  void ClearNotifHistory();
  void GetNews();
  void AvatarList();
  void products();
  void UnlockAvatar(int id);
  void ChangeAvatar(int id);
  void CheckAdPackage(const std::string& productId);
  // The claim of the shop's package row `row` (0-3): its counter is reset whatever screen is
  // showing when the answer comes, and a refusal for the daily limit (429) is told as such.
  void claimAdPackage(const std::string& productId, int row);
  void GetOtheruserProfile(const std::string& id);

  // A request of another part of the game (statistics, the daily word, preferences), sent like
  // the handler's own; `done` runs on the main thread unless the manager was replaced meanwhile.
  // The caller guards its own lifetime (a handle) inside `done`.
  void request(HttpMethod method, std::string_view path, std::string body,
               std::function<void(const HttpResponse&)> done);

  // The launch response's handler, also used by tests that feed a response directly.
  void onLaunch(const HttpResponse& answer);

 private:
  // A member handler (&NetHandler::onLaunch) or a callable that carries what the request sent.
  using Handler = std::function<void(NetHandler&, const HttpResponse&)>;
  void send(HttpMethod method, std::string_view path, std::string body, Handler handler);
  std::string requestUrl(std::string_view path) const;
  void recordScene();
  // Parses the body into `response`; false (logged) when it is not JSON.
  bool parseResponse(const HttpResponse& answer, std::string_view what);
  void logResponse(std::string_view path, const HttpResponse& answer);
  // Logs a handler stopping at a missing or unreadable field.
  void stopAt(std::string_view what, const std::string& problem);
  // The same for a start-up answer (launch, registration, profile, settings): on the loading
  // screen it also opens the general error panel, so the player can start again.
  void stopStartup(std::string_view what, const std::string& problem);
  bool parseStartupResponse(const HttpResponse& answer, std::string_view what);
  void destroyOtherManagers();

  void onRegister(const HttpResponse& answer);
  void onProfile(const HttpResponse& answer);
  void onSettings(const HttpResponse& answer);
  void onLeaderboard(const HttpResponse& answer, bool weekly);
  void onHistory(const HttpResponse& answer);
  void onUnseenCount(const HttpResponse& answer);
  void onClearUnseen(const HttpResponse& answer);
  void onNews(const HttpResponse& answer);
  void onAvatarList(const HttpResponse& answer);
  void onProducts(const HttpResponse& answer);
  void onUnlockAvatar(const HttpResponse& answer, int id);
  void onChangeAvatar(const HttpResponse& answer, int id);
  void refusedForGold();
  void onClaim(const HttpResponse& answer, int row);
  void onOtherProfile(const HttpResponse& answer);
  void onSignIn(const HttpResponse& answer);
  void onDisplayName(const HttpResponse& answer, const std::string& sentName);
  void onRecoveryCode(const HttpResponse& answer);
  void onRecoverAccount(const HttpResponse& answer);
  userInfo* holder();
  // Calls `method` of the main menu's controller on "Canvas_MainMenu"; a failure is logged.
  void callMenu(std::string_view method, const ActionArg& arg = {});
};

}  // namespace wordgame
