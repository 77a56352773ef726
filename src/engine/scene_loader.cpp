/*
 * Builds detached object trees from scene and prefab JSON, and clones existing trees, reporting
 * failures as Result errors. Loading takes two passes over one SceneBuilder: buildNode recurses
 * through nodes and prefab instances, creating objects and components and queuing field values as
 * layers; bindFields then loads those layers once the trees stand, so a path may name an object
 * that comes later in the file. A Context travels with each layer and settles where its paths
 * start. Cloning is split the same way: copyStructure makes the objects and an original-to-copy
 * map, then cloneTree carries field values across through JSON.
 */
#include "engine/scene_loader.h"

#include <algorithm>
#include <initializer_list>
#include <map>
#include <optional>
#include <string_view>

#include "engine/engine.h"
#include "engine/fields.h"

namespace wordgame {

// Builds detached trees (no hooks run on them) and binds their fields in a second pass.
class SceneBuilder {
 public:
  // One builder serves one document: bindFields does not empty layers_, so a second document would
  // load the first one's layers again. The label, such as scene "main", prefixes the builder's
  // errors.
  SceneBuilder(Engine& engine, std::string label) : engine_(engine), label_(std::move(label)) {}

  // Where the paths of a file resolve: the scene's roots, or a prefab instance's root.
  struct Context {
    // Points at the vector itself, not at a snapshot, so roots added after a layer was queued are
    // still found at bind time. The vector must stay where it is until bindFields returns.
    const std::vector<std::unique_ptr<Object>>* sceneRoots = nullptr;
    // Takes precedence over sceneRoots when set. With both pointers null the context is still
    // open: the first object built under it becomes the prefab root.
    Object* prefabRoot = nullptr;
  };

  // Returns a subtree without a parent, owned by the caller. Its queued layers hold raw component
  // pointers, so the tree must be alive when bindFields runs. After an error the builder must not
  // be bound: the failed subtree is destroyed while its layers remain queued.
  Result<std::unique_ptr<Object>> buildNode(const Json& node, const Context& context,
                                            const std::string& where, int depth);
  Result<void> bindFields();

  // Links both directions directly; copyStructure uses it too. The parent is set first because the
  // move empties `child`.
  static void adopt(Object& parent, std::unique_ptr<Object> child) {
    child->parent_ = &parent;
    parent.children_.push_back(std::move(child));
  }

 private:
  // One set of field values waiting for bindFields. A component can have several, for example one
  // from its prefab file and one from an override; their order in layers_ is the order of loading.
  struct Layer {
    Component* component;
    // A copy, because a prefab's document is a local of buildPrefabInstance and is gone by the
    // time the layers are bound.
    Json fields;
    Context context;
  };

  Result<std::unique_ptr<Object>> buildPrefabInstance(const Json& node, const Context& outer,
                                                      const std::string& where, int depth);
  Result<void> applyProperties(Object& object, const Json& node, const std::string& where);
  Result<void> addComponents(Object& object, const Json& list, const Context& context);
  Result<void> addChildren(Object& object, const Json& list, const Context& context, int depth);
  Result<void> applyOverrides(Object& instance, const Json& list, const Context& context);
  // Puts the label in front once, giving for example: scene "main": object 0: expected a JSON
  // object. Errors that come back from nested builder calls already carry it and are passed on
  // unchanged.
  Error error(const std::string& what) const { return fail(label_ + ": " + what); }
  static std::string objectLabel(const Object& o) { return "object \"" + o.path() + "\""; }

