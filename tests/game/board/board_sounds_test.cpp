/*
 * Holds the generated board sounds to account at three points: the samples themselves (length,
 * loudness, a quiet end), the WAV bytes encodeWav makes of them, and the files in the assets
 * directory, which must equal those bytes exactly. A change to the generator therefore also needs
 * the asset files written again.
 */
#include "board_sounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace wordgame::sounds {
namespace {

// A file that cannot be opened gives an empty vector, which the size check in the comparison then
// reports.
std::vector<std::uint8_t> readFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST(BoardSounds, SevenAudibleShortSounds) {
  const auto sounds = boardSounds();
  ASSERT_EQ(sounds.size(), 7u);
  for (const Sound& s : sounds) {
    SCOPED_TRACE(s.fileName);
    const double seconds = static_cast<double>(s.pcm.size()) / kSampleRate;
    EXPECT_GT(seconds, 0.03);
    EXPECT_LT(seconds, 1.0);
    int peak = 0;
    for (std::int16_t v : s.pcm) peak = std::max(peak, std::abs(static_cast<int>(v)));
    EXPECT_GT(peak, 4000);   // clearly audible
    EXPECT_LT(peak, 32767);  // and not clipped
    // Starts and ends near silence, so playback does not click.
    EXPECT_LT(std::abs(static_cast<int>(s.pcm.back())), 400);
  }
}

TEST(BoardSounds, CommittedFilesMatchTheGenerator) {
  for (const Sound& s : boardSounds()) {
    SCOPED_TRACE(s.fileName);
    const auto committed = readFile(std::string(WORDGAME_ASSETS_DIR) + "/sounds/" + s.fileName);
    const auto expected = encodeWav(s.pcm, kSampleRate);
    ASSERT_EQ(committed.size(), expected.size()) << "regenerate with the board_sounds tool";
    // Compared as a single bool, so a mismatch does not print two whole files.
    EXPECT_TRUE(committed == expected);
  }
}

TEST(BoardSounds, WavHeaderDescribesMonoSixteenBitPcm) {
  const auto bytes = encodeWav({1, -2, 3}, 22050);
  // The RIFF size leaves out the first 8 bytes: 50 - 8 = 42.
  ASSERT_EQ(bytes.size(), 44u + 6u);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
  EXPECT_EQ(bytes[4], 42);   // RIFF size = 36 + data
  EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ");
  EXPECT_EQ(bytes[22], 1);   // mono
  EXPECT_EQ(bytes[24] | (bytes[25] << 8), 22050);
  EXPECT_EQ(bytes[34], 16);  // bits per sample
  EXPECT_EQ(bytes[40], 6);   // data size
  // Bytes 44 and 45 hold the first sample, so the second starts here; -2 is 0xFFFE, low byte
  // first.
  EXPECT_EQ(bytes[46], 0xFE);  // -2 little-endian
  EXPECT_EQ(bytes[47], 0xFF);
}

}  // namespace
}  // namespace wordgame::sounds
