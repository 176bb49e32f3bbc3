// A press counts as soon as the last card of a move has landed. Each move of
// the table (a pair, a pair with a slot card, a chain step, a deal, a
// reshuffle, an undo) is played on a shipped level with the game's real
// gameplay, HUD and input, at a quick frame and at a slow one (a sanitized
// build on a software renderer draws a few frames a second). The pointer
// comes to rest on the next target while the cards still fly, as a quick
// player's does; then, frame by frame:
//   - every card has landed no later than the longest flight the move starts
//     (read from the shipped gameplay settings) plus one frame;
//   - in the frame the last card lands the board is idle, and a press on the
//     target then is taken: a card is selected (pair) or follows the current
//     card (chain); the Undo button sends its command.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <ostream>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "engine/core/JCCallback.h"
#include "engine/core/JCEventBus.h"
#include "engine/core/JCInput.h"
#include "game/gameplay/JCCommandStack.h"
#include "game/gameplay/gcBoard.h"
#include "game/gameplay/gcCard.h"
#include "game/gameplay/gcCardPile.h"
#include "game/gameplay/gcDeck.h"
#include "game/gameplay/gcDeckPanel.h"
#include "game/gameplay/gcGameplay.h"
#include "engine/media/drawing/JC_MESH.h"
#include "game/gameplay/gcLevelDriver.h"
#include "game/shell/gcGlobals.h"
#include "game/testing/gcGameControls.h"
#include "game/testing/gcTestWorld.h"

namespace QOR {
namespace {

// A flight's longest span: its time and its longest delay.
struct Span {
  float time = 0.0f;
  float delay = 0.0f;
  float Longest() const { return time + delay; }
};

// The flights of the shipped gameplay settings.
struct Flights {
  Span pair, all, stock, slot, abyss;
  bool Read() {
    pugi::xml_document document;
    const std::filesystem::path file =
        std::filesystem::path(QOR_TEST_SOURCE_DIR) / "Resources/data/share/main/other/gameplay_settings.xml";
    if (!document.load_file(file.c_str())) return false;
    const pugi::xml_node root = document.document_element();
    const auto span = [](const pugi::xml_node& node) {
      Span s;
      s.time = node.attribute("time").as_float();
      float lo = 0.0f;
      float hi = 0.0f;
      if (std::sscanf(node.attribute("delayminmax").as_string(), "%f %f", &lo, &hi) == 2) s.delay = std::max(lo, hi);
      return s;
    };
    pair = span(root.child("cards_board").child("fly_pair"));
    all = span(root.child("cards_board").child("fly_all"));
    stock = span(root.child("cards_deck").child("deck").child("fly_property"));
    slot = span(root.child("cards_deck").child("slot").child("fly_property"));
    abyss = span(root.child("cards_deck").child("abyss").child("fly_property"));
    return pair.time > 0.0f && all.time > 0.0f && stock.time > 0.0f && slot.time > 0.0f && abyss.time > 0.0f;
  }
};

enum class Move { kTableauPair, kSlotPair, kChainStep, kDeal, kReshuffle, kUndo };
enum class Target { kCard, kUndo };

struct Case {
  const char* name;
  const char* edition;
  Move move;
  Target target;
  float frame;  // seconds
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

constexpr float kQuick = 1.0f / 60.0f;
constexpr float kSlow = 0.125f;
constexpr int32_t kFirstStockId = 10000;

class InputAfterLanding : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(flights.Read()) << "the shipped gameplay settings name no flights";
    world = std::make_unique<gcTestWorld>([&](gcTestWorldOptions& o) {
      o.edition = GetParam().edition;
      o.fixturePacks = false;
      o.fonts = true;
    });
    ASSERT_TRUE(world->Ok()) << world->Error();
    gameplay = std::make_unique<gcGameplay>(&world->Sheet());
    gameplay->Prepare();
    driver = std::make_unique<gcLevelDriver>(*gameplay);
    // The HUD's actions and the stock's deal reach the gameplay as in the game.
    world->Game()->onCommand = [this](const std::string& command) { gameplay->OnCommand(command); };
    input = std::make_unique<JCInput>();
  }
  void TearDown() override {
    input.reset();
    driver.reset();
    gameplay.reset();
    world.reset();
  }

