#pragma once
// ControlSession: executes control-protocol commands against a running engine and answers each
// with one JSON object ({"ok":true,...} or {"ok":false,"error":"..."}).
//
// Frames run only when a command asks for them: input commands (tap, pointer, back, type, key)
// queue their events and run one frame, so their effect is visible to the next command;
// advance, frames and wait run as many as they say. With a manual clock, time moves only in
// advance (and in wait with a step); network replies still arrive in real time, which is what
// wait is for.
#include <string_view>

#include "engine/engine.h"
#include "engine/json.h"
#include "frontend/headless/commands.h"

namespace wordgame::control {

class ControlSession {
 public:
  // `manualClock` is null when the engine runs on a steady clock (advance is then refused).
  ControlSession(Engine& engine, ManualClock* manualClock);

  // Parses and runs one line. A blank line or comment gives std::nullopt (no reply).
  std::optional<Json> executeLine(std::string_view line);
  Json execute(const Command& command);

  // True after the quit command or when the game asked to quit.
  bool finished() const { return quit_ || engine_.quitRequested(); }

  // Serialises a reply as one line (invalid UTF-8 in texts is replaced, never fatal).
  static std::string replyLine(const Json& reply);

 private:
  Json handle(const TapCommand&);
  Json handle(const PointerCommand&);
  Json handle(const BackCommand&);
  Json handle(const TypeCommand&);
  Json handle(const KeyCommand&);
  Json handle(const AdvanceCommand&);
  Json handle(const FramesCommand&);
  Json handle(const NetworkCommand&);
  Json handle(const PauseCommand&);
  Json handle(const QuitCommand&);
  Json handle(const SnapshotCommand&);
  Json handle(const PrefsGetCommand&);
  Json handle(const PrefsSetCommand&);
  Json handle(const PrefsEraseCommand&);
  Json handle(const PrefsEraseAllCommand&);
  Json handle(const PrefsKeysCommand&);
  Json handle(const SceneCommand&);
  Json handle(const LoadSceneCommand&);
  Json handle(const LogCommand&);
  Json handle(const ClipboardCommand&);
  Json handle(const CallCommand&);
  Json handle(const WaitCommand&);
  Json handle(const ExpectCommand&);
  Json handle(const HelpCommand&);
  Json handle(const AdvertsCommand&);
  Json handle(const DeepLinkCommand&);

  // Runs one frame (stopping early is up to the caller via finished()).
  void runFrame();
  // The object a command names: a path (with '/') or a name; errors say whether it is missing
  // or not live.
  Result<Object*> liveTarget(const std::string& nameOrPath);
  // Any object by name or path, live or not.
  Object* anyObject(const std::string& nameOrPath);
  bool conditionHolds(const Condition& condition);
  std::string describe(const Condition& condition);

  Engine& engine_;
  ManualClock* manualClock_;
  bool quit_ = false;
};

// Reply helpers.
Json okReply();
Json errorReply(std::string message);

// The value an expect selector names in the object's snapshot (inactive parts included).
Result<Json> selectValue(const Object& object, const std::string& selector);

}  // namespace wordgame::control