  Engine& engine_;
  std::string label_;
  std::vector<Layer> layers_;
};

namespace {

// A scene root has depth 0, and a child or a prefab's root is one deeper than the node that holds
// it. Depth 64 is still accepted, 65 is refused, which ends the recursion of a prefab that
// contains itself.
constexpr int kMaxDepth = 64;  // nesting of objects and prefabs; deeper is a cycle or a mistake

// Paths resolved against a scene's roots or a prefab instance's root.
class PathCodec final : public ObjectRefCodec {
 public:
  explicit PathCodec(const SceneBuilder::Context& context) : context_(context) {}
  Json encode(const Object* object) override {
    return object != nullptr ? Json(object->path()) : Json();
  }
  // JSON null gives a null reference, and so does an empty path in a scene. In a prefab the whole
  // path, even an empty one, is looked up from the prefab's root, and objects outside it cannot be
  // reached.
  Result<Object*> decode(const Json& value) override {
    if (value.is_null()) return static_cast<Object*>(nullptr);
    if (!value.is_string()) return fail("expected an object path");
    const std::string& path = value.get_ref<const std::string&>();
    if (context_.prefabRoot != nullptr) {
      if (Object* hit = context_.prefabRoot->findDescendant(path)) return hit;
      return fail("no object \"" + path + "\" in the prefab");
    }
    if (path.empty()) return static_cast<Object*>(nullptr);
    // In a scene the first segment picks the root: "Menu/Panel/Title" splits into "Menu" and
    // "Panel/Title". Without a slash npos makes substr take the whole text as the root name and
    // the rest is empty.
    const auto slash = path.find('/');
    const std::string rootName = path.substr(0, slash);
    const std::string rest = slash == std::string::npos ? std::string() : path.substr(slash + 1);
    if (context_.sceneRoots != nullptr) {
      // Root names need not be unique: if the first root with this name lacks the rest of the
      // path, the search goes on to the next one of that name.
      for (const auto& root : *context_.sceneRoots) {
        if (root->name() != rootName) continue;
        if (Object* hit = root->findDescendant(rest)) return hit;
      }
    }
    return fail("no object \"" + path + "\"");
  }

 private:
  SceneBuilder::Context context_;
};

bool isNote(const std::string& key) { return !key.empty() && key[0] == '_'; }

// The first member of a JSON object that is neither `allowed` nor a note; files are strict.
std::optional<std::string> unknownMember(const Json& object,
                                         std::initializer_list<std::string_view> allowed) {
  // With `allowed` holding just "name", the object {"_why": 1, "tag": 2} yields "tag": the first
  // key is a note and is skipped.
  for (auto m = object.begin(); m != object.end(); ++m) {
    if (isNote(m.key())) continue;
    if (std::find(allowed.begin(), allowed.end(), m.key()) == allowed.end()) return m.key();
  }
  return std::nullopt;
}

// Takes exactly two numbers, whole or fractional, and narrows them to float. The message lacks the
// document label, which the callers add through error().
Result<Vec2> readPair(const Json& j, const std::string& what) {
  if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) {
    return fail(what + ": expected [x, y]");
  }
  return Vec2{j[0].get<float>(), j[1].get<float>()};
}

}  // namespace

// Shared by plain nodes and prefab instances. A member missing from the JSON leaves the object's
// value alone, so an instance keeps what its prefab set. These values are written at once, unlike
// component fields; if a later member is bad, the callers discard the half-changed object.
Result<void> SceneBuilder::applyProperties(Object& object, const Json& node,
                                           const std::string& where) {
  if (auto it = node.find("name"); it != node.end()) {
    // "/" separates the segments of an object path, so a name containing it could not be
    // addressed.
    if (!it->is_string() || it->get_ref<const std::string&>().empty() ||
        it->get_ref<const std::string&>().find('/') != std::string::npos) {
      return error(where + ": \"name\" must be non-empty text without \"/\"");
    }
    object.setName(it->get<std::string>());
  }
  if (auto it = node.find("active"); it != node.end()) {
    if (!it->is_boolean()) return error(where + ": \"active\" must be true or false");
    object.setActive(it->get<bool>());
  }
  if (auto it = node.find("scale"); it != node.end()) {
    Result<Vec2> scale = readPair(*it, "\"scale\"");
    if (!scale.ok()) return error(where + ": " + scale.error().message);
    object.scale = scale.value();
  }
  if (auto it = node.find("rect"); it != node.end()) {
    if (!it->is_object()) return error(where + ": \"rect\" must be an object");
    RectLayout& rect = object.rect();
    // Pointers into the object's own layout, so just the members present are overwritten: an
    // instance with {"size": [100, 50]} keeps the prefab's anchors, pivot and position.
    const std::pair<const char*, Vec2*> members[] = {{"anchorMin", &rect.anchorMin},
                                                      {"anchorMax", &rect.anchorMax},
                                                      {"pivot", &rect.pivot},
                                                      {"position", &rect.position},
                                                      {"size", &rect.size}};
    for (auto m = it->begin(); m != it->end(); ++m) {
      Vec2* target = nullptr;
      for (const auto& [name, member] : members) {
        if (m.key() == name) target = member;
      }
      if (target == nullptr) return error(where + ": \"rect\": unknown member \"" + m.key() + "\"");
      Result<Vec2> value = readPair(m.value(), "\"rect\": \"" + m.key() + "\"");
      if (!value.ok()) return error(where + ": " + value.error().message);
      *target = value.value();
    }
  }
  return {};
}

