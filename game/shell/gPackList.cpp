/*
 * Reads the game's packs from the data tree and tracks which pack and level are being played. Load
 * walks Pack01, Pack02 and on until a folder is missing. For each folder it registers the folder
 * and the extra repositories its descriptor lists, then builds a gPackInfo. That gPackInfo counts
 * each level file's special cards and either hands the "levels" node to a level page list or keeps
 * a copy of it. The current pack is held by name and looked up on each call. Player progress comes
 * through the player source and is withheld while a level file is played.
 */
#include "game/shell/gPackList.h"

#include <atomic>
#include <cstdio>
#include <sstream>

#include "engine/core/JCFileSystem.h"
#include "engine/core/JCResourceRepository.h"
#include "engine/core/JCXmlHandle.h"
#include "engine/core/JCStringTable.h"
#include "engine/gui/JCGuiLoader.h"
#include "game/shell/gPackProgress.h"
#include "game/shell/gPlayer_Solitaire.h"

namespace QOR {

namespace {
// This process-wide flag is read by every gPackInfo's GetScoreToWin. It is atomic, so it can be
// written and read from different threads.
std::atomic<bool> inAppEdition{false};
}  // namespace

void gPackInfo::SetInAppEdition(bool inApp) { inAppEdition = inApp; }

gPackInfo::gPackInfo(int number, const std::string& folder, const pugi::xml_node& element,
                     JCResourceRepository& repository, const JCStringTable* strings,
                     const gLevelPagesFactory& pagesFactory)
    : folder_(folder), number_(number) {
  name_ = element.attribute("name").as_string();
  nameInGame_ = element.attribute("name_in_game").as_string();
  scoreToWin_ = element.attribute("score_2_win").as_int(0);
  scoreToWinMobile_ = element.attribute("score_2_win_mobile").as_int(0);
  background_ = element.attribute("background").as_string();
  size_ = JS_VECTOR2(std::string(element.attribute("size").as_string()));
  showLevelNumber_ = element.attribute("show_lvl_number").as_bool(false);
  // The inapp_key attribute is split on whitespace, so "a b" gives two keys and an absent
  // attribute gives none.
  std::istringstream keys(element.attribute("inapp_key").as_string());
  for (std::string key; keys >> key;) inAppKeys_.push_back(key);

  // The GUI subtree is loaded into this pack's own tree, and its texts are localised only when a
  // string table was given.
  if (const pugi::xml_node gui = element.child("GUI")) {
    LoadGuiFromXml(*this, gui);
    if (strings) LocaliseGuiTexts(GetRoot(), *strings);
  }

  const pugi::xml_node levels = element.child("levels");
  for (const pugi::xml_node level : levels.children()) {
    if (level.type() != pugi::node_element) continue;
    const std::string file = level.attribute("file").as_string();
    // The repository key is the pack folder and the file name joined by a space, as in "Pack01
    // level.xml".
    const std::string key = folder_ + " " + file;
    int special = 0;
    {
      const JCXmlHandle document = AcquireConfigXml(&repository, key);
      // The cards are the children of the document's "level" element.
      for (const pugi::xml_node card : document->child("level").children("card")) {
        // Only cards whose isSpecial is true are counted; a card without the attribute counts as
        // not special.
        if (card.attribute("isSpecial").as_bool(false)) ++special;
      }
    }
    // Entries follow the order of the element children of "levels", so GetLevel(i) is the i-th
    // level element.
    levels_.emplace_back(file, special);
  }
  // An empty factory leaves pages_ null, and so does a factory that returns null; in both cases a
  // copy of the levels node is kept instead.
  if (pagesFactory) pages_ = pagesFactory();
  if (pages_) {
    pages_->SetPack(this);
    pages_->Load(levels, strings);
  } else if (levels) {
    // The copy is made only when a "levels" node exists; otherwise GetLevelsLayout yields an empty
    // node.
    levelsLayout_.append_copy(levels);
  }
}

const gLevelEntry* gPackInfo::GetLevel(int index) const {
  // A negative or past-the-end index returns null.
  if (index < 0 || static_cast<size_t>(index) >= levels_.size()) return nullptr;
  return &levels_[static_cast<size_t>(index)];
}

int gPackInfo::GetSpecialCardTotal() const {
  int total = 0;
  for (const gLevelEntry& level : levels_) total += level.GetSpecialCardCount();
  return total;
}

// The flag is read on every call, so a later SetInAppEdition changes every pack's answer at once.
int gPackInfo::GetScoreToWin() const { return inAppEdition ? scoreToWinMobile_ : scoreToWin_; }

gPackList::gPackList(JCResourceRepository& repository, const JCStringTable* strings)
    : repository_(repository), strings_(strings) {}

// Unused resources are released before any repository is removed. After that, each extra
// repository is unregistered, and then each pack's folder is unregistered and that pack destroyed
// in turn.
gPackList::~gPackList() {
  repository_.ReleaseUnused();
  for (const std::string& extra : extraRepositories_) repository_.RemoveRepository(extra.c_str());
  for (auto& pack : packs_) {
    repository_.RemoveRepository(pack->GetFolder().c_str());
    pack.reset();
  }
}

std::string gPackList::FolderName(int number) {
  char name[32];
  // The width 2 is passed as the * argument, so 1 gives "Pack01" and 12 gives "Pack12", while 100
  // gives "Pack100".
  std::snprintf(name, sizeof name, "Pack%0*i", 2, number);
  return name;
}

void gPackList::Load(const std::string& resourcesFolder) {
  std::string base = resourcesFolder;
  // A slash is added only to a non-empty base, so "" looks for "Pack01" in the current folder and
  // "data" looks for "data/Pack01".
  if (!base.empty() && base.back() != '/') base += '/';
  for (int n = 1;; ++n) {
    const std::string folder = FolderName(n);
    // The first missing number ends the scan: with Pack01, Pack02 and Pack04 present, only two
    // packs load.
    if (GetPathKind(base + folder) != kPathFolder) break;
    // The folder is registered before its descriptor is acquired through the repository under a
    // key that starts with the folder name.
    repository_.AddRepository(folder.c_str());
    const std::string key = folder + " Description.xml";
    const JCXmlHandle document = AcquireConfigXml(&repository_, key);
    const pugi::xml_node element = document->document_element();
    for (const pugi::xml_node extra : element.child("resource_list").child("pack").children()) {
      const std::string value = extra.attribute("value").as_string();
      // Entries without a value are skipped. Every other value is registered and remembered so
      // that the destructor can remove it.
      if (value.empty()) continue;
      repository_.AddRepository(value.c_str());
      extraRepositories_.push_back(value);
    }
    // Pack numbers start at zero: folder Pack01 becomes number 0.
    packs_.push_back(std::make_unique<gPackInfo>(n - 1, folder, element, repository_, strings_, pagesFactory_));
  }
}

gPackInfo* gPackList::GetPack(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= packs_.size()) return nullptr;
  return packs_[static_cast<size_t>(index)].get();
}

