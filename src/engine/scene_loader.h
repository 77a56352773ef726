#pragma once
// Scene and prefab loading. A scene file:
//   { "scene": "Demo", "objects": [ OBJECT, ... ] }
// OBJECT:
//   { "name": "Panel", "active": true,
//     "rect": { "anchorMin": [x,y], "anchorMax": [x,y], "pivot": [x,y], "position": [x,y],
//               "size": [w,h] },
//     "scale": [x,y],
//     "components": [ { "type": "Image", "enabled": true, "fields": { ... } } ],
//     "children": [ OBJECT, ... ] }
// or a prefab instance:
//   { "prefab": "Key", "name": "...", "active": ..., "rect": ..., "scale": ...,
//     "overrides": [ { "path": "Label", "component": "Text", "fields": { "text": "..." } } ],
//     "components": [ ... added ... ], "children": [ ... added ... ] }
// A prefab file holds one OBJECT as { "prefab": "Key", "root": OBJECT } or the OBJECT itself.
//
// Object paths in field values are scene paths ("Root/Child") in a scene file, and relative to
// the prefab's root object ("" = the root, "Label" = its child) inside a prefab file. An
// override's "path" names an object of the instance (relative to the instance root); the values
// in its "fields" are paths of the file that holds the override.
//
// Loading builds the tree first and binds every component's fields in a second pass, before
// any hook runs; the first error stops the load with a message such as
//   scene "Tutorial": object "Canvas_Tutorial/Keyboard": field "SubmitButton": no object "..."
#include <memory>
#include <string>
#include <vector>

#include "common/result.h"
#include "engine/json_fwd.h"
#include "engine/object.h"

namespace wordgame {

class Engine;

// Trees built but not yet attached to the engine (no hook has run).
struct BuiltScene {
  std::string name;
  std::vector<std::unique_ptr<Object>> roots;
};

// Builds the scene `name` from its JSON.
Result<BuiltScene> buildScene(Engine& engine, const std::string& name, const Json& document);
// Builds one instance of prefab `name` from its JSON.
Result<std::unique_ptr<Object>> buildPrefab(Engine& engine, const std::string& name,
                                            const Json& document);
// Reads, builds and binds the scene `name` without attaching it (no hook runs), then drops it:
// the check a test runs over every scene in assets/scenes.
Result<void> checkScene(Engine& engine, const std::string& name);
// A deep copy of `original`'s subtree: components are created by type name and copied through
// their fields; references to objects inside the subtree point to the copies.
Result<std::unique_ptr<Object>> cloneTree(Engine& engine, const Object& original);

}  // namespace wordgame
