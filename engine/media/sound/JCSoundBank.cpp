#include "engine/media/sound/JCSoundBank.h"

#include "engine/core/JCEngineGlobals.h"
#include "engine/core/JCResourceRepository.h"
#include "engine/core/JCStatus.h"
#include "engine/media/sound/JCSound.h"
#include "engine/media/sound/JCSoundLock.h"

namespace QOR {

namespace {

// The sounds of the records come from the resource repository, which owns them.
JCSound* AcquireRecordSound(const JCSoundRecord& record) {
  if (!Repository) return nullptr;
  return Repository->AcquireSound(record.path, record.streamed, record.bufferCount);
}

}  // namespace

void JCSoundBank::ReleaseRecordSound(JCSoundRecord& record) {
  if (!record.sound) return;
  // Only the playlist loops a track; once forgotten here, nothing could stop
  // that loop. It plays to its end instead.
  if (&record == current_) record.sound->SetLoop(false);
  if (Repository) Repository->ReleaseByData(record.sound);
  record.sound = nullptr;
  record.parked = false;
}

void JCSoundBank::ParkTrack(JCSoundRecord& record) {
  // A sound given by hand, not by the repository, could not be acquired again.
  if (&record == current_ || !record.sound || !Repository || !Repository->FindEntryByData(record.sound)) return;
  ReleaseRecordSound(record);
  record.parked = true;
}

void JCSoundBank::UnparkTrack(JCSoundRecord& record) {
  if (!record.parked) return;
  record.parked = false;
  // Its gain is set when it is played.
  record.sound = AcquireRecordSound(record);
}

JCSoundBank::~JCSoundBank() {
  // A bank deleted without ReleaseSounds would otherwise keep its sounds in the
  // repository for good. Only the references are given back: the sounds are not
  // touched, since at teardown they may have gone with the sound system already.
  if (!Repository) return;
  for (const auto& [name, record] : records_) {
    if (record->sound) Repository->ReleaseByData(record->sound);
  }
}

void JCSoundBank::LoadRecords(const pugi::xml_node& bank) {
  for (const pugi::xml_node& element : bank.children()) {
    if (element.type() != pugi::node_element) continue;
    auto record = std::make_unique<JCSoundRecord>();
    ReadRecord(*record, element);
    std::unique_ptr<JCSoundRecord>& slot = records_[record->name];
    if (slot) {
      ReleaseRecordSound(*slot);
      if (current_ == slot.get()) current_ = nullptr;
    }
    slot = std::move(record);
  }
}

void JCSoundBank::ReadRecord(JCSoundRecord& record, const pugi::xml_node& element) {
  record.name = element.attribute("name").as_string("");
  record.path = element.attribute("path").as_string("");
  record.streamed = element.attribute("streamed").as_bool(false);
  record.bufferCount = static_cast<int32_t>(element.attribute("cnt_buffers").as_uint(0));
  record.looped = element.attribute("looped").as_bool(false);
  record.sound = nullptr;
}

int JCSoundBank::LoadSounds() {
  for (const auto& [name, record] : records_) {
    if (!record->sound) record->sound = AcquireRecordSound(*record);
    record->parked = false;
  }
  return kStatusOk;
}

int JCSoundBank::ReleaseSounds() {
  for (const auto& [name, record] : records_) ReleaseRecordSound(*record);
  return kStatusOk;
}

JCSoundRecord* JCSoundBank::FindRecord(const std::string& name) {
  const auto it = records_.find(name);
  return it == records_.end() ? nullptr : it->second.get();
}

void JCSoundBank::PlayRecord(JCSoundRecord& record, bool loop) {
  if (!record.sound || volume_ <= 0.0f) return;
  // The gain and the loop flag go on before the source starts, under the lock
  // the sound thread holds while it may delete sources.
  JCSoundLock lock;
  record.sound->SetGain(volume_);
  record.sound->SetLoop(loop);
  record.sound->Restart();
}

bool JCSoundBank::PlaylistLoopsTrack() const {
  // The playlist of one record repeats it. The sound itself loops it, without
  // the silence that stopping at its end and waiting for the next poll would
  // leave. With several records each track plays once, so the playlist goes on.
  return records_.size() == 1;
}

int JCSoundBank::Play(const std::string& recordName) {
  JCSoundRecord* record = FindRecord(recordName);
  if (record) UnparkTrack(*record);
  if (!record || !record->sound) return kStatusFailed;
  // Played by name, a sound plays once: nothing here could stop it otherwise.
  PlayRecord(*record, false);
  return kStatusOk;
}

void JCSoundBank::SetVolume(float volume) {
  JCSoundLock lock;
  volume_ = volume;
  for (const auto& [name, record] : records_) {
    if (record->sound) record->sound->SetGain(volume);
  }
}

int JCSoundBank::StartPlaylist() {
  if (records_.empty()) return kStatusFailed;
  current_ = records_.begin()->second.get();
  UnparkTrack(*current_);
  PlayRecord(*current_, PlaylistLoopsTrack());
  playlistOn_ = true;
  for (const auto& [name, record] : records_) ParkTrack(*record);
  return kStatusOk;
}

void JCSoundBank::NextTrack() {
  if (!playlistOn_ || records_.empty()) return;
  if (current_ && current_->sound) {
    // Asked in one go: the sound thread stops sounds and deletes their sources.
    JCSoundLock lock;
    JCSound& sound = *current_->sound;
    if (sound.IsMarkedPlaying()) {
      if (sound.HasSource()) return;
      // Started while every source was taken: marked playing, yet never heard
      // and never to end by itself. It counts as ended, and loses the mark.
      sound.Stop();
    }
  }
  auto it = current_ ? records_.find(current_->name) : records_.end();
  if (it != records_.end()) ++it;
  if (it == records_.end()) it = records_.begin();
  JCSoundRecord* ended = current_;
  current_ = it->second.get();
  UnparkTrack(*current_);
  PlayRecord(*current_, PlaylistLoopsTrack());
  if (ended) ParkTrack(*ended);
}

}  // namespace QOR
