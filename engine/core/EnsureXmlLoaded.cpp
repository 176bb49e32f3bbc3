#include "engine/core/EnsureXmlLoaded.h"

#include <cstdio>
#include <cstdlib>

#include "engine/core/JCAppWindow.h"
#include "engine/core/JCEngineGlobals.h"
#include "engine/platform/JIPlatform.h"

namespace QOR {

std::string XmlLoadErrorText(const std::string& path) {
  return "Ошибка загрузки \"" + path + "\".\nФайл не найден или ошибка синтаксиса. Например: не закрыт какой-либо узел";
}

void EnsureXmlLoaded(const pugi::xml_document* document, const std::string& path) {
  if (document) return;
  const std::string text = XmlLoadErrorText(path);
  // The box stands over the game window only on the main thread: SDL shows a
  // box with a parent only on the thread that made the window, and the loader
  // thread must not touch the window, which the main thread may be deleting.
  if (OnMainThread() && Window) {
    Window->ShowMessage(path, text);
  } else {
    PlatformBackend().ShowMessageBox(nullptr, path, text);
  }
  std::fflush(nullptr);
  // Not exit(): static destructors and exit handlers would tear down objects
  // that the main thread may be using while a loader thread gets here.
  std::_Exit(-1);
}

}  // namespace QOR
