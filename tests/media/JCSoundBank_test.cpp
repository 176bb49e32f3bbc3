#include "engine/media/sound/JCSoundBank.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/JCEngineGlobals.h"
#include "engine/core/JCFileSystem.h"
#include "engine/core/JCResourceRepository.h"
#include "engine/media/JCMediaRegistration.h"
#include "engine/media/sound/JCSound.h"
#include "engine/media/sound/JCSoundBankSet.h"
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
  <bank name="solo"><sound name="only" path="music only.ogg"/></bank>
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
    QOR::FrameTime = 0.01f;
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
  ASSERT_EQ(banks.Play("sounds", "click"), 1);
  EXPECT_FALSE(click->IsLooping());  // played by name, a sound plays once
  click->SetLoop(true);               // here it is kept playing by hand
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

// A track started while every source is taken is marked playing but has no
// source: it is never heard and never ends, and must not hold the playlist.
TEST_F(SoundBankTest, PlaylistMovesOnFromATrackThatGotNoSource) {
  const struct {
    const char* bank;
    std::vector<std::string> order;  // the current record at each poll, the first one first
  } cases[] = {
      {"music", {"a", "b", "c", "a"}},  // "c" has no sound: skipped as ended
      {"solo", {"only", "only", "only", "only"}},
  };
  for (const auto& c : cases) {
    JCSoundBankSet set;
    set.Load(document.document_element());
    JCSoundBank* bank = set.FindBank(c.bank);
    for (const char* name : {"a", "b", "only"}) {
      if (JCSoundRecord* record = bank->FindRecord(name)) record->sound = audio.Make("music_loop.ogg", false);
    }
    std::vector<JCSound*> effects;  // take every source
    for (int i = 0; i < JCSound::kMaxSources; ++i) {
      effects.push_back(audio.Make("click.ogg", true));
      effects.back()->SetLoop(true);
      ASSERT_TRUE(effects.back()->Play());
    }
    ASSERT_EQ(set.StartPlaylist(c.bank, 0.045f), 1);  // a poll every fifth frame
    const auto poll = [&] {
      QOR::FrameTime = 0.01f;
      for (int i = 0; i < 5; ++i) {
        audio.RunPasses(1);
        set.Update();
      }
    };
    std::vector<std::string> order{bank->GetCurrent()->name};
    const JCSound* first = bank->GetCurrent()->sound;
    ASSERT_FALSE(first->HasSource()) << c.bank;
    poll();
    order.push_back(bank->GetCurrent()->name);
    // The silent track lost its mark; nothing else was started or stopped.
    EXPECT_EQ(first->IsMarkedPlaying(), first == bank->GetCurrent()->sound) << c.bank;
    EXPECT_EQ(JCSound::LiveSources(), JCSound::kMaxSources) << c.bank;
    // A source comes free: the playlist goes on until a track gets it, and is heard.
    effects.front()->Stop();
    while (order.size() < c.order.size()) {
      poll();
      order.push_back(bank->GetCurrent()->name);
    }
    EXPECT_EQ(order, c.order) << c.bank;
    audio.RunPasses(3);
    EXPECT_TRUE(bank->GetCurrent()->sound->IsPlaying()) << c.bank;
    for (JCSound* effect : effects) audio.system.RemoveSound(effect);
    for (const char* name : {"a", "b", "only"}) {
      if (JCSoundRecord* record = bank->FindRecord(name)) audio.system.RemoveSound(record->sound);
    }
  }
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

// The shipped music bank is a playlist of several tracks, each played once in
// turn. Every one of them is also made to loop: alone in a bank, a track is
// repeated, and the repeat follows its last sample at once, not at the next
// poll of the playlist. Heard across the seam, nothing is silent for more than
// 50 ms.
TEST_F(RepositorySoundBankTest, EveryShippedMusicTrackAloneInItsBankLoopsWithoutAGap) {
  pugi::xml_document* shipped = repository.AcquireXml("data/share/main/other sound.xml");
  ASSERT_NE(shipped, nullptr);
  const pugi::xml_node shippedMusic = shipped->document_element().find_child_by_attribute("name", "music");
  ASSERT_TRUE(shippedMusic);
  const auto records = shippedMusic.children();
  ASSERT_GE(std::distance(records.begin(), records.end()), 3);
  for (const pugi::xml_node record : records) {
    SCOPED_TRACE(record.attribute("path").as_string());
    pugi::xml_document solo;
    pugi::xml_node bank = solo.append_child("sound").append_child("group");
    bank.append_attribute("name") = "music";
    bank.append_copy(record);
    QOR::JCSoundBankSet banks;
    banks.Load(solo.document_element());
    banks.LoadBank("music");
    QOR::JCSoundBank* music = banks.FindBank("music");
    ASSERT_NE(music, nullptr);
    ASSERT_EQ(music->GetRecordCount(), 1u);
    ASSERT_EQ(banks.StartPlaylist("music", 2.5f), 1);  // as the game starts it
    JCSound* track = music->GetCurrent()->sound;
    ASSERT_NE(track, nullptr);
    EXPECT_FALSE(track->IsWhole());
    const int64_t samples = track->GetTotalSamples();
    ASSERT_GE(samples, 60 * soundtest::kRate);  // a track of the playlist lasts a minute at least
    // Frames of 10 ms until four seconds past the end of the first round.
    audio.heard.clear();
    QOR::FrameTime = 0.01f;
    const int64_t frames = samples / soundtest::kFramesPerPass + 400;
    for (int64_t i = 0; i < frames; ++i) {
      audio.RunPasses(1);
      banks.Update();
    }
    const auto span = soundtest::AudibleSpan(audio.heard);
    ASSERT_GE(span.first, 0) << "nothing heard";
    EXPECT_LE(soundtest::LongestSilence(audio.heard, span.first), soundtest::kRate / 20);
    EXPECT_TRUE(track->IsPlaying());
    EXPECT_EQ(music->GetCurrent()->sound, track);
    // Released, the track no longer loops: nothing could stop it any more.
    banks.ReleaseBank("music");
    EXPECT_FALSE(track->IsLooping());
    repository.ReleaseUnused();
  }
  repository.ReleaseByData(shipped);
}

// The playlist's tracks wait minutes for their turn: only the current one
// holds its sound (its file's bytes and a decoder), the others get theirs
// from the repository again when their turn comes, and each is heard then.
TEST_F(RepositorySoundBankTest, PlaylistHoldsOnlyTheCurrentTracksSound) {
  pugi::xml_document* shipped = repository.AcquireXml("data/share/main/other sound.xml");
  ASSERT_NE(shipped, nullptr);
  QOR::JCSoundBankSet banks;
  banks.Load(shipped->document_element());
  banks.LoadBank("music");
  QOR::JCSoundBank* music = banks.FindBank("music");
  ASSERT_NE(music, nullptr);
  ASSERT_GE(music->GetRecordCount(), 3u);
  std::vector<std::string> names;  // name order, the playlist's
  for (const pugi::xml_node record : shipped->document_element().find_child_by_attribute("name", "music").children()) {
    names.push_back(record.attribute("name").as_string());
  }
  std::sort(names.begin(), names.end());
  ASSERT_EQ(banks.StartPlaylist("music", 2.5f), 1);
  for (size_t turn = 0; turn <= names.size(); ++turn) {
    const std::string& expected = names[turn % names.size()];
    SCOPED_TRACE(expected);
    ASSERT_EQ(music->GetCurrent()->name, expected);
    for (const std::string& name : names) {
      EXPECT_EQ(music->FindRecord(name)->sound != nullptr, name == expected) << name;
    }
    repository.ReleaseUnused();
    EXPECT_EQ(audio.system.GetSoundCount(), 1u);
    JCSound* track = music->GetCurrent()->sound;
    ASSERT_NE(track, nullptr);
    audio.RunPasses(2);
    EXPECT_TRUE(track->IsPlaying());
    track->Stop();  // the track has ended
    music->NextTrack();
  }
  banks.ReleaseBank("music");
  repository.ReleaseUnused();
  EXPECT_EQ(audio.system.GetSoundCount(), 0u);
  repository.ReleaseByData(shipped);
}

// Every way a record can be replaced or dropped gives its sound back to the
// repository, which can then free it: "sound.xml" loaded again, a bank name
// repeated by a later document, a record name repeated by a later load of a
// bank's records, and a set deleted without releasing its banks.
TEST_F(RepositorySoundBankTest, ReplacedOrDroppedRecordsGiveTheirSoundsBack) {
  pugi::xml_document first;
  ASSERT_TRUE(first.load_string(R"(<sound><bank name="sounds">
      <sound name="click" path="data/share/sound button_click.ogg" streamed="true"/>
      <sound name="match" path="data/share/sound card_match.ogg" streamed="true"/>
    </bank></sound>)"));
  pugi::xml_document second;
  ASSERT_TRUE(second.load_string(R"(<sound><bank name="sounds">
      <sound name="click" path="data/share/sound card_deal.ogg" streamed="true"/>
    </bank></sound>)"));
  using SetPtr = std::unique_ptr<QOR::JCSoundBankSet>;
  const struct {
    const char* what;
    std::function<void(SetPtr&)> replace;
    size_t soundsLeft;  // still held by the set afterwards
  } cases[] = {
      {"loaded again", [&](SetPtr& set) { set->Load(first.document_element()); }, 0},
      {"bank name repeated later", [&](SetPtr& set) { set->Load(second.document_element()); }, 0},
      {"record name repeated later",
       [&](SetPtr& set) { set->FindBank("sounds")->LoadRecords(second.document_element().first_child()); }, 1},
      {"set deleted unreleased", [&](SetPtr& set) { set.reset(); }, 0},
  };
  for (const auto& c : cases) {
    auto set = std::make_unique<QOR::JCSoundBankSet>();
    set->Load(first.document_element());
    set->LoadBank("sounds");
    ASSERT_EQ(audio.system.GetSoundCount(), 2u) << c.what;
    c.replace(set);
    repository.ReleaseUnused();
    EXPECT_EQ(audio.system.GetSoundCount(), c.soundsLeft) << c.what;
    if (c.soundsLeft > 0) {
      EXPECT_EQ(repository.FindEntry("data/share/sound card_match.ogg")->useCount, 1) << c.what;
      EXPECT_EQ(set->Play("sounds", "match"), 1) << c.what;
      EXPECT_EQ(set->Play("sounds", "click"), -1) << c.what;  // the new record has no sound yet
    }
    if (set) set->ReleaseBank("sounds");
    repository.ReleaseUnused();
    EXPECT_EQ(audio.system.GetSoundCount(), 0u) << c.what;
  }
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
