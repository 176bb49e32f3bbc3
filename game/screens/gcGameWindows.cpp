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
    {"G_WINDOW_EDITBOX", &Make<JCWindow_Editbox>},
    {"SG_WINDOW_LEVEL", &Make<SG_WINDOW_LEVEL>},
    {"G_WINDOW_SIMPLE", &Make<JCWindow_Simple>},
    {"SG_WINDOW_GAME_MODE", &Make<SG_WINDOW_GAME_MODE>},
    {"SG_WINDOW_SHOP", &Make<SG_WINDOW_SHOP>},
    {"gcWindow_TrophyGet", &Make<gcWindow_TrophyGet>},
    {"SG_WINDOW_SHOP_FREEZE", &Make<SG_WINDOW_SHOP_FREEZE>},
};

// The screens that also stand in the window-type registry, by their own
// names there (pack pages, pack purchase, offer wall, trophies).
const std::vector<GameWindowType> kRegisteredWindowTypes = {
};

}  // namespace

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
  for (const GameWindowType& type : kRegisteredWindowTypes) {
    RegisterWindowType(type.name, type.create);
  }
}

}  // namespace QOR