// Creates and attaches the components but leaves their fields unloaded: references in them may
// name objects that are not built yet. The context passed in must be that of the file holding this
// list, since it is stored with the layer.
Result<void> SceneBuilder::addComponents(Object& object, const Json& list,
                                         const Context& context) {
  if (!list.is_array()) return error(objectLabel(object) + ": \"components\" must be a list");
  for (const Json& entry : list) {
    if (!entry.is_object()) {
      return error(objectLabel(object) + ": each component must be a JSON object");
    }
    auto type = entry.find("type");
    if (type == entry.end() || !type->is_string()) {
      return error(objectLabel(object) + ": a component needs a \"type\"");
    }
    const std::string& typeName = type->get_ref<const std::string&>();
    std::unique_ptr<Component> component = engine_.registry().create(typeName);
    if (!component) {
      return error(objectLabel(object) + ": unknown component type \"" + typeName + "\"");
    }
    if (auto unknown = unknownMember(entry, {"type", "enabled", "fields"})) {
      return error(objectLabel(object) + ": component \"" + typeName + "\": unknown member \"" +
                   *unknown + "\"");
    }
    if (auto enabled = entry.find("enabled"); enabled != entry.end()) {
      if (!enabled->is_boolean()) {
        return error(objectLabel(object) + ": component \"" + typeName +
                     "\": \"enabled\" must be true or false");
      }
      component->setEnabled(enabled->get<bool>());
    }
    // The object takes ownership; the reference is kept because `component` is empty after the
    // move and the layer needs the address.
    Component& added = object.addComponent(std::move(component));
    if (auto fields = entry.find("fields"); fields != entry.end()) {
      if (!fields->is_object()) {
        return error(objectLabel(object) + ": component \"" + typeName +
                     "\": \"fields\" must be an object");
      }
      layers_.push_back({&added, *fields, context});
    }
  }
  return {};
}

// Children are attached in list order, each one after its own subtree is complete. The parent's
// context is passed down unchanged, so a whole file resolves its paths from the same base.
Result<void> SceneBuilder::addChildren(Object& object, const Json& list, const Context& context,
                                       int depth) {
  if (!list.is_array()) return error(objectLabel(object) + ": \"children\" must be a list");
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string where = objectLabel(object) + ": child " + std::to_string(i);
    Result<std::unique_ptr<Object>> child = buildNode(list[i], context, where, depth + 1);
    if (!child.ok()) return child.error();
    adopt(object, std::move(child.value()));
  }
  return {};
}

// Queues extra layers for components that already exist in the instance. They land behind the
// layers of the prefab file, which was built earlier, and are therefore loaded after them.
Result<void> SceneBuilder::applyOverrides(Object& instance, const Json& list,
                                          const Context& context) {
  if (!list.is_array()) return error(objectLabel(instance) + ": \"overrides\" must be a list");
  for (const Json& entry : list) {
    if (!entry.is_object()) return error(objectLabel(instance) + ": an override must be an object");
    if (auto unknown = unknownMember(entry, {"path", "component", "fields"})) {
      return error(objectLabel(instance) + ": override: unknown member \"" + *unknown + "\"");
    }
    // Stays empty when "path" is left out; the lookup then starts and ends at the instance itself.
    std::string path;
    if (auto p = entry.find("path"); p != entry.end()) {
      if (!p->is_string()) return error(objectLabel(instance) + ": override \"path\" must be text");
      path = p->get<std::string>();
    }
    Object* target = instance.findDescendant(path);
    if (target == nullptr) {
      return error(objectLabel(instance) + ": override: no object \"" + path + "\" in the instance");
    }
    auto type = entry.find("component");
    if (type == entry.end() || !type->is_string()) {
      return error(objectLabel(*target) + ": override needs a \"component\"");
    }
    Component* component = nullptr;
    // Matching is by type name and stops at the first hit, so of two components with the same type
    // on one object the first gets the override.
    for (const auto& c : target->components()) {
      if (c->typeName() == type->get_ref<const std::string&>()) {
        component = c.get();
        break;
      }
    }
    if (component == nullptr) {
      return error(objectLabel(*target) + ": override: no component " +
                   type->get<std::string>());
    }
    auto fields = entry.find("fields");
    if (fields == entry.end() || !fields->is_object()) {
      return error(objectLabel(*target) + ": override needs \"fields\" as an object");
    }
    layers_.push_back({component, *fields, context});
  }
  return {};
}

