#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/gui/JCPages.h"
#include "engine/gui/JCPagesItem.h"

namespace QOR {

class gPackInfo;

// One pack on the pack pages. Its widgets are the pack descriptor's own tree,
// lent to the item while it lives (the pack keeps owning them); its index is
// the pack's number.
class gcPagesItem_Pack : public JCPagesItem {
 public:
  static constexpr int32_t kLabelScore = 3;

  gcPagesItem_Pack(gPackInfo* pack, int32_t index);
  ~gcPagesItem_Pack() override;

  int32_t OnMessage(int32_t message, float a, float b, float c, void* d) override;
  // Score and lock from the current player's progress in the current difficulty.
  void Refresh() override;

  int32_t GetIndex() const { return index_; }
  gPackInfo* GetPack() const { return pack_; }
  bool IsOpen() const { return open_; }
  const std::wstring& GetScoreText() const { return scoreText_; }
  const std::wstring& GetPackName() const { return packName_; }

 private:
  std::wstring packName_;
  std::wstring scoreText_;
  gPackInfo* pack_ = nullptr;  // not owned
  int32_t index_ = 0;
  bool open_ = false;
};

// The pages of every pack of the pack list, in pack order, after the items of
// the layout itself.
class gcPages_Pack : public JCPages {
 public:
  void LoadLayout(const pugi::xml_node& node, const JCStringTable* strings) override;
  void LoadLayoutFile(const std::string& key) override;
  void RefreshItems();

 private:
  // One item per pack of the pack list, from pack 0 until the list has no more.
  void AddPackItems();
};

}  // namespace QOR
