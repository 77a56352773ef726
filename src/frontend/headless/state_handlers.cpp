// Commands that read or change state without running frames: snapshot, expect, scene, load,
// log, clipboard, call, help.
#include "engine/tree_snapshot.h"
#include "frontend/headless/control_session.h"
#include "platform/clipboard.h"

namespace wordgame::control {
namespace {

// Splits "Animator.flags.Open" at dots.
std::vector<std::string> selectorParts(const std::string& selector) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    size_t dot = selector.find('.', start);
    // At the last part dot is npos, so the length is huge and substr stops at the end of the
    // string. An empty selector still gives one empty part, which is why callers may read parts[0]
    // unchecked.
    parts.push_back(selector.substr(start, dot - start));
    if (dot == std::string::npos) return parts;
    start = dot + 1;
  }
}

// The value `selector` names in an object's snapshot (taken with every child and component).
Result<Json> selectValue(const Object& object, const Json& shot, const std::string& selector) {
  // These five words are matched before the selector is split, so they always mean the object
  // itself, never a component of the same name.
  if (selector == "active") return shot.value("active", Json());
  if (selector == "live") return shot.value("activeInHierarchy", Json());
  if (selector == "name") return Json(object.name());
  if (selector == "siblingIndex") return Json(object.siblingIndex());
  if (selector == "childCount") return Json(object.children().size());

  auto parts = selectorParts(selector);
  Json component;
  if (auto list = shot.find("components"); list != shot.end() && list->is_array()) {
    for (const auto& c : *list) {
      // The first component of the type wins; a second one of the same type can't be selected.
      if (c.is_object() && c.value("type", "") == parts[0]) {
        component = c;
        break;
      }
    }
  }
  if (component.is_null())
    return fail("object \"" + object.path() + "\" has no component " + parts[0]);
  if (parts.size() == 1) return fail("selector \"" + selector + "\" names no field");
  // The enabled flag sits beside "fields" in the snapshot, not inside it, so it needs its own
  // case. A longer selector such as "Animator.enabled.x" goes on to the fields.
  if (parts[1] == "enabled" && parts.size() == 2) return component.value("enabled", Json());

  // A component without fields gives an empty object, so the first step of the loop reports the
  // error. For "Animator.flags.Open" the loop steps to "flags", then to "Open" within it.
  Json at = component.value("fields", Json::object());
  for (size_t i = 1; i < parts.size(); ++i) {
    const std::string& part = parts[i];
    // At most nine digits, so at most 999999999, which std::stoul can convert without throwing.
    bool isIndex = !part.empty() && part.size() < 10 &&
                   part.find_first_not_of("0123456789") == std::string::npos;
    // Object keys are tried before indexes, so an all-digit part can still name a key; it counts
    // as an index only in an array.
    if (at.is_object() && at.contains(part)) {
      at = Json(at[part]);
    } else if (at.is_array() && isIndex && std::stoul(part) < at.size()) {
      at = Json(at[std::stoul(part)]);
    } else {
      return fail("selector \"" + selector + "\": nothing at \"" + part + "\"");
    }
  }
  return at;
}

// A protocol word as an action argument: an integer, a number, true/false, "@PATH" for an
// object, or else text.
ActionArg actionArgument(Engine& engine, const std::string& word) {
  // The order of the tests decides the type: "7" becomes an int, "2.5" a float, and "true" never
  // arrives as text. An integer outside the 32-bit range falls through to the float test. For
  // numbers, fromWord is also given the word as it was written.
  if (word == "true") return ActionArg(true);
  if (word == "false") return ActionArg(false);
  if (auto integer = parseInteger(word); integer && *integer >= INT32_MIN && *integer <= INT32_MAX)
    return ActionArg::fromWord(ActionArg(static_cast<int>(*integer)), word);
  if (auto number = parseNumber(word)) return ActionArg::fromWord(ActionArg(static_cast<float>(*number)), word);
  // A lone "@" has no path after it and is passed as text.
  if (word.size() > 1 && word[0] == '@')
    return ActionArg(engine.findPath(std::string_view(word).substr(1), IncludeInactive::Yes));
  return ActionArg(word);
}

}  // namespace

