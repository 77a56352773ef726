#pragma once
// SocketHandler: the client's end of the realtime match channel, on the persistent object
// "socket". It opens the WebSocket with the stored token, sends CONNECT on every opening and the
// three subscriptions on CONNECTED, sends the matchmaking and match commands, decodes every
// inbound frame into the match state below, probes the connection every 6 seconds, and sends
// absent/present on pause/resume. Nothing here touches a screen: WebsocketResponseAction turns the
// flags into screen calls on the main thread.
//
// Threads (docs/match-link.md):
//   main thread      hooks, commands, the open/error/close notifications (the client delivers
//                    them through the engine's queue), the liveness routine, ResetFlags;
//   receive thread   the client's io thread: Receive, the subscriptions sent on CONNECTED, the
//                    fetch sent on "started", the probe's answer.
// Every flag is an atomic<bool>; an event's data is stored before its flag is raised, and the
// main thread clears a flag (exchange) before it reads the data. Texts and lists are
// SharedValues: replaced or changed whole, never read half-written.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"
#include "engine/component.h"
#include "engine/json.h"
#include "engine/routine.h"
#include "game/common/match_link.h"
#include "game/common/row_marks.h"
#include "game/matchlink/event_body.h"
#include "game/matchlink/guid_text.h"
#include "game/matchlink/link_frame.h"
#include "game/matchlink/link_watch.h"
#include "game/matchlink/other_player_info.h"
#include "game/matchlink/shared_value.h"
#include "platform/date_time.h"
#include "platform/websocket_client.h"

namespace wordgame {

// The frame converter of the link: the pure conversions of link_frame.h.
struct LinkFrameSerializer {
  std::string ToWireText(const LinkFrame& frame) const { return wordgame::ToWireText(frame); }
  LinkFrame FromWireText(std::string_view text) const { return wordgame::FromWireText(text); }
};

class SocketHandler : public Component, public MatchLink {
 public:
  SocketHandler();
  ~SocketHandler() override;

  // --- Fields, in declaration order. ---
  LinkFrameSerializer serializer;
  SharedValue<std::string> username;           // "user-name" of CONNECTED
  std::atomic<bool> ConnectionLive{false};
  std::atomic<std::int32_t> pingCheck{0};      // number of the probe started last
  SharedValue<std::string> ErrorReceipt;       // id of the error-queue subscription
  SharedValue<std::string> RECEIPT1;           // id of the latest match-queue subscription
  std::atomic<std::int32_t> connectionLostNumber{0};
  std::atomic<std::int32_t> ActiveLeagueIndex{0};
  SharedValue<OtherPlayerInfo> OtherPlayer;
  std::atomic<bool> StartedFlag{false};
  std::atomic<bool> OwnsubmittedFlag{false};
  std::atomic<bool> RivalsubmittedFlag{false};
  std::atomic<bool> wrong_wordFlag{false};
  std::atomic<bool> NotifWin{false};
  std::atomic<bool> NotifLose{false};
  std::atomic<bool> NotifDraw{false};
  std::atomic<bool> Win{false};
  std::atomic<bool> Lose{false};
  std::atomic<bool> Draw{false};
  std::atomic<bool> NoMoreTry{false};
  std::atomic<bool> NoMoreTryLose{false};
  std::atomic<bool> findword{false};
  std::atomic<bool> winafterloss{false};
  SharedValue<RowMarks> OwnResult;
  SharedValue<RowMarks> RivalResult;
  SharedValue<SysTime> StartTime;
  SharedValue<std::string> AnswerWord;
  SharedValue<std::string> Answertemp;
  SharedValue<std::vector<RowMarks>> OwnPlayerRows;
  SharedValue<std::vector<RowMarks>> RivalPlayerRows;
  std::atomic<bool> LoadOwnMatrix{false};
  std::atomic<bool> LoadRivalMatrix{false};
  SharedValue<std::string> HintCorrectWord;
  std::atomic<std::int32_t> HintCorrectWordIndex{-1};
  SharedValue<std::vector<std::string>> HintWrongWords;
  SharedValue<std::vector<std::string>> HintIncludedWords;
  std::atomic<bool> HintCorrectFlag{false};
  std::atomic<bool> HintWrongFlag{false};
  std::atomic<bool> HintIncludedFlag{false};
  std::atomic<bool> Done{false};
  std::atomic<bool> Defeat{false};
  std::atomic<std::int32_t> CurrentLevel{0};
  std::atomic<std::int32_t> NextLevel{0};
  std::atomic<std::int32_t> CurrentXp{0};
  std::atomic<std::int32_t> NextXp{0};
  std::atomic<bool> CanceledFlag{false};
  // The daily word and hard mode (docs/statistics-daily-hard-mode.md): the match on screen was
  // started as the day's; a second daily start refused; a guess refused by hard mode, with the
  // letter the server named.
  std::atomic<bool> DailyMatch{false};
  std::atomic<bool> DailyPlayedFlag{false};
  std::atomic<bool> HardModeFlag{false};
  SharedValue<HardModeRefusal> HardModeRefused;

