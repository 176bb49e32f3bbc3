/*
 * Runs a grid of pages. Items read from a layout node are parented to one transform and placed
 * cols by rows per page, with each later page one turn offset further on. The slide effect moves
 * that transform so the current page sits at the origin. Update and pointer messages go to the
 * slide first and then to the items, and pointer events reach only the current page's items. When
 * a slide ends, OnPageChanged records the page, tells the delegate and the page-number widget, and
 * rebuilds the shown tree if paged.
 */
#include "engine/gui/JCPages.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <pugixml.hpp>
#include <sstream>
#include <utility>

#include "engine/core/JCEngineGlobals.h"
#include "engine/core/JCResourceRepository.h"
#include "engine/core/JCXmlHandle.h"
#include "engine/gui/JCGUI_PageNumber.h"
#include "engine/gui/JIPagesDelegate.h"
#include "engine/media/drawing/JS_TRANSFORM3_AUTO.h"

namespace QOR {

namespace {

// Keys of page layouts.
constexpr const char* kCols = "cols";
constexpr const char* kRows = "rows";
constexpr const char* kIntervalX = "interval_x";
constexpr const char* kIntervalY = "interval_y";
constexpr const char* kTurnTypeKey = "turn_type";
constexpr const char* kTurnSpeed = "turn_speed";
constexpr const char* kTurnTime = "turn_time";
constexpr const char* kTurnOffset = "turn_offset";
constexpr const char* kPos = "pos";
constexpr const char* kSlideRect = "slide_rect";

constexpr int32_t kButtonLeft = 1;
constexpr int32_t kButtonRight = 2;

// Exact, case-sensitive match; any other text, an empty one included, falls back to kTurnMomental.
int32_t TurnTypeCode(const std::string& text) {
  if (text == "SLIDE_HORIZONTAL") return kTurnHorizontal;
  if (text == "SLIDE_VERTICAL") return kTurnVertical;
  return kTurnMomental;
}

// The button number travels in the pointer-sized d argument of a message and is read back here.
int32_t ButtonOf(void* d) { return static_cast<int32_t>(reinterpret_cast<intptr_t>(d)); }

}  // namespace

// The turn offset starts at the screen size, so each later page lies one screen away; the slide
// moves this object's own transform and takes its present position as page 0's.
JCPages::JCPages()
    : turnOffset_(JS_TRANSFORM3_AUTO::ScreenWidth(), JS_TRANSFORM3_AUTO::ScreenHeight()),
      shown_(std::make_unique<JCGuiTree>()) {
  name = "pages";
  slide_.SetDelegate(this);
  slide_.SetTarget(&transform_);
}

JCPages::~JCPages() {
  // The shown tree lends the items' roots; it lets go of them before they go.
  shown_->Clear();
}

int32_t JCPages::OnMessage(int32_t message, float a, float b, float, void* d) {
  switch (message) {
    case kMsgUpdate: Update(); return 1;
    case kMsgDraw: Draw(); return 0;
    case kMsgSetPosition: SetPosition(a, b); return 1;
    case kMsgSetParentTransform: SetParent(static_cast<const JS_TRANSFORM3*>(d)); return 0;
    case kMsgPointerDown: return OnPointerDown(ButtonOf(d));
    case kMsgPointerUp: return OnPointerUp(ButtonOf(d));
    case kMsgPointerMove: return OnPointerMove();
    case kMsgLoadResources: LoadResources(); return 1;
    case kMsgReleaseResources: ReleaseResources(); return 1;
    case kMsgRefresh: Refresh(); return 1;
    default: return 0;
  }
}

void JCPages::Draw() { shown_->Draw(); }

void JCPages::Update() {
  for (const auto& item : items_) item->OnMessage(kMsgUpdate, 0.0f, 0.0f, 0.0f, nullptr);
  slide_.OnMessage(kMsgUpdate, 0.0f, 0.0f, 0.0f, nullptr);
}

// Example: 6 per page on page 2 with 14 items gives first 12, last 14. A negative count or page
// counts as 0, and both ends are clamped to the item count, so a page past the end gives an empty
// range.
void JCPages::PageRange(size_t& first, size_t& last) const {
  const int64_t per = std::max(perPage_, 0);
  first = std::min(static_cast<size_t>(per * std::max(currentPage_, 0)), items_.size());
  last = std::min(first + static_cast<size_t>(per), items_.size());
}

int32_t JCPages::OnPointerDown(int32_t button) {
  // The slide hears the press before the items, so a drag can begin whatever the items do with it.
  if (button != kButtonLeft && button != kButtonRight) return 0;
  slide_.OnMessage(kMsgPointerDown, 0.0f, 0.0f, 0.0f, nullptr);
  size_t first = 0;
  size_t last = 0;
  PageRange(first, last);
  for (size_t i = first; i < last && i < items_.size(); ++i) {
    if (items_[i]->OnMessage(kMsgPointerDown, 0.0f, 0.0f, 0.0f, reinterpret_cast<void*>(intptr_t{button})) == -109) {
      return -109;
    }
  }
  return 0;
}

int32_t JCPages::OnPointerUp(int32_t button) {
  if (button != kButtonLeft && button != kButtonRight) return 0;
  // A release after a drag of kDragThreshold pixels or more is swallowed, so dragging across an
  // item never clicks it.
  if (slide_.OnMessage(kMsgPointerUp, 0.0f, 0.0f, 0.0f, nullptr) == -109) return 0;
  size_t first = 0;
  size_t last = 0;
  PageRange(first, last);
  // The first item of the current page that takes the release is the one clicked: the delegate
  // hears of it before the OnItemClicked hook, and later items are not asked.
  for (size_t i = first; i < last && i < items_.size(); ++i) {
    JCPagesItem* item = items_[i].get();
    if (item->OnMessage(kMsgPointerUp, 0.0f, 0.0f, 0.0f, reinterpret_cast<void*>(intptr_t{button})) == -109) {
      if (delegate_) delegate_->OnItemClicked(item);
      OnItemClicked(item);
      return 1;
    }
  }
  return 0;
}

int32_t JCPages::OnPointerMove() {
  slide_.OnMessage(kMsgPointerMove, 0.0f, 0.0f, 0.0f, nullptr);
  size_t first = 0;
  size_t last = 0;
  PageRange(first, last);
  for (size_t i = first; i < last && i < items_.size(); ++i) {
    items_[i]->OnMessage(kMsgPointerMove, 0.0f, 0.0f, 0.0f, nullptr);
  }
  return 0;
}

void JCPages::LoadLayout(const pugi::xml_node& node, const JCStringTable* strings) {
  // cols and rows each recount at once, so the page count and layout follow even when only one of
  // them is given.
  if (pugi::xml_attribute a = node.attribute(kCols)) {
    cols_ = a.as_int();
    Recount();
  }
  if (pugi::xml_attribute a = node.attribute(kRows)) {
    rows_ = a.as_int();
    Recount();
  }
  if (pugi::xml_attribute a = node.attribute(kIntervalX)) intervalX_ = a.as_int();
  if (pugi::xml_attribute a = node.attribute(kIntervalY)) intervalY_ = a.as_int();
  if (pugi::xml_attribute a = node.attribute(kTurnTypeKey)) {
    turnType_ = TurnTypeCode(a.as_string());
    slide_.SetTurnType(turnType_);
  }
  if (pugi::xml_attribute a = node.attribute(kTurnSpeed)) {
    turnSpeed_ = a.as_float();
    slide_.SetTurnSpeed(turnSpeed_);  // refused unless positive: the slide keeps 1500
  }
  if (pugi::xml_attribute a = node.attribute(kTurnTime)) {
    turnTime_ = a.as_float();
    // turn_time is only stored here; the slide keeps whatever speed it already has.
    turnSpeed_ = 0.0f;
  }
  // Reset to the screen size on every load, so an offset from an earlier layout does not carry
  // over when this one gives none.
  turnOffset_ = JS_VECTOR2(JS_TRANSFORM3_AUTO::ScreenWidth(), JS_TRANSFORM3_AUTO::ScreenHeight());
  if (pugi::xml_attribute a = node.attribute(kTurnOffset)) turnOffset_.Parse(a.as_string());
  if (pugi::xml_attribute a = node.attribute(kPos)) {
    JS_VECTOR2 pos(a.as_string());
    // SetPosition also moves the slide's page 0 origin.
    SetPosition(pos.x, pos.y);
  }
  // Without slide_rect the rect stays all zero, and since BeginDrag needs the pointer strictly
  // inside it, no drag can start. Once one value fails to parse, the stream stays failed, so that
  // value and all after it become 0.
  float rect[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  if (pugi::xml_attribute a = node.attribute(kSlideRect)) {
    std::istringstream stream(a.as_string());
    for (float& value : rect) {
      if (!(stream >> value)) value = 0.0f;
    }
  }
  slide_.SetSlideRect(rect[0], rect[1], rect[2], rect[3]);
  slide_.SetTurnOffset(turnOffset_);
  int32_t index = 0;
  for (pugi::xml_node child : node.children()) {
    if (child.type() != pugi::node_element) continue;
    std::unique_ptr<JCPagesItem> item;
    // A delegate's item is used as it comes, without Load, and a null from it skips the node
    // without using up an index. Without a delegate, the CreateItem hook is tried first, and a
    // plain item loaded from the node is the fallback.
    if (delegate_) {
      item = delegate_->CreateItem(child, index);
      if (!item) continue;
    } else {
      item = CreateItem(child, index);
      if (!item) {
        item = std::make_unique<JCPagesItem>();
        item->Load(child, strings);
      }
    }
    ++index;
    AddItem(std::move(item));
  }
}

void JCPages::LoadLayoutFile(const std::string& key) {
  const JCXmlHandle document = AcquireConfigXml(Repository, key);
  LoadLayout(document->document_element(), nullptr);
}

void JCPages::AddItem(std::unique_ptr<JCPagesItem> item) {
  if (!item) return;
  // Parenting to the pages' transform makes item positions relative to it, so sliding that
  // transform moves every item.
  item->OnMessage(kMsgSetParentTransform, 0.0f, 0.0f, 0.0f, &transform_);
  items_.push_back(std::move(item));
  // Each addition recounts, lays out and refreshes the shown tree, so the grid is correct after
  // every item.
  Recount();
  ShowCurrentPage();
}

void JCPages::Recount() {
  // In 64 bits: a layout may give any cols and rows.
  const int64_t perPage = static_cast<int64_t>(cols_) * rows_;
  perPage_ = static_cast<int32_t>(std::clamp<int64_t>(perPage, 0, INT32_MAX));
  // Rounds up: 3 by 2 cells give 6 per page, and 14 items make (14 + 5) / 6 = 3 pages; zero per
  // page gives no pages.
  pageCount_ = perPage_ < 1 ? 0 : static_cast<int32_t>((items_.size() + perPage_ - 1) / perPage_);
  slide_.SetPageCount(pageCount_);
  if (pageNumber_) {
    pageNumber_->SetPageCount(static_cast<uint32_t>(pageCount_));
    pageNumber_->SetVisible(pageCount_ >= 2);
  }
  LayOut();
}

void JCPages::LayOut() {
  if (items_.empty()) return;
  // Every cell takes the first item's reported width and height.
  const int32_t cellWidth = items_.front()->OnMessage(kMsgGetWidth, 0.0f, 0.0f, 0.0f, nullptr);
  const int32_t cellHeight = items_.front()->OnMessage(kMsgGetHeight, 0.0f, 0.0f, 0.0f, nullptr);
  // Sizes in 64 bits and positions in floats: no layout overflows them.
  const int64_t blockWidth = int64_t{cols_} * cellWidth + (int64_t{cols_} - 1) * intervalX_;
  const int64_t blockHeight = int64_t{rows_} * cellHeight + (int64_t{rows_} - 1) * intervalY_;
  blockWidth_ = static_cast<int32_t>(std::clamp<int64_t>(blockWidth, INT32_MIN, INT32_MAX));
  blockHeight_ = static_cast<int32_t>(std::clamp<int64_t>(blockHeight, INT32_MIN, INT32_MAX));
  // Example: 3 columns of 100 with gaps of 10 give a block 320 wide, so x0 = -160 + 50 = -110 and
  // the columns sit at -110, 0 and 110, centred on the pages' origin.
  float x0 = -static_cast<float>(blockWidth) / 2.0f + static_cast<float>(cellWidth) / 2.0f;
  float y0 = -static_cast<float>(blockHeight) / 2.0f + static_cast<float>(cellHeight) / 2.0f;
  int32_t c = 0;
  int32_t r = 0;
  for (const auto& item : items_) {
    if (c >= cols_) {
      c = 0;
      ++r;
    }
    // After rows_ full rows the next page starts, its block shifted by one turn offset along the
    // turn axis. This mirrors the slide moving the target back one offset per page, so each page
    // lands at the origin when current.
    if (r >= rows_) {
      r = 0;
      c = 0;
      if (turnType_ == kTurnVertical) {
        y0 += turnOffset_.y;
      } else {
        x0 += turnOffset_.x;
      }
    }
    const float x = static_cast<float>((int64_t{intervalX_} + cellWidth) * c) + x0;
    const float y = static_cast<float>((int64_t{intervalY_} + cellHeight) * r) + y0;
    item->OnMessage(kMsgSetPosition, x, y, 0.0f, nullptr);
    item->OnMessage(kMsgSetAnchor, 0.0f, 0.0f, 0.0f, reinterpret_cast<void*>(intptr_t{4}));
    ++c;
  }
}

void JCPages::ShowCurrentPage() {
  // Emptied first so a former page's items no longer draw; items with no tree are skipped, and
  // when not paged every item is shown.
  shown_->Clear();
  size_t first = 0;
  size_t last = items_.size();
  if (paged_) PageRange(first, last);
  for (size_t i = first; i < last; ++i) {
    if (JCGuiTree* tree = items_[i]->GetTree()) shown_->AddChild(tree->GetRoot());
  }
  shown_->RebuildLayers();
}

void JCPages::Refresh() {
  for (const auto& item : items_) item->OnMessage(kMsgRefresh, 0.0f, 0.0f, 0.0f, nullptr);
}

void JCPages::LoadResources() {
  for (const auto& item : items_) item->OnMessage(kMsgLoadResources, 0.0f, 0.0f, 0.0f, nullptr);
  // Laid out again after loading, so positions use the sizes the items report then.
  LayOut();
}

void JCPages::ReleaseResources() {
  for (const auto& item : items_) item->OnMessage(kMsgReleaseResources, 0.0f, 0.0f, 0.0f, nullptr);
}

void JCPages::SetPosition(float x, float y) {
  transform_.SetPosition(x, y, transform_.position.z);
  // Page targets are rebuilt around the new point, so x and y become page 0's position.
  slide_.SetOrigin(x, y);
}

void JCPages::OnDragStarted() {
  if (delegate_) delegate_->OnDragStarted();
}

void JCPages::OnPageChanged(int32_t page) {
  // Set before the delegate is told, so the delegate sees the new page through GetCurrentPage.
  currentPage_ = page;
  if (delegate_) delegate_->OnPageChanged(page);
  if (pageNumber_) pageNumber_->SetCurrentPage(page);
  if (paged_) ShowCurrentPage();
}

void JCPages::OnPageNumberChanged(void* pages) {
  // Static callback: pages is the JCPages registered with the widget in SetPageNumberWidget.
  auto* self = static_cast<JCPages*>(pages);
  if (!self->pageNumber_) return;
  if (self->slideActive_) {
    // SlideToPage refuses a page outside 0 to count - 1.
    self->slide_.SlideToPage(self->pageNumber_->GetCurrentPage());
  } else {
    // The pages stay where they are, so the pager goes back to their page: it
    // must never show a page whose items are not the ones on screen.
    self->pageNumber_->SetCurrentPage(self->currentPage_);
  }
}

void JCPages::SetPageNumberWidget(JCGUI_PageNumber* widget) {
  pageNumber_ = widget;
  if (!pageNumber_) return;
  pageNumber_->SetPageCount(static_cast<uint32_t>(pageCount_));
  pageNumber_->SetVisible(pageCount_ >= 2);
  pageNumber_->SetCallback(this, &OnPageNumberChanged);
}

void JCPages::SetSlideActive(bool active) {
  slideActive_ = active;
  // Dragging needs both flags; either one false stops new drags from starting.
  slide_.SetDragEnabled(slideActive_ && slideAllowed_);
}

void JCPages::SetSlideAllowed(bool allowed) {
  slideAllowed_ = allowed;
  slide_.SetDragEnabled(slideActive_ && slideAllowed_);
}

void JCPages::SetPaged(bool paged) {
  paged_ = paged;
  // Re-shown at once, so the change of mode takes effect without waiting for a page change.
  ShowCurrentPage();
}

}  // namespace QOR
