#include "engine/media/JCSoundBank.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/JCEngineGlobals.h"
#include "engine/core/JCFileSystem.h"
#include "engine/core/JCResourceRepository.h"
#include "engine/media/JCMediaRegistration.h"
#include "engine/media/JCSound.h"
#include "engine/media/JCSoundBankSet.h"
#include "tests/media/SoundTestSupport.h"

namespace {

using QOR::JCSound;
using QOR::JCSoundBank;
using QOR::JCSoundBankSet;
using QOR::JCSoundRecord;
using soundtest::LoopbackSound;

const char* const kSoundXml = R"(<?xml version="1.0"?>
<sound>
  <bank name="music">
    <sound name="b" path="music b.ogg"/>
    <sound name="a" path="music a.ogg"/>
    <sound name="c" path="music c.ogg"/>
  </bank>
  <bank name="sounds">
    <sound name="click" path="sfx click.ogg" streamed="true" cnt_buffers="3" looped="true"/>
    <sound name="pop" path="sfx pop.ogg"/>
  </bank>
  <bank name="empty"/>
  <bank name="twice"><sound name="first"/></bank>
  <bank name="twice"><sound name="second"/></bank>
</sound>)";

class SoundBankTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(document.load_string(kSoundXml));
    banks.Load(document.document_element());
  }

  // Gives a record a sound of its own made from a fixture.
  JCSound* Attach(const std::string& bank, const std::string& record, const char* fixture, bool whole) {
    JCSoundRecord* r = banks.FindBank(bank)->FindRecord(record);
    r->sound = audio.Make(fixture, whole);
    return r->sound;
  }

  // Runs frames of 10 ms: the sound thread's pass, the output, the banks' update.
  void RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
      audio.RunPasses(1);
      banks.Update();
    }
  }

  LoopbackSound audio;
  pugi::xml_document document;
  JCSoundBankSet banks;
};

TEST_F(SoundBankTest, RecordsReadTheirAttributesWithDefaults) {
  JCSoundBank* sounds = banks.FindBank("sounds");
  ASSERT_NE(sounds, nullptr);
  const JCSoundRecord* click = sounds->FindRecord("click");
  ASSERT_NE(click, nullptr);
  EXPECT_EQ(click->path, "sfx click.ogg");
  EXPECT_TRUE(click->streamed);
  EXPECT_EQ(click->bufferCount, 3);
  EXPECT_TRUE(click->looped);
  EXPECT_EQ(click->sound, nullptr);
  const JCSoundRecord* pop = sounds->FindRecord("pop");
  EXPECT_FALSE(pop->streamed);
  EXPECT_EQ(pop->bufferCount, 0);
  EXPECT_FALSE(pop->looped);
  EXPECT_FLOAT_EQ(sounds->GetVolume(), 1.0f);
  // A repeated bank name replaces the earlier bank.
  EXPECT_EQ(banks.FindBank("twice")->FindRecord("first"), nullptr);
  EXPECT_NE(banks.FindBank("twice")->FindRecord("second"), nullptr);
  EXPECT_EQ(banks.FindBank("none"), nullptr);
}

TEST_F(SoundBankTest, PlayAnswersByBankAndRecord) {
  Attach("sounds", "click", "click.ogg", true);
  const struct {
    const char* bank;
    const char* record;
    int answer;
  } cases[] = {
      {"nobank", "click", -1},
      {"sounds", "norecord", -1},
      {"sounds", "pop", -1},  // a record without a sound (its file did not load)
      {"sounds", "click", 1},
  };
  for (const auto& c : cases) EXPECT_EQ(banks.Play(c.bank, c.record), c.answer) << c.bank << " " << c.record;
  EXPECT_TRUE(banks.FindBank("sounds")->FindRecord("click")->sound->IsPlaying());
  EXPECT_EQ(banks.SetVolume("nobank", 0.5f), -1);
  EXPECT_EQ(banks.SetVolume("sounds", 0.5f), 1);
}

TEST_F(SoundBankTest, ARecordWithoutSoundLeavesTheOthersPlaying) {
  JCSound* click = Attach("sounds", "click", "click.ogg", true);
  EXPECT_EQ(banks.Play("sounds", "pop"), -1);
  EXPECT_EQ(banks.Play("sounds", "click"), 1);
  EXPECT_TRUE(click->IsPlaying());
  EXPECT_GT(soundtest::PeakOf(audio.Render(2000)), 0.1f);
}

