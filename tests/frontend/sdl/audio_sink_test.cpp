// The window's sound sink on SDL's dummy audio driver (no sound server needed): the device is
// suspended once nothing has played for a second and opened again, before it starts, for the
// next sound. Time for the silence is given by the test; ending a sound is a stop(), so nothing
// waits for a clip to play out.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdlib>

#include "engine/ui/audio_source.h"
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
  ASSERT_EQ(Mix_Playing(-1), 1);
  sink->suspendWhenSilent(10.0);
  sink->suspendWhenSilent(20.0);  // still playing: never suspended under a sound
  EXPECT_TRUE(sink->deviceRunning());

  sink->stop(&source);
  sink->suspendWhenSilent(20.5);  // silence begins
  sink->suspendWhenSilent(21.4);
  EXPECT_TRUE(sink->deviceRunning()) << "a short silence keeps the device";
  sink->suspendWhenSilent(21.6);
  EXPECT_FALSE(sink->deviceRunning());
  sink->finishSuspending();
  EXPECT_EQ(Mix_QuerySpec(nullptr, nullptr, nullptr), 0) << "the device is closed, its thread gone";

  // Looping sounds, so a loaded machine cannot let one end before it is looked at.
  AudioSource other;
  other.loop = true;
  sink->play("board_correct", 1.0f, &other);
  EXPECT_TRUE(sink->deviceRunning());
  EXPECT_EQ(Mix_Playing(-1), 1) << "the sound that resumed the device plays";
  sink->play("board_key", 1.0f, &source);
  EXPECT_EQ(Mix_Playing(-1), 2) << "clips loaded before the suspension still play";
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

}  // namespace
}  // namespace wordgame::sdl
