#pragma once

#include <functional>
#include <list>
#include <string>

#include "engine/core/gPlist.h"
#include "game/shell/JCPlayer.h"
#include "game/shell/gPackProgress.h"

namespace QOR {

class JCTexture;

// The game's profile: the engine profile plus the counters, the progress of
// every pack in both difficulties, the difficulty and the purchase flag.
// Difficulty arguments: 0 easy, 1 hard, anything else the current list.
class gPlayer_Solitaire : public JCPlayer {
 public:
  gPlayer_Solitaire();
  gPlayer_Solitaire(const gPlayer_Solitaire& other);
  gPlayer_Solitaire& operator=(const gPlayer_Solitaire&) = delete;
  // The counters' observer is dropped first, so nothing is told about a
  // profile that is going away.
  ~gPlayer_Solitaire() override;

  // False when the profile could not be read whole (a malformed counters
  // dictionary: the counters keep their defaults, everything else is read).
  // A card-face set the globals' list lacks becomes the classic one, noted
  // among the load changes.
  bool LoadXml(const pugi::xml_node& node) override;
  bool SaveXml(pugi::xml_node node) const override;
  bool LoadBinary(JCBinaryStream& stream) override;
  bool SaveBinary(JCBinaryStream& stream) const override;

  // Adding to "player_money" also adds to "player_money_counter".
  void AddCounter(const char* name, int delta);
  // Stops at 0; "player_money_counter" is left alone.
  void SubtractCounter(const char* name, int amount);
  void SetCounter(const char* name, int value);
  int GetCounter(const char* name) const { return counters_.GetInt(name); }
  gPlist& GetPlist() { return counters_; }
  const gPlist& GetPlist() const { return counters_; }
  void SetCounterListener(void* owner, gPlist::Observer observer) { counters_.SetObserver(observer, owner); }
  void ResetCounters();

  int GetDifficulty() const { return difficulty_; }
  void SetDifficulty(int difficulty);
  bool IsInAppBought() const { return inapp_bought_; }

  // A trophy the player has earned stays earned, whatever its statistic does
  // later (money spent, a pack started again): the record is the item
  // kTrophyItemPrefix + the trophy's name, count 1, of the items map.
  static constexpr const char* kTrophyItemPrefix = "trophy:";
  bool HasTrophy(const std::string& name) const;
  void RecordTrophy(const std::string& name);
  void SetInAppBought(bool bought) { inapp_bought_ = bought; }

  gPackProgress* FindPackProgress(const std::string& pack, int difficulty);
  gLevelInfo* GetLevelInfo(const std::string& pack, int level, int difficulty);
  void OpenPack(const std::string& pack, int difficulty);
  void OpenNextLevel(const std::string& pack, int difficulty);
  // Works on the hard list, as every caller of the game expects.
  void SetLastLevel(const std::string& pack, int level);
  bool IsSecondPackOpen() const;

  int GetEasyTotal() const;
  int GetHardTotal() const;
  int CountPacksWithScore(int score, int difficulty);
  // Records whose total equals the special-card total of the pack of that name;
  // `specialCardTotal` answers -1 for a pack that no longer exists, and such a
  // record is skipped.
  int CountPacksCompleted(int difficulty, const std::function<int(const std::string&)>& specialCardTotal);

  std::list<gPackProgress>& GetPacks(int difficulty);

  // The texture of the face set "player_faces_id" names (through the globals'
  // card-face list), held from the repository; a texture held before is
  // released first. A set the list lacks becomes the classic one (the counter
  // too). Without a texture the renderer's default texture stands in.
  void LoadCardFaces();
  void ReleaseCardFaces();
  JCTexture* GetCardFaces() const;

 private:
  gPlist counters_;
  std::list<gPackProgress> easy_;
  std::list<gPackProgress> hard_;
  std::list<gPackProgress>* current_ = &easy_;
  int difficulty_ = 0;
  bool inapp_bought_ = false;
  // Held from the repository (null: the default texture); its key lets a copy
  // take a reference of its own, so that each profile releases only its own.
  JCTexture* cardFaces_ = nullptr;
  std::string cardFacesKey_;
};

}  // namespace QOR