  gcBoard& Board() { return *gameplay->GetBoard(); }
  bool Chain() const { return std::string(GetParam().edition) == "chain"; }
  void Counters() {
    gPlayer_Solitaire& player = world->Player();
    player.SetCounter("player_joker_amount", 3);
    player.SetCounter("player_shuffle_amount", 3);
    player.SetCounter("player_undo_amount", 5);
  }
  // The first legal move of the kind the filter accepts; none: kind -1.
  bool Find(gcMove::Kind kind, gcMove& found, bool (*accept)(const gcMove&) = nullptr) {
    for (const gcMove& m : driver->ListMoves())
      if (m.kind == kind && (!accept || accept(m))) {
        found = m;
        return true;
      }
    return false;
  }
  // Deals until a removal the filter accepts is legal, then plays it.
  bool DealUntilRemoval(bool (*accept)(const gcMove&) = nullptr) {
    const gcMove::Kind kind = Chain() ? gcMove::kChain : gcMove::kPair;
    for (int guard = 0; guard < 60 && !driver->IsEnded(); ++guard) {
      gcMove removal;
      if (Find(kind, removal, accept)) return driver->Play(removal);
      if (!driver->Play(gcMove{gcMove::kDeal})) return false;
    }
    return false;
  }
  static bool TableauPair(const gcMove& m) { return m.first < kFirstStockId && m.second < kFirstStockId; }
  static bool SlotPair(const gcMove& m) { return m.first >= kFirstStockId || m.second >= kFirstStockId; }

  // Sets the level up so that the move is legal, with a removal just before
  // it (the multiplier runs, as in quick play); false when this seed cannot.
  bool SetUpMove(uint32_t seed) {
    Counters();
    if (!driver->Load("Pack01 level03.xml", seed, 0, 2)) return false;
    switch (GetParam().move) {
      case Move::kTableauPair:
        return DealUntilRemoval() && Find(gcMove::kPair, move, &TableauPair);
      case Move::kSlotPair:
        return DealUntilRemoval() && Find(gcMove::kPair, move, &SlotPair);
      case Move::kChainStep:
        return DealUntilRemoval() && Find(gcMove::kChain, move);
      case Move::kDeal:
        move = gcMove{gcMove::kDeal};
        return DealUntilRemoval() && Board().GetDeckPanel().GetStock().Count() > 0;
      case Move::kReshuffle:
        move = gcMove{gcMove::kShuffle};
        return DealUntilRemoval();
      case Move::kUndo:
        // Two moves on the stack: the undo of the newest leaves one to undo.
        move = gcMove{gcMove::kUndo};
        return driver->Play(gcMove{gcMove::kDeal}) && DealUntilRemoval();
    }
    return false;
  }

  // The longest span of flights that the move starts, from the state before it.
  float Longest() {
    gcDeckPanel& panel = Board().GetDeckPanel();
    switch (GetParam().move) {
      case Move::kTableauPair:
      case Move::kSlotPair:
        return flights.pair.Longest();
      case Move::kChainStep:
        return flights.slot.Longest();
      case Move::kDeal:
        return flights.stock.Longest();
      case Move::kReshuffle: {
        // Out, then in; in pair mode the slots are gathered onto the stock
        // meanwhile, one slot after another, each card 0.05 s after the last.
        float gather = 0.0f;
        if (!Chain())
          for (int32_t i = 0; i < panel.GetSlotCount(); ++i)
            if (const int32_t n = panel.GetSlot(i).Count(); n > 0)
              gather += flights.slot.Longest() + 0.05f * static_cast<float>(n - 1);
        return flights.all.Longest() + std::max(flights.all.Longest(), gather);
      }
      case Move::kUndo:
        return std::max(flights.all.Longest(), Chain() ? flights.slot.Longest() : flights.abyss.Longest());
    }
    return 0.0f;
  }

