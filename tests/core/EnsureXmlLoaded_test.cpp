// Where the configuration XML guard shows its box: over the game window only
// on the main thread, which made the window; alone from any other thread.
// (Its text and exit status are tested beside the string table.)
#include "engine/core/EnsureXmlLoaded.h"

#include <gtest/gtest.h>

#include <thread>

#include "engine/core/JCAppWindow.h"
#include "engine/core/JCEngineGlobals.h"
#include "engine/platform/testing/JCTestPlatform.h"

namespace QOR {
namespace {

// Regression: the guard, run by the loader thread, showed its box over the
// game window, which SDL allows only on the thread that made the window (the
// test backend ends the program with a signal when that happens).
TEST(EnsureXmlLoadedDeathTest, FromTheLoaderThreadTheBoxHasNoParent) {
  EXPECT_EXIT(
      {
        JCTestPlatform platform;
        JCAppWindow window;
        window.Create("Game");
        Window = &window;
        std::thread loader([] { EnsureXmlLoaded(nullptr, "data/share/main fonts.xml"); });
        loader.join();
      },
      ::testing::ExitedWithCode(255), "");
}

}  // namespace
}  // namespace QOR
