// The gameplay's part of the gameplay settings document ("gameprocess"): the
// bytes give the multiplier, the score table, the weighted bonus table with
// its values and texts, and the hint swing; the gameplay then draws bonuses
// (with and without the tutorial's filter), applies and takes them back, and
// runs the multiplier for some frames.
#include <cstddef>
#include <cstdint>
#include <pugixml.hpp>
#include <string>

#include "engine/core/JCCallback.h"
#include "fuzz/FuzzSupport.h"
#include "game/gameplay/gcGameplay.h"
#include "game/gameplay/gcScoreMultiplier.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qorfuzz::Recording();
  static QOR::gcGameplay gameplay(nullptr);
  pugi::xml_document settings;
  if (!settings.load_buffer(data, size)) return 0;
  gameplay.LoadSettingsFrom(settings);
  for (int i = 0; i < 8; ++i) gameplay.UndoBonus(gameplay.ApplyBonus());
  gameplay.GetBonusTable().Pick([](const std::string& type) { return type.rfind("player_", 0) == 0; });
  gameplay.TakeDrawnBonuses();
  QOR::gcScoreMultiplier& multiplier = *gameplay.GetMultiplier();
  multiplier.Reset();
  for (int i = 0; i < 5; ++i) multiplier.AddAction();
  QOR::FrameTime = 0.25f;
  for (int i = 0; i < 20; ++i) gameplay.Update();
  QOR::FrameTime = 0.0f;
  return 0;
}
