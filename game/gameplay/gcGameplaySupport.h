#pragma once

// What the gameplay controller and its parts (scoring, commands, level end)
// reach the same way: the game's globals, the current player and a few rules
// for amounts from the data. Only for the files of the
// gameplay controller.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/core/JCEventBus.h"
#include "engine/services/G_TROPHY.h"
#include "game/shell/JCTutorial.h"
#include "game/shell/gCounterNames.h"
#include "game/shell/gPackList.h"
#include "game/shell/gPlayer_Solitaire.h"
#include "game/shell/gcGlobals.h"

namespace QOR {
namespace gameplay_support {

constexpr const char* kPlayerPrefix = "player_";

inline bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

inline gcGlobals& Globals() { return gcGlobals::Instance(); }
inline gPlayer_Solitaire* Player() { return Globals().GetPlayer(); }
inline gcIGame* Game() { return Globals().GetGame(); }
inline gcITutorial* Tutorial() { return Globals().GetTutorial(); }
inline JCEventBus* Bus() { return Globals().GetEventBus(); }

inline void Sound(const char* name) { Globals().PlaySound(name); }

// Points and bonus amounts from the data: never negative, and small enough
// that a score times the multiplier, or a counter plus a bonus, stays an int.
constexpr int32_t kMaxDataAmount = 1000000;
inline int32_t DataAmount(const pugi::xml_attribute& attribute) {
  const long long value = attribute.as_llong();
  return static_cast<int32_t>(std::clamp<long long>(value, 0, kMaxDataAmount));
}

inline int32_t AddClamped(int32_t a, int64_t b) {
  return static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(a) + b, INT32_MIN, INT32_MAX));
}

inline void SaveAll() { Globals().SaveAll(); }

inline int32_t CurrentLevelIndex() {
  const gPackList* packs = Globals().GetPackList();
  return packs ? packs->GetCurrentLevelIndex() : 0;
}

inline void Report(const std::vector<const char*>& trophies, const JS_TROPHY_STAT& stat) {
  gcIGame* game = Game();
  if (!game) return;
  for (const char* trophy : trophies) game->ReportTrophyProgress(trophy, stat);
}

}  // namespace gameplay_support
}  // namespace QOR
