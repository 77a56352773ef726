/*
 * Walks the object tree depth first and writes it as JSON. snapshotAll() calls snapshot() for the
 * engine's roots, snapshot() recurses into children, and inspectFields() lets each component
 * describe itself through the same fields() method, run in Inspect mode.
 */
#include "engine/tree_snapshot.h"

#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/geometry.h"

namespace wordgame {
namespace {

// Writes object references as paths, with a null pointer becoming a null JSON value. Decoding
// returns an error, since this codec works in one direction.
class PathWriter final : public ObjectRefCodec {
 public:
  Json encode(const Object* object) override {
    return object != nullptr ? Json(object->path()) : Json();
  }
  Result<Object*> decode(const Json&) override { return fail("the inspector does not read"); }
};

}  // namespace

Json inspectFields(Component& component) {
  Json data = Json::object();
  PathWriter writer;
  // The component fills `data` through this object, so `data` and `writer` have to be declared
  // before it and outlive the fields() call.
  Fields fields(FieldsMode::Inspect, data, writer, &component.engine().registry());
  component.fields(fields);
  return data;
}

// The scope filters children, not `root` itself: an inactive object passed in directly is still
// written, with activeInHierarchy telling its state.
Json snapshot(const Object& root, SnapshotScope scope) {
  Json node = Json::object();
  node["name"] = root.name();
  node["path"] = root.path();
  node["active"] = root.activeSelf();
  node["activeInHierarchy"] = root.activeInHierarchy();
  // Where it is on screen, in the canvas coordinates `pointer` takes, so layout can be checked
  // without a window.
  const Rect on = worldRect(root);
  node["rect"] = Json{{"x", on.x}, {"y", on.y}, {"w", on.w}, {"h", on.h}};
  Json components = Json::array();
  for (const auto& c : root.components()) {
    Json entry = Json::object();
    entry["type"] = c->typeName();
    entry["enabled"] = c->enabled();
    entry["fields"] = inspectFields(*c);
    components.push_back(std::move(entry));
  }
  node["components"] = std::move(components);
  Json children = Json::array();
  for (const auto& child : root.children()) {
    // Skipping a child here drops its whole subtree, because the recursion never enters it.
    if (scope == SnapshotScope::LiveOnly && !child->activeInHierarchy()) continue;
    children.push_back(snapshot(*child, scope));
  }
  node["children"] = std::move(children);
  return node;
}

Json snapshotAll(Engine& engine, SnapshotScope scope) {
  Json out = Json::object();
  out["scene"] = engine.activeSceneName();
  Json roots = Json::array();
  for (Object* root : engine.roots()) {
    // Roots are tested here because snapshot() doesn't test the object it is given.
    if (scope == SnapshotScope::LiveOnly && !root->activeInHierarchy()) continue;
    roots.push_back(snapshot(*root, scope));
  }
  out["roots"] = std::move(roots);
  return out;
}

}  // namespace wordgame
