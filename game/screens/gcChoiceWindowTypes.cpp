/*
 * Hooks the pack, shop and trophy screens into the engine. RegisterChoiceWindowTypes maps each
 * type name to its window class's Create, and InstallLevelPagesFactory makes the pack list build
 * every pack's level pages as gPages_Level.
 */
#include "game/screens/gcChoiceWindowTypes.h"

#include "engine/gui/JCWindowManager.h"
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

void InstallLevelPagesFactory(gPackList& packs) { packs.SetLevelPagesFactory(&gPages_Level::Make); }

}  // namespace QOR
