/*
 * Edits UTF-8 text and tells handlers about it. appendText and backspace build a new string and
 * pass it to setText, which holds the limit and the change check; submitText goes straight to
 * notify with the end-edit handlers.
 */
#include "engine/fields.h"
#include "engine/ui/input_field.h"

#include "common/utf8.h"
#include "engine/engine.h"

namespace wordgame {
namespace {

// The byte length of the first `count` characters of `s`.
std::size_t prefixBytes(std::string_view s, std::size_t count) {
  std::size_t bytes = 0;
  // Steps by whole characters so that a cut does not split one: a limit of 3 on two-byte letters
  // gives 6 bytes.
  for (std::size_t seen = 0; seen < count && bytes < s.size(); ++seen) bytes += utf8::next(s, bytes).length;
  return bytes;
}

}  // namespace

void InputField::setText(std::string value) {
  if (characterLimit > 0) value.resize(prefixBytes(value, static_cast<std::size_t>(characterLimit)));
  // Compared after the cut, so typing into a full field notifies nobody.
  if (value == text) return;
  text = std::move(value);
  notify(onValueChanged, valueListeners_);
}

void InputField::appendText(const std::string& utf8) {
  if (!interactable || utf8.empty()) return;
  setText(text + utf8);
}

void InputField::backspace() {
  if (!interactable || text.empty()) return;
  std::string shorter = text;
  // Backs up from the last byte to the start of its character; the copy lets setText see a
  // difference.
  shorter.resize(utf8::sequenceStart(shorter, shorter.size() - 1));
  setText(std::move(shorter));
}

void InputField::submitText() { notify(onEndEdit, endEditListeners_); }

void InputField::notify(const std::vector<ActionBinding>& bindings,
                        const std::vector<std::function<void(const std::string&)>>& listeners) {
  // Copies, so handlers in this round get the same text even if one edits the field or adds
  // listeners.
  const std::string value = text;
  const auto calls = bindings;
  const auto codeListeners = listeners;
  for (ActionBinding binding : calls) {
    if (binding.arg.isNone()) binding.arg = ActionArg(value);
    if (Result<void> r = invokeAction(binding); !r.ok()) {
      engine().log().line("input field \"" + object().path() + "\": " + r.error().message);
    }
  }
  for (const auto& listener : codeListeners) listener(value);
}

void InputField::fields(Fields& f) {
  f("text", text)("placeholder", placeholder)("characterLimit", characterLimit)(
      "interactable", interactable)("onValueChanged", onValueChanged)("onEndEdit", onEndEdit);
}

void InputField::actions(Actions& a) {
  a("SetText", [this](const ActionArg& x) { setText(x.asString()); });
  a("Submit", [this] { submitText(); });
}

}  // namespace wordgame
