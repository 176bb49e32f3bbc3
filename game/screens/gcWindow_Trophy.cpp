/*
 * Shows every trophy on slide pages with page dots. OnLoadXml builds the pages from a layout file
 * and gives their ownership to the window. The pages ask CreateItem for one item per layout node,
 * and each item finds its trophy by name in the global list. Each item shows the open picture once
 * the trophy is earned. On mobile the pages slide and the arrows are hidden. Otherwise the arrows
 * show a disabled frame at either end. OnPageChanged keeps the arrows and dots in step with the
 * page.
 */
#include "game/screens/gcWindow_Trophy.h"

#include <pugixml.hpp>

#include "engine/gui/JCPageDots.h"
#include "engine/gui/JCPages.h"
#include "engine/gui/JC_GUI_BUTTON5.h"
#include "engine/gui/JC_GUI_IMAGE.h"
#include "engine/gui/JC_GUI_WLABEL.h"
#include "engine/media/drawing/G_ANIMATION.h"
#include "engine/services/G_TROPHY.h"
#include "engine/services/JCTrophyList.h"
#include "game/screens/gcScreenSupport.h"
#include "game/shell/gcGlobals.h"

namespace QOR {

namespace {
// Bonus text longer than this is cut to this many characters.
constexpr size_t kMaxValueText = 256;

JC_GUI_IMAGE* Image(const JCGuiTree& tree, int32_t id) {
  JC_GUI_OBJECT* widget = tree.FindById(id);
  return widget && widget->GetType() == kGuiTypeImage ? static_cast<JC_GUI_IMAGE*>(widget) : nullptr;
}

G_TROPHY* FindTrophy(const std::string& name) {
  const JCTrophyList* trophies = gcGlobals::Instance().GetTrophyList();
  return trophies ? trophies->Find(name) : nullptr;
}
}  // namespace

void gcTrophyDisplay::Show(G_TROPHY& trophy, bool open) const {
  if (name) name->SetTextW(screens::Text(trophy.GetName()));
  if (description) description->SetTextW(screens::Text(trophy.GetDescription()));
  if (value) {
    std::wstring text = screens::FormatInt(valueFormat, trophy.GetBonus());
    if (text.size() > kMaxValueText) text.resize(kMaxValueText);
    value->SetTextW(text);
  }
  if (!image) return;
  // A label that was not found stays null and is skipped. Only the picture needs the image widget.
  const G_ANIMATION& picture = open ? trophy.GetImageOpen() : trophy.GetImageClose();
  // The picture's texture and cells: the image shows its first cell.
  if (G_ANIMATION* shown = image->GetAnimation()) {
    // The image takes the picture's cell grid, frame count and speed before the texture. An empty
    // texture name keeps the old texture but still takes the new grid.
    shown->SetGrid(picture.GetColumns(), picture.GetRows());
    shown->SetFrameCount(picture.GetFrameCount());
    shown->SetFps(picture.GetFps());
  }
  if (!picture.GetName().empty()) image->SetTexture(picture.GetName());
  if (G_ANIMATION* shown = image->GetAnimation()) shown->SetFrame(0);
}

// An element without "name_tr" is not loaded, so the item keeps an empty trophy name and no
// display widgets.
gcPagesItem_Trophy::gcPagesItem_Trophy(const pugi::xml_node& node, int32_t index) : index_(index) {
  const pugi::xml_attribute name = node.attribute("name_tr");
  if (!name) return;
  Load(node, screens::Strings());
  trophyName_ = name.as_string();
  sizeVector_ = JS_VECTOR2(node.attribute("size").as_string());
  // The size is truncated toward zero, so an x of 120.7 gives 120.
  size_ = JS_POINT(static_cast<int32_t>(sizeVector_.x), static_cast<int32_t>(sizeVector_.y));
  if (tree_) {
    display_.image = Image(*tree_, 2);
    display_.name = screens::Label(*tree_, 3);
    display_.description = screens::Label(*tree_, 4);
    display_.value = screens::Label(*tree_, 5);
    // The value format is copied before Refresh writes the bonus into the label, so the format
    // survives every later refresh.
    if (display_.value) display_.valueFormat = display_.value->GetText();
  }
  Refresh();
}

void gcPagesItem_Trophy::Refresh() {
  if (!tree_) return;
  // A trophy missing from the list leaves the item showing what it showed before.
  G_TROPHY* trophy = FindTrophy(trophyName_);
  if (!trophy) return;
  display_.Show(*trophy, trophy->IsEarned());
}

gcWindow_Trophy::gcWindow_Trophy() = default;
gcWindow_Trophy::~gcWindow_Trophy() = default;

std::unique_ptr<JCWindow> gcWindow_Trophy::Create() { return std::make_unique<gcWindow_Trophy>(); }

void gcWindow_Trophy::OnLoadXml(const pugi::xml_node& node) {
  const pugi::xml_node layout = node.child("gPages");
  // The pages_ check keeps a second load from adding another set of pages.
  if (!layout || !layout.attribute("file") || pages_) return;
  auto pages = std::make_unique<JCPages>();
  pages_ = pages.get();
  pages_->SetDelegate(this);
  pages_->LoadLayoutFile(layout.attribute("file").as_string());
  // The pages are placed under the window's root transform, and moved only when both "pos_x" and
  // "pos_y" are given.
  pages_->SetParent(&GetRootTransform());
  if (layout.attribute("pos_x") && layout.attribute("pos_y")) {
    pages_->SetPosition(layout.attribute("pos_x").as_float(), layout.attribute("pos_y").as_float());
  }
  AddBot(std::move(pages));
}

std::unique_ptr<JCPagesItem> gcWindow_Trophy::CreateItem(const pugi::xml_node& node, int32_t index) {
  return std::make_unique<gcPagesItem_Trophy>(node, index);
}

void gcWindow_Trophy::LoadSettings(const pugi::xml_node& settings) {
  // The dot count is the page count at this point, and it is 0 when OnLoadXml made no pages.
  dots_ = screens::MakePageDots(settings, &GetRootTransform(),
                                pages_ ? static_cast<uint32_t>(pages_->GetPageCount()) : 0u);
}

void gcWindow_Trophy::OnGuiLoaded(const pugi::xml_node&) {
  const bool mobile = gcGlobals::Instance().IsMobilePlatform();
  if (pages_) pages_->SetSlideAllowed(mobile);
  screens::SetVisible(GetGuiTree(), kButtonPrev, !mobile);
  screens::SetVisible(GetGuiTree(), kButtonNext, !mobile);
}

void gcWindow_Trophy::Draw() {
  JCWindow::Draw();
  if (dots_) dots_->Draw();
}

void gcWindow_Trophy::UpdateArrows() {
  // Sliding pages have their arrows hidden by OnGuiLoaded, so their frames are left alone.
  if (!pages_ || pages_->IsSlideAllowed()) return;
  if (JC_GUI_BUTTON5* next = screens::Button(GetGuiTree(), kButtonNext)) {
    pages_->HasNextPage() ? next->ShowNormalFrame() : next->ShowDisabledFrame();
  }
  if (JC_GUI_BUTTON5* prev = screens::Button(GetGuiTree(), kButtonPrev)) {
    pages_->HasPrevPage() ? prev->ShowNormalFrame() : prev->ShowDisabledFrame();
  }
}

void gcWindow_Trophy::OnOpen() {
  UpdateArrows();
  // Refreshing on each open turns a trophy earned since the last visit to its open picture.
  if (pages_) pages_->Refresh();
}

void gcWindow_Trophy::Refresh() {
  if (pages_) pages_->Refresh();
}

void gcWindow_Trophy::OnHidden() {
  if (gcIGame* game = screens::Game()) game->ShowTitle(false);
}

void gcWindow_Trophy::OnLoadResources() {
  if (dots_) dots_->LoadResources();
}

void gcWindow_Trophy::OnReleaseResources() {
  if (dots_) dots_->ReleaseResources();
}

void gcWindow_Trophy::OnButton(int32_t widgetId) {
  // The arrows and dots follow in OnPageChanged once the pages report the new page.
  if (widgetId == kButtonPrev && pages_) pages_->PrevPage();
  if (widgetId == kButtonNext && pages_) pages_->NextPage();
  if (widgetId == kButtonClose) screens::Close(GetName());
}

void gcWindow_Trophy::OnPageChanged(int32_t page) {
  UpdateArrows();
  if (dots_) dots_->SetCurrent(page);
}

}  // namespace QOR
