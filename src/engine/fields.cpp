/*
 * Converts component fields between C++ values and JSON, one read and one write overload per
 * supported type. In Load mode Fields::operator() passes a JSON value to read, which either sets
 * the member and returns true, or returns false with a short problem text that the caller prefixes
 * with the field name. In Inspect mode write builds the JSON. Object references go through the
 * codec held by Fields, so the same code serves scene paths and cloning. The two sides must stay
 * in step, because cloning reads back what write produced.
 */
#include "engine/fields.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/assets.h"
#include "engine/registry.h"

namespace wordgame {

// Both data and refs are held by reference, so they must outlive this Fields. The registry may be
// null and is used only for names in messages.
Fields::Fields(FieldsMode mode, Json& data, ObjectRefCodec& refs,
               const ComponentRegistry* registry)
    : mode_(mode), data_(data), refs_(refs), registry_(registry) {}

// Falls back to the implementation's type name when there is no registry or it has no name for the
// type, so a message is not left with a blank.
std::string Fields::componentName(std::type_index type) const {
  std::string name = registry_ != nullptr ? registry_->nameOf(type) : std::string();
  return name.empty() ? std::string(type.name()) : name;
}

namespace fields_detail {
namespace {

// Checks the range in 64 bits before narrowing to I, and leaves value unchanged on failure.
template <class I>
bool readInteger(const Json& j, I& value, std::string& problem) {
  if (j.is_number_integer()) {
    // Unsigned values are compared as uint64, since a value above the int64 maximum would not
    // survive being read as int64. For an int field, 3000000000 exceeds 2147483647 and is refused.
    if (j.is_number_unsigned()) {
      const auto u = j.get<std::uint64_t>();
      if (u > static_cast<std::uint64_t>(std::numeric_limits<I>::max())) {
        problem = "number out of range";
        return false;
      }
      value = static_cast<I>(u);
      return true;
    }
    const auto v = j.get<std::int64_t>();
    if (v < static_cast<std::int64_t>(std::numeric_limits<I>::min()) ||
        v > static_cast<std::int64_t>(std::numeric_limits<I>::max())) {
      problem = "number out of range";
      return false;
    }
    value = static_cast<I>(v);
    return true;
  }
  if (j.is_number_float()) {
    // 3.0 is accepted as 3; 3.5 is not an integer.
    const double d = j.get<double>();
    if (std::isfinite(d) && d == std::floor(d) &&
        d >= static_cast<double>(std::numeric_limits<I>::min()) &&
        d <= static_cast<double>(std::numeric_limits<I>::max())) {
      value = static_cast<I>(d);
      return true;
    }
  }
  problem = "expected an integer";
  return false;
}

// Integers are accepted too, so 3 loads as 3.0.
template <class F>
bool readReal(const Json& j, F& value, std::string& problem) {
  if (!j.is_number()) {
    problem = "expected a number";
    return false;
  }
  value = static_cast<F>(j.get<double>());
  return true;
}

// Null and "" both mean no asset and leave an empty name. Only a non-empty name is tested for
// validity; whether the asset exists is not checked here.
bool readAssetName(const Json& j, std::string& value, std::string& problem) {
  if (j.is_null()) {
    value.clear();
    return true;
  }
  if (!j.is_string()) {
    problem = "expected an asset name";
    return false;
  }
  const auto& name = j.get_ref<const std::string&>();
  if (!name.empty() && !Assets::validName(name)) {
    problem = "\"" + name + "\" is not a valid asset name";
    return false;
  }
  value = name;
  return true;
}

// The JSON type picks the argument type: 2 gives an int, 2.0 a float. The integer test must come
// before is_number, which also accepts integers and would turn each of them into a float.
bool readArg(Fields& f, const Json& j, ActionArg& arg, std::string& problem) {
  if (j.is_null()) {
    arg = {};
  } else if (j.is_boolean()) {
    arg = ActionArg(j.get<bool>());
  } else if (j.is_number_integer()) {
    int v = 0;
    if (!readInteger(j, v, problem)) return false;
    arg = ActionArg(v);
  } else if (j.is_number()) {
    arg = ActionArg(static_cast<float>(j.get<double>()));
  } else if (j.is_string()) {
    // A bare string is always text, even if it looks like a path. That is why an object argument
    // needs the {"object": PATH} wrapper.
    arg = ActionArg(j.get<std::string>());
  } else if (j.is_object() && j.size() == 1 && j.contains("object")) {
    ObjectRef target;
    if (!read(f, j["object"], target, problem)) return false;
    arg = ActionArg(target);
  } else {
    problem = "\"arg\" must be a number, text, true/false or {\"object\": PATH}";
    return false;
  }
  return true;
}

// A float as the double with the same shortest decimal form, so snapshots show 0.1 rather
// than 0.10000000149011612. Locale-independent.
Json tidy(float v) {
  // JSON has no number for infinity or NaN, so these become null.
  if (!std::isfinite(v)) return Json();
  char buffer[32];
  auto written = std::to_chars(buffer, buffer + sizeof buffer, v);
  double out = v;
  std::from_chars(buffer, written.ptr, out);
  return out;
}

}  // namespace

bool read(Fields&, const Json& j, bool& value, std::string& problem) {
  if (!j.is_boolean()) {
    problem = "expected true or false";
    return false;
  }
  value = j.get<bool>();
  return true;
}
bool read(Fields&, const Json& j, int& value, std::string& problem) {
  return readInteger(j, value, problem);
}
bool read(Fields&, const Json& j, std::int64_t& value, std::string& problem) {
  return readInteger(j, value, problem);
}
bool read(Fields&, const Json& j, float& value, std::string& problem) {
  return readReal(j, value, problem);
}
bool read(Fields&, const Json& j, double& value, std::string& problem) {
  return readReal(j, value, problem);
}
bool read(Fields&, const Json& j, std::string& value, std::string& problem) {
  if (!j.is_string()) {
    problem = "expected text";
    return false;
  }
  value = j.get<std::string>();
  return true;
}
bool read(Fields&, const Json& j, Color& value, std::string& problem) {
  std::optional<Color> parsed;
  // A value that is not a string leaves parsed empty and so gets the same message as a malformed
  // colour.
  if (j.is_string()) parsed = Color::parse(j.get_ref<const std::string&>());
  if (!parsed) {
    problem = "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"";
    return false;
  }
  value = *parsed;
  return true;
}
bool read(Fields&, const Json& j, Vec2& value, std::string& problem) {
  if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) {
    problem = "expected [x, y]";
    return false;
  }
  value = {j[0].get<float>(), j[1].get<float>()};
  return true;
}
// Numbers are let through as well as paths, because the cloning codec names objects by position.
// What a value means, and the message when it does not resolve, are left to the codec.
bool read(Fields& f, const Json& j, ObjectRef& value, std::string& problem) {
  if (!j.is_null() && !j.is_string() && !j.is_number()) {
    problem = "expected an object path";
    return false;
  }
  Result<Object*> object = f.refs().decode(j);
  if (!object.ok()) {
    problem = object.error().message;
    return false;
  }
  // A successful decode may still yield nullptr, for null or "", which clears the reference.
  value = object.value() != nullptr ? object.value()->ref() : ObjectRef();
  return true;
}
bool read(Fields&, const Json& j, PrefabRef& value, std::string& problem) {
  return readAssetName(j, value.name, problem);
}
bool read(Fields&, const Json& j, SoundRef& value, std::string& problem) {
  return readAssetName(j, value.name, problem);
}
bool read(Fields&, const Json& j, SpriteRef& value, std::string& problem) {
  return readAssetName(j, value.name, problem);
}
// Fills a local binding and moves it into value only at the end, so a failure halfway leaves the
// old binding whole. Members may come in any order, and an unknown one is an error rather than
// being ignored.
bool read(Fields& f, const Json& j, ActionBinding& value, std::string& problem) {
  if (!j.is_object()) {
    problem = "expected {\"target\": PATH, \"component\": TYPE, \"method\": NAME}";
    return false;
  }
  ActionBinding out;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    if (key == "target") {
      if (!read(f, it.value(), out.target, problem)) return false;
    } else if (key == "component") {
      if (!read(f, it.value(), out.component, problem)) return false;
    } else if (key == "method") {
      if (!read(f, it.value(), out.method, problem)) return false;
    } else if (key == "arg") {
      if (!readArg(f, it.value(), out.arg, problem)) return false;
    } else {
      problem = "unknown member \"" + key + "\" in an action binding";
      return false;
    }
  }
  // Only the method is required. A missing target, component or arg keeps its default, and
  // "method": "" fails just like a missing one.
  if (out.method.empty()) {
    problem = "an action binding needs a \"method\"";
    return false;
  }
  value = std::move(out);
  return true;
}
// Replaces the whole map instead of merging: names absent from the JSON are gone afterwards. One
// bad entry refuses the lot and keeps the old map.
bool read(Fields&, const Json& j, std::map<std::string, bool>& value, std::string& problem) {
  if (!j.is_object()) {
    problem = "expected {\"Name\": true|false, ...}";
    return false;
  }
  std::map<std::string, bool> out;
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (!it.value().is_boolean()) {
      problem = "\"" + it.key() + "\": expected true or false";
      return false;
    }
    out[it.key()] = it.value().get<bool>();
  }
  value = std::move(out);
  return true;
}

