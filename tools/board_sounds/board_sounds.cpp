#include "board_sounds.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <numbers>

namespace wordgame::sounds {
namespace {

using Signal = std::function<double(double t)>;  // amplitude -1..1 at time t seconds

// One note: a frequency glide from `from` to `to` Hz, a few harmonics for a softer, bell-like
// colour, a 4 ms attack and an exponential decay.
struct Note {
  double start = 0;
  double length = 0.1;
  double from = 440;
  double to = 440;
  double decay = 20;      // 1/s
  double brightness = 0.3;  // weight of the second and third harmonics
  double gain = 0.6;
};

double noteAt(const Note& n, double t) {
  const double local = t - n.start;
  if (local < 0 || local > n.length) return 0;
  // Phase of a linear glide: integral of f(t) = from + (to - from) * t / length.
  const double phase = 2 * std::numbers::pi * (n.from * local + (n.to - n.from) * local * local / (2 * n.length));
  const double tone = std::sin(phase) + n.brightness * (0.5 * std::sin(2 * phase) + 0.25 * std::sin(3 * phase));
  const double attack = std::min(1.0, local / 0.004);
  const double release = std::min(1.0, (n.length - local) / 0.01);  // no click at the end
  return n.gain * tone * attack * release * std::exp(-n.decay * local) / (1 + n.brightness * 0.75);
}

std::vector<std::int16_t> render(const std::vector<Note>& notes, double seconds, double noise = 0) {
  std::vector<std::int16_t> pcm;
  const auto count = static_cast<std::size_t>(seconds * kSampleRate);
  pcm.reserve(count);
  std::uint32_t seed = 0x2545F491u;  // fixed, so the output never changes between runs
  for (std::size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    double value = 0;
    for (const Note& n : notes) value += noteAt(n, t);
    if (noise > 0) {
      seed = seed * 1664525u + 1013904223u;
      const double white = static_cast<double>(seed >> 8) / static_cast<double>(1u << 24) * 2 - 1;
      value += noise * white * std::exp(-400 * t);  // a short tick at the very start
    }
    value = std::clamp(value, -1.0, 1.0);
    pcm.push_back(static_cast<std::int16_t>(std::lround(value * 32000)));
  }
  return pcm;
}

void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xFF));
  out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}
void putTag(std::vector<std::uint8_t>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

}  // namespace

std::vector<Sound> boardSounds() {
  return {
      // A letter key: a short, bright tap.
      {"board_key.wav", render({{0, 0.05, 1500, 1300, 70, 0.2, 0.5}}, 0.05, 0.25)},
      // Delete: a falling blip, so it reads as "back".
      {"board_remove.wav", render({{0, 0.08, 900, 520, 35, 0.2, 0.5}}, 0.08)},
      // Submit: two quick rising notes.
      {"board_submit.wav", render({{0, 0.07, 660, 660, 25, 0.3, 0.45}, {0.06, 0.1, 880, 880, 22, 0.3, 0.45}}, 0.17)},
      // A row with a Correct letter, and the correct-letter hint: a bright major arpeggio.
      {"board_correct.wav", render({{0, 0.15, 523.25, 523.25, 12, 0.4, 0.4},
                                    {0.09, 0.15, 659.25, 659.25, 12, 0.4, 0.4},
                                    {0.18, 0.3, 783.99, 783.99, 9, 0.4, 0.45}},
                                   0.48)},
      // The included-letters hint: two soft rising notes.
      {"board_included_hint.wav", render({{0, 0.16, 587.33, 587.33, 10, 0.15, 0.45},
                                          {0.12, 0.24, 739.99, 739.99, 9, 0.15, 0.45}},
                                         0.36)},
      // The wrong-letters hint: a low falling pair.
      {"board_wrong_hint.wav", render({{0, 0.16, 392, 370, 10, 0.5, 0.45}, {0.13, 0.25, 294, 262, 8, 0.5, 0.45}}, 0.38)},
      // Gold spent: three quick falling coin chimes.
      {"gold_spend.wav", render({{0, 0.09, 1318.5, 1318.5, 30, 0.6, 0.35},
                                 {0.07, 0.09, 1174.66, 1174.66, 30, 0.6, 0.35},
                                 {0.14, 0.16, 987.77, 987.77, 22, 0.6, 0.4}},
                                0.3)},
  };
}

std::vector<std::uint8_t> encodeWav(const std::vector<std::int16_t>& pcm, int sampleRate) {
  const auto dataBytes = static_cast<std::uint32_t>(pcm.size() * 2);
  std::vector<std::uint8_t> out;
  out.reserve(44 + dataBytes);
  putTag(out, "RIFF");
  put32(out, 36 + dataBytes);
  putTag(out, "WAVE");
  putTag(out, "fmt ");
  put32(out, 16);                                    // PCM format chunk size
  put16(out, 1);                                     // PCM
  put16(out, 1);                                     // mono
  put32(out, static_cast<std::uint32_t>(sampleRate));
  put32(out, static_cast<std::uint32_t>(sampleRate * 2));  // byte rate
  put16(out, 2);                                     // block align
  put16(out, 16);                                    // bits per sample
  putTag(out, "data");
  put32(out, dataBytes);
  for (std::int16_t s : pcm) put16(out, static_cast<std::uint16_t>(s));
  return out;
}

Result<void> writeBoardSounds(const std::string& directory) {
  for (const Sound& sound : boardSounds()) {
    const std::string path = directory + "/" + sound.fileName;
    const auto bytes = encodeWav(sound.pcm, kSampleRate);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file.good()) return fail("cannot write \"" + path + "\"");
  }
  return {};
}

}  // namespace wordgame::sounds