// The steps are ordered: build the prefab's own tree, apply the instance's properties on top, add
// components and children, then queue overrides. Each step relies on the objects or values left by
// the ones before it.
Result<std::unique_ptr<Object>> SceneBuilder::buildPrefabInstance(const Json& node,
                                                                  const Context& outer,
                                                                  const std::string& where,
                                                                  int depth) {
  // The key must exist, since operator[] on a const Json does not insert a missing one; buildNode
  // has checked it with contains().
  const auto& prefab = node["prefab"];
  if (!prefab.is_string()) return error(where + ": \"prefab\" must be a prefab name");
  const std::string& name = prefab.get_ref<const std::string&>();
  Result<Json> document = engine_.assets().readPrefab(name);
  if (!document.ok()) return error(where + ": prefab \"" + name + "\": " + document.error().message);
  const Json& doc = document.value();
  // A prefab file is either the root node itself or an object that wraps it in "root". The pointer
  // refers into `document`, which lives until this function returns.
  const Json* root = &doc;
  if (doc.is_object() && doc.contains("root")) root = &doc["root"];
  // The prefab's own paths resolve from its root: buildNode marks the new root as the context.
  Result<std::unique_ptr<Object>> instance =
      buildNode(*root, Context{nullptr, nullptr}, where + ": prefab \"" + name + "\"", depth + 1);
  if (!instance.ok()) return instance.error();
  Object& object = *instance.value();
  if (auto unknown = unknownMember(node, {"prefab", "name", "active", "rect", "scale",
                                           "overrides", "components", "children"})) {
    return error(where + ": unknown member \"" + *unknown + "\"");
  }
  if (Result<void> r = applyProperties(object, node, where); !r.ok()) return r.error();
  // The instance's own values resolve in the file that holds it; a prefab file whose root is
  // itself an instance resolves them from that root.
  Context context = outer;
  if (context.sceneRoots == nullptr && context.prefabRoot == nullptr) context.prefabRoot = &object;
  // Added parts first, so overrides can reach them too.
  if (auto it = node.find("components"); it != node.end()) {
    if (Result<void> r = addComponents(object, *it, context); !r.ok()) return r.error();
  }
  if (auto it = node.find("children"); it != node.end()) {
    if (Result<void> r = addChildren(object, *it, context, depth); !r.ok()) return r.error();
  }
  if (auto it = node.find("overrides"); it != node.end()) {
    if (Result<void> r = applyOverrides(object, *it, context); !r.ok()) return r.error();
  }
  return instance;
}

// Handles both kinds of node and recurses through addChildren and buildPrefabInstance. The depth
// test comes first, before a prefab file is read again.
Result<std::unique_ptr<Object>> SceneBuilder::buildNode(const Json& node, const Context& context,
                                                        const std::string& where, int depth) {
  if (depth > kMaxDepth) return error(where + ": nested too deeply (a prefab inside itself?)");
  if (!node.is_object()) return error(where + ": expected a JSON object");
  // Instances branch off before the member check below because they accept "overrides" and may
  // omit "name", which then comes from the prefab.
  if (node.contains("prefab")) return buildPrefabInstance(node, context, where, depth);

  if (auto unknown =
          unknownMember(node, {"name", "active", "rect", "scale", "components", "children"})) {
    return error(where + ": unknown member \"" + *unknown + "\"");
  }
  auto object = std::make_unique<Object>(engine_, "Object");
  if (!node.contains("name")) return error(where + ": an object needs a \"name\"");
  if (Result<void> r = applyProperties(*object, node, where); !r.ok()) return r.error();
  // A prefab file's root (context without a base) becomes the base of its own paths.
  Context inner = context;
  if (inner.sceneRoots == nullptr && inner.prefabRoot == nullptr) inner.prefabRoot = object.get();
  if (auto it = node.find("components"); it != node.end()) {
    if (Result<void> r = addComponents(*object, *it, inner); !r.ok()) return r.error();
  }
  if (auto it = node.find("children"); it != node.end()) {
    if (Result<void> r = addChildren(*object, *it, inner, depth); !r.ok()) return r.error();
  }
  return object;
}

