#pragma once

#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/JCFileSystem.h"
#include "game/shell/JCPlayer.h"

namespace QOR {

// Every profile, the current one, and the players file "players.xml" of the
// save folder. The file is only ever replaced whole (written beside it and
// renamed over it), and a file that cannot be read is moved aside, never
// written over.
class JCPlayerManager {
 public:
  // What the last Load found.
  enum LoadState : int {
    kNotLoaded = 0,
    kLoaded = 1,
    kMissing = 2,     // no players file yet: a first start
    kUnreadable = 3,  // the file did not parse; it was moved aside
    kDamaged = 4,     // it parsed, but not every player could be read as it was (a player
                      // not whole, two of one name, characters that are no text): a copy
                      // was kept and the player told
  };

  // Makes the profile object a loaded "player" element is read into.
  using PlayerFactory = std::function<std::unique_ptr<JCPlayer>()>;
  // Told of every change of the current player (null: none), whichever call
  // made it, with the player that was current before, so that whoever acts on
  // the old player lets it go. `removed`: the manager let the old player go by
  // itself because it was removed; it is deleted once the listener returns.
  using CurrentListener = std::function<void(JCPlayer* current, JCPlayer* previous, bool removed)>;
  // Told once, with a text for the player, when the players file could not be
  // read and was moved aside. By default the text goes to a message box.
  using Notifier = std::function<void(const std::string& text)>;

  JCPlayerManager();
  ~JCPlayerManager();
  JCPlayerManager(const JCPlayerManager&) = delete;
  JCPlayerManager& operator=(const JCPlayerManager&) = delete;

  void SetPlayerFactory(PlayerFactory factory) { factory_ = std::move(factory); }
  void SetCurrentListener(CurrentListener listener) { currentListener_ = std::move(listener); }
  void SetNotifier(Notifier notifier) { notifier_ = std::move(notifier); }

  // Takes the player; false (and the player is deleted) when its name is
  // taken. The first player of an empty manager becomes current.
  bool AddPlayer(JCPlayer* player);
  // Deletes the first player of that name; a current player stops being current first.
  bool RemovePlayer(const std::wstring& name);
  JCPlayer* FindPlayer(const std::wstring& name) const;
  bool SetCurrentPlayer(JCPlayer* player);
  bool SetCurrentPlayerByName(const std::wstring& name);
  // The one record of who plays now: others ask here, or hear of each change
  // through the current listener.
  JCPlayer* GetCurrentPlayer() const { return current_; }
  // Makes exactly this profile current (null: none), even one the manager
  // does not hold: for the game's player switch, and for a level played by a
  // profile of its own (the headless level driver, tests, benchmarks). A
  // profile it does not hold is neither saved nor deleted here.
  void SetCurrentProfile(JCPlayer* profile) { SetCurrent(profile, false); }
  int GetPlayerCount() const { return static_cast<int>(players_.size()); }
  std::vector<std::wstring> GetPlayerNames() const;
  // Renames a held player; refused for an empty name or one another player has.
  bool RenamePlayer(JCPlayer* player, const std::wstring& name);

  // Reads folder + "players.xml". False when it is missing or unreadable (then
  // nothing changes; an unreadable file, or a folder or anything else that is
  // not a file standing in its place, is moved aside under a new name and the
  // player is told once). A link is followed. The hash is not used.
  bool Load(const std::string& folder, const std::string& hash = std::string());
  LoadState GetLoadState() const { return loadState_; }
  // Where an unreadable players file was moved, or a damaged one copied ("" when none was).
  const std::string& GetMovedAsidePath() const { return movedAside_; }

  // Writes folder + "players.xml" (creating the folder), replacing the old
  // file only once the new one is whole on the disk; when the players file is
  // a symbolic link, the file it points to is replaced and the link stays.
  // False, with a log line, when it could not; the old file is then kept and
  // `fault` says why. `hash` receives the hash text, always empty.
  bool Save(const std::string& folder, std::string* hash = nullptr, FileFault* fault = nullptr);

  // The bytes Save writes.
  std::string ToXmlText() const;

  static constexpr const char* kFileName = "players.xml";
  // The name given on loading to a player whose name is empty (or was made
  // only of characters that are no text): the name the game gives its
  // default player.
  static constexpr const wchar_t* kUnnamed = L"player";

 private:
  void SetCurrent(JCPlayer* player, bool removed);
  std::string MoveAside(const std::string& path);
  // Writes the bytes of the players file as it was under a name nothing has
  // yet; that name, or "" when it could not.
  std::string KeepCopy(const std::string& path, const std::string& bytes);
  // Tells the player (once per load) what became of the players file.
  void Tell(const std::string& text);

  JCPlayer* current_ = nullptr;
  std::list<std::unique_ptr<JCPlayer>> players_;
  PlayerFactory factory_;
  CurrentListener currentListener_;
  Notifier notifier_;
  LoadState loadState_ = kNotLoaded;
  std::string movedAside_;
  // The file parsed but some players fell back to defaults: before it is
  // first replaced it is kept under a new name.
  std::string keepBeforeSave_;
};

}  // namespace QOR