// Takes a new full snapshot on each call. A caller that already holds one uses the overload above,
// as the expect command does.
Result<Json> selectValue(const Object& object, const std::string& selector) {
  return selectValue(object, snapshot(object, SnapshotScope::All), selector);
}

Json ControlSession::handle(const SnapshotCommand& command) {
  auto scope = command.includeInactive ? SnapshotScope::All : SnapshotScope::LiveOnly;
  Json reply = okReply();
  if (command.path.empty()) {
    reply["snapshot"] = snapshotAll(engine_, scope);
    return reply;
  }
  // The lookup includes inactive objects, so the reply can tell a missing object from one that is
  // merely not live.
  Object* object = anyObject(command.path);
  if (object == nullptr) return errorReply("no object \"" + command.path + "\"");
  if (!command.includeInactive && !object->activeInHierarchy())
    return errorReply("object \"" + object->path() + "\" is not live (add \"all\" to see it)");
  reply["snapshot"] = snapshot(*object, scope);
  return reply;
}

// Checks once, on the state as it stands, without running a frame. A mismatch is an ok:false
// reply, which makes a script run stop with status 1.
Json ControlSession::handle(const ExpectCommand& command) {
  Object* object = anyObject(command.path);
  if (object == nullptr) return errorReply("expect: no object \"" + command.path + "\"");
  Json shot = snapshot(*object, SnapshotScope::All);
  auto value = selectValue(*object, shot, command.selector);
  if (!value.ok()) return errorReply("expect: " + value.error().message);
  if (!snapshotValueEquals(value.value(), command.expected)) {
    return errorReply("expect: " + object->path() + " " + command.selector + " is " +
                      ControlSession::replyLine(value.value()) + ", expected " + command.expected);
  }
  Json reply = okReply();
  reply["value"] = value.value();
  return reply;
}

Json ControlSession::handle(const SceneCommand&) {
  Json reply = okReply();
  reply["scene"] = engine_.activeSceneName();
  reply["loading"] = engine_.sceneLoadPending();
  // The key is present only when there is an error to report.
  if (auto error = engine_.lastLoadError()) reply["lastLoadError"] = *error;
  return reply;
}

// An ok here means only that the load was requested. Whether it is pending or has failed is what
// the scene command reports.
Json ControlSession::handle(const LoadSceneCommand& command) {
  engine_.loadScene(command.name);
  Json reply = okReply();
  reply["requested"] = command.name;
  return reply;
}

Json ControlSession::handle(const LogCommand&) {
  Json reply = okReply();
  reply["lines"] = engine_.log().takeLines();
  return reply;
}

Json ControlSession::handle(const ClipboardCommand&) {
  auto* clipboard = engine_.service<Clipboard>();
  if (!clipboard) return errorReply("no clipboard");
  Json reply = okReply();
  reply["text"] = clipboard->text();
  return reply;
}

// The target must be live, though an "@PATH" argument may name an inactive object. No frame runs
// here, so whatever the action leaves to a frame waits for a later command that runs one.
Json ControlSession::handle(const CallCommand& command) {
  auto target = liveTarget(command.path);
  if (!target.ok()) return errorReply(target.error().message);
  ActionArg argument = command.argument ? actionArgument(engine_, *command.argument) : ActionArg();
  auto called = invokeAction(*target.value(), command.component, command.method, argument);
  if (!called.ok()) return errorReply(called.error().message);
  return okReply();
}

Json ControlSession::handle(const HelpCommand&) {
  Json reply = okReply();
  reply["commands"] = std::string(commandSummary());
  return reply;
}

}  // namespace wordgame::control
