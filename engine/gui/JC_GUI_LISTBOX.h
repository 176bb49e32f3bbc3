#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/gui/JCHitArea.h"
#include "engine/gui/JC_GUI_OBJECT.h"
#include "engine/media/drawing/JCTexturedQuad.h"

namespace QOR {

class JCBitmapFont;
class JC_GUI_PANEL;

// Rows of text on a panel, one of which can be selected by the pointer or by
// the up and down keys. The first rows are the ones shown. Texts are drawn as
// they stand, never used as a format.
class JC_GUI_LISTBOX : public JC_GUI_OBJECT {
 public:
  static constexpr uint32_t kNoLimit = std::numeric_limits<uint32_t>::max();
  static constexpr int32_t kAllRows = 99999;  // what a visible count of 0 means
  static constexpr int32_t kInsetDivisor = 20;
  static constexpr uint32_t kBlack = 0xFF000000u;

  JC_GUI_LISTBOX(int32_t id, const std::string& selectionKey, const std::string& panelKey,
                 const std::string& sliderKey, const std::string& fontTextureKey, const std::string& fontKey,
                 float sliderButtonDistance);
  ~JC_GUI_LISTBOX() override;

  // Only while there are fewer rows than the maximum.
  void AddItem(const std::wstring& text);
  void AddNumber(int32_t number);
  void Clear();
  // Empty past the last row.
  std::wstring GetItem(int32_t index) const;
  // Null when no row is selected, the list being empty included.
  const std::wstring* GetSelectedItem() const;
  // The last row equal to the text; unchanged when none is.
  void SelectItem(const std::wstring& text);
  int32_t GetSelected() const { return selected_; }
  size_t GetCount() const { return rows_.size(); }

  void SetMaxRows(uint32_t maxRows) { maxRows_ = maxRows; }
  uint32_t GetMaxRows() const { return maxRows_; }
  // 0 shows every row; the row height follows.
  void SetVisibleCount(int32_t count);
  int32_t GetVisibleCount() const { return visibleCount_; }
  int32_t GetRowHeight() const { return rowHeight_; }
  void SetFontColor(uint32_t argb);
  void SetSelectedColor(uint32_t argb) { selectedColor_ = argb; }
  uint32_t GetFontColor() const { return normalColor_; }
  uint32_t GetSelectedColor() const { return selectedColor_; }
  void SetLeftMargin(int32_t margin) { leftMargin_ = margin; }
  void SetUpperMargin(int32_t margin) { upperMargin_ = margin; }
  void SetRowTexture(const std::string& key) { rowKey_ = key; }
  // Kept from the description; the list draws no slider.
  void SetSliderDistance(int32_t distance) { sliderDistance_ = distance; }
  const std::string& GetSliderTexture() const { return sliderKey_; }
  float GetSliderButtonDistance() const { return sliderButtonDistance_; }

  void Draw() override;
  JS_GUI_EVENT* OnPointerUp() override;
  JS_GUI_EVENT* OnPointerDown() override;
  JS_GUI_EVENT* OnPointerMove() override;
  float GetWidth() const override;
  float GetHeight() const override;
  JCTexture* GetTexture() const override;
  // Kept before the first load and applied then.
  void SetSize(int32_t width, int32_t height) override;
  void LoadResources() override;
  void ReleaseResources() override;
  void SetAlpha(float alpha) override;

  bool IsCreated() const { return created_; }
  JC_GUI_PANEL* GetPanel() const { return panel_.get(); }

 private:
  void UpdateRowHeight();
  void ApplySize();

  std::string rowKey_;
  std::string selectionKey_;
  std::string fontTextureKey_;
  std::string fontKey_;
  std::string sliderKey_;
  float sliderButtonDistance_ = 1.5f;
  int32_t sliderDistance_ = 0;
  std::unique_ptr<JCHitArea> hitArea_;
  bool created_ = false;
  uint32_t maxRows_ = kNoLimit;
  int32_t visibleCount_ = 3;
  int32_t selected_ = 0;
  int32_t rowHeight_ = 1;
  std::unique_ptr<JC_GUI_PANEL> panel_;
  std::unique_ptr<JCBitmapFont> font_;
  uint32_t normalColor_ = kBlack;
  uint32_t selectedColor_ = kBlack;
  JCTexturedQuad selectionQuad_;
  JCTexturedQuad rowQuad_;
  JS_TRANSFORM3 rowTransform_;  // child of the widget's; moved row by row
  bool hasRowQuad_ = false;
  std::vector<std::wstring> rows_;
  int32_t leftMargin_ = 0;
  int32_t upperMargin_ = 0;
};

}  // namespace QOR
