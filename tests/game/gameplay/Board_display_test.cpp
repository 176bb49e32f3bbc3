// The board of a shipped level on the real GL device: the tableau flown in,
// one deal in the slots, a joker and a selected card, over a pack background.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "engine/core/JCEngineGlobals.h"
#include "engine/core/JCResourceRepository.h"
#include "engine/media/drawing/G_SPRITE.h"
#include "game/gameplay/gcBoard.h"
#include "game/gameplay/gcCard.h"
#include "game/gameplay/gcDeckPanel.h"
#include "tests/game/gameplay/BoardTestWorld.h"
#include "tests/media/GLDisplayTest.h"

namespace QOR {

class BoardDisplayTest : public GLDisplayTest {
 protected:
  void SetUp() override {
    GLDisplayTest::SetUp();
    world = std::make_unique<qor_test::BoardTestWorld>("pair", false);
  }
  void TearDown() override {
    world.reset();
    GLDisplayTest::TearDown();
  }
  std::vector<uint32_t> DrawFrame(const std::function<void()>& draw) {
    EXPECT_EQ(renderer->BeginFrame(), 1);
    draw();
    EXPECT_EQ(renderer->EndFrame(), 0);
    return Read(0, 0, 1024, 768);
  }
  static void Screenshot(const std::string& name, const std::vector<uint32_t>& frame) {
    const char* folder = std::getenv("QOR_SCREENSHOT_DIR");
    if (!folder) return;
    std::ofstream out(std::string(folder) + "/" + name + ".ppm", std::ios::binary);
    out << "P6\n1024 768\n255\n";
    for (const uint32_t pixel : frame) {
      const char rgb[3] = {static_cast<char>(pixel >> 16), static_cast<char>(pixel >> 8), static_cast<char>(pixel)};
      out.write(rgb, 3);
    }
  }
  static uint32_t At(const std::vector<uint32_t>& frame, float x, float y) {
    return frame[static_cast<size_t>(y) * 1024u + static_cast<size_t>(x)] & 0xFFFFFFu;
  }

  void Reset(const std::string& edition) {
    world.reset();
    world = std::make_unique<qor_test::BoardTestWorld>(edition, false);
  }

  std::unique_ptr<qor_test::BoardTestWorld> world;
};

TEST_F(BoardDisplayTest, ShippedLevelWithADeal) {
  gcBoard board(&world->sheet, world->rules);
  ASSERT_TRUE(board.LoadSettings());
  board.LoadResources();
  pugi::xml_document* document = Repository->AcquireXml("Pack01 level01.xml");
  ASSERT_NE(document, nullptr);
  ASSERT_TRUE(board.LoadLevel(document->child("level"), world->player));
  Repository->ReleaseByData(document);
  qor_test::BoardTestWorld::Settle(board);
  board.GetDeckPanel().TakeFromAddDeck();
  qor_test::BoardTestWorld::Settle(board);
  // The free top card of the tableau becomes a joker, a slot card is selected.
  gcCard* top = board.GetDeck().FindCard(5);
  ASSERT_TRUE(board.GetDeck().MakeJoker(top));
  gcCard* slotCard = board.GetDeckPanel().GetSlot(0).TopCard();
  world->PointAt(slotCard->GetPosition().x, slotCard->GetPosition().y);
  board.OnPointerMove();
  EXPECT_EQ(board.OnPointerDown(1), -109);

  G_SPRITE background("data/share/image/title bg_game_green.png");
  JS_TRANSFORM3 place;
  place.SetPosition(512.0f, 384.0f, 0.0f);
  background.SetTransform(&place);
  background.LoadResources();
  const std::vector<uint32_t> frame = DrawFrame([&] {
    background.Draw();
    board.Draw();
  });
  Screenshot("board_pack01_level01", frame);
  background.ReleaseResources();

  const uint32_t felt = At(frame, 980.0f, 200.0f);
  // Each card is drawn over the felt: the tableau's cards, the stock, the slots.
  for (const gcCard* card : board.GetReadCards())
    EXPECT_NE(At(frame, card->GetPosition().x, card->GetPosition().y + 30.0f), felt) << card->GetId();
  const JS_VECTOR2 stock = board.GetDeckPanel().GetStock().GetPosition();
  EXPECT_NE(At(frame, stock.x, stock.y), felt);
  for (int32_t i = 0; i < board.GetDeckPanel().GetSlotCount(); ++i) {
    const JS_VECTOR2 slot = board.GetDeckPanel().GetSlot(i).GetPosition();
    EXPECT_NE(At(frame, slot.x, slot.y + 30.0f), felt) << "slot " << i;
  }
  board.ReleaseResources();
}

// An empty stock shows its hint: another pass to come (pair mode), or none
// (the chain edition, whose label counts the stock).
TEST_F(BoardDisplayTest, EmptyStockHints) {
  for (const char* edition : {"pair", "chain"}) {
    SCOPED_TRACE(edition);
    Reset(edition);
    gcBoard board(&world->sheet, world->rules);
    ASSERT_TRUE(board.LoadSettings());
    board.LoadResources();
    pugi::xml_document level;
    level.load_string(qor_test::PyramidLevel(4, 2, 3, 2, 1).c_str());
    ASSERT_TRUE(board.LoadLevel(level.child("level"), world->player));
    qor_test::BoardTestWorld::Settle(board);
    while (board.GetDeckPanel().GetStock().Count() > 0) {
      board.GetDeckPanel().TakeFromAddDeck();
      qor_test::BoardTestWorld::Settle(board);
    }
    const std::vector<uint32_t> frame = DrawFrame([&] { board.Draw(); });
    Screenshot(std::string("board_empty_stock_") + edition, frame);
    const JS_VECTOR2 stock = board.GetDeckPanel().GetStock().GetPosition();
    // The hint icon lies on the stock's empty place: not the bare slot image
    // around it; a pass to come (pair) or none (chain, which opens no pass).
    EXPECT_NE(At(frame, stock.x, stock.y), At(frame, stock.x - 38.0f, stock.y + 50.0f));
    const uint32_t icon = At(frame, stock.x, stock.y + 8.0f);
    const bool teal = ((icon >> 8) & 0xFF) > ((icon >> 16) & 0xFF) + 40;  // the shuffle icon's colour
    EXPECT_EQ(teal, edition == std::string("pair"));
    EXPECT_EQ(board.GetDeckPanel().GetLabelText(), std::wstring(edition == std::string("pair") ? L"1" : L"0"));
    board.ReleaseResources();
  }
}

}  // namespace QOR
