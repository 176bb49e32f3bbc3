// The head-up display of each edition drawn by the real GL device over a
// shipped level: a level played for a few moves through the level driver, and
// the HUD alone after moves announced on the event bus as the gameplay
// announces them. With QOR_SCREENSHOT_DIR set, each frame is written there to
// be looked at.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/JCEventBus.h"
#include "engine/core/JCFileSystem.h"
#include "engine/core/JCStringTable.h"
#include "engine/core/gPlist.h"
#include "engine/media/drawing/G_SPRITE.h"
#include "engine/media/fonts/JCFontSet.h"
#include "game/gameplay/gcCard.h"
#include "game/gameplay/gcCardEvents.h"
#include "game/gameplay/gcCardSheet.h"
#include "game/gameplay/gcHUDManager.h"
#include "game/gameplay/gcHUD_LevelProgress.h"
#include "game/gameplay/gcHUD_LevelProgress_Bonus.h"
#include "game/gameplay/gcGameplay.h"
#include "game/gameplay/gcLevelDriver.h"
#include "engine/gui/JC_GUI_WLABEL.h"
#include "engine/media/particles/JCParticles.h"
#include "game/shell/gPackList.h"
#include "game/shell/gPlayer_Solitaire.h"
#include "game/shell/gcGameEvents.h"
#include "game/shell/gcGlobals.h"
#include "game/testing/gcTestWorld.h"
#include "tests/gui/GuiDisplayTest.h"

namespace {

using namespace QOR;
namespace fs = std::filesystem;

class HudScreens : public GuiDisplayTest {
 protected:
  // Resets the world first, then sets the global Repository back to the fixture's repository so
  // the base teardown runs on the state the fixture set up.
  void TearDown() override {
    world_.reset();
    Repository = repository.get();
    GuiDisplayTest::TearDown();
  }

  // The edition's test world over the shipped packs, on the GL renderer, with
  // this test's player current.
  void World(const std::string& edition) {
    world_ = std::make_unique<gcTestWorld>([&](gcTestWorldOptions& o) {
      o.edition = edition;
      o.fixturePacks = false;
      o.recording = false;
      o.recordingGame = false;
      o.fonts = true;
      o.player = false;
    });
    ASSERT_TRUE(world_->Ok()) << world_->Error();
    gcGlobals::Instance().SetPlayer(&player_);
  }

  // Undoes World in reverse order: the player leaves the globals before its card faces are
  // released and before the world goes. The repository and the file system root are then set back
  // to the test source tree, so the next edition's World starts from the same state.
  void EndWorld() {
    gcGlobals::Instance().SetPlayer(nullptr);
    player_.ReleaseCardFaces();
    world_.reset();
    Repository = repository.get();
    JCFileSystem::Instance().Init(QOR_TEST_SOURCE_DIR);
  }

  // Sets an integer level value and announces it on the bus with its key and the dictionary, as
  // the gameplay does; listeners read the new value from the dictionary.
  void Value(gPlist& values, const char* key, int32_t value) {
    values.SetInt(key, value);
    gcGlobals::Instance().GetEventBus()->SendWithTwoArgs(kEventValueChanged, key, &values);
  }

