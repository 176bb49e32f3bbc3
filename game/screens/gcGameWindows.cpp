#include "game/screens/gcGameWindows.h"

#include <pugixml.hpp>
#include <vector>

#include "engine/gui/JCWindow.h"
#include "engine/gui/JCWindowManager.h"
#include "engine/gui/JCWindow_Editbox.h"
#include "engine/gui/JCWindow_Simple.h"
#include "game/screens/SG_WINDOW_GAME_MODE.h"
#include "game/screens/SG_WINDOW_LEVEL.h"
#include "game/screens/SG_WINDOW_SHOP.h"
#include "game/screens/SG_WINDOW_SHOP_FREEZE.h"
#include "game/screens/SG_FINISH_PANEL.h"
#include "game/screens/SG_WINDOW_CONFIRM_EX.h"
#include "game/screens/SG_WINDOW_CREDITS.h"
#include "game/screens/SG_WINDOW_HELP.h"
#include "game/screens/SG_WINDOW_LEVEL_SCORE.h"
#include "game/screens/SG_WINDOW_OPTIONS.h"
#include "game/screens/SG_WINDOW_PAUSE.h"
#include "game/screens/SG_WINDOW_PLAYERS.h"
#include "game/screens/SG_WINDOW_TITLE.h"
#include "game/screens/SG_WINDOW_TITLE_TOP.h"
#include "game/screens/gcChoiceWindowTypes.h"
#include "game/screens/gcWindow_TrophyGet.h"

namespace QOR {

namespace {

constexpr const char* kType = "_type";
constexpr const char* kName = "_name";

template <class T>
std::unique_ptr<JCWindow> Make() {
  return std::make_unique<T>();
}

struct GameWindowType {
  const char* name;
  JCWindowTypeCreator create;
};

// The game's own window types, compared in this order; the first equal name
// wins. A screen joins the game by one line here.
const GameWindowType kGameWindowTypes[] = {
    {SG_WINDOW_TITLE_TOP::kTypeName, &Make<SG_WINDOW_TITLE_TOP>},
    {SG_WINDOW_TITLE::kTypeName, &Make<SG_WINDOW_TITLE>},
    {SG_WINDOW_OPTIONS::kTypeName, &Make<SG_WINDOW_OPTIONS>},
    {SG_WINDOW_HELP::kTypeName, &Make<SG_WINDOW_HELP>},
    {SG_WINDOW_PLAYERS::kTypeName, &Make<SG_WINDOW_PLAYERS>},
    {"G_WINDOW_EDITBOX", &Make<JCWindow_Editbox>},
    {"SG_WINDOW_LEVEL", &Make<SG_WINDOW_LEVEL>},
    {"G_WINDOW_SIMPLE", &Make<JCWindow_Simple>},
    {"SG_WINDOW_GAME_MODE", &Make<SG_WINDOW_GAME_MODE>},
    {"SG_WINDOW_SHOP", &Make<SG_WINDOW_SHOP>},
    {"gcWindow_TrophyGet", &Make<gcWindow_TrophyGet>},
    {"SG_WINDOW_SHOP_FREEZE", &Make<SG_WINDOW_SHOP_FREEZE>},
    {SG_WINDOW_CONFIRM_EX::kTypeName, &Make<SG_WINDOW_CONFIRM_EX>},
    {SG_WINDOW_PAUSE::kTypeName, &Make<SG_WINDOW_PAUSE>},
    {SG_WINDOW_CREDITS::kTypeName, &Make<SG_WINDOW_CREDITS>},
    {SG_FINISH_PANEL::kTypeName, &Make<SG_FINISH_PANEL>},
    {SG_WINDOW_LEVEL_SCORE::kTypeName, &Make<SG_WINDOW_LEVEL_SCORE>},
};

}  // namespace

const std::vector<std::string>& ScreenWindowsOpenedByName() {
  static const std::vector<std::string> names = {
      "window_background", "window_black_screen", "title", "title_top", "title_logo", "title_exit",
      "player_enter_name", "player_list", "player_confirm_delete", "options", "help", "credits", "shop",
      "shop_money", "shop_freeze", "offerwall", "purchase_success", "purchase_fail", "money_not_enough",
      "mode_select", "mode_select_pack_lock", "packs", "pack_lock", "pack_purchase", "pack_purchase_confirm",
      "levels", "levels_confirm_from_begin", "trophy", "trophy_get", "tutorial_skip", "gameplay_pause",
      "gameplay_restart_confirm", "gameplay_levels_confirm", "gameplay_menu_confirm", "gameplay_score",
      "gameplay_finish",
  };
  return names;
}

const std::vector<std::string>& ScreenWindowsThatLeadOn() {
  // Each is opened after the screen the player stands on has closed (or
  // while the black screen covers it), with nothing else to click:
  //   "title"       the start shows it, and every way back leads to it;
  //   "mode_select" Play closes the title first;
  //   "packs"       the difficulty's choice closes its window first, and the
  //                 levels' back button leads there;
  //   "levels"      a pack opens them under the black screen, which only they
  //                 take away, and every level's end leads there;
  //   "options", "shop", "trophy"  the title closes itself first;
  //   "gameplay_finish"  every level ends, and leads on from its end through
  //                 the finish panel (the pause, which may be missing, is the
  //                 only other way out of a level).
  // Every other screen is opened over one that stays, or has a way on
  // without it: a missing notice or banner is skipped, a missing question
  // leaves its button doing nothing (the pause's buttons then act at once),
  // a missing trophy window leaves the trophy unshown, and without the black
  // screen a screen switches at once without the fade.
  static const std::vector<std::string> names = {"title", "mode_select", "packs",  "levels",
                                                 "options", "shop",       "trophy", "gameplay_finish"};
  return names;
}

std::vector<std::string> MissingScreenWindows(const JCWindowManager& windows) {
  std::vector<std::string> missing;
  for (const std::string& name : ScreenWindowsThatLeadOn()) {
    if (!windows.FindWindow(name)) missing.push_back(name);
  }
  return missing;
}

std::unique_ptr<JCWindow> MakeGameWindow(const std::string& typeName) {
  for (const GameWindowType& type : kGameWindowTypes) {
    if (typeName == type.name) return type.create();
  }
  return nullptr;
}

std::unique_ptr<JCWindow> CreateGameWindow(const pugi::xml_document& description) {
  const pugi::xml_node root = description.document_element();
  const pugi::xml_attribute type = root.attribute(kType);
  if (!type || !root.attribute(kName)) return nullptr;
  std::unique_ptr<JCWindow> window = MakeGameWindow(type.as_string());
  if (window) window->LoadDescription(root);
  return window;
}

void RegisterGameWindowTypes() {
  // The engine's own registered types (the confirm window) come with it.
  RegisterWindowTypes();
  RegisterChoiceWindowTypes();
}

}  // namespace QOR
