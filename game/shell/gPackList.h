#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/core/JS_VECTOR2.h"
#include "engine/gui/JC_GUI_OBJECT.h"

namespace QOR {

class JCResourceRepository;
class JCStringTable;
class gPackProgress;
class gLevelInfo;
class gPlayer_Solitaire;
class gPackInfo;

// The paged list of a pack's levels. The screens layer makes it and installs
// its factory; until one is installed the pack keeps the "levels" node itself.
class gILevelPages {
 public:
  virtual ~gILevelPages() = default;
  // The pack that owns the pages, told before Load.
  virtual void SetPack(gPackInfo* pack) { (void)pack; }
  virtual void Load(const pugi::xml_node& levels, const JCStringTable* strings) = 0;
};
using gLevelPagesFactory = std::function<std::unique_ptr<gILevelPages>()>;

// One level file of a pack and its count of special cards.
class gLevelEntry {
 public:
  gLevelEntry(std::string file, int specialCards) : file_(std::move(file)), special_(specialCards) {}
  const std::string& GetFile() const { return file_; }
  int GetSpecialCardCount() const { return special_; }

 private:
  std::string file_;
  int special_ = 0;
};

// One pack's descriptor (" Description.xml" of its folder) with its own GUI.
class gPackInfo : public JCGuiTree {
 public:
  // Reads the descriptor's document element; the level files are read through
  // the repository (a missing or malformed one ends the program with its box).
  gPackInfo(int number, const std::string& folder, const pugi::xml_node& element, JCResourceRepository& repository,
            const JCStringTable* strings, const gLevelPagesFactory& pagesFactory);

  const std::string& GetName() const { return name_; }
  const std::string& GetNameInGame() const { return nameInGame_; }
  const std::string& GetFolder() const { return folder_; }
  int GetNumber() const { return number_; }
  const std::string& GetBackground() const { return background_; }
  const JS_VECTOR2& GetSize() const { return size_; }
  bool IsShowLevelNumber() const { return showLevelNumber_; }
  const std::vector<std::string>& GetInAppKeys() const { return inAppKeys_; }
  std::string GetInAppKey() const { return inAppKeys_.empty() ? std::string() : inAppKeys_.front(); }
  int GetLevelCount() const { return static_cast<int>(levels_.size()); }
  const gLevelEntry* GetLevel(int index) const;
  int GetSpecialCardTotal() const;
  // "score_2_win_mobile" when the edition sells products, else "score_2_win".
  int GetScoreToWin() const;
  gILevelPages* GetLevelPages() const { return pages_.get(); }
  // The "levels" node kept while no level page list is installed.
  pugi::xml_node GetLevelsLayout() const { return levelsLayout_.document_element(); }

  // Whether the edition has in-app products; the globals set it from the edition.
  static void SetInAppEdition(bool inApp);

 private:
  std::unique_ptr<gILevelPages> pages_;
  pugi::xml_document levelsLayout_;
  std::vector<gLevelEntry> levels_;
  std::string name_;
  std::string nameInGame_;
  std::vector<std::string> inAppKeys_;
  std::string background_;
  std::string folder_;
  JS_VECTOR2 size_;
  int scoreToWin_ = 0;
  int scoreToWinMobile_ = 0;
  bool showLevelNumber_ = false;
  int number_ = 0;
};

// Every pack of the data tree (Pack01, Pack02, ... up to the first gap), and
// the pack and level being played.
class gPackList {
 public:
  gPackList(JCResourceRepository& repository, const JCStringTable* strings);
  ~gPackList();
  gPackList(const gPackList&) = delete;
  gPackList& operator=(const gPackList&) = delete;

  void SetLevelPagesFactory(gLevelPagesFactory factory) { pagesFactory_ = std::move(factory); }
  // The table the packs' GUI texts are localised through (none: kept as keys).
  void SetStringTable(const JCStringTable* strings) { strings_ = strings; }
  // Who the current player is (the globals answer it); null: none.
  void SetPlayerSource(std::function<gPlayer_Solitaire*()> source) { playerSource_ = std::move(source); }

  // `resourcesFolder` is where the pack folders are looked for ("" for the
  // current folder).
  void Load(const std::string& resourcesFolder);

  int GetPackCount() const { return static_cast<int>(packs_.size()); }
  gPackInfo* GetPack(int index) const;
  gPackInfo* FindPack(const std::string& name) const;
  std::vector<gPackInfo*> FindPacksByInAppKey(const std::string& product) const;

  // Choosing a pack or a level ends a level file's play (below).
  void SetCurrentPackName(const std::string& name) {
    currentPack_ = name;
    levelFile_ = false;
  }
  void SetCurrentPackByIndex(int index);
  gPackInfo* GetCurrentPack() const { return FindPack(currentPack_); }
  const std::string& GetCurrentPackName() const { return currentPack_; }
  int GetCurrentPackNumber() const;
  void SetCurrentLevelIndex(int index) {
    currentLevel_ = index;
    levelFile_ = false;
  }
  int GetCurrentLevelIndex() const { return currentLevel_; }
  const gLevelEntry* GetCurrentLevel() const;

  // A level file named on the command line is being played. Its pack and
  // level, when it is one of a pack's, stay current so that it is shown as
  // that pack's level; but it is played outside every player's progress: the
  // current pack's and level's records are none, so its end stores no throws,
  // opens no level or pack and counts for no pack's trophy.
  void SetPlayingLevelFile(bool playing) { levelFile_ = playing; }
  bool IsPlayingLevelFile() const { return levelFile_; }

  // The current player's records of the current pack and level (current
  // difficulty); none while a level file is played.
  gPackProgress* GetCurrentPackProgress() const;
  gLevelInfo* GetCurrentLevelInfo() const;
  gPackProgress* GetPackProgress(const std::string& name, int difficulty) const;

  int GetScoreMissing(const std::string& name, int difficulty) const;
  bool AllPacksWon(int difficulty) const;

  // The folder name of pack number n (from 1): "Pack01", ..., "Pack10".
  static std::string FolderName(int number);

 private:
  JCResourceRepository& repository_;
  const JCStringTable* strings_;
  gLevelPagesFactory pagesFactory_;
  std::function<gPlayer_Solitaire*()> playerSource_;
  std::vector<std::unique_ptr<gPackInfo>> packs_;
  std::vector<std::string> extraRepositories_;
  std::string currentPack_;
  int currentLevel_ = -1;
  bool levelFile_ = false;
};

}  // namespace QOR
