/*
 * Gives loader tests a component to bind, with fields ranging from object handles and lists to an
 * enum, a map and action bindings. fields() passes each of them to the visitor under its member
 * name. The loader has to fill them before awake() runs, since that is when targetSetAtAwake is
 * taken.
 */
#pragma once
// A test component with one field of each kind the loader binds.
#include "engine/engine.h"
#include "engine/ui/button.h"

namespace wordgame::testing {

enum class LinkMode { A = 0, B = 1, C = 2 };

class Linker : public Component {
 public:
  ObjectRef Target;
  ObjectRef Self;
  ObjectRef Other;
  Handle<Button> Submit;
  std::vector<ObjectRef> Items;
  int Count = 0;
  float Ratio = 0;
  Color Tint;
  Vec2 Offset;
  LinkMode Mode = LinkMode::A;
  std::map<std::string, bool> Flags;
  std::vector<std::string> Names;
  PrefabRef Template;
  std::vector<ActionBinding> Calls;

  // Left out of fields(), so its value comes from awake() alone and not from loaded data.
  bool targetSetAtAwake = false;
  void awake() override { targetSetAtAwake = static_cast<bool>(Target); }

  void fields(Fields& f) override {
    f("Target", Target)("Self", Self)("Other", Other)("Submit", Submit)("Items", Items)(
        "Count", Count)("Ratio", Ratio)("Tint", Tint)("Offset", Offset)("Mode", Mode)(
        "Flags", Flags)("Names", Names)("Template", Template)("Calls", Calls);
  }
};

}  // namespace wordgame::testing