Json write(Fields&, const bool& v) { return v; }
Json write(Fields&, const int& v) { return v; }
Json write(Fields&, const std::int64_t& v) { return v; }
Json write(Fields&, const float& v) { return tidy(v); }
Json write(Fields&, const double& v) { return v; }
Json write(Fields&, const std::string& v) { return v; }
Json write(Fields&, const Color& v) { return v.toHex(); }
Json write(Fields&, const Vec2& v) { return Json::array({tidy(v.x), tidy(v.y)}); }
// An empty or dead handle gives a null pointer here, which the codec writes as null and read
// accepts as no object.
Json write(Fields& f, const ObjectRef& v) { return f.refs().encode(v.get()); }
Json write(Fields&, const PrefabRef& v) { return v.name; }
Json write(Fields&, const SoundRef& v) { return v.name; }
Json write(Fields&, const SpriteRef& v) { return v.name; }
Json write(Fields& f, const ActionBinding& v) {
  Json out = Json::object();
  out["target"] = f.refs().encode(v.target.get());
  out["component"] = v.component;
  out["method"] = v.method;
  const auto& arg = v.arg.value();
  // The argument holds one alternative at a time, so at most one of these tests matches. With no
  // match "arg" is left out, and reading the binding back keeps the default argument.
  if (std::holds_alternative<int>(arg)) out["arg"] = std::get<int>(arg);
  if (std::holds_alternative<float>(arg)) out["arg"] = tidy(std::get<float>(arg));
  if (std::holds_alternative<std::string>(arg)) out["arg"] = std::get<std::string>(arg);
  if (std::holds_alternative<bool>(arg)) out["arg"] = std::get<bool>(arg);
  if (std::holds_alternative<ObjectRef>(arg)) {
    // Wrapped in the form readArg expects, so that a path is not read back as text.
    out["arg"] = Json{{"object", f.refs().encode(std::get<ObjectRef>(arg).get())}};
  }
  return out;
}
Json write(Fields&, const std::map<std::string, bool>& v) {
  // Starting from an explicit object makes an empty map come out as {}, not null, which read would
  // refuse.
  Json out = Json::object();
  for (const auto& [name, flag] : v) out[name] = flag;
  return out;
}

}  // namespace fields_detail
}  // namespace wordgame
