/*
 * Mixes voices by clearing the buffer, then adding each voice in turn and advancing its position,
 * so successive calls continue the sound.
 */
#include "frontend/sdl/audio_mix.h"

#include <algorithm>

namespace wordgame::sdl {

void mixVoices(Voice* voices, int voiceCount, std::int16_t* out, std::size_t count) {
  std::fill(out, out + count, std::int16_t{0});
  for (int v = 0; v < voiceCount; ++v) {
    Voice& voice = voices[v];
    if (voice.clip == nullptr) continue;
    const std::vector<std::int16_t>& samples = voice.clip->samples;
    for (std::size_t i = 0; i < count; ++i) {
      if (voice.position >= samples.size()) {
        if (!voice.loop || samples.empty()) break;
        voice.position = 0;
      }
      // Volume 64 halves a sample.
      const int mixed = out[i] + samples[voice.position++] * voice.volume / kMaxVoiceVolume;
      out[i] = static_cast<std::int16_t>(std::clamp(mixed, -32768, 32767));
    }
    // Also frees a voice whose clip ended exactly with the buffer.
    if (!voice.loop && voice.position >= samples.size()) voice.clip = nullptr;
  }
}

}  // namespace wordgame::sdl
