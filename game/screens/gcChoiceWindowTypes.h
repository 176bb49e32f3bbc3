#pragma once

namespace QOR {

class gPackList;

// Registers the window types of the mode, pack, shop and trophy screens that
// live in the window-type registry: "SG_WINDOW_PACK", "SG_WINDOW_PACK_BUY",
// "GG_WINDOW_OFFERWALL", "SG_WINDOW_TROPHY", "SG_WINDOW_TROPHY_GET". Called
// once at start-up, before the scenes load; calling it again changes nothing.
void RegisterChoiceWindowTypes();

// The pack list makes each pack's level pages as `gPages_Level`.
void InstallLevelPagesFactory(gPackList& packs);

}  // namespace QOR
