/*
 * Carries the main thread's half of the match channel: it makes the WebSocket client, turns each
 * command into a STOMP frame and keeps probing whether the connection still answers. A command
 * builds its JSON body, sendFrame() wraps it with an id and a destination, and send() logs it and
 * hands it to the client. Until the start() hook has published the client in link_, every command
 * fails. link_, sessionOpen_ and the match state are shared with the receive thread, so a command
 * stores what its answer will need before it sends.
 */
#include "game/matchlink/socket_handler.h"

#include "engine/actions.h"
#include "engine/engine.h"
#include "game/backend/net_handler.h"
#include "game/common/game_constants.h"
#include "game/common/preference_keys.h"
#include "platform/app_settings.h"
#include "platform/json_read.h"
#include "game/common/member_actions.h"
#include "game/common/persistent_objects.h"

namespace wordgame {
namespace {

// addressForLog() and onStompError() find the token by searching for "access_token=", so a renamed
// parameter here has to be renamed there too, or the token would show up in the log.
constexpr std::string_view kPath = "/websocket/app/websocket?access_token=";
constexpr double kProbeEverySeconds = 6.0;
// Shorter than the 6-second probe interval, so one probe's wait is over before the next begins.
constexpr std::chrono::milliseconds kPongWait{5000};

// The wire text without its closing NUL, for a log line.
std::string_view loggable(const std::string& wire) {
  // The result points into `wire`, which has to outlive it.
  std::string_view text(wire);
  if (!text.empty() && text.back() == '\0') text.remove_suffix(1);
  return text;
}

}  // namespace

SocketHandler::SocketHandler() = default;

SocketHandler::~SocketHandler() {
  // The client's io thread calls into this object (Receive, probes); it is stopped before any
  // member goes.
  link_.store(nullptr);
  // After onDestroy() the pointer is already empty and this does nothing.
  websocket_.reset();
}

void SocketHandler::awake() { engine().dontDestroyOnLoad(object().ref()); }

void SocketHandler::start() {
  const auto* settings = engine().service<AppSettings>();
  const std::string host = settings ? settings->serverHostPort() : std::string("127.0.0.1");
  // The token is read once, here; without one the address ends in "access_token=".
  url_ = "wss://" + host + std::string(kPath) + engine().prefs().getString(prefkeys::kToken, "");
  auto* factory = engine().service<WebSocketFactory>();
  if (factory == nullptr) {
    engine().log().line("socket: no WebSocket client in this build; the match link stays down");
  } else {
    websocket_ = factory->create(url_);
    link_.store(websocket_.get());
    // The handlers go on before connect() below, so the first opening is not missed.
    attachHandlers();
  }
  // Runs even without a client: each probe then counts as unanswered, so ConnectionLive turns
  // false and connectionLostNumber keeps growing.
  startRoutine([this] { return ping(); });
  if (websocket_ && websocket_->state() == WebSocketState::Closed) websocket_->connect();
}

// Open, error and close arrive through the engine's queue, so they may run after this component
// is gone: they hold a handle. Messages and probe answers come on the io thread, which stops
// before this component is destroyed.
void SocketHandler::attachHandlers() {
  auto self = handleTo(this);
  WebSocketHandlers handlers;
  handlers.onOpen = [self] {
    SocketHandler* me = self.get();
    if (me == nullptr) return;
    me->ConnectionLive.store(true);
    // A new socket has no STOMP session until CONNECTED arrives. This is cleared before CONNECT
    // goes out, because the answer is handled on the io thread and a later clear could wipe the
    // session it had just opened.
    me->sessionOpen_.store(false);
    me->engine().log().line("Connection open!");
    (void)me->sendConnect();
  };
  handlers.onError = [self](const std::string& error) {
    if (SocketHandler* me = self.get()) me->engine().log().line("Error! " + error);
  };
  handlers.onClose = [self] {
    SocketHandler* me = self.get();
    if (me == nullptr) return;
    // ConnectionLive is not touched here; the next probe sets it from the state it finds.
    me->sessionOpen_.store(false);
    me->engine().log().line("Connection closed!");
  };
  handlers.onMessage = [this](const std::string& text) { HandleReceivedMessage(text); };
  websocket_->setHandlers(std::move(handlers));
}

void SocketHandler::update() {
  // Taking the request clears it, so several errors within one frame open one panel, and a request
  // that finds no NetHandler is dropped, not retried.
  if (!generalErrorRequested_.exchange(false)) return;
  Handle<NetHandler> net = findOnGameManager<NetHandler>(engine());
  if (!net) {
    engine().log().line("socket: no NetHandler on \"Gamemanager\" for the general error");
    return;
  }
  net->OpenErrorConnection();
}

void SocketHandler::onApplicationPause(bool paused) {
  // A failed send is logged by send(); the pause or resume goes on.
  (void)(paused ? absent() : present());
}

void SocketHandler::onApplicationQuit() {
  if (websocket_) websocket_->close();
}

void SocketHandler::onDestroy() {
  // A send() or probe that loads link_ after this finds no client and reports failure.
  link_.store(nullptr);
  if (websocket_) websocket_->close();
  websocket_.reset();
}

void SocketHandler::actions(Actions& actions) {
  MemberActions a(actions, this);
  // The overload that takes a league, not the start() hook that opens the connection.
  a("start", [this](const ActionArg& x) { (void)start(x.asInt()); });
  a("startDaily", [this] { (void)startDaily(); });
  a("CancelMatch", [this] { (void)CancelMatch(); });
  a("fetch", [this] { (void)fetch(); });
  a("submit", [this](const ActionArg& x) { (void)submit(x.asString()); });
  a("submitAfterLose", [this](const ActionArg& x) { (void)submitAfterLose(x.asString()); });
  a("Hint", [this](const ActionArg& x) { (void)Hint(x.asInt()); });
  a("absent", [this] { (void)absent(); });
  a("present", [this] { (void)present(); });
  a("ResetFlags", &SocketHandler::ResetFlags);
}

LinkState SocketHandler::linkState() const {
  if (sessionOpen()) return LinkState::SessionOpen;
  const WebSocketClient* client = websocket_.get();
  if (client == nullptr) return LinkState::Connecting;  // made when the link starts
  const WebSocketState state = client->state();
  // An open socket without a session still counts as Connecting, since commands sent before
  // CONNECTED are lost.
  if (state == WebSocketState::Connecting || state == WebSocketState::Open) return LinkState::Connecting;
  return LinkState::Closed;
}

LinkWatch::Link SocketHandler::watched() const { return {websocket_.get(), opens(), sessionOpen()}; }
void SocketHandler::connect() { watch_.networkUp(engine(), watched()); }
void SocketHandler::close() { watch_.networkDown(watched()); }

bool SocketHandler::sessionOpen() const {
  const WebSocketClient* client = link_.load();
  // The flag alone can lag: it is cleared by open and close notifications that wait in the
  // engine's queue, so the socket may have left Open while the flag is still true.
  return sessionOpen_.load() && client != nullptr && client->state() == WebSocketState::Open;
}

std::string SocketHandler::addressForLog() const {
  const std::size_t query = url_.find("access_token=");
  if (query == std::string::npos) return url_;
  // 13 is the length of "access_token=", so the address is logged up to and including the equals
  // sign, then "***".
  return url_.substr(0, query + 13) + "***";
}

// --- Outbound ---

LinkFrame SocketHandler::sendFrame(std::string_view destination, std::string body) const {
  LinkFrame frame("SEND", std::move(body));
  frame.setHeader("message-id", guids_.next());
  frame.setHeader("destination", destination);
  return frame;
}

// The frame is logged before it is handed over, so the log keeps the order in which frames left
// even when the answer (handled on the receive thread) comes back at once.
Result<void> SocketHandler::send(const LinkFrame& frame) {
  const std::string wire = serializer.ToWireText(frame);
  engine().log().line(loggable(wire));
  // Loaded once, so the null test and the call use the same pointer even if link_ is cleared in
  // between.
  WebSocketClient* client = link_.load();
  Result<void> sent = client ? client->send(wire) : Result<void>(fail("the match link has no connection"));
  if (!sent.ok()) engine().log().line("Error! " + frame.Command + " not sent: " + sent.error().message);
  return sent;
}

Result<void> SocketHandler::sendConnect() {
  LinkFrame frame("CONNECT");
  frame.setHeader("accept-version", "1.2");
  frame.setHeader("host", "");
  auto sent = send(frame);
  // Written even when CONNECT could not be sent; the "Error!" line from send() then stands just
  // before it.
  engine().log().line("Connecting STOMP on " + addressForLog());
  return sent;
}

Result<void> SocketHandler::subscribe(std::string_view destination, SharedValue<std::string>& idField) {
  const std::string id = guids_.next();
  LinkFrame frame("SUBSCRIBE");
  frame.setHeader("id", id);
  frame.setHeader("receipt", id);
  frame.setHeader("destination", destination);
  // Stored before the send, so the id is in place when onErrorQueue() compares a message's
  // "subscription" header with it. A failed send leaves the new id stored.
  idField.set(id);
  return send(frame);
}

Result<void> SocketHandler::start(int Leagueindex) {
  ActiveLeagueIndex.store(Leagueindex);
  // Undoes an earlier startDaily(), which would otherwise leave this match marked as the daily
  // one.
  DailyMatch.store(false);
  Json body = Json::object();
  body["matchType"] = Leagueindex;
  body["lang"] = "en";
  return send(sendFrame("/topic/matcher/start", writeJson(body)));
}

Result<void> SocketHandler::startDaily() {
  ActiveLeagueIndex.store(kSoloLeague);
  DailyMatch.store(true);
  return send(sendFrame("/topic/matcher/daily", "{}"));
}

Result<void> SocketHandler::CancelMatch() { return send(sendFrame("/topic/matcher/cancel", "")); }

Result<void> SocketHandler::fetch() { return send(sendFrame("/topic/match/fetch", "")); }

Result<void> SocketHandler::submit(const std::string& word) {
  // When a "submitted" event reports the word found, onSubmitted() copies this into AnswerWord. It
  // must be set before the send, as the answer may be handled before send() returns. Only the
  // latest word is held.
  Answertemp.set(word);
  Json body = Json::object();
  body["word"] = word;
  return send(sendFrame("/topic/match/submit", writeJson(body)));
}

Result<void> SocketHandler::submitAfterLose(const std::string& word) {
  Json body = Json::object();
  body["word"] = word;
  body["lang"] = "en";
  // Filled by inbound events, which upper-case the server's "answer", so this command belongs
  // after the event that revealed the word.
  body["answer"] = AnswerWord.get();
  return send(sendFrame("/topic/match/validate", writeJson(body)));
}

Result<void> SocketHandler::Hint(int type) {
  Json body = Json::object();
  body["type"] = type;
  return send(sendFrame("/topic/match/hint", writeJson(body)));
}

Result<void> SocketHandler::absent() { return send(sendFrame("/topic/matcher/absent", "")); }

Result<void> SocketHandler::present() { return send(sendFrame("/topic/rooms/present", "")); }

// --- Liveness ---

Routine SocketHandler::ping() {
  for (;;) {
    // Waiting first gives a fresh connection 6 seconds before a probe can count it as lost.
    co_await realSeconds(kProbeEverySeconds);
    checkPingstatus();
  }
}

// A probe never reopens the connection; the client answers false at once when it is not open.
void SocketHandler::checkPingstatus() {
  pingCheck.fetch_add(1);
  WebSocketClient* client = link_.load();
  if (client == nullptr || client->state() != WebSocketState::Open) {
    probeAnswered(false);
    return;
  }
  client->ping(kPongWait, [this](bool answered) { probeAnswered(answered); });
}

// Runs on the main thread when the socket is not open and on the io thread for a probe's answer,
// so it touches only atomics.
void SocketHandler::probeAnswered(bool answered) {
  ConnectionLive.store(answered);
  if (answered) {
    // One answer ends the run of losses: lost, lost, answered, lost gives 1, 2, 0, 1.
    connectionLostNumber.store(0);
  } else {
    connectionLostNumber.fetch_add(1);
  }
}

}  // namespace wordgame
