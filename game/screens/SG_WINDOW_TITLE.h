#pragma once

#include <cstdint>
#include <string>

#include "engine/gui/JCWindow.h"

namespace QOR {

class JC_GUI_OBJECT;
class JCWindow_Editbox;

// The title screen's menu. It opens "title_top" and "title_logo" with itself
// and closes them with itself. Its buttons: 1 play, 2 options, 3 exit, 4
// trophies, 5 help, 6 players, 7 shop, 8 offer wall. Play, options and shop
// need a player; without one the name entry ("player_enter_name") asks for
// a name first.
class SG_WINDOW_TITLE : public JCWindow {
 public:
  static constexpr const char* kTypeName = "SG_WINDOW_TITLE";

  // Button ids.
  static constexpr int32_t kPlayId = 1;
  static constexpr int32_t kOptionsId = 2;
  static constexpr int32_t kExitId = 3;
  static constexpr int32_t kTrophiesId = 4;
  static constexpr int32_t kHelpId = 5;
  static constexpr int32_t kPlayersId = 6;
  static constexpr int32_t kShopId = 7;
  static constexpr int32_t kOfferwallId = 8;
  // The widget of the name entry that the title hides.
  static constexpr int32_t kEntryHiddenId = 58;
  // The advert network whose offer wall button 8 shows.
  static constexpr int32_t kOfferwallNetwork = 9;

  // Window names.
  static constexpr const char* kTitle = "title";
  static constexpr const char* kTop = "title_top";
  static constexpr const char* kLogo = "title_logo";
  static constexpr const char* kExitConfirm = "title_exit";
  static constexpr const char* kNameEntry = "player_enter_name";
  static constexpr const char* kModeSelect = "mode_select";
  static constexpr const char* kOptions = "options";
  static constexpr const char* kShop = "shop";
  static constexpr const char* kTrophies = "trophy";
  static constexpr const char* kHelp = "help";
  static constexpr const char* kPlayers = "player_list";

  ~SG_WINDOW_TITLE() override = default;
  void OnOpen() override;
  void OnHideStarted() override;
  void OnButton(int32_t widgetId) override;

  // Opens the exit question of `manager`; its yes ends the main loop. The
  // title bar's exit button asks the same.
  static void AskExit(JCWindowManager* manager);

  // Widget 58 of the name entry, once the title opened it.
  JC_GUI_OBJECT* GetEntryHiddenWidget() const { return entryHidden_; }

 private:
  // Where a name entry leads once a player was made.
  enum class Target : int32_t { kModeSelect = 0, kOptions = 1, kShop = 2 };

  // Closes "title_top", "title_logo" and the title itself.
  void Leave();
  // Opens `name` and has it show the title again when it has hidden.
  void OpenReturning(const std::string& name);
  // Opens the name entry; false when it does not exist.
  bool AskName(Target target);
  void OnNameEntered(bool ok, const std::wstring& name);

  static bool AcceptName(void* context, const std::wstring& name);
  static void NameResult(void* context, bool ok, const std::wstring& name);
  static void ShowTitleAgain(void* context);

  JC_GUI_OBJECT* entryHidden_ = nullptr;  // the entry's tree owns it
  Target target_ = Target::kModeSelect;
  bool leaving_ = false;  // Leave() closed the bar and the logo already
};

}  // namespace QOR
