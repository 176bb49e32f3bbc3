#include "game/screens/gcChoiceWindowTypes.h"

#include "engine/gui/JCWindowManager.h"
#include "game/screens/SG_WINDOW_GAME_MODE.h"
#include "game/screens/SG_WINDOW_LEVEL.h"
#include "game/screens/SG_WINDOW_SHOP.h"
#include "game/screens/SG_WINDOW_SHOP_FREEZE.h"
#include "game/screens/gPages_Level.h"
#include "game/screens/gcWindow_Offerwall.h"
#include "game/screens/gcWindow_Pack.h"
#include "game/screens/gcWindow_PackBuy.h"
#include "game/screens/gcWindow_Trophy.h"
#include "game/screens/gcWindow_TrophyGet.h"
#include "game/shell/gPackList.h"

namespace QOR {

void RegisterChoiceWindowTypes() {
  RegisterWindowType("SG_WINDOW_PACK", &gcWindow_Pack::Create);
  RegisterWindowType("SG_WINDOW_PACK_BUY", &gcWindow_PackBuy::Create);
  RegisterWindowType("GG_WINDOW_OFFERWALL", &gcWindow_Offerwall::Create);
  RegisterWindowType("SG_WINDOW_TROPHY", &gcWindow_Trophy::Create);
  RegisterWindowType("SG_WINDOW_TROPHY_GET", &gcWindow_TrophyGet::Create);
}

std::unique_ptr<JCWindow> CreateChoiceWindow(const std::string& type) {
  if (type == "SG_WINDOW_LEVEL") return std::make_unique<SG_WINDOW_LEVEL>();
  if (type == "SG_WINDOW_GAME_MODE") return std::make_unique<SG_WINDOW_GAME_MODE>();
  if (type == "SG_WINDOW_SHOP") return std::make_unique<SG_WINDOW_SHOP>();
  if (type == "gcWindow_TrophyGet") return std::make_unique<gcWindow_TrophyGet>();
  if (type == "SG_WINDOW_SHOP_FREEZE") return std::make_unique<SG_WINDOW_SHOP_FREEZE>();
  return nullptr;
}

void InstallLevelPagesFactory(gPackList& packs) { packs.SetLevelPagesFactory(&gPages_Level::Make); }

}  // namespace QOR
