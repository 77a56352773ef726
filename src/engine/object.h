#pragma once
// Object: a named node of the scene tree. Its children are in sibling order, which is also the
// draw order (later siblings and deeper children are drawn on top). An object is live when it
// and all its ancestors are active and it is in the engine's tree; only live objects' components
// get hooks.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/geometry.h"
#include "engine/handle.h"

namespace wordgame {

class Engine;

class Object {
 public:
  // Objects are made by the engine (createObject, scene loading, instantiate).
  Object(Engine& engine, std::string name);
  ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }

  // Shown/hidden. Hiding gives onDisable to the live components of the subtree; showing gives
  // (awake and) onEnable to those that become live. Applied at once.
  void setActive(bool active);
  bool activeSelf() const { return active_; }
  // Live: active with all ancestors, in the engine's tree and not being destroyed.
  bool activeInHierarchy() const { return live_; }

  Object* parent() const { return parent_; }
  const std::vector<std::unique_ptr<Object>>& children() const { return children_; }
  Object* child(std::string_view name) const;
  // "A/B/C" below this object; "" is this object. Inactive objects are included.
  Object* findDescendant(std::string_view path) const;
  // Moves this object under `parent` (an empty handle makes it a root of the active scene),
  // as the last sibling. With keepLayout the canvas position of its pivot is kept.
  void setParent(ObjectRef parent, bool keepLayout = false);
  int siblingIndex() const;
  // Clamped to the valid range.
  void setSiblingIndex(int index);
  void setAsLastSibling();
  // "Root/Child/Leaf".
  // Names from the root down, joined by "/"; a sibling that shares its name with earlier
  // siblings is "Name[2]", "Name[3]", ... (the first keeps the plain name). child() and
  // findDescendant() read the same form.
  std::string path() const;
  std::string pathPart() const;

  RectLayout& rect() { return rect_; }
  const RectLayout& rect() const { return rect_; }
  Vec2 scale{1, 1};

  // Components, in the order added.
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  template <class T>
  T* get() const {
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
  }
  template <class T>
  Handle<T> getHandle() const {
    T* t = get<T>();
    return t ? Handle<T>(t, t->liveness()) : Handle<T>();
  }
  // The first T on this object or a descendant (pre-order); without includeInactive only live
  // objects are searched.
  template <class T>
  T* getInChildren(bool includeInactive = false) const {
    if (!includeInactive && !live_) return nullptr;
    if (T* t = get<T>()) return t;
    for (const auto& c : children_) {
      if (T* t = c->getInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> getAllInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    collectInChildren<T>(includeInactive, out);
    return out;
  }
  // Adds a component made in code; on a live object it gets awake and onEnable at once.
  template <class T>
  T& add() {
    return static_cast<T&>(addComponent(std::make_unique<T>()));
  }
  Component& addComponent(std::unique_ptr<Component> component);

  ObjectRef ref() const { return ObjectRef(const_cast<Object*>(this), life_); }
  Engine& engine() const { return *engine_; }

  // --- Engine bookkeeping. ---
  const std::shared_ptr<Liveness>& liveness() const { return life_; }
  bool destroying() const { return destroying_; }
  // Engine::destroy was called; the object goes at the end of the frame.
  bool destroyQueued() const { return destroyQueued_; }

 private:
  friend class Engine;
  friend class SceneBuilder;
  template <class T>
  void collectInChildren(bool includeInactive, std::vector<T*>& out) const {
    if (!includeInactive && !live_) return;
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    for (const auto& c : children_) c->collectInChildren<T>(includeInactive, out);
  }

  Engine* engine_;
  std::string name_;
  std::shared_ptr<Liveness> life_;
  Object* parent_ = nullptr;
  std::vector<std::unique_ptr<Object>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  RectLayout rect_;
  bool active_ = true;
  bool live_ = false;
  bool rootAttached_ = false;  // a root held by the engine (scene or persistent)
  bool destroying_ = false;
  bool destroyQueued_ = false;
};

}  // namespace wordgame
