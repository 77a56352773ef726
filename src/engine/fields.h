#pragma once
// Fields: the visitor passed to Component::fields. One declaration serves two modes:
//   Load    — the scene loader fills members from the scene's JSON and resolves object paths;
//   Inspect — the inspector (and cloning) writes every member to JSON.
//
//   void fields(Fields& f) override {
//     f("Panel", panel_);           // ObjectRef: a path in the scene
//     f("SubmitButton", submit_);   // Handle<Button>: the object must carry a Button
//     f("Speed", speed_);
//   }
//
// Supported members: bool, int, int64_t, float, double, std::string, Color, Vec2, ObjectRef,
// Handle<T> of a component type, enums (as int), PrefabRef, SoundRef, SpriteRef, ActionBinding,
// std::map<std::string, bool>, and std::vector of any of these.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "common/result.h"
#include "engine/actions.h"
#include "engine/asset_refs.h"
#include "engine/geometry.h"
#include "engine/handle.h"
#include "engine/json.h"
#include "engine/object.h"

namespace wordgame {

class ComponentRegistry;

enum class FieldsMode { Load, Inspect };

// How object references are written and read: as scene paths when loading and inspecting, as
// positions in the copied subtree when cloning.
class ObjectRefCodec {
 public:
  virtual ~ObjectRefCodec() = default;
  // JSON for a reference (null for an empty or dead handle).
  virtual Json encode(const Object* object) = 0;
  // The object a JSON value names; null JSON or "" gives nullptr; a name that does not resolve
  // gives an error such as `no object "Canvas/Panel"`.
  virtual Result<Object*> decode(const Json& value) = 0;
};

class Fields {
 public:
  // `data` is the component's "fields" object: read in Load mode, written in Inspect mode.
  Fields(FieldsMode mode, Json& data, ObjectRefCodec& refs,
         const ComponentRegistry* registry = nullptr);

  FieldsMode mode() const { return mode_; }
  bool loading() const { return mode_ == FieldsMode::Load; }

  // Declares one field: fills it (Load) or writes it (Inspect).
  template <class T>
  Fields& operator()(std::string_view name, T& value);

  // Load mode: the first error ("field \"X\": ..."), or "" when all went well.
  const std::string& error() const { return error_; }
  bool failed() const { return !error_.empty(); }
  // Names declared by the component, in order (the loader reports JSON members not among them).
  const std::vector<std::string>& declared() const { return declared_; }

  ObjectRefCodec& refs() { return refs_; }
  // For messages: the registered name of a component type.
  std::string componentName(std::type_index type) const;

 private:
  FieldsMode mode_;
  Json& data_;
  ObjectRefCodec& refs_;
  const ComponentRegistry* registry_;
  std::vector<std::string> declared_;
  std::string error_;
};

namespace fields_detail {

// Each read() returns false with a short `problem` ("expected a number") on a bad value.
bool read(Fields&, const Json&, bool&, std::string& problem);
bool read(Fields&, const Json&, int&, std::string& problem);
bool read(Fields&, const Json&, std::int64_t&, std::string& problem);
bool read(Fields&, const Json&, float&, std::string& problem);
bool read(Fields&, const Json&, double&, std::string& problem);
bool read(Fields&, const Json&, std::string&, std::string& problem);
bool read(Fields&, const Json&, Color&, std::string& problem);
bool read(Fields&, const Json&, Vec2&, std::string& problem);
bool read(Fields&, const Json&, ObjectRef&, std::string& problem);
bool read(Fields&, const Json&, PrefabRef&, std::string& problem);
bool read(Fields&, const Json&, SoundRef&, std::string& problem);
bool read(Fields&, const Json&, SpriteRef&, std::string& problem);
bool read(Fields&, const Json&, ActionBinding&, std::string& problem);
bool read(Fields&, const Json&, std::map<std::string, bool>&, std::string& problem);

Json write(Fields&, const bool&);
Json write(Fields&, const int&);
Json write(Fields&, const std::int64_t&);
Json write(Fields&, const float&);
Json write(Fields&, const double&);
Json write(Fields&, const std::string&);
Json write(Fields&, const Color&);
Json write(Fields&, const Vec2&);
Json write(Fields&, const ObjectRef&);
Json write(Fields&, const PrefabRef&);
Json write(Fields&, const SoundRef&);
Json write(Fields&, const SpriteRef&);
Json write(Fields&, const ActionBinding&);
Json write(Fields&, const std::map<std::string, bool>&);

template <class E>
  requires std::is_enum_v<E>
bool read(Fields& f, const Json& j, E& value, std::string& problem) {
  int raw = 0;
  if (!read(f, j, raw, problem)) return false;
  value = static_cast<E>(raw);
  return true;
}
template <class E>
  requires std::is_enum_v<E>
Json write(Fields& f, const E& value) {
  const int raw = static_cast<int>(value);
  return write(f, raw);
}

template <class T>
  requires std::is_base_of_v<Component, T>
bool read(Fields& f, const Json& j, Handle<T>& value, std::string& problem) {
  ObjectRef object;
  if (!read(f, j, object, problem)) return false;
  if (!object) {
    value = {};
    return true;
  }
  T* component = object->template get<T>();
  if (!component) {
    problem = "object \"" + object->path() + "\" has no " + f.componentName(typeid(T));
    return false;
  }
  value = Handle<T>(component, component->liveness());
  return true;
}
template <class T>
  requires std::is_base_of_v<Component, T>
Json write(Fields& f, const Handle<T>& value) {
  T* component = value.get();
  return f.refs().encode(component ? &component->object() : nullptr);
}

template <class X>
bool read(Fields& f, const Json& j, std::vector<X>& values, std::string& problem) {
  if (!j.is_array()) {
    problem = "expected a list";
    return false;
  }
  std::vector<X> out;
  out.reserve(j.size());
  for (std::size_t i = 0; i < j.size(); ++i) {
    X item{};
    if (!read(f, j[i], item, problem)) {
      problem = "item " + std::to_string(i) + ": " + problem;
      return false;
    }
    out.push_back(std::move(item));
  }
  values = std::move(out);
  return true;
}
template <class X>
Json write(Fields& f, const std::vector<X>& values) {
  Json out = Json::array();
  for (const auto& v : values) out.push_back(write(f, v));
  return out;
}

}  // namespace fields_detail

template <class T>
Fields& Fields::operator()(std::string_view name, T& value) {
  declared_.emplace_back(name);
  if (mode_ == FieldsMode::Inspect) {
    data_[std::string(name)] = fields_detail::write(*this, value);
    return *this;
  }
  if (!error_.empty()) return *this;  // the first error stops the load
  auto it = data_.find(std::string(name));
  if (it == data_.end()) return *this;  // absent fields keep their defaults
  std::string problem;
  if (!fields_detail::read(*this, *it, value, problem)) {
    error_ = "field \"" + std::string(name) + "\": " + problem;
  }
  return *this;
}

}  // namespace wordgame
