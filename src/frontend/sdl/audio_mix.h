#pragma once
// The sound sink's mixer: voices playing clips of interleaved signed 16-bit samples, added into
// an output buffer with saturation, each at its own volume (0..kMaxVolume). Plain data and one
// function, so the audio thread's work is tested without a device.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace wordgame::sdl {

inline constexpr int kMaxVoiceVolume = 128;

struct AudioClip {
  std::vector<std::int16_t> samples;
};

struct Voice {
  const AudioClip* clip = nullptr;  // null: free
  std::size_t position = 0;         // next sample
  int volume = kMaxVoiceVolume;
  bool loop = false;
  std::uint64_t serial = 0;  // tells one sound from a later one on the same voice
};

// Overwrites `out` with the sum of the voices' next `count` samples; a voice that reaches its
// clip's end starts again when it loops and is freed otherwise.
void mixVoices(Voice* voices, int voiceCount, std::int16_t* out, std::size_t count);

}  // namespace wordgame::sdl
