/*
 * Looks up component factories by name, and names by C++ type, in the two maps that add() fills.
 */
#include "engine/registry.h"

namespace wordgame {

std::unique_ptr<Component> ComponentRegistry::create(std::string_view typeName) const {
  auto it = factories_.find(typeName);
  if (it == factories_.end()) return nullptr;
  auto component = it->second();
  // Set here so that Object::addComponent keeps the requested name; its own lookup by type would
  // give the last one registered.
  component->setTypeName(std::string(typeName));
  return component;
}

bool ComponentRegistry::has(std::string_view typeName) const {
  return factories_.find(typeName) != factories_.end();
}

std::vector<std::string> ComponentRegistry::names() const {
  std::vector<std::string> out;
  out.reserve(factories_.size());
  for (const auto& [name, factory] : factories_) out.push_back(name);
  return out;
}

std::string ComponentRegistry::nameOf(std::type_index type) const {
  auto it = names_.find(type);
  return it == names_.end() ? std::string() : it->second;
}

}  // namespace wordgame
