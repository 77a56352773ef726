// The window's sound sink on SDL's dummy audio driver (no sound server needed): the device is
// suspended once nothing has played for a second and opened again, before it starts, for the
// next sound. Time for the silence is given by the test; ending a sound is a stop(), so nothing
// waits for a clip to play out.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "engine/ui/audio_source.h"
#include "frontend/sdl/audio_mix.h"
#include "frontend/sdl/sdl_audio_sink.h"

namespace wordgame::sdl {
namespace {

class AudioSinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    sink = SdlAudioSink::create(Assets());
    if (!sink->openDevice()) GTEST_SKIP() << sink->status();
  }
  std::unique_ptr<SdlAudioSink> sink;
  AudioSource source;  // only its address and loop flag are used
};

TEST_F(AudioSinkTest, SilenceSuspendsTheDeviceAndTheNextSoundStartsOnIt) {
  source.loop = true;  // plays until stopped, whatever the test's pace
  sink->play("board_key", 1.0f, &source);
  ASSERT_EQ(sink->playingCount(), 1);
  sink->suspendWhenSilent(10.0);
  sink->suspendWhenSilent(20.0);  // still playing: never suspended under a sound
  EXPECT_TRUE(sink->deviceRunning());

  sink->stop(&source);
  EXPECT_EQ(sink->playingCount(), 0) << "the stopped sound still plays";
  const SDL_AudioDeviceID device = sink->device();
  ASSERT_NE(device, 0u);
  sink->suspendWhenSilent(20.5);  // silence begins
  sink->suspendWhenSilent(21.4);
  EXPECT_TRUE(sink->deviceRunning()) << "a short silence keeps the device";
  sink->suspendWhenSilent(21.6);
  EXPECT_FALSE(sink->deviceRunning());
  sink->finishSuspending();
  EXPECT_EQ(SDL_GetAudioDeviceStatus(device), SDL_AUDIO_STOPPED) << "the device is closed, its thread gone";

  // Looping sounds, so a loaded machine cannot let one end before it is looked at.
  AudioSource other;
  other.loop = true;
  sink->play("board_correct", 1.0f, &other);
  EXPECT_TRUE(sink->deviceRunning());
  EXPECT_EQ(sink->playingCount(), 1) << "the sound that resumed the device plays";
  sink->play("board_key", 1.0f, &source);
  EXPECT_EQ(sink->playingCount(), 2) << "clips loaded before the suspension still play";
  sink->stop(&source);
  sink->stop(&other);
}

TEST_F(AudioSinkTest, MutedSoundsDoNotResumeTheDevice) {
  sink->suspendWhenSilent(0.0);
  sink->suspendWhenSilent(2.0);
  ASSERT_FALSE(sink->deviceRunning());
  sink->setMuted(true);
  sink->play("board_key", 1.0f, &source);
  EXPECT_FALSE(sink->deviceRunning());
  sink->setMuted(false);
  sink->play("board_key", 1.0f, &source);
  EXPECT_TRUE(sink->deviceRunning());
}

// The mixer: voices add up at their volumes, saturate instead of wrapping, a looping voice
// starts again and any other is freed at its clip's end, mid-buffer.
TEST(AudioMix, VoicesAddAtTheirVolumesSaturateLoopAndEnd) {
  const AudioClip loud{{30000, 30000, -30000}};
  const AudioClip ramp{{100, 200}};
  Voice voices[3];
  voices[0] = Voice{&loud, 0, kMaxVoiceVolume, false, 1};
  voices[1] = Voice{&loud, 0, kMaxVoiceVolume / 2, false, 2};
  voices[2] = Voice{&ramp, 0, kMaxVoiceVolume, true, 3};
  std::int16_t out[5] = {1, 1, 1, 1, 1};
  mixVoices(voices, 3, out, 5);
  // Each voice is added with saturation, in turn: 30000 + 15000 stops at 32767 (+100 stays
  // there); -30000 - 15000 stops at -32768 before the loop, starting again, adds its 100; then
  // only the loop sounds.
  EXPECT_EQ(std::vector<std::int16_t>(out, out + 5), (std::vector<std::int16_t>{32767, 32767, -32668, 200, 100}));
  EXPECT_EQ(voices[0].clip, nullptr);
  EXPECT_EQ(voices[1].clip, nullptr);
  ASSERT_EQ(voices[2].clip, &ramp);
  EXPECT_EQ(voices[2].position, 1u);
  voices[2].loop = false;  // plays out what is left, then is freed, leaving silence
  mixVoices(voices, 3, out, 3);
  EXPECT_EQ(std::vector<std::int16_t>(out, out + 3), (std::vector<std::int16_t>{200, 0, 0}));
  EXPECT_EQ(voices[2].clip, nullptr);
}

}  // namespace
}  // namespace wordgame::sdl
