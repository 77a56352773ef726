#pragma once
// Sound through SDL_mixer: the AudioSink the window front end gives the engine. Clips are the
// files of assets/sounds (loaded once, kept); each AudioSource plays on its own channel so a
// new clip replaces the source's last one, while one-shots take any free channel. Muting halts
// every channel and ignores plays until unmuted. Without an audio device (a server, a test
// machine) the sink stays silent and says why in status().
//
// Silence costs nothing: an open SDL2 device keeps its audio thread feeding the hardware (about
// 43 wake-ups a second, paused or not), so once nothing has played for a second the device is
// closed (suspended, on a helper thread so the frame loop does not wait for SDL's audio thread)
// and opened again, before the sound starts, by the next play. A suspended
// device was silent, so closing it makes no click, and the next sound starts from its first
// sample.

#include <SDL_mixer.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>

#include "engine/assets.h"
#include "engine/audio.h"

namespace wordgame::sdl {

class SdlAudioSink final : public AudioSink {
 public:
  // Never fails. The device is opened by openDevice(), which the window calls once it is up,
  // so a run that ends before (no display) never touches the sound system.
  static std::unique_ptr<SdlAudioSink> create(Assets assets);
  // Opens the audio device once; the sink stays silent when it cannot. Returns deviceOpen().
  bool openDevice();
  ~SdlAudioSink() override;

  void play(const std::string& clip, float volume, const AudioSource* source) override;
  void playOneShot(const std::string& clip, float volume, const AudioSource* source) override;
  void stop(const AudioSource* source) override;
  void setMuted(bool muted) override;
  bool muted() const override { return muted_; }

  bool deviceOpen() const { return open_; }
  // The device is open and its audio thread runs (not suspended).
  bool deviceRunning() const { return open_ && !suspended_; }
  // Called by the frame loop with a steady time in seconds: suspends the device once nothing
  // has played for kSilenceBeforeSuspend.
  void suspendWhenSilent(double now);
  static constexpr double kSilenceBeforeSuspend = 1.0;
  // The device is closed on a helper thread; this waits until it is (the next sound and the
  // destructor wait too).
  void finishSuspending();
  // One line for the log: the device in use, or why there is no sound.
  const std::string& status() const { return status_; }

 private:
  struct Playing {
    int channel = -1;
    Mix_Chunk* chunk = nullptr;  // to tell our sound from a later one on a reused channel
  };
  explicit SdlAudioSink(Assets assets) : assets_(std::move(assets)) {}
  Mix_Chunk* chunk(const std::string& clip);
  Playing start(const std::string& clip, float volume, int loops);
  bool openMixer();
  bool resume();

  Assets assets_;
  bool open_ = false;
  bool tried_ = false;
  bool muted_ = false;
  bool suspended_ = false;
  std::optional<double> silentSince_;
  int frequency_ = 0;  // the mixer's format, to tell a reopened device that changed it
  Uint16 format_ = 0;
  int channelCount_ = 0;
  std::string status_;
  std::unordered_map<std::string, Mix_Chunk*> chunks_;  // null: the clip could not be read
  std::map<const AudioSource*, Playing> channels_;
  std::thread closer_;  // closing the suspended device
};

}  // namespace wordgame::sdl
