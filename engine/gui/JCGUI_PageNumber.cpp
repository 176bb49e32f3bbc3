/*
 * Builds a paging widget from XML: a strip of dots and the previous and next buttons taken from
 * the first two children of BUTTONS. Update and the pointer handlers forward each event to both
 * buttons and raise the kind of the first event answered. A release that clicks a button steps the
 * dots, refreshes both buttons' frames, raises a click and then calls the owner's callback.
 * RefreshButtons shows a button's disabled frame when the current page is at that end of the
 * count.
 */
#include "engine/gui/JCGUI_PageNumber.h"

#include <pugixml.hpp>

#include <string>

namespace QOR {

namespace {

// The dots' strip: the attribute "FILE", or a child "FILE" as sprites write it.
std::string DotsTexture(const pugi::xml_node& node) {
  // The attribute wins when both exist; with neither, the missing child's value is empty.
  if (const pugi::xml_attribute file = node.attribute("FILE")) return file.as_string();
  return node.child("FILE").child_value();
}

std::unique_ptr<JC_GUI_BUTTON5> MakeButton(const pugi::xml_node& node, const JS_TRANSFORM3* parent) {
  // A missing ID or TEXTURE gives 0 or "", as pugixml's as_int and as_string do.
  auto button = std::make_unique<JC_GUI_BUTTON5>(node.attribute("ID").as_int(), node.attribute("TEXTURE").as_string());
  button->GetTransform()->Parse(node.child("TRANSFORM").child_value());
  // Set after Parse, so the button is placed under this widget's transform.
  button->GetTransform()->parent = parent;
  return button;
}

}  // namespace

JCGUI_PageNumber::JCGUI_PageNumber(const pugi::xml_node& node)
    : JC_GUI_OBJECT(node.attribute("ID").as_int()), dots_(DotsTexture(node)) {
  // Without the attribute, drawDots_ keeps its initial value.
  if (const pugi::xml_attribute draw = node.attribute("DRAW_PAGINATION")) drawDots_ = draw.as_bool();
  dots_.SetParentTransform(GetTransform());
  // Children are taken in order, previous then next; with fewer than two, a missing one is a null
  // node and builds a button with ID 0 and no texture.
  const pugi::xml_node first = node.child("BUTTONS").first_child();
  previous_ = MakeButton(first, GetTransform());
  next_ = MakeButton(first.next_sibling(), GetTransform());
  // Gives the buttons their first frames from the dots' count and current page.
  RefreshButtons();
}

JCGUI_PageNumber::~JCGUI_PageNumber() = default;

JS_GUI_EVENT* JCGUI_PageNumber::Update() {
  ClearKind();
  JS_GUI_EVENT* previous = previous_->UpdateTree();
  JS_GUI_EVENT* next = next_->UpdateTree();
  // Both buttons are always updated; when both answer, the previous button's kind is raised.
  if (previous || next) Raise((previous ? previous : next)->kind);
  return Answer();
}

void JCGUI_PageNumber::Draw() {
  // The dots are drawn first, under the buttons.
  if (!visible_) return;
  if (drawDots_) dots_.Draw();
  previous_->DrawTree();
  next_->DrawTree();
}

JS_GUI_EVENT* JCGUI_PageNumber::OnPointerDown() {
  ClearKind();
  JS_GUI_EVENT* previous = previous_->DispatchPointerDown();
  JS_GUI_EVENT* next = next_->DispatchPointerDown();
  if (previous || next) Raise((previous ? previous : next)->kind);
  return Answer();
}

JS_GUI_EVENT* JCGUI_PageNumber::OnPointerMove() {
  ClearKind();
  // The buttons follow the pointer from the input: the dispatch copies it into
  // each button as it goes.
  JS_GUI_EVENT* previous = previous_->DispatchPointerMove();
  JS_GUI_EVENT* next = next_->DispatchPointerMove();
  if (previous || next) Raise((previous ? previous : next)->kind);
  return Answer();
}

JS_GUI_EVENT* JCGUI_PageNumber::OnPointerUp() {
  ClearKind();
  const JS_GUI_EVENT* previous = previous_->DispatchPointerUp();
  // Only a click moves the page, and the next button is dispatched only when the previous one did
  // not click, so one release never steps twice.
  if (previous && previous->kind == kGuiClick) {
    dots_.Previous();
  } else {
    const JS_GUI_EVENT* next = next_->DispatchPointerUp();
    // Any other answer, or none, returns null without refreshing, raising or calling back.
    if (!next || next->kind != kGuiClick) return nullptr;
    dots_.Next();
  }
  RefreshButtons();
  Raise(kGuiClick);
  // Last, once this widget is settled: the owner slides its pages from here.
  if (callback_) callback_(context_);
  return Answer();
}

void JCGUI_PageNumber::LoadResources() {
  dots_.LoadResources();
  previous_->LoadResourcesTree();
  next_->LoadResourcesTree();
}

void JCGUI_PageNumber::ReleaseResources() {
  dots_.ReleaseResources();
  previous_->ReleaseResourcesTree();
  next_->ReleaseResourcesTree();
}

// Only the buttons take the alpha; the dots are left as they are.
void JCGUI_PageNumber::SetAlpha(float alpha) {
  previous_->SetAlphaTree(alpha);
  next_->SetAlphaTree(alpha);
}

void JCGUI_PageNumber::SetPageCount(uint32_t count) {
  dots_.SetCount(count);
  RefreshButtons();
}

void JCGUI_PageNumber::SetCurrentPage(int32_t page) {
  dots_.SetCurrent(page);
  RefreshButtons();
}

void JCGUI_PageNumber::RefreshButtons() {
  const int32_t current = dots_.GetCurrent();
  const int64_t last = static_cast<int64_t>(dots_.GetCount()) - 1;
  // The int64_t keeps count minus one from wrapping: with count 5, last is 4 and page 4 disables
  // next; with count 0, last is -1 and next is disabled on any page from -1 up.
  if (current >= last) {
    next_->ShowDisabledFrame();
  } else {
    next_->ShowNormalFrame();
  }
  // Previous is disabled only on page 0 itself.
  if (current == 0) {
    previous_->ShowDisabledFrame();
  } else {
    previous_->ShowNormalFrame();
  }
  // The answers are discarded; after the frame change, the moves bring each button's state back in
  // line with the pointer.
  previous_->DispatchPointerMove();
  next_->DispatchPointerMove();
}

}  // namespace QOR