  // Starts the move as a player's input does, without letting any frame pass.
  void Start() {
    gcDeck& deck = Board().GetDeck();
    switch (move.kind) {
      case gcMove::kPair:
        deck.ClearSelection();
        deck.TryCard(driver->FindCard(move.first));
        deck.TryCard(driver->FindCard(move.second));
        break;
      case gcMove::kChain:
        deck.TryCard(driver->FindCard(move.first));
        break;
      case gcMove::kDeal:
        gameplay->OnCommand("level_take_from_add_deck");
        break;
      case gcMove::kShuffle:
        gameplay->OnCommand("level_use_shuffle");
        break;
      case gcMove::kUndo:
        gameplay->OnCommand("level_undo");
        break;
      default:
        break;
    }
  }

  bool AnyCardFlies() {
    for (const gcCard* card : Board().GetDeck().GetCards())
      if (card->IsMoving() || card->GetFlightCount() > 0) return true;
    return false;
  }
  // One frame of the game: the update, then the queued events.
  void Frame(float seconds) {
    FrameTime = seconds;
    gameplay->Update();
    if (JCEventBus* bus = gcGlobals::Instance().GetEventBus()) bus->FlushQueued();
  }
  void PointerTo(int32_t x, int32_t y) {
    JS_PLATFORM_EVENT event;
    event.kind = JS_PLATFORM_EVENT::Kind::PointerMove;
    event.x = x;
    event.y = y;
    input->HandleEvent(event, nullptr);
    gameplay->OnPointerMove();
  }
  // A press and its release, a tick apart, through the gameplay's input.
  void Click() {
    JS_PLATFORM_EVENT event;
    event.key = 1;
    event.kind = JS_PLATFORM_EVENT::Kind::ButtonDown;
    input->HandleEvent(event, nullptr);
    gameplay->OnPointerDown(1);
    input->Update();
    event.kind = JS_PLATFORM_EVENT::Kind::ButtonUp;
    input->HandleEvent(event, nullptr);
    gameplay->OnPointerUp(1);
    input->Update();
  }
  // A free card of the tableau that the move leaves where it is, whose middle
  // no other card's place in the level covers, so that a press there lands on it:
  // in the chain edition one that follows the card the move leaves current.
  // Its resting place (a reshuffle flies it out and back in).
  gcCard* CardTarget() {
    gcDeck& deck = Board().GetDeck();
    for (gcCard* card : Board().GetTableau()) {
      if (!card->IsFree() || card->IsRemoved()) continue;
      if (card->GetId() == move.first || card->GetId() == move.second) continue;
      // Free once the flights end too: no card an undo lays back lies on it.
      bool laidOver = false;
      for (int32_t id : card->GetLevelRecord().over) {
        const gcCard* over = driver->FindCard(id);
        if (over && (!over->IsRemoved() || over->GetFlightCount() > 0 || over->IsMoving())) laidOver = true;
      }
      if (laidOver) continue;
      const JC_MESH& mesh = card->GetQuad(gcCard::kQuadFaceBase).mesh;
      if (!mesh.vertices || mesh.vertexCount < 3) continue;
      const float w = mesh.vertices[1].x - mesh.vertices[0].x;
      const float h = mesh.vertices[2].y - mesh.vertices[0].y;
      const JS_VECTOR2 at = card->GetLevelRecord().position;
      bool covered = false;
      for (gcCard* other : Board().GetTableau()) {
        if (other == card) continue;  // removed ones too: an undo lays them back
        const JS_VECTOR2 there = other->GetLevelRecord().position;
        if (std::fabs(there.x - at.x) < w / 2.0f && std::fabs(there.y - at.y) < h / 2.0f) covered = true;
      }
      if (covered) continue;
      if (Chain() && !gcDeck::IsChainMatch(deck.GetCurrentCard(), card)) continue;
      return card;
    }
    return nullptr;
  }