TEST_F(SoundBankTest, GainIsSetBeforeTheSoundStarts) {
  JCSound* click = Attach("sounds", "click", "click.ogg", true);
  ASSERT_EQ(banks.Play("sounds", "click"), 1);
  const float fullPeak = soundtest::PeakOf(audio.Render(4410));
  ASSERT_EQ(banks.SetVolume("sounds", 0.3f), 1);
  ASSERT_EQ(banks.Play("sounds", "click"), 1);
  ALfloat gain = 0.0f;
  alGetSourcef(click->GetSource(), AL_GAIN, &gain);
  EXPECT_FLOAT_EQ(gain, 0.3f);
  EXPECT_NEAR(soundtest::PeakOf(audio.Render(4410)), fullPeak * 0.3f, fullPeak * 0.02f);
}

TEST_F(SoundBankTest, VolumeZeroMutesWithoutStoppingAndSkipsLaterPlays) {
  JCSound* click = Attach("sounds", "click", "click.ogg", true);
  click->SetLoop(true);
  ASSERT_EQ(banks.Play("sounds", "click"), 1);
  ASSERT_EQ(banks.SetVolume("sounds", 0.0f), 1);
  ALfloat gain = 1.0f;
  alGetSourcef(click->GetSource(), AL_GAIN, &gain);
  EXPECT_EQ(gain, 0.0f);
  EXPECT_TRUE(click->IsPlaying());
  EXPECT_EQ(soundtest::PeakOf(audio.Render(1000)), 0.0f);
  click->Stop();
  // Later plays of the bank are skipped and still answer 1.
  EXPECT_EQ(banks.Play("sounds", "click"), 1);
  EXPECT_FALSE(click->IsMarkedPlaying());
  EXPECT_FALSE(click->HasSource());
}

TEST_F(SoundBankTest, PlaylistPlaysInNameOrderAndWraps) {
  std::map<const JCSound*, std::string> names;
  for (const char* record : {"a", "b", "c"}) names[Attach("music", record, "click.ogg", false)] = record;
  ASSERT_EQ(banks.StartPlaylist("music", 0.05f), 1);
  EXPECT_TRUE(banks.IsTimerRunning());
  std::vector<std::string> order;
  const JCSoundRecord* last = nullptr;
  for (int frame = 0; frame < 200 && order.size() < 4; ++frame) {
    const JCSoundRecord* current = banks.FindBank("music")->GetCurrent();
    if (current != last) {
      order.push_back(current->name);
      last = current;
      // Each track is heard when it becomes current.
      EXPECT_TRUE(current->sound->IsMarkedPlaying()) << current->name;
    }
    RunFrames(1);
  }
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c", "a"}));
}

TEST_F(SoundBankTest, PlaylistSkipsARecordWithoutSound) {
  Attach("music", "a", "click.ogg", true);
  Attach("music", "c", "click.ogg", true);  // "b" has no sound
  ASSERT_EQ(banks.StartPlaylist("music", 0.05f), 1);
  std::vector<std::string> heard;
  const JCSoundRecord* last = nullptr;
  for (int frame = 0; frame < 300 && heard.size() < 3; ++frame) {
    const JCSoundRecord* current = banks.FindBank("music")->GetCurrent();
    if (current != last && current->sound) heard.push_back(current->name);
    last = current;
    RunFrames(1);
  }
  EXPECT_EQ(heard, (std::vector<std::string>{"a", "c", "a"}));
}

TEST_F(SoundBankTest, PlaylistAtVolumeZeroStepsButPlaysNothing) {
  for (const char* record : {"a", "b", "c"}) Attach("music", record, "click.ogg", true);
  ASSERT_EQ(banks.SetVolume("music", 0.0f), 1);
  ASSERT_EQ(banks.StartPlaylist("music", 0.045f), 1);
  EXPECT_EQ(banks.FindBank("music")->GetCurrent()->name, "a");
  RunFrames(5);
  EXPECT_EQ(banks.FindBank("music")->GetCurrent()->name, "b");
  RunFrames(5);
  EXPECT_EQ(banks.FindBank("music")->GetCurrent()->name, "c");
  EXPECT_EQ(JCSound::LiveSources(), 0);
  EXPECT_EQ(soundtest::PeakOf(audio.heard), 0.0f);
}

TEST_F(SoundBankTest, PlaylistWaitsWhileTheTrackPlays) {
  Attach("music", "a", "music_loop.ogg", false);
  Attach("music", "b", "click.ogg", true);
  ASSERT_EQ(banks.StartPlaylist("music", 0.05f), 1);
  int frame = 0;
  while (frame < 400 && banks.FindBank("music")->GetCurrent()->name == "a") {
    RunFrames(1);
    ++frame;
  }
  // The three-second track ran to its end; the next poll (every 50 ms) moved on.
  EXPECT_GE(frame, 300);
  EXPECT_LE(frame, 310);
  EXPECT_EQ(banks.FindBank("music")->GetCurrent()->name, "b");
}

