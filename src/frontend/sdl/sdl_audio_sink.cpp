/*
 * Plays clips through SDL_mixer and closes the device during silence. Both play calls go through
 * start(), which reopens a suspended device, fetches the clip from the cache and takes a free
 * channel. open_ stays true once the device has opened, so suspended_ alone says whether the mixer
 * may be touched. The frame loop has to keep calling suspendWhenSilent() for the device to close.
 */
#include "frontend/sdl/sdl_audio_sink.h"

#include <SDL.h>

#include <algorithm>

#include "engine/ui/audio_source.h"

namespace wordgame::sdl {
namespace {

constexpr int kChannels = 16;

// Out-of-range volumes are clamped and the fraction is cut off: 0.5 gives 64 of SDL_mixer's 128.
int mixerVolume(float volume) { return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME); }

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
  if (!openMixer()) {
    status_ = std::string("sound off: the audio device could not be opened (") + Mix_GetError() + ")";
    // open_ stays false here, so the destructor returns early and would not undo the
    // SDL_InitSubSystem above.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Mix_QuerySpec(&frequency_, &format_, &channelCount_);
  open_ = true;
  const char* driver = SDL_GetCurrentAudioDriver();
  status_ = std::string("sound on (") + (driver ? driver : "unknown driver") + ")";
  return true;
}

bool SdlAudioSink::openMixer() {
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) return false;
  Mix_AllocateChannels(kChannels);
  return true;
}

void SdlAudioSink::suspendWhenSilent(double now) {
  if (!open_ || suspended_) return;
  if (Mix_Playing(-1) > 0) {
    silentSince_.reset();
    return;
  }
  // The first silent call only notes the time: silent from 10.0, the device stays open at 10.9 and
  // closes at 11.0.
  if (!silentSince_) silentSince_ = now;
  if (now - *silentSince_ < kSilenceBeforeSuspend) return;
  channels_.clear();
  // Closing joins SDL's audio thread, which may be asleep for a buffer's length or more: on the
  // frame loop that would hold up the frame (tens of milliseconds on a loaded machine). While
  // suspended nothing else touches the mixer, and resume() waits for the close to end.
  closer_ = std::thread([] { Mix_CloseAudio(); });
  // From here deviceRunning() is false, which keeps stop() and setMuted() off the mixer while the
  // helper thread closes it.
  suspended_ = true;
  silentSince_.reset();
}

void SdlAudioSink::finishSuspending() {
  if (closer_.joinable()) closer_.join();
}

bool SdlAudioSink::resume() {
  if (!suspended_) return true;
  // The close must have ended before the mixer is opened again, and closer_ must be joined before
  // a later suspend assigns a new thread to it.
  finishSuspending();
  if (!openMixer()) return false;  // still suspended: the next play tries again
  suspended_ = false;
  int frequency = 0;
  Uint16 format = 0;
  int channels = 0;
  Mix_QuerySpec(&frequency, &format, &channels);
  // Freeing the chunks is possible here because nothing plays yet and channels_ was emptied on
  // suspending.
  if (frequency != frequency_ || format != format_ || channels != channelCount_) {
    // Clips were converted to the old format when loaded: load them again for the new one.
    for (auto& [name, chunk] : chunks_) {
      if (chunk) Mix_FreeChunk(chunk);
    }
    chunks_.clear();
    frequency_ = frequency;
    format_ = format;
    channelCount_ = channels;
  }
  return true;
}

SdlAudioSink::~SdlAudioSink() {
  finishSuspending();
  if (!open_) return;
  if (!suspended_) Mix_HaltChannel(-1);
  for (auto& [name, chunk] : chunks_) {
    if (chunk) Mix_FreeChunk(chunk);
  }
  if (!suspended_) Mix_CloseAudio();
  // Suspending closes only the mixer, so the audio subsystem is still held and is released here in
  // both cases.
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudioSink::chunk(const std::string& clip) {
  if (auto it = chunks_.find(clip); it != chunks_.end()) return it->second;
  Mix_Chunk* loaded = nullptr;
  auto path = assets_.soundPath(clip);  // refuses names that leave the sounds folder
  if (path.ok()) loaded = Mix_LoadWAV(path.value().c_str());
  // A failed load is kept as null too, so a missing clip is not looked up again at each play.
  chunks_[clip] = loaded;
  return loaded;
}

SdlAudioSink::Playing SdlAudioSink::start(const std::string& clip, float volume, int loops) {
  // Checked before resume(), so a muted sink does not reopen the device.
  if (!open_ || muted_ || clip.empty()) return {};
  if (!resume()) return {};
  silentSince_.reset();
  Mix_Chunk* sound = chunk(clip);
  if (!sound) return {};
  const int channel = Mix_PlayChannel(-1, sound, loops);
  // With all 16 channels busy the new sound is dropped and no playing one is cut off.
  if (channel < 0) return {};
  Mix_Volume(channel, mixerVolume(volume));
  return Playing{channel, sound};
}

void SdlAudioSink::play(const std::string& clip, float volume, const AudioSource* source) {
  // Stopping first ends the source's old sound even when the new one cannot start, and frees its
  // channel.
  if (source) stop(source);
  const int loops = source && source->loop ? -1 : 0;
  const Playing playing = start(clip, volume, loops);
  if (source && playing.channel >= 0) channels_[source] = playing;
}

void SdlAudioSink::playOneShot(const std::string& clip, float volume, const AudioSource* /*source*/) {
  start(clip, volume, 0);
}

void SdlAudioSink::stop(const AudioSource* source) {
  auto it = channels_.find(source);
  if (it == channels_.end()) return;
  const Playing& playing = it->second;
  // If the source's clip ended and a different clip now has its channel, the chunks differ and
  // that sound plays on.
  if (deviceRunning() && Mix_Playing(playing.channel) && Mix_GetChunk(playing.channel) == playing.chunk) {
    Mix_HaltChannel(playing.channel);
  }
  channels_.erase(it);
}

void SdlAudioSink::setMuted(bool muted) {
  muted_ = muted;
  // A suspended device needs nothing here, as channels_ is already empty; unmuting does not
  // restart the halted loops.
  if (muted && deviceRunning()) {
    Mix_HaltChannel(-1);
    channels_.clear();
  }
}

}  // namespace wordgame::sdl
