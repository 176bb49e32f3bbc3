/*
 * Builds one tutorial step from its XML element and routes pointer input to the step's own GUI
 * tree. The GUI name lists come from attributes of child elements, the hide triggers from one
 * bar-separated attribute, and the GUI subtree is loaded and localised when present.
 */
#include "game/shell/JCTutorialStep.h"

#include <pugixml.hpp>

#include "engine/core/JCStringTable.h"
#include "engine/gui/JCGuiLoader.h"
#include "game/shell/gcGlobals.h"

namespace {

// A trailing empty piece is dropped, but leading and inner ones are kept: "a||b|" gives "a", "",
// "b". IsHiddenBy ignores the empty entries.
std::deque<std::string> SplitAtBars(const std::string& text) {
  std::deque<std::string> pieces;
  std::string piece;
  for (char c : text) {
    if (c == '|') {
      pieces.push_back(piece);
      piece.clear();
    } else {
      piece += c;
    }
  }
  if (!piece.empty()) pieces.push_back(piece);
  return pieces;
}

void ReadChildren(const pugi::xml_node& element, const char* list, const char* attribute,
                  std::deque<std::string>& into) {
  // A missing list element has no children; a child without the attribute adds an empty string.
  for (const pugi::xml_node& child : element.child(list).children()) {
    if (child.type() == pugi::node_element) into.push_back(child.attribute(attribute).as_string());
  }
}

}  // namespace

JCTutorialStep::JCTutorialStep(uint32_t index, const QOR::JCStringTable* strings, const pugi::xml_node& element)
    : index_(index) {
  ReadChildren(element, "disable_gui", "value", disableGui_);
  ReadChildren(element, "hide_gui", "value", hideGui_);
  ReadChildren(element, "enabled_elements", "name", enabledElements_);
  open_ = element.attribute("open").as_string();
  compleat_ = element.attribute("compleat").as_string();
  hide_ = SplitAtBars(element.attribute("hide").as_string());
  checkpoint_ = element.attribute("checkpoint").as_bool(false);
  closeSound_ = element.attribute("button_close_sound").as_string();
  const pugi::xml_node gui = element.child("GUI");
  if (gui) {
    QOR::LoadGuiFromXml(gui_, gui);
    // Texts are localised only when a string table is given.
    if (strings) QOR::LocaliseGuiTexts(gui_.GetRoot(), *strings);
  }
}

bool JCTutorialStep::IsHiddenBy(const std::string& text) const {
  for (const std::string& entry : hide_) {
    if (!entry.empty() && entry == text) return true;
  }
  return false;
}

bool JCTutorialStep::OnPointerDown() { return gui_.OnPointerDown() != nullptr; }

bool JCTutorialStep::OnPointerMove() { return gui_.OnPointerMove() != nullptr; }

bool JCTutorialStep::OnPointerUp() {
  const QOR::JS_GUI_EVENT* event = gui_.OnPointerUp();
  // A release on any other widget reports false, even though the pointer was on the GUI.
  if (!event || event->id != kCloseButtonId) return false;
  if (!closeSound_.empty()) QOR::gcGlobals::Instance().PlaySound(closeSound_);
  return true;
}
