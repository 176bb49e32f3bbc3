// Without a sound device (these machines have no audio hardware, and this
// program does not pick OpenAL's null or wave backend) Init fails cleanly, sounds
// are still made and decoded, and nothing plays.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/media/sound/JCSound.h"
#include "engine/media/sound/JCSoundBankSet.h"
#include "engine/media/sound/JCSoundSystem.h"
#include "tests/media/SoundTestSupport.h"

namespace {

using QOR::JCSound;
using QOR::JCSoundSystem;

class NoDeviceTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Read by OpenAL once, at its first use in the process: before any test here.
    unsetenv("ALSOFT_DRIVERS");
  }
};

TEST_F(NoDeviceTest, InitFailsAndSoundsStaySilent) {
  JCSoundSystem system;
  EXPECT_EQ(system.Init(), -1);
  EXPECT_FALSE(system.HasDevice());

  const auto click = soundtest::ReadFixture("click.ogg");
  const auto music = soundtest::ReadFixture("music_loop.ogg");
  const auto corrupt = soundtest::ReadFixture("corrupt.ogg");
  JCSound* whole = system.CreateSound(click.data(), click.size(), 2, true);
  JCSound* streamed = system.CreateSound(music.data(), music.size(), 2, false);
  ASSERT_NE(whole, nullptr);
  ASSERT_NE(streamed, nullptr);
  EXPECT_EQ(whole->GetTotalSamples(), 4410);
  EXPECT_EQ(system.CreateSound(corrupt.data(), corrupt.size(), 2, true), nullptr);

  for (JCSound* sound : {whole, streamed}) {
    EXPECT_FALSE(sound->Play());
    EXPECT_FALSE(sound->Restart());
    sound->SetGain(0.5f);
    EXPECT_FALSE(sound->IsPlaying());
    EXPECT_FALSE(sound->IsMarkedPlaying());
    EXPECT_FALSE(sound->HasSource());
  }
  QOR::FrameTime = 0.01f;
  for (int i = 0; i < 10; ++i) system.UpdateStreams();
  EXPECT_EQ(JCSound::LiveSources(), 0);
  EXPECT_EQ(system.RemoveSound(streamed), 1);
  EXPECT_EQ(system.RemoveSound(whole), 1);
  EXPECT_EQ(system.GetSoundCount(), 0u);
}

TEST_F(NoDeviceTest, BanksAnswerAsUsualAndPlayNothing) {
  JCSoundSystem system;
  ASSERT_EQ(system.Init(), -1);
  pugi::xml_document document;
  ASSERT_TRUE(document.load_string(R"(<sound><bank name="sounds"><sound name="click"/></bank></sound>)"));
  QOR::JCSoundBankSet banks;
  banks.Load(document);
  const auto click = soundtest::ReadFixture("click.ogg");
  banks.FindBank("sounds")->FindRecord("click")->sound = system.CreateSound(click.data(), click.size(), 0, true);
  EXPECT_EQ(banks.Play("sounds", "click"), 1);
  EXPECT_EQ(banks.SetVolume("sounds", 0.5f), 1);
  EXPECT_EQ(banks.StartPlaylist("sounds", 2.5f), 1);
  EXPECT_EQ(JCSound::LiveSources(), 0);
}

}  // namespace
