/*
 * Keeps the scene tree's parent and child links, sibling order and component lists. A parent owns
 * its children and an object owns its components through unique_ptr, while parent_ is a plain back
 * pointer; roots sit in lists held by the engine. Calls that change the tree or the active flag
 * edit the links first and then have the engine update liveness and hooks. Paths are built by
 * pathPart() and read back by child(), so the two must agree on the "Name[k]" form.
 */
#include "engine/object.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <typeinfo>

#include "engine/engine.h"

namespace wordgame {

Object::Object(Engine& engine, std::string name)
    : engine_(&engine), name_(std::move(name)), life_(std::make_shared<Liveness>()) {}

// life_ is shared with the handles made by ref(), so it is marked dead before anything is torn
// down: code run by a child's or component's destructor already sees this object as gone.
Object::~Object() {
  life_->alive = false;
  // Children first, then components, so no component outlives the objects below it.
  children_.clear();
  components_.clear();
}

void Object::setActive(bool active) {
  if (engine_->offMainThread("Object::setActive")) return;
  if (active_ == active) return;
  active_ = active;
  engine_->refreshLive(*this);
}

namespace {
// "Name[k]" → ("Name", k) for k >= 1; nullopt for any other text.
std::optional<std::pair<std::string_view, std::size_t>> indexedName(std::string_view part) {
  // For "Tile[12]", open is 4 and the digits are the 8 - 4 - 2 = 2 characters after it. "Tile[]"
  // and "[2]" are refused.
  const auto open = part.rfind('[');
  if (open == std::string_view::npos || open == 0 || part.back() != ']' || open + 2 >= part.size()) return std::nullopt;
  std::size_t index = 0;
  for (char c : part.substr(open + 1, part.size() - open - 2)) {
    // The bound is tested before the multiplication, so index stays at or below 1000009 and cannot
    // overflow.
    if (c < '0' || c > '9' || index > 100000) return std::nullopt;
    index = index * 10 + static_cast<std::size_t>(c - '0');
  }
  if (index == 0) return std::nullopt;
  return std::pair{part.substr(0, open), index};
}
}  // namespace

// An exact name wins, so a child really called "A[2]" is found before the second child called "A".
Object* Object::child(std::string_view name) const {
  for (const auto& c : children_) {
    if (c->name_ == name) return c.get();
  }
  // Siblings that share a name: the second and later are reached as "Name[2]", "Name[3]", ...
  auto indexed = indexedName(name);
  if (!indexed) return nullptr;
  std::size_t seen = 0;
  for (const auto& c : children_) {
    if (c->name_ == indexed->first && ++seen == indexed->second) return c.get();
  }
  return nullptr;
}

std::string Object::pathPart() const {
  // Equal names are not counted among roots; a root gives its plain name.
  if (parent_ == nullptr) return name_;
  std::size_t before = 0;
  for (const auto& c : parent_->children_) {
    if (c.get() == this) break;
    if (c->name_ == name_) ++before;
  }
  // With children A, B, A, the last one has one equal name before it and becomes "A[2]".
  return before == 0 ? name_ : name_ + "[" + std::to_string(before + 1) + "]";
}

Object* Object::findDescendant(std::string_view path) const {
  const Object* at = this;
  while (!path.empty()) {
    const auto slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    at = at->child(part);
    if (at == nullptr) return nullptr;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<Object*>(at);
}

void Object::setParent(ObjectRef parent, bool keepLayout) {
  if (engine_->offMainThread("Object::setParent")) return;
  Object* target = parent.get();
  // The walk starts at the target itself, so making an object its own parent is refused too. A
  // cycle would make this and every other walk up parent_ endless.
  for (Object* p = target; p != nullptr; p = p->parent_) {
    if (p == this) {
      engine_->log().line("setParent: \"" + path() + "\" cannot move under itself");
      return;
    }
  }
  // Measured before detaching, while the old ancestors still determine the rectangle.
  const Rect before = worldRect(*this);
  std::unique_ptr<Object> owned = engine_->detach(*this);
  if (!owned) {
    engine_->log().line("setParent: \"" + path() + "\" is not in the engine's tree");
    return;
  }
  if (target != nullptr) {
    parent_ = target;
    target->children_.push_back(std::move(owned));
  } else {
    engine_->attachRoot(std::move(owned), false);
  }
  if (keepLayout) {
    // Keep the pivot's canvas position: move by the difference, in the new parent's units.
    const Rect after = worldRect(*this);
    // The object's own scale is left out, as its position is in the parent's units. Under
    // ancestors scaled 2 and 1.5, a shift of 30 canvas units changes the position by 10. An axis
    // with zero scale is left as it is.
    Vec2 parentScale{1, 1};
    for (Object* p = parent_; p != nullptr; p = p->parent_) {
      parentScale.x *= p->scale.x;
      parentScale.y *= p->scale.y;
    }
    const float beforeX = before.x + rect_.pivot.x * before.w;
    const float beforeY = before.y + rect_.pivot.y * before.h;
    const float afterX = after.x + rect_.pivot.x * after.w;
    const float afterY = after.y + rect_.pivot.y * after.h;
    if (parentScale.x != 0) rect_.position.x += (beforeX - afterX) / parentScale.x;
    if (parentScale.y != 0) rect_.position.y += (beforeY - afterY) / parentScale.y;
  }
  engine_->refreshLive(*this);
}

int Object::siblingIndex() const {
  const auto* siblings = parent_ != nullptr ? &parent_->children_ : engine_->rootListOf(*this);
  if (siblings == nullptr) return 0;
  for (std::size_t i = 0; i < siblings->size(); ++i) {
    if ((*siblings)[i].get() == this) return static_cast<int>(i);
  }
  return 0;
}

void Object::setSiblingIndex(int index) {
  std::vector<std::unique_ptr<Object>>* siblings =
      parent_ != nullptr ? &parent_->children_ : engine_->rootListOf(*this);
  if (siblings == nullptr || siblings->empty()) return;
  const int from = siblingIndex();
  const int to = std::clamp(index, 0, static_cast<int>(siblings->size()) - 1);
  if (from == to) return;
  auto first = siblings->begin();
  // From A B C D, moving 0 to 2 gives B C A D, and moving 3 to 1 gives A D B C; the others keep
  // their order.
  if (from < to) {
    std::rotate(first + from, first + from + 1, first + to + 1);
  } else {
    std::rotate(first + to, first + from, first + from + 1);
  }
}

void Object::setAsLastSibling() { setSiblingIndex(1 << 30); }

std::string Object::path() const {
  std::string out = pathPart();
  for (const Object* p = parent_; p != nullptr; p = p->parent_) out = p->pathPart() + "/" + out;
  return out;
}

Component& Object::addComponent(std::unique_ptr<Component> component) {
  // Refused off the main thread: the component is kept by the engine, never attached, so the
  // caller's reference stays valid while the tree is not touched.
  if (engine_->offMainThread("Object::addComponent")) return engine_->keepRefused(std::move(component));
  Component& added = *component;
  if (added.typeName().empty()) {
    std::string name = engine_->registry().nameOf(std::type_index(typeid(added)));
    added.setTypeName(name.empty() ? std::string(typeid(added).name()) : name);
  }
  added.attachTo(*this, *engine_);
  components_.push_back(std::move(component));
  // Comes after the component is attached and listed, so hooks run from here can find it through
  // get().
  engine_->syncComponent(added);
  return added;
}

}  // namespace wordgame
