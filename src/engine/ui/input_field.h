#pragma once
// InputField: editable text. Typed text goes to the focused field (see input.h); characterLimit
// counts characters (code points), 0 = no limit.
#include <functional>
#include <string>
#include <vector>

#include "engine/actions.h"
#include "engine/component.h"

namespace wordgame {

class InputField : public Component {
 public:
  std::string text;
  std::string placeholder;
  int characterLimit = 0;
  bool interactable = true;
  // Bindings get the text as their argument when they bind none.
  std::vector<ActionBinding> onValueChanged;
  std::vector<ActionBinding> onEndEdit;

  // Replaces the text (cut to the limit) and notifies onValueChanged when it changed.
  void setText(std::string value);
  // Appends typed text, as much as the limit allows.
  void appendText(const std::string& utf8);
  // Removes the last character.
  void backspace();
  // Ends editing: notifies onEndEdit with the text.
  void submitText();

  void addValueChangedListener(std::function<void(const std::string&)> listener) {
    valueListeners_.push_back(std::move(listener));
  }
  void addEndEditListener(std::function<void(const std::string&)> listener) {
    endEditListeners_.push_back(std::move(listener));
  }

  void fields(Fields& f) override;
  void actions(Actions& a) override;

 private:
  void notify(const std::vector<ActionBinding>& bindings,
              const std::vector<std::function<void(const std::string&)>>& listeners);
  std::vector<std::function<void(const std::string&)>> valueListeners_;
  std::vector<std::function<void(const std::string&)>> endEditListeners_;
};

}  // namespace wordgame
