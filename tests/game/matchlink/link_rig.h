#pragma once
// Fixture of the match-link tests: the real "MainMenu", "Singleplayer" and "Multiplayer" scenes
// on the manual clock, a "Gamemanager" with NetHandler and userInfo on the recording HTTP client,
// and the recording WebSocket factory. The menu creates "socket" from its template as in the
// game; the test then plays the server through the recording connection.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "engine_rig.h"
#include "app/game_components.h"
#include "game/backend/net_handler.h"
#include "game/backend/user_info.h"
#include "game/board/game_handler.h"
#include "game/common/preference_keys.h"
#include "game/matchlink/link_frame.h"
#include "game/matchlink/socket_handler.h"
#include "game/matchdispatch/websocket_response_action.h"
#include "game/matchscreens/canvas_multiplayer.h"
#include "platform/recording_websocket.h"

namespace wordgame::testing {

// Stands in for the match screen's controller: the scene's own fields and panels, but every
// operation called on it by name is recorded instead of run, with the board's evaluated-row
// count at the moment of the call.
class ScreenRecorder : public matchscreens::Canvas_MultiPlayer {
 public:
  struct Call {
    std::string method;
    int arg = -1;
    int boardRows = -1;
  };
  std::vector<Call> calls;

  void actions(Actions& a) override {
    for (const char* name :
         {"OpenUI_WrongWord", "OpenUI_MatchNotification", "OpenUI_ResultWin", "OpenUI_ResultLose",
          "OpenUI_ResultLose2", "OpenUI_ResultDraw", "OpenUI_ResultNoMoreTries", "OpenUI_ResultFindWord",
          "OpenUI_ResultLoseFindWord", "OpenUI_Panel_GeneralError", "OpenUI_Panel_NoConnection"}) {
      a(name, [this, name](const ActionArg& x) { calls.push_back({name, x.asInt(-1), boardRows()}); });
    }
  }
  std::vector<std::string> methods() const {
    std::vector<std::string> out;
    for (const auto& c : calls) out.push_back(c.method);
    return out;
  }

 private:
  int boardRows();
};

inline const std::regex kGuid("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}");
inline const std::string kGuidPattern = "[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}";

class LinkTest : public ::testing::Test {
 public:
  EngineRig rig;
  RecordingWebSocketFactory webSockets{[this](std::function<void()> task) { rig.engine.post(std::move(task)); }};
  ObjectRef manager;

  void SetUp() override {
    rig.engine.assets().setRoot(WORDGAME_ASSETS_DIR);
    ComponentRegistry& registry = rig.engine.registry();
    app::registerGameComponents(registry);
    registry.add<ScreenRecorder>("Canvas_MultiPlayer");
    rig.engine.provide<WebSocketFactory>(&webSockets);
    rig.prefs.setString(prefkeys::kToken, "tok-123");
    // A manager without "TotPas" does not launch; it answers profile refreshes and error calls.
    manager = rig.engine.createObject("Gamemanager");
    manager->setActive(false);
    manager->add<userInfo>();
    manager->add<NetHandler>();
    rig.engine.dontDestroyOnLoad(manager);
    manager->setActive(true);
  }

  // Loads "MainMenu", lets the menu make "socket" and the link start connecting.
  void openMenu() {
    load("MainMenu");
    rig.step(0.0, 2);
    ASSERT_NE(socket(), nullptr) << "the menu made no socket";
    ASSERT_NE(ws(), nullptr) << "the link made no connection; log: " << ::testing::PrintToString(rig.allLogLines());
  }
  void load(const std::string& scene) {
    auto loaded = rig.engine.loadSceneNow(scene);
    ASSERT_TRUE(loaded.ok()) << loaded.error().message;
  }
  // Loads a match scene with the recorder standing in for its controller.
  ScreenRecorder& loadMatchScene(const std::string& scene) {
    load(scene);
    ObjectRef screen = rig.engine.find(scene == "Multiplayer" ? "Canvas_Multiplayer" : "Canvas_Singleplayer");
    if (auto* recorder = screen->get<ScreenRecorder>()) return *recorder;  // the scene's controller
    return screen->add<ScreenRecorder>();
  }

  SocketHandler* socket() {
    ObjectRef holder = rig.engine.find("socket");
    return holder ? holder->get<SocketHandler>() : nullptr;
  }
  WebsocketResponseAction* dispatcher() { return rig.engine.find("socket")->get<WebsocketResponseAction>(); }
  RecordingWebSocket* ws() { return webSockets.last(); }

  // The server accepts the connection and answers CONNECT; returns after the subscriptions.
  void connect(const std::string& user = "u-1") {
    ws()->deliverOpen();
    rig.step(0.0);
    ws()->deliverMessage("CONNECTED\nversion:1.2\nheart-beat:0,0\nuser-name:" + user + "\n\n" + std::string(1, '\0'));
  }
  void openAndConnect(const std::string& user = "u-1") {
    openMenu();
    connect(user);
    ws()->clearSent();
  }

  // A MESSAGE on the match queue (or the given subscription) with this JSON body.
  void message(const std::string& body, std::string subscription = {}) {
    if (subscription.empty()) subscription = socket()->RECEIPT1.get();
    ws()->deliverMessage("MESSAGE\ndestination:/user/u-1/queue/match\ncontent-type:application/json\nsubscription:" +
                  subscription + "\nmessage-id:m-1\ncontent-length:" + std::to_string(body.size()) + "\n\n" +
                  body + std::string(1, '\0'));
  }
  void errorMessage(const std::string& body) { message(body, socket()->ErrorReceipt.get()); }

  std::vector<LinkFrame> sentFrames() {
    std::vector<LinkFrame> frames;
    for (const auto& text : ws()->sent()) frames.push_back(FromWireText(text));
    return frames;
  }
  std::size_t profileRequests() { return rig.http.indicesOf("api/account").size(); }

  static std::string s(std::string_view text) { return std::string(text); }
};

inline int ScreenRecorder::boardRows() {
  ObjectRef holder = engine().find("GameHandler");
  auto* board = holder ? holder->get<GameHandler>() : nullptr;
  return board ? board->rowscount : -1;
}

}  // namespace wordgame::testing
