#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "engine/core/JC_BASE.h"
#include "engine/core/JS_TRANSFORM3.h"
#include "engine/core/JS_VECTOR2.h"
#include "engine/gui/JCPagesItem.h"
#include "engine/gui/JCSlideEffect.h"
#include "engine/gui/JCSlideEffectDelegate.h"
#include "engine/gui/JC_GUI_OBJECT.h"

namespace pugi {
class xml_node;
}

namespace QOR {

class JCGUI_PageNumber;
class JCStringTable;
class JIPagesDelegate;

// Lays items out as a grid of cols by rows cells per page, the pages side by
// side, and turns between them with a slide: by dragging, by next and
// previous, or from a page-number widget. A window owns it (as one of its
// bots) and hands it the pointer, updates, draws and resources.
class JCPages : public JC_BASE, public JCSlideEffectDelegate {
 public:
  JCPages();
  ~JCPages() override;
  JCPages(const JCPages&) = delete;
  JCPages& operator=(const JCPages&) = delete;

  // 1 update, 2 draw, 47 to 49 the pointer (d = the button for 47 and 48;
  // -109: taken), 50 and 51 resources, 56 refresh, 12 position.
  int32_t OnMessage(int32_t message, float a, float b, float c, void* d) override;
  virtual void Draw();
  virtual void Update();
  virtual int32_t OnPointerUp(int32_t button);
  virtual int32_t OnPointerDown(int32_t button);
  virtual int32_t OnPointerMove();
  // Reads a layout node: its attributes, then one item per child. Item texts
  // are localised through the table when one is given.
  virtual void LoadLayout(const pugi::xml_node& node, const JCStringTable* strings);
  // The layout file by resource key; a missing or broken file ends the
  // process through the XML guard.
  virtual void LoadLayoutFile(const std::string& key);
  virtual void Refresh();
  virtual void LoadResources();
  virtual void ReleaseResources();
  virtual bool NextPage() { return slide_.NextPage(); }
  virtual bool PrevPage() { return slide_.PrevPage(); }
  virtual void SetPosition(float x, float y);
  // The pages' own item for a node; none by default (a plain item is made).
  virtual std::unique_ptr<JCPagesItem> CreateItem(const pugi::xml_node& /*node*/, int32_t /*index*/) {
    return nullptr;
  }
  virtual void OnItemClicked(JCPagesItem* /*item*/) {}

  void OnDragStarted() override;
  void OnPageChanged(int32_t page) override;

  void AddItem(std::unique_ptr<JCPagesItem> item);
  // Not owned; it shows the page count (only from 2 pages on) and turns the
  // pages while sliding is active; otherwise its arrows leave it on the page shown.
  void SetPageNumberWidget(JCGUI_PageNumber* widget);
  // Jumps there without animation; false for a page that does not exist.
  bool GoToPage(int32_t page) { return slide_.JumpToPage(page); }
  bool HasNextPage() const { return currentPage_ + 1 < pageCount_; }
  bool HasPrevPage() const { return currentPage_ != 0; }
  void SetDelegate(JIPagesDelegate* delegate) { delegate_ = delegate; }
  void SetSlideActive(bool active);
  void SetSlideAllowed(bool allowed);
  bool IsSlideAllowed() const { return slideAllowed_; }
  void SetParent(const JS_TRANSFORM3* parent) { transform_.parent = parent; }
  // Only the current page's items are shown.
  void SetPaged(bool paged);

  const std::deque<std::unique_ptr<JCPagesItem>>& GetItems() const { return items_; }
  int32_t GetCurrentPage() const { return currentPage_; }
  int32_t GetPageCount() const { return pageCount_; }
  int32_t GetPerPage() const { return perPage_; }
  int32_t GetCols() const { return cols_; }
  int32_t GetRows() const { return rows_; }
  int32_t GetIntervalX() const { return intervalX_; }
  int32_t GetIntervalY() const { return intervalY_; }
  int32_t GetTurnType() const { return turnType_; }
  float GetTurnSpeed() const { return turnSpeed_; }
  float GetTurnTime() const { return turnTime_; }
  const JS_VECTOR2& GetTurnOffset() const { return turnOffset_; }
  JS_TRANSFORM3& GetTransform() { return transform_; }
  JCSlideEffect& GetSlideEffect() { return slide_; }
  const JCGuiTree& GetShownTree() const { return *shown_; }

 private:
  static void OnPageNumberChanged(void* pages);
  void Recount();
  void LayOut();
  void ShowCurrentPage();
  // The items of the current page: [first, last).
  void PageRange(size_t& first, size_t& last) const;

  int32_t turnType_ = kTurnHorizontal;
  float turnSpeed_ = 0.0f;  // pixels per second, as the layout gave it
  float turnTime_ = 0.0f;   // seconds, as the layout gave it
  JS_VECTOR2 turnOffset_;
  JS_TRANSFORM3 transform_;  // the pages' origin; parent of every item's transform
  int32_t currentPage_ = 0;
  int32_t cols_ = 0;
  int32_t rows_ = 0;
  int32_t intervalX_ = 0;
  int32_t intervalY_ = 0;
  int32_t blockWidth_ = 0;
  int32_t blockHeight_ = 0;
  int32_t perPage_ = 0;
  int32_t pageCount_ = 0;
  std::deque<std::unique_ptr<JCPagesItem>> items_;
  JCSlideEffect slide_;
  // Holds the roots of the shown items' trees without owning them: each
  // item's own tree does. It is emptied before it or an item goes.
  std::unique_ptr<JCGuiTree> shown_;
  JCGUI_PageNumber* pageNumber_ = nullptr;  // not owned
  JIPagesDelegate* delegate_ = nullptr;     // not owned
  bool paged_ = false;
  bool slideActive_ = true;
  bool slideAllowed_ = false;
};

}  // namespace QOR
