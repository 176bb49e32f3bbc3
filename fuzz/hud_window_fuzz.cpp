// A HUD window description from bytes: made by CreateHudWindow, prepared,
// opened, told of value changes for every key its rules name, run through its
// gauge's operations, handed the pointer, drawn, closed and released.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <pugixml.hpp>
#include <string>

#include "engine/core/JCCallback.h"
#include "engine/core/JCEngineGlobals.h"
#include "engine/core/gPlist.h"
#include "engine/gui/JCGuiLoader.h"
#include "game/gameplay/gcHUDManager.h"
#include "game/gameplay/gcHUD_Base.h"
#include "game/gameplay/gcHUD_LevelProgress_Bonus.h"
#include "fuzz/FuzzSupport.h"

namespace {

// Every key the rules name, told with a few values; the counters' keys too.
void TellValues(QOR::gcHUD_Base& hud) {
  // One property list is reused for every report; each report overwrites the key before the HUD is
  // told.
  QOR::gPlist values;
  int32_t value = 0;
  auto tell = [&](const std::string& key) {
    // Value grows with each call of tell, so the third value differs per key (13, 26, 39 and so
    // on); every run ends on 0 before the float.
    for (const int32_t v : {0, 7, ++value * 13, -1, 0}) {
      values.SetInt(key.c_str(), v);
      hud.OnGameValueChanged(key.c_str(), &values);
    }
    // The same key is then told as a float, so the HUD meets a key whose type changes.
    values.SetFloat(key.c_str(), 0.5f);
    hud.OnGameValueChanged(key.c_str(), &values);
  };
  for (const auto& element : hud.GetElements()) {
    for (const auto& [rule, text] : element.rules.Entries()) {
      // Each rule text is split at '|': "a|b" tells "a" then "b", "a|" tells "a" then "", and text
      // without '|' is told whole.
      size_t start = 0;
      for (;;) {
        const size_t end = text.GetText().find('|', start);
        tell(text.GetText().substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
      }
    }
  }
  // The counter keys are told even when no rule names them.
  for (const char* key : {"score_earned", "multipler_percent", "multipler_value"}) tell(key);
  // The key the effect_link property holds is told as well.
  tell(hud.GetProperties().Get("effect_link").GetText());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool registered = (QOR::RegisterGuiTypes(), QOR::RegisterWindowTypes(), true);
  (void)registered;
  qorfuzz::Recording();
  qorfuzz::ScopedRepository repository({}, true);
  const std::string text = qorfuzz::AsText(data, size);
  pugi::xml_document description;
  if (!description.load_buffer(text.data(), text.size())) return 0;

  QOR::gcHUDManager manager(nullptr);
  std::unique_ptr<QOR::JCWindow> made = QOR::CreateHudWindow(description);
  if (!made) return 0;
  QOR::JCWindow* window = manager.AddWindow(std::move(made));
  auto* hud = dynamic_cast<QOR::gcHUD_Base*>(window);
  manager.PrepareAll();
  manager.OpenAll();
  qorfuzz::WindowFrames(manager, 4);
  TellValues(*hud);
  // Only the level-progress bonus HUD gets the gauge run: points added, a run saved, a point taken
  // back, two unsaves after one save, then forty more points.
  if (auto* bonus = dynamic_cast<QOR::gcHUD_LevelProgress_Bonus*>(window)) {
    for (int i = 0; i < 4; ++i) bonus->AddPoint();
    bonus->SaveRun();
    bonus->TakePointBack();
    bonus->UnsaveRun();
    bonus->UnsaveRun();
    for (int i = 0; i < 40; ++i) bonus->AddPoint();
  }
  qorfuzz::WindowFrames(manager, 30);
  // Input is locked for one frame before the close, so closing starts while the HUD ignores the
  // pointer.
  manager.SetInputLocked(true);
  qorfuzz::WindowFrames(manager, 1);
  manager.CloseAll(true);
  qorfuzz::WindowFrames(manager, 2);
  manager.FinishHideAll(true);
  return 0;
}
