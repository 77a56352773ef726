// The prefs commands: read and change the preference store the game uses.
#include "frontend/headless/control_session.h"

namespace wordgame::control {

// The requested kind picks the getter. A key that is not stored still gives an ok reply, with
// "exists" false and a null value, so a caller can tell it from a stored zero or empty text.
Json ControlSession::handle(const PrefsGetCommand& command) {
  Preferences& prefs = engine_.prefs();
  Json reply = okReply();
  reply["key"] = command.key;
  reply["exists"] = prefs.has(command.key);
  if (!prefs.has(command.key)) {
    reply["value"] = nullptr;
  } else if (command.kind == PrefKind::Int) {
    reply["value"] = prefs.getInt(command.key);
  } else if (command.kind == PrefKind::Float) {
    reply["value"] = prefs.getFloat(command.key);
  } else {
    reply["value"] = prefs.getString(command.key);
  }
  return reply;
}

Json ControlSession::handle(const PrefsSetCommand& command) {
  Preferences& prefs = engine_.prefs();
  // The kind decides which of the command's three value fields is stored; the other two are
  // ignored.
  if (command.kind == PrefKind::Int) {
    prefs.setInt(command.key, static_cast<int>(command.intValue));
  } else if (command.kind == PrefKind::Float) {
    prefs.setFloat(command.key, static_cast<float>(command.floatValue));
  } else {
    prefs.setString(command.key, command.stringValue);
  }
  return okReply();
}

Json ControlSession::handle(const PrefsEraseCommand& command) {
  Json reply = okReply();
  // Has to be read before the erase, which would otherwise make it report the state afterwards.
  // Erasing an absent key is still an ok reply, with "existed" false.
  reply["existed"] = engine_.prefs().has(command.key);
  engine_.prefs().erase(command.key);
  return reply;
}

Json ControlSession::handle(const PrefsEraseAllCommand&) {
  engine_.prefs().eraseAll();
  return okReply();
}

Json ControlSession::handle(const PrefsKeysCommand&) {
  Json reply = okReply();
  reply["keys"] = engine_.prefs().keys();
  return reply;
}

}  // namespace wordgame::control