  // --- Hooks. ---
  void awake() override;                     // the object persists across scene loads
  void start() override;                     // opens the connection, starts the liveness routine
  void update() override;                    // hands a requested general error to the screen
  void onApplicationPause(bool paused) override;  // absent() / present()
  void onApplicationQuit() override;         // normal WebSocket close, no STOMP frame
  void onDestroy() override;
  void fields(Fields& f) override;           // inspector view of the match state
  void actions(Actions& a) override;

  // --- Commands (main thread). A command fails when the connection is not open: nothing is
  // sent, the failure is logged and returned, and fields set before the send keep their values.
  Result<void> start(int Leagueindex);
  Result<void> startDaily();                 // the day's solo word, played in the solo scene
  Result<void> CancelMatch();
  Result<void> fetch();                      // also sent by the receive thread on "started"
  Result<void> submit(const std::string& word);
  Result<void> submitAfterLose(const std::string& word);
  Result<void> Hint(int type);
  Result<void> absent();
  Result<void> present();

  // --- Inbound (receive thread). ---
  // Inbound frames longer than this are logged as their first kLoggedFrameBytes bytes.
  static constexpr std::size_t kLoggedFrameBytes = 4096;
  // The client's message notification: logs the text (a bounded prefix), then Receive.
  void HandleReceivedMessage(const std::string& text);
  void Receive(std::string_view message);

  // --- The match screens' view (game/common/match_link.h; socket_match_link.cpp). ---
  int activeLeagueIndex() const override;
  std::string answerWord() const override;
  MatchRival rival() const override;
  std::vector<RowMarks> ownRows() const override;
  std::vector<RowMarks> rivalRows() const override;
  std::chrono::system_clock::time_point startTime() const override;
  bool defeat() const override;
  LevelProgress levels() const override;
  void raiseLoseFlag() override;
  bool sendGuess(const std::string& word) override;
  bool sendGuessAfterLoss(const std::string& word) override;
  bool requestHint(int type) override;
  void requestMatchState() override;
  void clearMatch() override;
  Result<void> startMatch(int league) override { return start(league); }
  Result<void> startDailyMatch() override { return startDaily(); }
  Result<void> cancelMatch() override { return CancelMatch(); }
  LinkState linkState() const override;
  void connect() override;
  void close() override;
  bool dailyMatch() const override;
  HardModeRefusal hardModeRefusal() const override;

  // Clears the state of the match that ended (main thread; see socket_state.cpp for what stays).
  void ResetFlags();

  // --- Liveness. ---
  Routine ping();           // every 6 s of real time, a probe
  void checkPingstatus();   // one probe: ping with a 5 s wait for the pong

  // How many STOMP sessions have opened (CONNECTED came back), for the connectivity watch: a
  // closed connection without a session since an attempt is a failed attempt, so a server that
  // answers CONNECT with ERROR is retried with the back-off, not at once.
  int opens() const { return opens_.load(); }
  // The current connection has a STOMP session: CONNECTED arrived and the subscriptions went
  // out, and the connection is still open (a close asked for ends the session at once). Commands
  // sent before that are lost.
  bool sessionOpen() const;
  // The address without the token's value, as logged.
  std::string addressForLog() const;

 private:
  // Outbound.
  LinkFrame sendFrame(std::string_view destination, std::string body) const;
  Result<void> send(const LinkFrame& frame);
  Result<void> sendConnect();
  Result<void> subscribe(std::string_view destination, SharedValue<std::string>& idField);
  void attachHandlers();

  // Inbound, one function per kind (socket_receive.cpp).
  void onConnected(const LinkFrame& frame);
  void onStompError(const LinkFrame& frame);
  Result<void> onMessage(const LinkFrame& frame);
  Result<void> onErrorQueue(const LinkFrame& frame, const Json& body);
  Result<void> onStarted(const EventFields& body);
  Result<void> onProvideMatch(const Json& body);
  Result<void> storeRival(const Json& user, const std::string& id);
  Result<void> onSubmitted(const EventFields& body);
  Result<void> onValidated(const EventFields& body);
  struct Outcome {
    std::atomic<bool>* current;    // raised for the match on screen
    std::atomic<bool>* elsewhere;  // raised for another match
    bool withFigures;              // a win brings the level and experience figures
  };
  Result<void> onOutcome(const EventFields& body, Outcome outcome);
  Result<void> onDraw(const EventFields& body);
  Result<void> onVictory(const EventFields& body);
  Result<void> onDefeat(const EventFields& body);
  Result<void> onHinted(const Json& body);
  Result<void> onCanceled(const EventFields& body);
  void probeAnswered(bool answered);
  LinkWatch::Link watched() const;

  std::unique_ptr<WebSocketClient> websocket_;  // made when the component starts
  LinkWatch watch_;                              // the reconnect policy behind connect/close
  std::string url_;
  // The client as the io thread reaches it; cleared before the client is destroyed.
  std::atomic<WebSocketClient*> link_{nullptr};
  mutable GuidSource guids_;
  std::atomic<int> opens_{0};
  std::atomic<bool> sessionOpen_{false};
  // Set on the receive thread when an error-queue message needs the general-error panel; the
  // main thread takes it in update().
  std::atomic<bool> generalErrorRequested_{false};
};

}  // namespace wordgame
