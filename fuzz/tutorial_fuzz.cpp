// A tutorial file from bytes: its steps read with their panels, then walked
// by triggers, restarts, skips and the pointer, drawn, and released.
#include <cstddef>
#include <cstdint>
#include <pugixml.hpp>
#include <string>

#include "engine/core/JCEngineGlobals.h"
#include "engine/gui/JCGuiLoader.h"
#include "fuzz/FuzzSupport.h"
#include "game/shell/JCPlayer.h"
#include "game/shell/JCTutorial.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The GUI types are registered once per process, by this static's initializer.
  static const bool registered = (QOR::RegisterGuiTypes(), true);
  (void)registered;
  qorfuzz::Recording();
  qorfuzz::ScopedRepository repository({}, true);
  const std::string text = qorfuzz::AsText(data, size);
  pugi::xml_document document;
  if (!document.load_buffer(text.data(), text.size())) return 0;

  QOR::JCPlayer player;
  QOR::JCTutorial tutorial;
  tutorial.Load(document.document_element(), nullptr);
  tutorial.SetPlayer(&player);
  tutorial.LoadResources();
  const int32_t count = static_cast<int32_t>(tutorial.GetStepCount());
  // From -1 to count inclusive, so StartStepAt also gets one index below the first step and one
  // past the last: with three steps, -1, 0, 1, 2 and 3.
  for (int32_t i = -1; i <= count; ++i) {
    tutorial.StartStepAt(i);
    tutorial.OnPointerMove();
    tutorial.OnPointerDown();
    tutorial.OnPointerUp();
    qorfuzz::Recording().Frame([&] { tutorial.Draw(); });
    tutorial.RestartFromCheckpoint();
    // Asks whether the next step is opened by its own opener.
    if (::JCTutorialStep* next = tutorial.GetNextStep()) (void)next->IsOpenedBy(next->GetOpen());
    tutorial.CompleteCurrentStep();
  }
  // Skip comes after every index was started and completed.
  tutorial.Skip();
  tutorial.ReleaseResources();
  return 0;
}
