#pragma once
// Animator: named boolean flags ("Open", "Exit") and a restartable state. It only records
// them; the front end reads the flags and runs the open/exit tweens.
#include <map>
#include <string>

#include "engine/component.h"

namespace wordgame {

class Animator : public Component {
 public:
  void set(const std::string& name, bool value) { flags_[name] = value; }
  // false for a flag never set.
  bool get(const std::string& name) const;
  const std::map<std::string, bool>& flags() const { return flags_; }
  // Restarts the state `stateName`: records it and bumps restartCount().
  void play(const std::string& stateName);
  const std::string& state() const { return state_; }
  int restartCount() const { return restarts_; }

  void fields(Fields& f) override;
  void actions(Actions& a) override;

 private:
  std::map<std::string, bool> flags_;
  std::string state_;
  int restarts_ = 0;
};

}  // namespace wordgame
