#pragma once

#include <map>
#include <memory>
#include <string>

#include <pugixml.hpp>

#include "engine/media/sound/JCSoundBank.h"

namespace QOR {

// Every sound bank of "sound.xml", by name, and the playlist timer that steps
// the banks' playlists. Created at start-up, loaded on the loading thread, then
// used and updated once per frame on the main thread.
class JCSoundBankSet {
 public:
  JCSoundBankSet() = default;
  JCSoundBankSet(const JCSoundBankSet&) = delete;
  JCSoundBankSet& operator=(const JCSoundBankSet&) = delete;

  // root: the document's root element (a document is taken as its root
  // element). Every child element is a bank stored under its "name"; a repeated
  // name (in this document or a later one) replaces the earlier bank, which
  // releases its sounds.
  void Load(const pugi::xml_node& root);
  JCSoundBank* FindBank(const std::string& name);

  // The bank's LoadSounds / ReleaseSounds; nothing for an unknown bank.
  void LoadBank(const std::string& name);
  void ReleaseBank(const std::string& name);

  // -1 for an unknown bank; else the bank's volume is set: 1.
  int SetVolume(const std::string& bankName, float volume);
  // -1 for an unknown bank; else the bank's Play.
  int Play(const std::string& bankName, const std::string& recordName);
  // Starts the timer (also for an unknown bank, which answers -1); else
  // period = periodSeconds, elapsed 0, and the bank's StartPlaylist.
  int StartPlaylist(const std::string& bankName, float periodSeconds);
  // Once per frame: while the timer runs, adds the frame time; every period,
  // each bank whose playlist is on (in name order) goes to its next track.
  void Update();

  bool IsTimerRunning() const { return timerRunning_; }
  float GetPeriod() const { return periodSeconds_; }

 private:
  std::map<std::string, std::unique_ptr<JCSoundBank>> banks_;
  bool timerRunning_ = false;
  float periodSeconds_ = 1.0f;
  float elapsedSeconds_ = 0.0f;
};

}  // namespace QOR