  Flights flights;
  std::unique_ptr<gcTestWorld> world;
  std::unique_ptr<gcGameplay> gameplay;
  std::unique_ptr<gcLevelDriver> driver;
  std::unique_ptr<JCInput> input;
  gcMove move;
};

TEST_P(InputAfterLanding, APressCountsInTheFrameTheLastCardLands) {
  const Case& c = GetParam();
  const gcControlPlace undo = gcGameControls([](const std::string& why) { ADD_FAILURE() << why; }).Widget("hud_tools", 3);
  ASSERT_TRUE(undo.Valid());
  // A seed whose deal has the move, and (for a card target) a card to press
  // after it in the chain edition.
  bool ready = false;
  float longest = 0.0f;
  gcCard* card = nullptr;
  for (uint32_t seed = 1; seed < 80 && !ready; ++seed) {
    if (!SetUpMove(seed)) continue;
    longest = Longest();
    input->Update();
    Start();
    Frame(c.frame);
    Frame(c.frame);
    ASSERT_TRUE(AnyCardFlies()) << "the move started no flight";
    card = c.target == Target::kCard ? CardTarget() : nullptr;
    ready = c.target == Target::kUndo || card;
  }
  ASSERT_TRUE(ready) << "no seed gives the move and a target";
  const size_t commands = gameplay->GetCommandStack()->GetCommands().size();
  world->Game()->commands.clear();

  // The pointer comes to rest on the target while the cards fly.
  if (card) {
    PointerTo(static_cast<int32_t>(std::lround(card->GetLevelRecord().position.x)),
              static_cast<int32_t>(std::lround(card->GetLevelRecord().position.y)));
  } else {
    PointerTo(undo.x, undo.y);
  }
  int frames = 2;
  const int limit = static_cast<int>(std::ceil(longest / c.frame)) + 1;
  while (AnyCardFlies() && frames <= limit + 200) {
    Frame(c.frame);
    ++frames;
  }
  EXPECT_LE(frames, limit) << "the last card landed after " << frames * c.frame << " s; the move's longest flight is "
                           << longest << " s";
  ASSERT_FALSE(AnyCardFlies()) << "a card never landed";
  EXPECT_FALSE(Board().IsBusy()) << "the board stays busy once every card has landed";

  Click();
  if (card) {
    if (Chain()) {
      EXPECT_EQ(gameplay->GetCommandStack()->GetCommands().size(), commands + 1) << "the card's press was not taken";
    } else {
      EXPECT_TRUE(card->IsSelected()) << "the card's press was not taken";
    }
  } else {
    EXPECT_EQ(world->Game()->commands, std::vector<std::string>{"level_undo"}) << "the Undo button's press was not taken";
  }
}

const Case kCases[] = {
    {"TableauPairCard", "pair", Move::kTableauPair, Target::kCard, kQuick},
    {"TableauPairUndo", "pair", Move::kTableauPair, Target::kUndo, kSlow},
    {"SlotPairCard", "pair", Move::kSlotPair, Target::kCard, kSlow},
    {"SlotPairUndo", "pair", Move::kSlotPair, Target::kUndo, kQuick},
    {"ChainStepCard", "chain", Move::kChainStep, Target::kCard, kSlow},
    {"ChainStepUndo", "chain", Move::kChainStep, Target::kUndo, kQuick},
    {"PairDealCard", "pair", Move::kDeal, Target::kCard, kQuick},
    {"ChainDealUndo", "chain", Move::kDeal, Target::kUndo, kSlow},
    {"PairReshuffleUndo", "pair", Move::kReshuffle, Target::kUndo, kQuick},
    {"PairReshuffleCard", "pair", Move::kReshuffle, Target::kCard, kSlow},
    {"ChainReshuffleUndo", "chain", Move::kReshuffle, Target::kUndo, kQuick},
    {"PairUndoCard", "pair", Move::kUndo, Target::kCard, kSlow},
    {"ChainUndoUndo", "chain", Move::kUndo, Target::kUndo, kSlow},
    {"PairUndoUndo", "pair", Move::kUndo, Target::kUndo, kQuick},
};

INSTANTIATE_TEST_SUITE_P(Moves, InputAfterLanding, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace QOR
