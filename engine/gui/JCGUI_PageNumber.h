#pragma once

#include <cstdint>
#include <memory>

#include "engine/gui/JCPageDots.h"
#include "engine/gui/JC_GUI_BUTTON5.h"
#include "engine/gui/JC_GUI_OBJECT.h"

namespace pugi {
class xml_node;
}

namespace QOR {

// The pager of a paged list: a row of page dots between a previous and a next
// button. The owner gives it the page count and the current page; a click on
// a button changes the page and calls the owner back.
class JCGUI_PageNumber : public JC_GUI_OBJECT {
 public:
  using Callback = void (*)(void* context);

  // Reads "ID", "FILE" (the dots' strip), "DRAW_PAGINATION" and the two
  // buttons, previous then next, from the children of "BUTTONS".
  explicit JCGUI_PageNumber(const pugi::xml_node& node);
  ~JCGUI_PageNumber() override;

  JS_GUI_EVENT* Update() override;
  void Draw() override;
  JS_GUI_EVENT* OnPointerUp() override;
  JS_GUI_EVENT* OnPointerDown() override;
  JS_GUI_EVENT* OnPointerMove() override;
  void LoadResources() override;
  void ReleaseResources() override;
  // The buttons only; the dots keep their alpha.
  void SetAlpha(float alpha) override;

  void SetPageCount(uint32_t count);
  // An index outside the pages changes nothing.
  void SetCurrentPage(int32_t page);
  int32_t GetCurrentPage() const { return dots_.GetCurrent(); }
  uint32_t GetPageCount() const { return dots_.GetCount(); }
  // Called with the context after a button changed the page, as the last
  // thing the click does; it may move the pages but must not destroy this
  // widget, whose event record the click still answers.
  void SetCallback(void* context, Callback callback) {
    context_ = context;
    callback_ = callback;
  }

  bool DrawsDots() const { return drawDots_; }
  const JCPageDots& GetDots() const { return dots_; }
  JC_GUI_BUTTON5& GetPreviousButton() const { return *previous_; }
  JC_GUI_BUTTON5& GetNextButton() const { return *next_; }

 private:
  // Disabled look at the ends, normal look elsewhere, then a move pass so
  // that the hover look follows the pointer.
  void RefreshButtons();

  bool drawDots_ = true;
  JCPageDots dots_;
  std::unique_ptr<JC_GUI_BUTTON5> previous_;
  std::unique_ptr<JC_GUI_BUTTON5> next_;
  void* context_ = nullptr;
  Callback callback_ = nullptr;
};

}  // namespace QOR
