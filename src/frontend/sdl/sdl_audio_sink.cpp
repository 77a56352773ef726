#include "frontend/sdl/sdl_audio_sink.h"

#include <algorithm>
#include <cstring>

#include "engine/ui/audio_source.h"

namespace wordgame::sdl {
namespace {

constexpr int kFrequency = 44100;
constexpr Uint8 kChannels = 2;
constexpr Uint16 kBufferFrames = 1024;

int voiceVolume(float volume) {
  return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * static_cast<float>(kMaxVoiceVolume));
}

// Holds the device's lock (the callback does not run meanwhile) for the scope.
class DeviceLock {
 public:
  explicit DeviceLock(SDL_AudioDeviceID device) : device_(device) {
    if (device_ != 0) SDL_LockAudioDevice(device_);
  }
  ~DeviceLock() {
    if (device_ != 0) SDL_UnlockAudioDevice(device_);
  }
  DeviceLock(const DeviceLock&) = delete;
  DeviceLock& operator=(const DeviceLock&) = delete;

 private:
  SDL_AudioDeviceID device_;
};

}  // namespace

std::unique_ptr<SdlAudioSink> SdlAudioSink::create(Assets assets) {
  std::unique_ptr<SdlAudioSink> sink(new SdlAudioSink(std::move(assets)));
  sink->status_ = "sound off: the audio device is not open";
  return sink;
}

bool SdlAudioSink::openDevice() {
  if (tried_) return open_;
  tried_ = true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    status_ = std::string("sound off: no audio device (") + SDL_GetError() + ")";
    return false;
  }
  if (!openStream()) {
    status_ = std::string("sound off: the audio device could not be opened (") + SDL_GetError() + ")";
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  open_ = true;
  const char* driver = SDL_GetCurrentAudioDriver();
  status_ = std::string("sound on (") + (driver ? driver : "unknown driver") + ")";
  return true;
}

bool SdlAudioSink::openStream() {
  SDL_AudioSpec wanted{};
  wanted.freq = kFrequency;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = kChannels;
  wanted.samples = kBufferFrames;
  wanted.callback = &SdlAudioSink::fill;
  wanted.userdata = this;
  // No changes allowed: SDL converts to the hardware's format itself, so clips converted once
  // stay right across a suspension.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &deviceFormat_, 0);
  if (device_ == 0) return false;
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

// The device's callback, on SDL's audio thread with the device locked.
void SdlAudioSink::fill(void* self, Uint8* stream, int bytes) {
  auto* sink = static_cast<SdlAudioSink*>(self);
  mixVoices(sink->voices_, kVoices, reinterpret_cast<std::int16_t*>(stream),
            static_cast<std::size_t>(bytes) / sizeof(std::int16_t));
}

int SdlAudioSink::playingCount() {
  if (!deviceRunning()) return 0;
  DeviceLock lock(device_);
  return static_cast<int>(std::count_if(std::begin(voices_), std::end(voices_),
                                        [](const Voice& v) { return v.clip != nullptr; }));
}

void SdlAudioSink::suspendWhenSilent(double now) {
  if (!open_ || suspended_) return;
  if (playingCount() > 0) {
    silentSince_.reset();
    return;
  }
  if (!silentSince_) silentSince_ = now;
  if (now - *silentSince_ < kSilenceBeforeSuspend) return;
  sources_.clear();
  // Closing joins SDL's audio thread, which may be asleep for a buffer's length or more: on the
  // frame loop that would hold up the frame (tens of milliseconds on a loaded machine). While
  // suspended nothing touches the device, and resume() waits for the close to end.
  closer_ = std::thread([device = device_] { SDL_CloseAudioDevice(device); });
  device_ = 0;
  suspended_ = true;
  silentSince_.reset();
}

void SdlAudioSink::finishSuspending() {
  if (closer_.joinable()) closer_.join();
}

bool SdlAudioSink::resume() {
  if (!suspended_) return true;
  finishSuspending();
  for (Voice& voice : voices_) voice.clip = nullptr;
  if (!openStream()) return false;  // still suspended: the next play tries again
  suspended_ = false;
  return true;
}

SdlAudioSink::~SdlAudioSink() {
  finishSuspending();
  if (!open_) return;
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Read and converted once; a clip that cannot be read stays silent (and is not read again).
const SdlAudioSink::Clip* SdlAudioSink::clip(const std::string& name) {
  if (auto it = clips_.find(name); it != clips_.end()) return it->second.get();
  std::unique_ptr<Clip> loaded;
  auto path = assets_.soundPath(name);  // refuses names that leave the sounds folder
  SDL_AudioSpec fileFormat{};
  Uint8* data = nullptr;
  Uint32 length = 0;
  if (path.ok() && SDL_LoadWAV(path.value().c_str(), &fileFormat, &data, &length) != nullptr) {
    SDL_AudioCVT convert;
    if (SDL_BuildAudioCVT(&convert, fileFormat.format, fileFormat.channels, fileFormat.freq, deviceFormat_.format, deviceFormat_.channels,
                          deviceFormat_.freq) >= 0) {
      std::vector<Uint8> buffer(static_cast<std::size_t>(length) * static_cast<std::size_t>(std::max(1, convert.len_mult)));
      std::memcpy(buffer.data(), data, length);
      convert.buf = buffer.data();
      convert.len = static_cast<int>(length);
      if (SDL_ConvertAudio(&convert) == 0) {
        loaded = std::make_unique<Clip>();
        loaded->samples.resize(static_cast<std::size_t>(convert.len_cvt) / sizeof(std::int16_t));
        std::memcpy(loaded->samples.data(), buffer.data(), loaded->samples.size() * sizeof(std::int16_t));
      }
    }
    SDL_FreeWAV(data);
  }
  const Clip* result = loaded.get();
  clips_[name] = std::move(loaded);
  return result;
}

SdlAudioSink::Playing SdlAudioSink::start(const std::string& name, float volume, bool loop) {
  if (!open_ || muted_ || name.empty()) return {};
  if (!resume()) return {};
  silentSince_.reset();
  const Clip* sound = clip(name);
  if (!sound || sound->samples.empty()) return {};
  DeviceLock lock(device_);
  for (int i = 0; i < kVoices; ++i) {
    Voice& voice = voices_[i];
    if (voice.clip != nullptr) continue;
    voice = Voice{sound, 0, voiceVolume(volume), loop, nextSerial_++};
    return Playing{i, voice.serial};
  }
  return {};  // every voice sounds: this one is dropped, as a full mixer would
}

void SdlAudioSink::play(const std::string& clip, float volume, const AudioSource* source) {
  if (source) stop(source);
  const Playing playing = start(clip, volume, source && source->loop);
  if (source && playing.voice >= 0) sources_[source] = playing;
}

void SdlAudioSink::playOneShot(const std::string& clip, float volume, const AudioSource* /*source*/) {
  start(clip, volume, false);
}

void SdlAudioSink::stop(const AudioSource* source) {
  auto it = sources_.find(source);
  if (it == sources_.end()) return;
  const Playing playing = it->second;
  sources_.erase(it);
  if (!deviceRunning()) return;
  DeviceLock lock(device_);
  Voice& voice = voices_[playing.voice];
  if (voice.clip != nullptr && voice.serial == playing.serial) voice.clip = nullptr;
}

void SdlAudioSink::haltAll() {
  DeviceLock lock(device_);
  for (Voice& voice : voices_) voice.clip = nullptr;
}

void SdlAudioSink::setMuted(bool muted) {
  muted_ = muted;
  if (muted && deviceRunning()) {
    haltAll();
    sources_.clear();
  }
}

}  // namespace wordgame::sdl
