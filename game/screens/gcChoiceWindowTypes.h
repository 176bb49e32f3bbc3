#pragma once

#include <memory>
#include <string>

namespace QOR {

class JCWindow;
class gPackList;

// Registers the window types of the mode, pack, shop and trophy screens that
// live in the window-type registry: "SG_WINDOW_PACK", "SG_WINDOW_PACK_BUY",
// "GG_WINDOW_OFFERWALL", "SG_WINDOW_TROPHY", "SG_WINDOW_TROPHY_GET". Called
// once at start-up, before the scenes load; calling it again changes nothing.
void RegisterChoiceWindowTypes();

// The screens of this group that the game's default creator makes, by
// "_type" ("SG_WINDOW_LEVEL", "SG_WINDOW_GAME_MODE", "SG_WINDOW_SHOP",
// "gcWindow_TrophyGet", "SG_WINDOW_SHOP_FREEZE"), not yet described; null for
// any other name (compared whole).
std::unique_ptr<JCWindow> CreateChoiceWindow(const std::string& type);

// The pack list makes each pack's level pages as `gPages_Level`.
void InstallLevelPagesFactory(gPackList& packs);

}  // namespace QOR