// Call once, after the last buildNode has succeeded and while its trees and context targets are
// alive. Stops at the first error, with earlier layers already loaded, so the callers give up the
// whole tree.
Result<void> SceneBuilder::bindFields() {
  for (Layer& layer : layers_) {
    PathCodec codec(layer.context);
    Fields fields(FieldsMode::Load, layer.fields, codec, &engine_.registry());
    layer.component->fields(fields);
    const std::string where = objectLabel(layer.component->object());
    if (fields.failed()) return error(where + ": " + fields.error());
    // The names are known once the component's fields() has run, so a misspelt key in the file can
    // be reported only after loading.
    const auto& declared = fields.declared();
    for (auto m = layer.fields.begin(); m != layer.fields.end(); ++m) {
      if (std::find(declared.begin(), declared.end(), m.key()) == declared.end()) {
        return error(where + ": component \"" + layer.component->typeName() +
                     "\": unknown field \"" + m.key() + "\"");
      }
    }
  }
  return {};
}

// The result is handed out only when every root was built and bound; on an error the partial scene
// is destroyed with its roots.
Result<BuiltScene> buildScene(Engine& engine, const std::string& name, const Json& document) {
  const std::string label = "scene \"" + name + "\"";
  if (!document.is_object()) return fail(label + ": expected a JSON object");
  if (auto unknown = unknownMember(document, {"scene", "objects"})) {
    return fail(label + ": unknown member \"" + *unknown + "\"");
  }
  // The name inside the file is optional, but when given it must equal the requested one.
  if (auto it = document.find("scene"); it != document.end()) {
    if (!it->is_string() || it->get_ref<const std::string&>() != name) {
      return fail(label + ": the file names a different scene");
    }
  }
  auto objects = document.find("objects");
  if (objects == document.end() || !objects->is_array()) {
    return fail(label + ": \"objects\" must be a list");
  }
  BuiltScene scene{name, {}};
  SceneBuilder builder(engine, label);
  // Refers to the local `scene`, so binding has to finish before the scene is moved out by the
  // return. Growing the vector does no harm: objects live on the heap and keep their addresses.
  const SceneBuilder::Context context{&scene.roots, nullptr};
  for (std::size_t i = 0; i < objects->size(); ++i) {
    Result<std::unique_ptr<Object>> root =
        builder.buildNode((*objects)[i], context, "object " + std::to_string(i), 0);
    if (!root.ok()) return root.error();
    scene.roots.push_back(std::move(root.value()));
  }
  // Waits until the last root is in scene.roots, so that object 0 can refer to something under
  // object 5.
  if (Result<void> bound = builder.bindFields(); !bound.ok()) return bound.error();
  return scene;
}

// Builds a prefab on its own rather than inside a scene. The empty context makes its root the base
// for its paths, so a reference to anything outside the prefab fails.
Result<std::unique_ptr<Object>> buildPrefab(Engine& engine, const std::string& name,
                                            const Json& document) {
  const std::string label = "prefab \"" + name + "\"";
  SceneBuilder builder(engine, label);
  const Json* root = &document;
  if (document.is_object() && document.contains("root")) root = &document["root"];
  Result<std::unique_ptr<Object>> built =
      builder.buildNode(*root, SceneBuilder::Context{}, "root", 0);
  if (!built.ok()) return built.error();
  if (Result<void> bound = builder.bindFields(); !bound.ok()) return bound.error();
  return built;
}

// Does a full build, prefab files and field binding included, and throws the result away on
// return. Its verdict therefore matches that of a real load.
Result<void> checkScene(Engine& engine, const std::string& name) {
  Result<Json> document = engine.assets().readScene(name);
  if (!document.ok()) return fail("scene \"" + name + "\": " + document.error().message);
  Result<BuiltScene> built = buildScene(engine, name, document.value());
  if (!built.ok()) return built.error();
  return {};
}

