#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include <pugixml.hpp>

namespace QOR {

class JCSound;

// One record of a bank in "sound.xml".
struct JCSoundRecord {
  std::string name;       // "name": the record's name within its bank
  std::string path;       // "path": repository key of the Ogg Vorbis file
  // "looped": kept, not used. Whether a track loops is the playlist's choice
  // (its only record loops; with several, none does, or one would pin the
  // playlist), and a sound played by name could never be stopped if it looped.
  bool looped = false;
  bool streamed = false;  // "streamed": true decodes the file whole, false streams it
  int32_t bufferCount = 0;  // "cnt_buffers": handed to the sound system, which keeps it
  JCSound* sound = nullptr;  // null until loaded; the repository owns it
  // The playlist gave the sound back while the record was not its track; it
  // acquires the sound again when the record's turn comes.
  bool parked = false;
};

// A named group of sound records ("music", "sounds"). Plays a record by name at
// the bank's volume, and steps through its records in name order as a playlist.
// Main thread only; every change to a sound takes the sound lock.
class JCSoundBank {
 public:
  JCSoundBank() = default;
  // Gives back to the repository the sounds its records still hold, without
  // touching them (they may be gone already at teardown).
  ~JCSoundBank();
  JCSoundBank(const JCSoundBank&) = delete;
  JCSoundBank& operator=(const JCSoundBank&) = delete;

  // One record per child element of the bank element, stored under its "name";
  // a record it replaces releases its sound.
  void LoadRecords(const pugi::xml_node& bank);
  // Reads the attributes of a record element with their defaults; sound null.
  static void ReadRecord(JCSoundRecord& record, const pugi::xml_node& element);

  // Acquires from the repository the sound of each record that has none; a file
  // that cannot be loaded leaves its record without a sound. 1.
  int LoadSounds();
  // Releases each record's sound in the repository and forgets it; a track the
  // playlist loops stops looping (it plays to its end), since nothing could stop
  // it any more. 1.
  int ReleaseSounds();

  // Restarts the record's sound at the bank's volume, once, not looping (nothing at volume 0). -1
  // for an unknown record or one without a sound; otherwise 1.
  int Play(const std::string& recordName);
  // Stores the volume (a gain, 1 = as recorded) and sets it on every record's sound.
  void SetVolume(float volume);
  float GetVolume() const { return volume_; }

  // -1 without records. Else the playlist is on at its first record in name
  // order, which is played when it has a sound and the volume is above 0; 1.
  // The track of a bank of one record loops, without a gap; in a bank of
  // several records every track plays once. Only the current track holds its
  // sound: the others, when their sounds came from the repository, give them
  // back (parked) until their turn.
  int StartPlaylist();
  // When the playlist is on and the current record's sound has ended (or it has
  // none, or it got no source because every source was taken): the next record
  // in name order, wrapping, is played, its sound acquired again when it was
  // parked, and the ended track's sound is parked.
  void NextTrack();

  bool IsPlaylistOn() const { return playlistOn_; }
  const JCSoundRecord* GetCurrent() const { return current_; }
  JCSoundRecord* FindRecord(const std::string& name);
  size_t GetRecordCount() const { return records_.size(); }

 private:
  // The record's sound, restarted at the bank's volume, looping or not, when it
  // has one and the volume is above 0.
  void PlayRecord(JCSoundRecord& record, bool loop);
  // Whether the playlist's tracks loop: only the track of a bank of one record.
  bool PlaylistLoopsTrack() const;
  // Gives the record's sound back to the repository and forgets it; the
  // playlist's current track stops looping first.
  void ReleaseRecordSound(JCSoundRecord& record);
  // A streamed track holds its file's bytes and a decoder (some 400 KB) for
  // as long as it has its sound, though it waits minutes for its turn: the
  // record gives a repository sound back and is marked parked.
  void ParkTrack(JCSoundRecord& record);
  // A parked record acquires its sound again (a file read and a decoder
  // opened: a few milliseconds).
  void UnparkTrack(JCSoundRecord& record);

  std::map<std::string, std::unique_ptr<JCSoundRecord>> records_;  // name order = playlist order
  float volume_ = 1.0f;
  bool playlistOn_ = false;
  JCSoundRecord* current_ = nullptr;
};

}  // namespace QOR
