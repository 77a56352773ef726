#pragma once
// AudioSink: where AudioSource components send their sounds. The SDL front end plays them; the
// headless front end and tests use RecordingAudioSink.
#include <string>
#include <vector>

namespace wordgame {

class AudioSource;

class AudioSink {
 public:
  virtual ~AudioSink() = default;
  // Starts `clip` (a name in assets/sounds) for `source`, replacing what that source played.
  // `source` may be null for a sound that belongs to nobody.
  virtual void play(const std::string& clip, float volume, const AudioSource* source) = 0;
  // Plays `clip` once, on top of whatever `source` plays.
  virtual void playOneShot(const std::string& clip, float volume, const AudioSource* source) {
    play(clip, volume, source);
  }
  // Stops what `source` plays.
  virtual void stop(const AudioSource* source) = 0;
  // Mutes or unmutes all sound.
  virtual void setMuted(bool muted) = 0;
  virtual bool muted() const = 0;
};

class RecordingAudioSink final : public AudioSink {
 public:
  struct Played {
    std::string clip;
    float volume = 1;
    bool oneShot = false;
    const AudioSource* source = nullptr;
  };

  void play(const std::string& clip, float volume, const AudioSource* source) override {
    played_.push_back({clip, volume, false, source});
  }
  void playOneShot(const std::string& clip, float volume, const AudioSource* source) override {
    played_.push_back({clip, volume, true, source});
  }
  void stop(const AudioSource* source) override { stopped_.push_back(source); }
  void setMuted(bool muted) override { muted_ = muted; }
  bool muted() const override { return muted_; }

  const std::vector<Played>& played() const { return played_; }
  const std::vector<const AudioSource*>& stopped() const { return stopped_; }
  void clear() {
    played_.clear();
    stopped_.clear();
  }

 private:
  std::vector<Played> played_;
  std::vector<const AudioSource*> stopped_;
  bool muted_ = false;
};

}  // namespace wordgame