// --- Cloning ----------------------------------------------------------------------------------

namespace {

// References written as indexes into a table; read back through the original → copy map, so
// references inside the copied subtree land on the copies.
class CloneCodec final : public ObjectRefCodec {
 public:
  // Keeps a reference to the map, which must outlive the codec and be complete before decode is
  // used.
  explicit CloneCodec(const std::map<const Object*, Object*>& copies) : copies_(copies) {}
  // The first reference written becomes 0, the next 1, and so on; an object referred to twice gets
  // two entries. The numbers mean something only to the codec that wrote them.
  Json encode(const Object* object) override {
    if (object == nullptr) return Json();
    table_.push_back(object->ref());
    return Json(table_.size() - 1);
  }
  Result<Object*> decode(const Json& value) override {
    if (value.is_null()) return static_cast<Object*>(nullptr);
    if (!value.is_number_unsigned() || value.get<std::size_t>() >= table_.size()) {
      return fail("bad reference in a copy");
    }
    // The entry is a reference, not a raw pointer, and may come back null; the copy then gets a
    // null reference.
    Object* original = table_[value.get<std::size_t>()].get();
    if (original == nullptr) return static_cast<Object*>(nullptr);
    auto it = copies_.find(original);
    // An object outside the copied subtree has no entry in the map, so the copy refers to the same
    // object as the original.
    return it != copies_.end() ? it->second : original;
  }

 private:
  const std::map<const Object*, Object*>& copies_;
  std::vector<ObjectRef> table_;
};

// Neither pointer is owned. The original is not const because the one fields() method serves both
// saving and loading.
struct ComponentPair {
  Component* original;
  Component* copy;
};

// Copies names, layout, flags and component types, and fills `copies` and `pairs` for the second
// pass. On failure the partial copy is destroyed while both tables still point into it, so the
// caller must not use them.
Result<std::unique_ptr<Object>> copyStructure(Engine& engine, const Object& original,
                                              std::map<const Object*, Object*>& copies,
                                              std::vector<ComponentPair>& pairs) {
  auto copy = std::make_unique<Object>(engine, original.name());
  copy->rect() = original.rect();
  copy->scale = original.scale;
  copy->setActive(original.activeSelf());
  copies[&original] = copy.get();
  for (const auto& c : original.components()) {
    std::unique_ptr<Component> made = engine.registry().create(c->typeName());
    if (!made) {
      return fail("clone of \"" + original.path() + "\": component " + c->typeName() +
                  " is not registered");
    }
    made->setEnabled(c->enabled());
    pairs.push_back({c.get(), &copy->addComponent(std::move(made))});
  }
  for (const auto& child : original.children()) {
    Result<std::unique_ptr<Object>> childCopy = copyStructure(engine, *child, copies, pairs);
    if (!childCopy.ok()) return childCopy.error();
    SceneBuilder::adopt(*copy, std::move(childCopy.value()));
  }
  return copy;
}

}  // namespace

// Fields are copied after the whole structure exists; otherwise a reference to a later sibling
// would miss the map and stay on the original. The returned tree has no parent, and the caller
// decides where it goes.
Result<std::unique_ptr<Object>> cloneTree(Engine& engine, const Object& original) {
  std::map<const Object*, Object*> copies;
  std::vector<ComponentPair> pairs;
  Result<std::unique_ptr<Object>> copy = copyStructure(engine, original, copies, pairs);
  if (!copy.ok()) return copy.error();
  for (const ComponentPair& pair : pairs) {
    // Saving and loading share this codec because the load looks up indexes in the table the save
    // filled. A fresh one for each component starts again at 0.
    CloneCodec codec(copies);
    Json data = Json::object();
    Fields save(FieldsMode::Inspect, data, codec, &engine.registry());
    pair.original->fields(save);
    Fields load(FieldsMode::Load, data, codec, &engine.registry());
    pair.copy->fields(load);
    if (load.failed()) {
      return fail("clone of \"" + original.path() + "\": object \"" +
                  pair.original->object().path() + "\": " + load.error());
    }
  }
  return copy;
}

}  // namespace wordgame
