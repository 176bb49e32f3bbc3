#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include <pugixml.hpp>

namespace QOR {

class JCBinaryStream;

// One person's profile as the engine knows it: name, volumes, tutorial flag,
// cursor choice and named item counts. The game's profile derives from it.
class JCPlayer {
 public:
  JCPlayer() = default;
  JCPlayer(const JCPlayer& other) = default;
  JCPlayer& operator=(const JCPlayer& other) = default;
  virtual ~JCPlayer() = default;

  // Reads the attributes of a "player" element and its "playeritems". Missing
  // volumes read as 0.0 and missing flags as false; volumes are gains and are
  // held to 0..1. False for an empty node.
  virtual bool LoadXml(const pugi::xml_node& node);
  // Writes the attributes and always a "playeritems" child.
  virtual bool SaveXml(pugi::xml_node node) const;
  // What the last LoadXml had to change to read the element (for the player's
  // notice, e.g. "its counters could not be read"); "" when nothing.
  const std::string& GetLoadNote() const { return loadNote_; }
  virtual bool LoadBinary(JCBinaryStream& stream);
  virtual bool SaveBinary(JCBinaryStream& stream) const;

  float GetSoundVolume() const { return sound_volume_; }
  void SetSoundVolume(float volume);
  float GetMusicVolume() const { return music_volume_; }
  void SetMusicVolume(float volume);

  // Renaming a player the manager holds goes through
  // JCPlayerManager::RenamePlayer, which keeps names unique and not empty.
  void SetName(const std::wstring& name) { name_ = name; }
  const std::wstring& GetName() const { return name_; }
  std::string GetNameUtf8() const;

  bool HasPassedTutorial() const { return passed_tutorial_; }
  void SetPassedTutorial(bool passed) { passed_tutorial_ = passed; }
  bool IsGameCursor() const { return game_cursor_; }
  void SetGameCursor(bool on) { game_cursor_ = on; }

  std::map<std::string, int>& Items() { return items_; }
  const std::map<std::string, int>& Items() const { return items_; }

  // What the last LoadXml had to change in the profile so that it can be
  // played, though it was read whole (one phrase each, told after the
  // player's name, e.g. "had the card faces 7, ..."); handed over once.
  std::vector<std::string> TakeLoadChanges();

 protected:
  void NoteLoadChange(std::string change) { loadChanges_.push_back(std::move(change)); }
  std::string loadNote_;

 private:
  std::vector<std::string> loadChanges_;
  std::map<std::string, int> items_;
  std::wstring name_;
  // Gains from 0 to 1: a new player starts at half volume.
  float sound_volume_ = 0.5f;
  float music_volume_ = 0.5f;
  bool passed_tutorial_ = false;
  bool game_cursor_ = true;
};

// A volume read from outside as a gain in 0..1 (NaN gives 0).
float ClampVolume(float volume);

}  // namespace QOR
