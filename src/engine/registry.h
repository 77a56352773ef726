#pragma once
// ComponentRegistry: component type names (as written in scene files) → factories. The engine
// registers its UI element types itself; each game folder registers its own.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/component.h"

namespace wordgame {

class ComponentRegistry {
 public:
  template <class T>
  void add(std::string typeName) {
    names_[std::type_index(typeid(T))] = typeName;
    factories_[std::move(typeName)] = [] { return std::unique_ptr<Component>(new T()); };
  }
  // A new component of that type, its typeName() set; nullptr for an unknown name.
  std::unique_ptr<Component> create(std::string_view typeName) const;
  bool has(std::string_view typeName) const;
  std::vector<std::string> names() const;
  // The registered name of a C++ type, or "" when not registered.
  std::string nameOf(std::type_index type) const;
  template <class T>
  std::string nameOf() const {
    return nameOf(std::type_index(typeid(T)));
  }

 private:
  std::map<std::string, std::function<std::unique_ptr<Component>()>, std::less<>> factories_;
  std::map<std::type_index, std::string> names_;
};

}  // namespace wordgame
