#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/gui/JCPages.h"
#include "engine/gui/JCPagesItem.h"
#include "game/shell/gPackList.h"

namespace QOR {

class gPackProgress;
class gLevelInfo;

// One level on a pack's level pages; its index is the level's.
class gLevel_Item : public JCPagesItem {
 public:
  static constexpr int32_t kLabelNumber = 2;
  static constexpr int32_t kLabelScore = 3;

  gLevel_Item(const pugi::xml_node& node, const JCStringTable* strings, int32_t index, gPackInfo* pack);

  // The base, then the item shows the player's record.
  void LoadResources() override;
  void Refresh() override;

  int32_t GetIndex() const { return index_; }
  bool IsOpen() const { return open_; }
  const std::wstring& GetScoreText() const { return scoreText_; }
  const std::wstring& GetNumberText() const { return numberText_; }

 private:
  std::wstring separator_;
  std::wstring scoreText_;
  std::wstring numberText_;
  gPackInfo* pack_ = nullptr;  // not owned
  int32_t index_ = 0;
  bool showNumber_ = false;
  bool open_ = true;
};

// One line of the level scores: a level's throws and the pack score up to it.
class gLevel_Score_Item : public JCPagesItem {
 public:
  static constexpr int32_t kLabelLevel = 1;
  static constexpr int32_t kLabelThrows = 2;
  static constexpr int32_t kLabelScore = 3;

  gLevel_Score_Item(const pugi::xml_node& node, const JCStringTable* strings);
  // Nothing without progress.
  void Refresh(const gPackProgress* progress, const gPackInfo* pack);

  int32_t GetLevel() const { return level_; }

 private:
  int32_t level_ = 0;  // from 1
  std::wstring separator_;
};

// A pack's level pages: made by the pack descriptor through the screens'
// factory and owned by it; the levels window only borrows them.
class gPages_Level : public JCPages, public gILevelPages {
 public:
  void SetPack(gPackInfo* pack) override { pack_ = pack; }
  void Load(const pugi::xml_node& levels, const JCStringTable* strings) override {
    strings_ = strings;
    LoadLayout(levels, strings);
  }
  std::unique_ptr<JCPagesItem> CreateItem(const pugi::xml_node& node, int32_t index) override;
  void OnItemClicked(JCPagesItem* item) override;

  gPackInfo* GetPack() const { return pack_; }
  gLevel_Item* GetLastClicked() const { return last_; }

  // The factory the globals' pack list makes level pages with.
  static std::unique_ptr<gILevelPages> Make();

 private:
  static void OnBlackScreenShown(void* pages);
  static void OnFromBeginAnswer(void* pages, bool yes);

  gPackInfo* pack_ = nullptr;  // the owner
  gLevel_Item* last_ = nullptr;
  const JCStringTable* strings_ = nullptr;
};

}  // namespace QOR
