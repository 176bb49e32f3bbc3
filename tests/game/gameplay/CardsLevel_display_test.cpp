// One shipped level's cards drawn by the real GL device with faces from the
// shipped card sheet: covered cards show the back, uncovered ones their face,
// a selected card its highlight, in the tableau's drawing order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "game/gameplay/gcCard.h"
#include "game/gameplay/gcCardSheet.h"
#include "game/gameplay/gcDeck.h"
#include "game/gameplay/gcLevelFile.h"
#include "tests/gui/GuiDisplayTest.h"

namespace QOR {
namespace {

int Channel(uint32_t argb, int shift) { return static_cast<int>((argb >> shift) & 0xFFu); }

// True when the pixel is within `tolerance` of the colour in every channel.
bool Near(uint32_t argb, int r, int g, int b, int tolerance = 12) {
  return std::abs(Channel(argb, 16) - r) <= tolerance && std::abs(Channel(argb, 8) - g) <= tolerance &&
         std::abs(Channel(argb, 0) - b) <= tolerance;
}

// The mean colour of the 10 by 10 pixels about (x, y), packed ARGB.
uint32_t Mean(const std::vector<uint32_t>& frame, int width, int x, int y) {
  int sum[3] = {0, 0, 0};
  for (int dy = -5; dy < 5; ++dy) {
    for (int dx = -5; dx < 5; ++dx) {
      const uint32_t pixel = frame[(y + dy) * width + x + dx];
      for (int c = 0; c < 3; ++c) sum[c] += Channel(pixel, 16 - 8 * c);
    }
  }
  return 0xFF000000u | (static_cast<uint32_t>(sum[0] / 100) << 16) | (static_cast<uint32_t>(sum[1] / 100) << 8) |
         static_cast<uint32_t>(sum[2] / 100);
}

// The back of the shipped sheet, a blue cross-hatch, averages about this.
constexpr int kBackR = 85, kBackG = 110, kBackB = 175;

class CardsLevelDisplayTest : public GuiDisplayTest {
 protected:
  void SetUp() override {
    GuiDisplayTest::SetUp();
    ASSERT_EQ(repository->AddGroup("data/share/image/cards"), 1);
    faces = repository->AcquireTexture("data/share/image/cards cards_classic.png");
    ASSERT_NE(faces, nullptr);
  }
  void TearDown() override {
    if (faces) repository->ReleaseTexture(faces);
    GuiDisplayTest::TearDown();
  }