TEST_F(SoundBankTest, StartingAPlaylistWithoutRecordsFailsYetRunsTheTimer) {
  const struct {
    const char* bank;
  } cases[] = {{"empty"}, {"nobank"}};
  for (const auto& c : cases) {
    JCSoundBankSet set;
    set.Load(document);
    EXPECT_FALSE(set.IsTimerRunning());
    EXPECT_EQ(set.StartPlaylist(c.bank, 2.5f), -1) << c.bank;
    EXPECT_TRUE(set.IsTimerRunning()) << c.bank;
  }
  EXPECT_EQ(banks.StartPlaylist("music", 2.5f), 1);
  EXPECT_FLOAT_EQ(banks.GetPeriod(), 2.5f);
  EXPECT_TRUE(banks.FindBank("music")->IsPlaylistOn());
}

}  // namespace

namespace {

// Loads sounds the way the game does: "sound.xml" and the Ogg files come from
// the resource repository, which makes each sound through the sound system.
class RepositorySoundBankTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QOR::JCFileSystem::Instance().Init(QOR_TEST_SOURCE_DIR);
    QOR::Repository = &repository;
    QOR::PublishSound(&audio.system);  // the repository's sound loader
    for (const char* group : {"data/share/main/other", "data/share/sound", "data/share/music"}) {
      ASSERT_EQ(repository.AddGroup(group), 1) << group;
    }
  }
  void TearDown() override { QOR::Repository = nullptr; }

  LoopbackSound audio;  // withdraws itself when it goes, after the repository
  QOR::JCResourceRepository repository;
};

// The shipped "sound.xml": two banks, and every record's file decodes the way
// its "streamed" word asks and plays.
TEST_F(RepositorySoundBankTest, ShippedRecordsLoadThroughTheRepositoryAndPlay) {
  pugi::xml_document* document = repository.AcquireXml("data/share/main/other sound.xml");
  ASSERT_NE(document, nullptr);
  QOR::JCSoundBankSet banks;
  banks.Load(document->document_element());
  for (const char* bankName : {"music", "sounds"}) {
    QOR::JCSoundBank* bank = banks.FindBank(bankName);
    ASSERT_NE(bank, nullptr) << bankName;
    ASSERT_GT(bank->GetRecordCount(), 0u) << bankName;
    banks.LoadBank(bankName);
  }
  for (const auto& bankElement : document->document_element().children()) {
    const std::string bankName = bankElement.attribute("name").as_string();
    for (const auto& element : bankElement.children()) {
      JCSoundRecord* record = banks.FindBank(bankName)->FindRecord(element.attribute("name").as_string());
      ASSERT_NE(record, nullptr);
      ASSERT_NE(record->sound, nullptr) << record->path;
      EXPECT_EQ(record->sound->IsWhole(), record->streamed) << record->path;
      EXPECT_EQ(banks.Play(bankName, record->name), 1) << record->path;
      EXPECT_TRUE(record->sound->IsMarkedPlaying()) << record->path;
      record->sound->Stop();
    }
  }
  // Released sounds go back to the repository, which frees them when unused.
  const size_t soundsBefore = audio.system.GetSoundCount();
  EXPECT_GT(soundsBefore, 0u);
  banks.ReleaseBank("music");
  banks.ReleaseBank("sounds");
  repository.ReleaseUnused();
  EXPECT_EQ(audio.system.GetSoundCount(), 0u);
  repository.ReleaseByData(document);
}

TEST_F(RepositorySoundBankTest, RecordNamingAMissingFileIsSkippedAndTheOthersPlay) {
  pugi::xml_document document;
  ASSERT_TRUE(document.load_string(R"(<sound><bank name="sounds">
      <sound name="click" path="data/share/sound button_click.ogg" streamed="true"/>
      <sound name="gone" path="data/share/sound no_such_file.ogg" streamed="true"/>
      <sound name="match" path="data/share/sound card_match.ogg" streamed="true"/>
    </bank></sound>)"));
  QOR::JCSoundBankSet banks;
  banks.Load(document.document_element());
  banks.LoadBank("sounds");
  QOR::JCSoundBank* bank = banks.FindBank("sounds");
  EXPECT_EQ(bank->FindRecord("gone")->sound, nullptr);
  EXPECT_EQ(banks.Play("sounds", "gone"), -1);
  for (const char* name : {"click", "match"}) {
    ASSERT_NE(bank->FindRecord(name)->sound, nullptr) << name;
    EXPECT_EQ(banks.Play("sounds", name), 1) << name;
  }
  audio.RunPasses(2);
  EXPECT_TRUE(bank->FindRecord("click")->sound->IsPlaying());
  EXPECT_TRUE(bank->FindRecord("match")->sound->IsPlaying());
  banks.ReleaseBank("sounds");
}

}  // namespace
