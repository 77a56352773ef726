/*
 * Carries a line from text to reply: executeLine parses it, execute dispatches the typed command
 * to its handle overload, and replyLine serialises the result. Parse errors and standard
 * exceptions end as error replies in the same shape. The object lookups give out plain pointers
 * that the session does not own.
 */
#include "frontend/headless/control_session.h"

#include <exception>
#include <functional>

namespace wordgame::control {
namespace {

// Pre-order search of `root` and its subtree for `name`, live or not.
Object* findNamed(Object& root, std::string_view name) {
  if (root.name() == name) return &root;
  for (const auto& child : root.children()) {
    if (Object* found = findNamed(*child, name)) return found;
  }
  return nullptr;
}

}  // namespace

Json okReply() { return Json{{"ok", true}}; }

Json errorReply(std::string message) { return Json{{"ok", false}, {"error", std::move(message)}}; }

ControlSession::ControlSession(Engine& engine, ManualClock* manualClock)
    : engine_(engine), manualClock_(manualClock) {}

std::optional<Json> ControlSession::executeLine(std::string_view line) {
  auto parsed = parseCommand(line);
  if (!parsed.ok()) return errorReply(parsed.error().message);
  if (!parsed.value()) return std::nullopt;
  return execute(*parsed.value());
}

Json ControlSession::execute(const Command& command) {
  // A command must never take the game down: anything a handler or a game component throws
  // becomes an error reply.
  try {
    // The overload is chosen at compile time from the type held in the variant.
    return std::visit([this](const auto& c) { return handle(c); }, command);
  } catch (const std::exception& e) {
    return errorReply(std::string("internal error: ") + e.what());
  }
}

std::string ControlSession::replyLine(const Json& reply) {
  // An indent of -1 gives compact output, and line breaks inside texts are escaped, so a reply
  // stays on one line.
  return reply.dump(-1, ' ', /*ensure_ascii=*/false, Json::error_handler_t::replace);
}

void ControlSession::runFrame() { engine_.frame(); }

Object* ControlSession::anyObject(const std::string& nameOrPath) {
  // A slash anywhere makes the word a path; such a word is not tried as a name.
  if (nameOrPath.find('/') != std::string::npos)
    return engine_.findPath(nameOrPath, IncludeInactive::Yes).get();
  if (ObjectRef live = engine_.find(nameOrPath)) return live.get();
  // Reached only when the engine's own lookup finds nothing; the first match in root order wins.
  for (Object* root : engine_.roots()) {
    if (Object* found = findNamed(*root, nameOrPath)) return found;
  }
  return nullptr;
}

Result<Object*> ControlSession::liveTarget(const std::string& nameOrPath) {
  Object* object = anyObject(nameOrPath);
  if (object == nullptr) return fail("no object \"" + nameOrPath + "\"");
  if (!object->activeInHierarchy()) return fail("object \"" + object->path() + "\" is not live");
  return object;
}

}  // namespace wordgame::control
