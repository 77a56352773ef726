#pragma once
// AudioSource: plays a sound through the engine's AudioSink. With playOnAwake it plays each
// time it becomes live; it stops when it stops being live.
#include "engine/asset_refs.h"
#include "engine/component.h"

namespace wordgame {

class AudioSource : public Component {
 public:
  SoundRef clip;
  float volume = 1;
  bool mute = false;
  bool loop = false;
  bool playOnAwake = false;

  void play();
  void playOneShot(const SoundRef& sound, float volumeScale = 1);
  void stop();
  bool isPlaying() const { return playing_; }

  void onEnable() override;
  void onDisable() override;
  void fields(Fields& f) override;
  void actions(Actions& a) override;

 private:
  bool playing_ = false;
};

}  // namespace wordgame
