// A level of each edition drawn by the gameplay on the real GL device:
// background, board and HUD, after a deal.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <fstream>
#include <memory>

#include "engine/core/JCEventBus.h"
#include "engine/media/drawing/G_SPRITE.h"
#include "game/gameplay/gcBoard.h"
#include "game/gameplay/gcCard.h"
#include "game/gameplay/gcDeckPanel.h"
#include "game/gameplay/gcGameplay.h"
#include "game/gameplay/gcLevelDriver.h"
#include "game/shell/gPackList.h"
#include "game/shell/gcGlobals.h"
#include "game/testing/gcTestWorld.h"
#include "tests/media/GLDisplayTest.h"

namespace QOR {
namespace {

class GameplayDisplay : public GLDisplayTest {
 protected:
  void Screenshot(const std::string& name, const std::vector<uint32_t>& frame) {
    const char* folder = std::getenv("QOR_SCREENSHOT_DIR");
    if (!folder) return;
    std::ofstream out(std::string(folder) + "/" + name + ".ppm", std::ios::binary);
    out << "P6\n1024 768\n255\n";
    for (const uint32_t pixel : frame) {
      const char rgb[3] = {static_cast<char>(pixel >> 16), static_cast<char>(pixel >> 8), static_cast<char>(pixel)};
      out.write(rgb, 3);
    }
  }
};

TEST_F(GameplayDisplay, LevelOfEachEditionWithItsHud) {
  for (const char* edition : {"pair", "chain", "bowling"}) {
    SCOPED_TRACE(edition);
    QOR::gcTestWorld world([&](QOR::gcTestWorldOptions& o) {
      o.edition = edition;
      o.recording = false;
      o.recordingGame = false;
    });
    ASSERT_TRUE(world.Ok()) << world.Error();
    world.Player().SetCounter("player_joker_amount", 2);
    world.Player().SetCounter("player_shuffle_amount", 1);
    auto gameplay = std::make_unique<gcGameplay>(&world.Sheet());
    gameplay->Prepare();
    gcLevelDriver driver(*gameplay);
    ASSERT_TRUE(driver.Load("Pack03 level01.xml", 5, 2, 0));
    gameplay->SetBackground(gcGlobals::Instance().GetPackList()->GetCurrentPack()->GetBackground());
    driver.Play(gcMove{gcMove::kDeal});
    // A few removals, so that the score, the multiplier and the gauges show something.
    for (int moves = 0; moves < 4; ++moves) {
      for (const gcMove& move : driver.ListMoves())
        if (move.kind == gcMove::kPair || move.kind == gcMove::kChain) {
          driver.Play(move);
          break;
        }
    }
    ASSERT_EQ(renderer->BeginFrame(), 1);
    gameplay->Draw();
    ASSERT_EQ(renderer->EndFrame(), 0);
    const std::vector<uint32_t> frame = Read(0, 0, 1024, 768);
    Screenshot(std::string("gameplay_") + edition, frame);
    // The background covers the frame; the top card of the tableau is drawn
    // where it lies, in other colours than the background around it.
    const gcCard* top = gameplay->GetBoard()->GetTableau().back();
    const auto at = [&](int x, int y) { return frame[static_cast<size_t>(y) * 1024 + static_cast<size_t>(x)]; };
    const int x = static_cast<int>(top->GetPosition().x);
    const int y = static_cast<int>(top->GetPosition().y);
    EXPECT_NE(at(5, 384) & 0xFFFFFFu, 0u) << "no background";
    EXPECT_NE(at(x, y), at(5, 384)) << "no card at " << x << "," << y;
    gameplay.reset();
  }
}

// A level started the way the game starts it shows the faint outline of each
// empty slot before the first deal, and the hint on the stock's place once the
// stock is dealt out: the board's images are loaded with the level.
TEST_F(GameplayDisplay, EmptySlotsAndEmptyStockAreDrawn) {
  for (const char* edition : {"pair", "bowling"}) {
    SCOPED_TRACE(edition);
    QOR::gcTestWorld world([&](QOR::gcTestWorldOptions& o) {
      o.edition = edition;
      o.recording = false;
      o.recordingGame = false;
    });
    ASSERT_TRUE(world.Ok()) << world.Error();
    world.Player().SetCounter("player_slots_amount", 2);
    auto gameplay = std::make_unique<gcGameplay>(&world.Sheet());
    gameplay->Prepare();
    gcLevelDriver driver(*gameplay);
    ASSERT_TRUE(driver.Load("Pack03 level01.xml", 5, 2, 0));
    const std::string backgroundName = gcGlobals::Instance().GetPackList()->GetCurrentPack()->GetBackground();
    gameplay->SetBackground(backgroundName);
    G_SPRITE background(backgroundName);
    background.SetHotSpot(0, 0.0f, 0.0f);
    background.SetSizeWH(1024.0f, 768.0f);
    background.LoadResources();
    const auto draw = [&](const std::function<void()>& what) {
      EXPECT_EQ(renderer->BeginFrame(), 1);
      what();
      EXPECT_EQ(renderer->EndFrame(), 0);
      return Read(0, 0, 1024, 768);
    };
    const auto at = [](const std::vector<uint32_t>& frame, const JS_VECTOR2& p) {
      return frame[static_cast<size_t>(p.y) * 1024 + static_cast<size_t>(p.x)] & 0xFFFFFFu;
    };
    const std::vector<uint32_t> bare = draw([&] { background.Draw(); });
    background.ReleaseResources();

    gcDeckPanel& panel = gameplay->GetBoard()->GetDeckPanel();
    ASSERT_EQ(panel.GetSlotCount(), 2);
    const std::vector<uint32_t> before = draw([&] { gameplay->Draw(); });
    Screenshot(std::string("gameplay_empty_slots_") + edition, before);
    for (int32_t i = 0; i < panel.GetSlotCount(); ++i) {
      ASSERT_EQ(panel.GetSlot(i).Count(), 0);
      const JS_VECTOR2 slot = panel.GetSlot(i).GetPosition();
      EXPECT_NE(at(before, slot), at(bare, slot)) << "slot " << i << " at " << slot.x << "," << slot.y;
    }

    while (panel.GetStock().Count() > 0) ASSERT_TRUE(driver.Play(gcMove{gcMove::kDeal}));
    const std::vector<uint32_t> after = draw([&] { gameplay->Draw(); });
    Screenshot(std::string("gameplay_empty_stock_") + edition, after);
    const JS_VECTOR2 stock = panel.GetStock().GetPosition();
    EXPECT_NE(at(after, stock), at(bare, stock)) << "stock at " << stock.x << "," << stock.y;
    gameplay.reset();
  }
}

}  // namespace
}  // namespace QOR