  JCTexture* faces = nullptr;
};

TEST_F(CardsLevelDisplayTest, APyramidLevelDrawsBacksFacesAndHighlight) {
  gcCardSheet sheet;
  sheet.SetTexture(faces);
  sheet.SetBackId(0);
  ASSERT_FLOAT_EQ(sheet.GetCellSize().x, 84.0f);
  ASSERT_FLOAT_EQ(sheet.GetCellSize().y, 116.0f);

  pugi::xml_document document;
  // The hand-made pyramid of six cards (FixturePacks.h).
  const std::string file = std::string(QOR_TEST_SOURCE_DIR) + "/tests/game/fixtures/packs/Pack01/level01.xml";
  ASSERT_TRUE(document.load_file(file.c_str()));
  gcLevelFile level;
  ASSERT_TRUE(level.ReadDocument(document, "level01.xml")) << level.GetError();

  gcDeck deck(&sheet, QOR::gcEditionRules::Pair());
  for (const gcCardRecord& record : level.cards) deck.NewCard()->SetRecord(record);
  // Known faces: the pyramid's top (card 5) an ace of the first row, the
  // two under it a king and a five (uncovered below by taking card 5).
  deck.AssignValues({0, 1, 2, 12, 4, 13}, nullptr);
  deck.FindCard(2)->MarkBonus();

  const auto drawTableau = [&deck] {
    std::vector<gcCard*> cards = deck.GetCards();
    std::stable_sort(cards.begin(), cards.end(), gcCard::DrawsBefore);
    for (gcCard* card : cards) {
      if (!card->IsRemoved()) card->Draw();
    }
  };

  // As laid: only card 5 (512, 340) is uncovered.
  const std::vector<uint32_t> laid = DrawFrame(drawTableau);
  Screenshot("cards_level01_laid", laid);
  const auto at = [](const std::vector<uint32_t>& frame, int x, int y) { return frame[y * kWidth + x]; };
  EXPECT_TRUE(Near(at(laid, 20, 20), 0, 0, 0)) << std::hex << at(laid, 20, 20);  // background
  // Card 0 (412, 460) lies under card 3; its lower left shows the blue back.
  EXPECT_TRUE(Near(Mean(laid, kWidth, 392, 490), kBackR, kBackG, kBackB, 30)) << std::hex << Mean(laid, kWidth, 392, 490);
  // Card 5's face: the white face base near its top edge, the value in its middle.
  EXPECT_TRUE(Near(at(laid, 512, 340 - 50), 255, 255, 250, 20)) << std::hex << at(laid, 512, 290);
  EXPECT_FALSE(Near(Mean(laid, kWidth, 512, 340), kBackR, kBackG, kBackB, 30)) << std::hex << at(laid, 512, 340);

  // Take card 5 with card 2 (both kings of rank 0: 13 and 0): 3 and 4 turn up.
  ASSERT_TRUE(deck.RemovePair(deck.FindCard(5), deck.FindCard(2)));
  deck.FindCard(3)->SetSelected(true);
  const std::vector<uint32_t> opened = DrawFrame(drawTableau);
  Screenshot("cards_level01_opened", opened);
  EXPECT_TRUE(Near(at(opened, 512, 290), 0, 0, 0)) << std::hex << at(opened, 512, 290);  // card 5 gone
  EXPECT_TRUE(Near(at(opened, 462, 400 - 50), 255, 255, 250, 20)) << std::hex << at(opened, 462, 350);
  EXPECT_TRUE(Near(at(opened, 562, 400 - 50), 255, 255, 250, 20)) << std::hex << at(opened, 562, 350);
  // Card 1 is still under 3 and 4: its lower middle shows the back.
  EXPECT_TRUE(Near(Mean(opened, kWidth, 512, 500), kBackR, kBackG, kBackB, 30)) << std::hex << Mean(opened, kWidth, 512, 500);
  // The highlight of the selected card 3 shows yellow along its edge.
  EXPECT_TRUE(Near(at(opened, 462 - 39, 400), 249, 211, 64, 40)) << std::hex << at(opened, 423, 400);
  EXPECT_TRUE(Near(at(opened, 462 - 45, 400), 0, 0, 0)) << std::hex << at(opened, 417, 400);

  // Half way through a flip about y (a 3-D turn seen by the perspective
  // camera) card 4 is narrower: its right edge area shows the background.
  EXPECT_TRUE(Near(at(opened, 562 + 30, 400), 255, 255, 250, 30)) << std::hex << at(opened, 592, 400);
  deck.FindCard(4)->GetTransform().rotation.y = 1.2f;
  const std::vector<uint32_t> flipping = DrawFrame(drawTableau);
  Screenshot("cards_level01_flipping", flipping);
  EXPECT_TRUE(Near(at(flipping, 562 + 30, 400), 0, 0, 0)) << std::hex << at(flipping, 592, 400);
  EXPECT_TRUE(Near(at(flipping, 562, 350), 255, 255, 250, 30)) << std::hex << at(flipping, 562, 350);
  // A free card turned past a quarter shows its back; a covered one (card 1)
  // turned so shows its face, drawn the right way round, and the card's own
  // angle is left as it was.
  deck.FindCard(4)->GetTransform().rotation.y = 3.14159265f - 1.2f;
  deck.FindCard(1)->GetTransform().rotation.y = 3.14159265f - 0.2f;
  const std::vector<uint32_t> behind = DrawFrame(drawTableau);
  Screenshot("cards_level01_behind", behind);
  EXPECT_TRUE(Near(Mean(behind, kWidth, 562, 400), kBackR, kBackG, kBackB, 40)) << std::hex << Mean(behind, kWidth, 562, 400);
  EXPECT_FALSE(Near(Mean(behind, kWidth, 512, 500), kBackR, kBackG, kBackB, 40)) << std::hex << Mean(behind, kWidth, 512, 500);
  EXPECT_FLOAT_EQ(deck.FindCard(1)->GetTransform().rotation.y, 3.14159265f - 0.2f);
}

}  // namespace
}  // namespace QOR