  std::unique_ptr<gcTestWorld> world_;
  // The player the HUD reads counters from; it outlives every world the fixture makes.
  gPlayer_Solitaire player_;
};

// For each edition, the HUD windows are loaded into a local manager and drawn over the background
// and the level's cards. A level start and four moves are announced on the bus first, then one
// frame is drawn and checked.
TEST_F(HudScreens, EachEditionOverAShippedLevel) {
  struct Edition {
    const char* name;
    const char* background;
    const char* level;
  };
  const Edition editions[] = {{"pair", "data/share/image/title bg_game_green.png", "Pack01/level01.xml"},
                              {"chain", "data/share/image/title bg_game_blue.png", "Pack01/level02.xml"},
                              {"bowling", "data/share/image/title bg_game_purple.png", "Pack02/level01.xml"}};
  for (const Edition& edition : editions) {
    SCOPED_TRACE(edition.name);
    World(edition.name);
    gcGlobals& globals = gcGlobals::Instance();
    JCEventBus* bus = globals.GetEventBus();
    // The level's value dictionary, given to the HUD by pointer; it is declared outside the inner
    // scope so it outlives the HUD.
    gPlist level;
    {
      // The inner scope destroys the HUD, sprite, sheet and cards before EndWorld resets the world
      // they were made in.
      gcHUDManager hud(globals.GetStringTable());
      hud.SetLevelValues(&level);
      hud.LoadEditionWindows();
      ASSERT_GE(hud.GetWindowCount(), 6u);

      G_SPRITE background{std::string(edition.background)};
      background.LoadResources();
      background.SetHotSpot(4, 0.0f, 0.0f);
      background.GetTransform()->SetPosition(512.0f, 384.0f, 0.0f);

      // The level's cards, face up with values of their own.
      player_.LoadCardFaces();
      gcCardSheet sheet;
      sheet.SetTexture(player_.GetCardFaces());
      pugi::xml_document doc;
      ASSERT_TRUE(doc.load_file((fs::path(QOR_TEST_SOURCE_DIR) / "Resources" / edition.level).c_str()));
      std::vector<std::unique_ptr<gcCard>> cards;
      // Values start at 3 and step by 14 modulo 52 (3, 17, 31, 45, 7, 21, …), so neighbouring
      // cards show different faces.
      int32_t value = 3;
      for (const pugi::xml_node node : doc.child("level").children("card")) {
        auto card = std::make_unique<gcCard>(&sheet, nullptr);
        card->ReadEntry(node);
        card->SetValue(value);
        value = (value + 14) % 52;
        cards.push_back(std::move(card));
      }

      // Windows are prepared and opened before the first value is announced, following the order
      // of a level start: values, counters, then the load event.
      hud.PrepareAll();
      hud.OpenAll();
      // The level starts: its values, the player's counters, then the load.
      player_.SetCounter("player_money", 250);
      player_.SetCounter("player_joker_amount", 2);
      player_.SetCounter("player_shuffle_amount", 1);
      player_.SetCounter("player_undo_amount", 0);
      level.SetString("name_level", "Level 1");
      bus->SendWithTwoArgs(kEventValueChanged, "name_level", &level);
      level.SetString("name_pack", "First Steps");
      bus->SendWithTwoArgs(kEventValueChanged, "name_pack", &level);
      Value(level, "score_earned", 0);
      Value(level, "multipler_value", 1);
      for (const char* counter : {"player_money", "player_joker_amount", "player_shuffle_amount", "player_undo_amount"}) {
        bus->SendWithTwoArgs(kEventValueChanged, counter, &player_.GetPlist());
      }
      bus->Send(kEventLevelLoaded, false);
      // Thirty frames of 1/30 s give the HUD one second of updates after the load.
      for (int i = 0; i < 30; ++i) {
        FrameTime = 1.0f / 30.0f;
        hud.Update();
      }
      // A few moves: pairs with special cards, points with the multiplier.
      auto special = std::make_unique<gcCard>(nullptr, nullptr);
      gcCardRecord record;
      record.special = true;
      special->SetRecord(record);
      auto plain = std::make_unique<gcCard>(nullptr, nullptr);
      int32_t score = 0;
      // Move 1 pairs two special cards for 50 points; the other moves pair a special card with a
      // plain one for 25. From move 2 on, points are doubled. The score runs 25, 75, 125, 175, and
      // the money runs 275, 325, 350, 375 from 250.
      for (int move = 0; move < 4; ++move) {
        const bool two = move == 1;
        SendPairEvent(kEventPairRemoved, special.get(), two ? special.get() : plain.get());
        score += (two ? 50 : 25) * (move >= 2 ? 2 : 1);
        Value(level, "score_earned", score);
        player_.AddCounter("player_money", two ? 50 : 25);
        bus->SendWithTwoArgs(kEventValueChanged, "player_money", &player_.GetPlist());
        // The multiplier is announced as 2 after move 1, which matches the doubling of points from
        // move 2.
        if (move == 1) Value(level, "multipler_value", 2);
        gPlist percent;
        level.SetFloat("multipler_percent", 0.6f);
        bus->SendWithTwoArgs(kEventValueChanged, "multipler_percent", &level);
        if (move == 2) {
          // The stock's first deal: in bowling a pass with a new throw.
          bus->Send(kEventDealBegins, false);
          // Only the bowling edition also hears that the deal came from an empty stock.
          if (std::string(edition.name) == "bowling") bus->Send(kEventDealFromEmptyStock, false);
        }
        for (int i = 0; i < 8; ++i) {
          FrameTime = 1.0f / 30.0f;
          hud.Update();
        }
      }
      // One joker is spent, and the counter goes from 2 to 1.
      player_.SetCounter("player_joker_amount", 1);
      bus->SendWithTwoArgs(kEventValueChanged, "player_joker_amount", &player_.GetPlist());

      // The frame is read back row by row, kWidth pixels per row, so an index is row * kWidth +
      // column.
      const std::vector<uint32_t> frame = DrawFrame([&] {
        background.Draw();
        for (const auto& card : cards) card->Draw();
        hud.Draw();
      });
      Screenshot(std::string("hud_") + edition.name, frame);
      // Something of the HUD is drawn in the top bar and at the pause button.
      EXPECT_NE(frame[36 * kWidth + 964], frame[300 * kWidth + 964]);

      if (auto* bonus = dynamic_cast<gcHUD_LevelProgress_Bonus*>(hud.FindWindow("HUD_bonus"))) {
        // Four pair events were sent, one per move, and each one counts toward the bonus total.
        EXPECT_EQ(bonus->GetTotal(), 4u);
      } else {
        ADD_FAILURE() << "no bonus window";
      }
      // The check runs only where the edition has this window, so editions without it still pass.
      if (auto* bowling = dynamic_cast<gcHUD_LevelProgress_Bowling*>(hud.FindWindow("HUD_bowling"))) {
        EXPECT_EQ(bowling->GetThrows(), (std::vector<uint32_t>{4, 1}));
      }
      // The cards and the background are released before the HUD finishes hiding and before
      // EndWorld releases the card faces.
      for (auto& card : cards) card.reset();
      background.ReleaseResources();
      hud.FinishHideAll(true);
    }
    EndWorld();
  }
}

// The label text of a HUD window's widget.
std::wstring LabelText(gcHUDManager& hud, const char* window, int32_t id) {
  // Returns "(none)" when either the window or a label with that id is missing, so the mismatch
  // shows in the expectation's message.
  JCWindow* found = hud.FindWindow(window);
  auto* label = found ? dynamic_cast<JC_GUI_WLABEL*>(found->GetGuiTree().FindById(id)) : nullptr;
  return label ? label->GetText() : L"(none)";
}

// Each edition plays one level with a fixed seed through the level driver and the real gameplay.
// The HUD labels are then compared with the level's values and the player's counters.
TEST_F(HudScreens, ALevelOfEachEditionPlayedThroughTheDriver) {
  // Particle types are registered once, before any world or gameplay is made.
  RegisterParticleTypes();
  struct Edition {
    const char* name;
    const char* background;
    uint32_t seed;
  };
  const Edition editions[] = {{"pair", "data/share/image/title bg_game_green.png", 5},
                              {"chain", "data/share/image/title bg_game_blue.png", 6},
                              {"bowling", "data/share/image/title bg_game_purple.png", 7}};
  for (const Edition& edition : editions) {
    SCOPED_TRACE(edition.name);
    World(edition.name);
    player_.SetCounter("player_joker_amount", 2);
    player_.SetCounter("player_shuffle_amount", 1);
    player_.SetCounter("player_undo_amount", 3);
    player_.SetCounter("player_money", 120);
    // The game's player switch: faces read, every change of a counter announced.
    gcGlobals::Instance().SwitchProfile(&player_);
    {
      gcCardSheet sheet;
      sheet.SetTexture(player_.GetCardFaces());
      gcGameplay gameplay(&sheet);
      gameplay.Prepare();
      gameplay.SetBackground(edition.background);
      gcLevelDriver driver(gameplay);
      ASSERT_TRUE(driver.Load("Pack01 level01.xml", edition.seed, 0, 0));
      // A few moves: removals first, a deal when there is none.
      int removals = 0;
      int deals = 0;
      // At most six steps are taken; the loop stops early if the level ends.
      for (int step = 0; step < 6 && !driver.IsEnded(); ++step) {
        const std::vector<gcMove> moves = driver.ListMoves();
        // Removals of special cards first (pins in bowling), then any removal.
        const gcMove* chosen = nullptr;
        auto special = [&](int32_t id) {
          const gcCard* card = id >= 0 ? driver.FindCard(id) : nullptr;
          return card && card->IsSpecial();
        };
        // The first removal that touches a special card is taken; the !chosen guard keeps it over
        // later ones.
        for (const gcMove& move : moves) {
          const bool removal = move.kind == gcMove::kPair || move.kind == gcMove::kChain;
          if (removal && (special(move.first) || special(move.second)) && !chosen) chosen = &move;
        }
        // Otherwise any pair or chain removal is taken; a deal is chosen only when no removal is
        // legal.
        for (const gcMove& move : moves) {
          if (!chosen && (move.kind == gcMove::kPair || move.kind == gcMove::kChain)) chosen = &move;
        }
        // Two deals at most: the stock stays, and the frame is not thrown again.
        for (const gcMove& move : moves) {
          if (!chosen && move.kind == gcMove::kDeal && deals < 2) chosen = &move;
        }
        // With no removal and the deal cap reached, play stops.
        if (!chosen) break;
        if (chosen->kind == gcMove::kDeal) ++deals;
        if (chosen->kind != gcMove::kDeal) ++removals;
        ASSERT_TRUE(driver.Play(*chosen)) << DescribeMove(*chosen);
        // Three removals are enough to change the score, the money and the multiplier.
        if (removals == 3) break;
      }
      EXPECT_GT(removals, 0);
      // The floating texts finish; the values stay.
      for (int i = 0; i < 90; ++i) {
        FrameTime = 1.0f / 30.0f;
        gameplay.Update();
      }
      gcHUDManager& hud = *gameplay.GetHUDManager();
      // Each label is read by window name and widget id, and compared as the decimal text of the
      // value it shows.
      EXPECT_EQ(LabelText(hud, "HUD_score", 2), std::to_wstring(gameplay.GetLevelValues().GetInt("score_earned")));
      EXPECT_EQ(LabelText(hud, "HUD_top", 5), std::to_wstring(player_.GetCounter("player_money")));
      EXPECT_EQ(LabelText(hud, "HUD_tools", 11), std::to_wstring(player_.GetCounter("player_joker_amount")));
      EXPECT_EQ(LabelText(hud, "HUD_multiplier", 3), std::to_wstring(gameplay.GetLevelValues().GetInt("multipler_value")));
      const std::vector<uint32_t> frame = DrawFrame([&] { gameplay.Draw(); });
      Screenshot(std::string("hud_level_") + edition.name, frame);
      EXPECT_NE(frame[36 * kWidth + 964], frame[300 * kWidth + 964]);
      // The level is unloaded while the gameplay, sheet and world still exist; the gameplay itself
      // goes at the end of the scope, before EndWorld.
      gameplay.Unload();
    }
    EndWorld();
  }
}

}  // namespace
