/*
 * Starts and stops a clip through engine().audio(), passing `this` so that a stop refers to the
 * same source as the play; going live and ceasing to be live use the same two methods.
 */
#include "engine/fields.h"
#include "engine/ui/audio_source.h"

#include "engine/engine.h"

namespace wordgame {

void AudioSource::play() {
  if (clip.empty()) return;
  playing_ = true;
  // playing_ is already set when muted, so a later stop() still reaches the audio service.
  if (!mute) engine().audio().play(clip.name, volume, this);
}

void AudioSource::playOneShot(const SoundRef& sound, float volumeScale) {
  if (sound.empty() || mute) return;
  engine().audio().playOneShot(sound.name, volume * volumeScale, this);
}

void AudioSource::stop() {
  if (!playing_) return;
  playing_ = false;
  engine().audio().stop(this);
}

void AudioSource::onEnable() {
  if (playOnAwake) play();
}

void AudioSource::onDisable() { stop(); }

void AudioSource::fields(Fields& f) {
  f("clip", clip)("volume", volume)("mute", mute)("loop", loop)("playOnAwake", playOnAwake);
}

void AudioSource::actions(Actions& a) {
  a("Play", [this] { play(); });
  a("Stop", [this] { stop(); });
}

}  // namespace wordgame
