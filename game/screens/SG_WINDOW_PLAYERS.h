#pragma once

#include <cstdint>
#include <string>

#include "engine/gui/JCWindow.h"

namespace QOR {

class JC_GUI_BUTTON5;
class JC_GUI_LISTBOX;
class JC_GUI_OBJECT;

// The players ("player_list"): the list of profiles (widget 4), new (5),
// delete (6) and choose (8). Leaving it shows the title again.
class SG_WINDOW_PLAYERS : public JCWindow {
 public:
  static constexpr const char* kTypeName = "SG_WINDOW_PLAYERS";
  enum Widget : int32_t { kList = 4, kNew = 5, kDelete = 6, kExtra = 7, kChoose = 8 };
  static constexpr int32_t kNameTakenId = 58;
  static constexpr int32_t kMaxNameLength = 20;

  void OnGuiLoaded(const pugi::xml_node& guiNode) override;
  void OnShowStarted() override;
  void OnHidden() override;
  void OnButton(int32_t widgetId) override;

  JC_GUI_LISTBOX* GetList() const { return list_; }
  JC_GUI_BUTTON5* GetNewButton() const { return new_; }
  JC_GUI_BUTTON5* GetDeleteButton() const { return delete_; }

  // The name entry's answers (public for the dialogs that call back).
  static bool IsNameFree(void* window, const std::wstring& name);
  static void OnNameEntered(void* window, bool ok, const std::wstring& name);
  static void OnDeleteAnswered(void* window, bool yes);

 private:
  void FillList();
  void UpdateFrames();

  JC_GUI_LISTBOX* list_ = nullptr;  // the tree owns the widgets
  JC_GUI_BUTTON5* new_ = nullptr;
  JC_GUI_BUTTON5* delete_ = nullptr;
  JC_GUI_OBJECT* extra_ = nullptr;
  JC_GUI_OBJECT* nameTaken_ = nullptr;  // of the name entry, while it is open
  std::wstring deleting_;               // the name the delete question is about
};

}  // namespace QOR