// This is a linear search by name; when names repeat, the pack loaded first is returned.
gPackInfo* gPackList::FindPack(const std::string& name) const {
  for (const auto& pack : packs_) {
    if (pack->GetName() == name) return pack.get();
  }
  return nullptr;
}

// A pack is listed at most once even if several of its keys match, because the inner loop stops at
// the first match.
std::vector<gPackInfo*> gPackList::FindPacksByInAppKey(const std::string& product) const {
  std::vector<gPackInfo*> found;
  for (const auto& pack : packs_) {
    for (const std::string& key : pack->GetInAppKeys()) {
      if (key == product) {
        found.push_back(pack.get());
        break;
      }
    }
  }
  return found;
}

void gPackList::SetCurrentPackByIndex(int index) {
  // An out-of-range index leaves the current pack unchanged.
  if (const gPackInfo* pack = GetPack(index)) SetCurrentPackName(pack->GetName());
}

int gPackList::GetCurrentPackNumber() const {
  const gPackInfo* pack = GetCurrentPack();
  // Returns -1 when no loaded pack has the current name, including before any pack has been
  // chosen.
  return pack ? pack->GetNumber() : -1;
}

const gLevelEntry* gPackList::GetCurrentLevel() const {
  const gPackInfo* pack = GetCurrentPack();
  return pack ? pack->GetLevel(currentLevel_) : nullptr;
}

gPackProgress* gPackList::GetPackProgress(const std::string& name, int difficulty) const {
  // With no source set, or a source that returns null, there is no player and therefore no
  // progress.
  gPlayer_Solitaire* player = playerSource_ ? playerSource_() : nullptr;
  return player ? player->FindPackProgress(name, difficulty) : nullptr;
}

gPackProgress* gPackList::GetCurrentPackProgress() const {
  // A difficulty of -1 makes the player answer from the list of its current difficulty.
  return levelFile_ ? nullptr : GetPackProgress(currentPack_, -1);
}

gLevelInfo* gPackList::GetCurrentLevelInfo() const {
  gPackProgress* record = GetCurrentPackProgress();
  return record ? record->GetLevelInfo(currentLevel_) : nullptr;
}

int gPackList::GetScoreMissing(const std::string& name, int difficulty) const {
  const gPackInfo* pack = FindPack(name);
  const gPackProgress* record = GetPackProgress(name, difficulty);
  // An unknown pack, or a pack the player has no record of, reports 0 missing.
  if (!pack || !record) return 0;
  // For example, a score to win of 50 and a total of 42 gives 8, while a total of 60 gives 0
  // because the result is not allowed below zero.
  const int missing = pack->GetScoreToWin() - record->GetTotalScore();
  return missing > 0 ? missing : 0;
}

bool gPackList::AllPacksWon(int difficulty) const {
  for (const auto& pack : packs_) {
    const gPackProgress* record = GetPackProgress(pack->GetName(), difficulty);
    // A pack without a progress record counts as not won; with no packs loaded the answer is true.
    if (!record || record->GetTotalScore() < pack->GetScoreToWin()) return false;
  }
  return true;
}

}  // namespace QOR
