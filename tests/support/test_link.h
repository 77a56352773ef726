#pragma once
// A match link on test services, for benchmarks and fuzz targets: an engine on the manual clock
// (support/test_engine.h) with the recording WebSocket, a "socket" object with SocketHandler and
// WebsocketResponseAction, its connection opened and CONNECTED answered, so the subscriptions are
// set. Messages are delivered on the caller's thread, standing for the io thread.
#include <string>

#include "support/test_engine.h"
#include "game/matchlink/socket_handler.h"
#include "game/matchdispatch/websocket_response_action.h"
#include "platform/recording_websocket.h"

namespace wordgame {

struct TestLink {
  TestEngine test;
  RecordingWebSocketFactory factory;
  SocketHandler* socket = nullptr;
  WebsocketResponseAction* dispatcher = nullptr;
  RecordingWebSocket* ws = nullptr;

  TestLink() {
    test.engine.provide<WebSocketFactory>(&factory);
    ObjectRef holder = test.engine.createObject("socket");
    socket = &holder->add<SocketHandler>();
    dispatcher = &holder->add<WebsocketResponseAction>();
    test.engine.frame();
    ws = factory.last();
    ws->deliverOpen();
    ws->deliverMessage(std::string("CONNECTED\nuser-name:u-1\n\n") + '\0');
    (void)test.log.takeLines();
  }
};

}  // namespace wordgame
