#pragma once
// Sound through SDL's own audio device: the AudioSink the window front end gives the engine.
// Clips are the WAV files of assets/sounds, read once and converted to the device's format; a
// small mixer in the device's callback adds up to kVoices of them. Each AudioSource plays on
// its own voice so a new clip replaces the source's last one, while one-shots take any free
// voice. Muting halts every voice and ignores plays until unmuted. Without an audio device (a
// server, a test machine) the sink stays silent and says why in status().
//
// Only WAV is played, so no decoder library is loaded (a mixer library with its decoders would
// add a dozen shared libraries to every start of the game).
//
// Silence costs nothing: an open SDL2 device keeps its audio thread feeding the hardware (about
// 43 wake-ups a second, paused or not), so once nothing has played for a second the device is
// closed (suspended, on a helper thread so the frame loop does not wait for SDL's audio thread)
// and opened again, before the sound starts, by the next play. A suspended device was silent,
// so closing it makes no click, and the next sound starts from its first sample.

#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/assets.h"
#include "engine/audio.h"
#include "frontend/sdl/audio_mix.h"

namespace wordgame::sdl {

class SdlAudioSink final : public AudioSink {
 public:
  static constexpr int kVoices = 16;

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
  // The SDL device in use (0 while suspended or never opened).
  SDL_AudioDeviceID device() const { return device_; }
  // Voices sounding now.
  int playingCount();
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
  using Clip = AudioClip;  // in the device's format
  struct Playing {
    int voice = -1;
    std::uint64_t serial = 0;
  };
  explicit SdlAudioSink(Assets assets) : assets_(std::move(assets)) {}
  const Clip* clip(const std::string& name);
  Playing start(const std::string& name, float volume, bool loop);
  bool openStream();
  bool resume();
  void haltAll();
  static void fill(void* self, Uint8* stream, int bytes);

  Assets assets_;
  bool open_ = false;
  bool tried_ = false;
  bool muted_ = false;
  bool suspended_ = false;
  std::optional<double> silentSince_;
  SDL_AudioDeviceID device_ = 0;
  SDL_AudioSpec deviceFormat_{};  // what the device plays
  std::string status_;
  std::unordered_map<std::string, std::unique_ptr<Clip>> clips_;  // null: the clip could not be read
  Voice voices_[kVoices];  // under the device's lock while it runs
  std::uint64_t nextSerial_ = 1;
  std::map<const AudioSource*, Playing> sources_;
  std::thread closer_;  // closing the suspended device
};

}  // namespace wordgame::sdl
