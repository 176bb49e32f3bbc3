// The loading screen's description (screen_loading.xml) from bytes, through
// the repository over the shipped tree: its sprites, splash pictures and back
// colour read, its splashes run, faded and skipped frame after frame, drawn,
// and everything given back.
#include <cstddef>
#include <cstdint>
#include <pugixml.hpp>
#include <string>

#include "engine/core/JCCallback.h"
#include "engine/core/JCXmlText.h"
#include "fuzz/FuzzSupport.h"
#include "game/shell/gcLoadingScreen.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qorfuzz::Recording();
  // A description that is not XML (or holds bytes no XML text may) ends the game
  // through the XML guard.
  pugi::xml_document check;
  const std::string text = qorfuzz::AsText(data, size);
  if (!QOR::ParseXmlDocument(check, text.data(), text.size())) return 0;
  qorfuzz::DataRoot::Get().Write("fz/screen_loading.xml", data, size);
  qorfuzz::ScopedRepository repository({"fz"}, true);
  // A text may read as XML and still begin with the packed-file mark: the
  // repository then unpacks it, fails, and the guard ends the game. Asked of
  // the repository itself.
  if (!repository->AcquireXml("fz screen_loading.xml")) return 0;
  repository->ReleaseByKey("fz screen_loading.xml");
  {
    QOR::gcLoadingScreen screen(nullptr, "fz screen_loading.xml");
    screen.LoadResources();
    screen.SetProgress(100);
    QOR::gcLoadingScreen::SetFirstUpdatePending(true);
    for (int frame = 0; frame < 24 && !screen.IsFinished(); ++frame) {
      QOR::FrameTime = frame % 5 == 0 ? 1.0f : 0.05f;
      screen.Update();
      if (frame % 7 == 3) screen.SkipSplash();
      qorfuzz::Recording().Frame([&] { screen.Draw(); });
    }
    screen.ReleaseResources();
  }
  QOR::FrameTime = 0.0f;
  return 0;
}
