#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/gui/JCPages.h"
#include "engine/gui/JCPagesItem.h"

namespace QOR {

class gPackInfo;
class gcPages_Pack;

// One pack on the pack pages. Its widgets are the pack descriptor's own tree,
// lent to the item while it lives (the pack keeps owning them); its index is
// the pack's number.
class gcPagesItem_Pack : public JCPagesItem {
 public:
  static constexpr int32_t kLabelScore = 3;
  // The image beside the score: it shows the lock while the pack is locked.
  static constexpr int32_t kScoreIcon = 4;

  gcPagesItem_Pack(gPackInfo* pack, int32_t index, const gcPages_Pack* pages = nullptr);
  ~gcPagesItem_Pack() override;

  int32_t OnMessage(int32_t message, float a, float b, float c, void* d) override;
  // Score and lock from the current player's progress in the current difficulty;
  // a locked pack is drawn faded, with the pages' lock icon beside its score.
  void Refresh() override;

  int32_t GetIndex() const { return index_; }
  gPackInfo* GetPack() const { return pack_; }
  bool IsOpen() const { return open_; }
  const std::wstring& GetScoreText() const { return scoreText_; }
  const std::wstring& GetPackName() const { return packName_; }

 private:
  std::wstring packName_;
  std::wstring scoreText_;
  void ShowLock(bool locked);

  gPackInfo* pack_ = nullptr;            // not owned
  const gcPages_Pack* pages_ = nullptr;  // the owner, for its locked look
  std::string openIcon_;                 // the score icon's own texture
  int32_t index_ = 0;
  bool open_ = false;
};

// The pages of every pack of the pack list, in pack order, after the items of
// the layout itself.
class gcPages_Pack : public JCPages {
 public:
  // The layout's "locked_icon" (a texture key) and "locked_alpha" (0 to 1)
  // give a locked pack its look; without them it looks as an open one.
  void LoadLayout(const pugi::xml_node& node, const JCStringTable* strings) override;
  void LoadLayoutFile(const std::string& key) override;
  void RefreshItems();
  const std::string& GetLockedIcon() const { return lockedIcon_; }
  float GetLockedAlpha() const { return lockedAlpha_; }

 private:
  // One item per pack of the pack list, from pack 0 until the list has no more.
  void AddPackItems();

  std::string lockedIcon_;
  float lockedAlpha_ = 1.0f;
};

}  // namespace QOR
