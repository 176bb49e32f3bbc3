// A press counts once the last card of a move has landed, on the real binary
// with real X input, in the pair and the chain edition. A quick player moves
// the pointer to the next target while the cards still fly and presses as
// soon as they rest: here the pointer goes to the target right after the
// move's press, the screen where the move's cards land is read as fast as it
// can be, and the press comes 0.3 s after it has stood still (longer only
// when the game draws so slowly that 0.3 s is less than four of its frames).
// Each such press must be taken: a card, a slot card (in the chain edition,
// where the slot's card takes no press, the stock), the joker and Undo; each
// shows in what the game saves or draws. The moves come from the game's own
// rules run headless on the same level file: the deal's generators start from
// fixed states, so a level played first deals the same cards here and there.
// No removal takes a bonus card (its bonus would follow the clock).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/JCRandom.h"
#include "game/gameplay/gcBoard.h"
#include "game/gameplay/gcCard.h"
#include "game/gameplay/gcCardPile.h"
#include "game/gameplay/gcDeck.h"
#include "game/gameplay/gcDeckPanel.h"
#include "game/gameplay/gcGameplay.h"
#include "game/gameplay/gcLevelDriver.h"
#include "game/shell/gPackList.h"
#include "game/shell/gcGlobals.h"
#include "game/testing/gcTestWorld.h"
#include "tests/GameControls.h"
#include "tests/GameProcess.h"

namespace QOR::test {
namespace {

using namespace std::chrono_literals;

struct Point {
  int x = -1;
  int y = -1;
};

// The moves to make, with where each card rests when it is pressed.
struct Plan {
  std::string level;  // below Resources/, "Pack01/level03.xml"
  // Pair: a pair of the tableau; then deals until a slot card pairs with a
  // tableau card; a deal and the joker, spent on a card; deals until a pair
  // is there to take; a deal and Undo. The joker and Undo each follow the
  // deal that follows a removal: the multiplier runs.
  // Chain: deals until two chain steps follow each other; the stock; the
  // joker; a third step onto the joker; Undo.
  Point first, second;             // the opening pair (pair), the first two steps (chain)
  int dealsBeforeSlotPair = 0;     // pair
  int dealsBeforeSteps = 0;        // chain
  Point slotCard, slotPartner;     // pair
  int dealsBeforePair = 0;         // pair
  Point pairFirst, pairSecond;     // pair
  Point jokerCard;                 // pair: the card the armed joker goes to
  Point third;                     // chain: the step onto the joker
  Point stock, slots[2];
  int slotCount = 0;
  std::string error;
};

Point At(const gcCard* card) {
  const JS_VECTOR2 p = card->GetTransform().GetPosition2();
  return {static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y))};
}
Point At(const JS_VECTOR2& p) { return {static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y))}; }

class Planner {
 public:
  explicit Planner(const std::string& edition)
      : chain_(edition == "chain"), world_([&](gcTestWorldOptions& o) {
          o.edition = edition;
          o.fixturePacks = false;
          o.recordingGame = false;
        }) {}
  ~Planner() {
    driver_.reset();
    gameplay_.reset();
  }

  Plan Make() {
    Plan plan;
    if (!world_.Ok()) {
      plan.error = world_.Error();
      return plan;
    }
    world_.Player().SetPassedTutorial(true);
    world_.Player().SetCounter("player_joker_amount", 3);
    world_.Player().SetCounter("player_undo_amount", 5);
    world_.Player().SetCounter("player_slots_amount", 2);
    for (int level = 1; level <= 10; ++level) {
      char file[32];
      std::snprintf(file, sizeof file, "level%02d.xml", level);
      plan = Plan{};
      plan.level = std::string("Pack01/") + file;
      if (chain_) {
        for (int deals = 0; deals <= 8; ++deals) {
          if (!Start(std::string("Pack01 ") + file, level - 1)) break;
          plan.dealsBeforeSteps = deals;
          if (PlanChain(plan)) return plan;
        }
      } else if (Start(std::string("Pack01 ") + file, level - 1) && PlanPair(plan)) {
        return plan;
      }
    }
    plan.error = "no level of the first pack gives the moves";
    return plan;
  }

 private:
  // The level as the game meets it when it is the first one played.
  bool Start(const std::string& key, int index) {
    driver_.reset();
    gameplay_.reset();
    gameplay_ = std::make_unique<gcGameplay>(&world_.Sheet());
    gameplay_->Prepare();
    driver_ = std::make_unique<gcLevelDriver>(*gameplay_);
    JCRandom::Instance().SetSeed(0);
    gcDeck::ShuffleRandom().SetSeed(gcDeck::kShuffleStartState);
    if (gPackList* packs = gcGlobals::Instance().GetPackList()) {
      packs->SetCurrentPackByIndex(0);
      packs->SetCurrentLevelIndex(index);
    }
    if (!gameplay_->StartLevel(key)) return false;
    driver_->Settle();
    return true;
  }
  gcBoard& Board() { return *gameplay_->GetBoard(); }
  bool Plain(int32_t id) const {
    const gcCard* card = driver_->FindCard(id);
    return card && !card->IsBonus();
  }
  // A removal that takes no bonus card and leaves a special card in play.
  bool Safe(const gcMove& move) {
    if (!Plain(move.first) || (move.second >= 0 && !Plain(move.second))) return false;
    int specials = Board().GetRemovedSpecialCount();
    for (int32_t id : {move.first, move.second})
      if (id >= 0 && driver_->FindCard(id)->IsSpecial()) ++specials;
    return specials < Board().GetSpecialCount();
  }
  std::optional<gcMove> Removal(bool (*accept)(const gcMove&) = nullptr) {
    for (const gcMove& m : driver_->ListMoves())
      if ((m.kind == gcMove::kPair || m.kind == gcMove::kChain) && Safe(m) && (!accept || accept(m))) return m;
    return std::nullopt;
  }
  static bool TableauOnly(const gcMove& m) { return m.first < 10000 && m.second < 10000; }
  static bool WithSlotCard(const gcMove& m) { return (m.first >= 10000) != (m.second >= 10000); }
  void Places(Plan& plan) {
    gcDeckPanel& panel = Board().GetDeckPanel();
    plan.stock = At(panel.GetStock().GetPosition());
    plan.slotCount = std::min(panel.GetSlotCount(), 2);
    for (int i = 0; i < plan.slotCount; ++i) plan.slots[i] = At(panel.GetSlot(i).GetPosition());
  }
  bool Deal() { return !driver_->IsEnded() && Board().GetDeckPanel().GetStock().Count() > 0 && driver_->Play(gcMove{gcMove::kDeal}); }
  // Deals (at most a few times) until a safe removal the filter accepts is there.
  bool DealUntil(int& deals, bool (*accept)(const gcMove&), gcMove& found) {
    for (deals = 1; deals <= 4; ++deals) {
      if (!Deal()) return false;
      if (std::optional<gcMove> m = Removal(accept)) {
        found = *m;
        return true;
      }
    }
    return false;
  }

  // A free card of the tableau for the joker: plain, no joker yet.
  gcCard* JokerTarget() {
    for (gcCard* card : Board().GetTableau())
      if (card->IsFree() && !card->IsRemoved() && !card->IsJoker() && !card->IsBonus()) return card;
    return nullptr;
  }

  bool PlanPair(Plan& plan) {
    Places(plan);
    std::optional<gcMove> opening = Removal(&TableauOnly);
    if (!opening) return false;
    plan.first = At(driver_->FindCard(opening->first));
    plan.second = At(driver_->FindCard(opening->second));
    if (!driver_->Play(*opening)) return false;
    gcMove slotPair;
    if (!DealUntil(plan.dealsBeforeSlotPair, &WithSlotCard, slotPair)) return false;
    const bool firstInSlot = slotPair.first >= 10000;
    plan.slotCard = At(driver_->FindCard(firstInSlot ? slotPair.first : slotPair.second));
    plan.slotPartner = At(driver_->FindCard(firstInSlot ? slotPair.second : slotPair.first));
    if (!driver_->Play(slotPair)) return false;
    // A deal right after that removal, then the joker on a card.
    if (!Deal()) return false;
    gcCard* target = JokerTarget();
    if (!target) return false;
    plan.jokerCard = At(target);
    if (!driver_->Play(gcMove{gcMove::kJoker, target->GetId()})) return false;
    gcMove pair;
    if (!DealUntil(plan.dealsBeforePair, nullptr, pair)) return false;
    plan.pairFirst = At(driver_->FindCard(pair.first));
    plan.pairSecond = At(driver_->FindCard(pair.second));
    if (!driver_->Play(pair)) return false;
    // A deal right after that removal, then Undo.
    return !driver_->IsEnded() && Board().GetDeckPanel().GetStock().Count() > 0;
  }

  bool PlanChain(Plan& plan) {
    Places(plan);
    for (int i = 0; i < plan.dealsBeforeSteps; ++i)
      if (!Deal()) return false;
    std::optional<gcMove> one = Removal();
    if (!one) return false;
    plan.first = At(driver_->FindCard(one->first));
    if (!driver_->Play(*one)) return false;
    std::optional<gcMove> two = Removal();
    if (!two) return false;
    plan.second = At(driver_->FindCard(two->first));
    if (!driver_->Play(*two)) return false;
    // The stock (a deal), the joker on the card it deals, then a third step
    // onto the joker and Undo.
    if (!Deal()) return false;
    if (!driver_->Play(gcMove{gcMove::kJoker, Board().GetDeck().GetCurrentCard()->GetId()})) return false;
    std::optional<gcMove> three = Removal();
    if (!three) return false;
    plan.third = At(driver_->FindCard(three->first));
    return driver_->Play(*three) && !driver_->IsEnded();
  }

  bool chain_;
  gcTestWorld world_;
  std::unique_ptr<gcGameplay> gameplay_;
  std::unique_ptr<gcLevelDriver> driver_;
};

#ifdef QOR_GAME_BINARY

// A rectangle of the frame: left, top, right, bottom.
struct Box {
  int left, top, right, bottom;
};
Box Around(Point p, int halfWidth, int halfHeight) {
  return {std::max(0, p.x - halfWidth), std::max(0, p.y - halfHeight), std::min(FramePixels::kWidth, p.x + halfWidth),
          std::min(FramePixels::kHeight, p.y + halfHeight)};
}

// Changed pixels that still count as standing still: a spark of the points
// effect crossing the box.
constexpr long kStillPixels = 150;
// What a card arriving in the box changes at the least.
constexpr long kArrivalPixels = 600;

class PressAfterLanding : public GameProcess, public ::testing::WithParamInterface<const char*> {
 protected:
  // The template every new player copies, in this tree's copy: past the
  // tutorial, with jokers and undos to use.
  void PrepareTemplatePlayer() {
    const std::filesystem::path file = Root() / "Resources/data/share/main/other/player.xml";
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    std::string xml = text.str();
    const auto set = [&](const std::string& from, const std::string& to) {
      const size_t at = xml.find(from);
      ASSERT_NE(at, std::string::npos) << from;
      xml.replace(at, from.size(), to);
    };
    set("passed_tutorial=\"false\"", "passed_tutorial=\"true\"");
    set("<key>player_joker_amount</key>\n\t\t\t<integer>2</integer>", "<key>player_joker_amount</key>\n\t\t\t<integer>3</integer>");
    set("<key>player_undo_amount</key>\n\t\t\t<integer>0</integer>", "<key>player_undo_amount</key>\n\t\t\t<integer>5</integer>");
    std::ofstream(file, std::ios::trunc) << xml;
  }
  long Money() const {
    pugi::xml_document players;
    ReadPlayers(players);
    const std::string current = players.document_element().attribute("current").as_string();
    return static_cast<long>(PlayerCounter(FindPlayer(players, current), "player_money").value_or(-1));
  }
  bool Xdo(const std::vector<std::string>& words) { return Xdotool(words); }
  std::vector<std::string> MoveWords(Point p) const {
    return {"mousemove", "--window", WindowId(), std::to_string(p.x), std::to_string(p.y)};
  }
  static std::vector<std::string> PressWords() { return {"mousedown", "1", "sleep", "0.08", "mouseup", "1"}; }
  static std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  }
  // A press at the point, the pointer arriving there first.
  void ClickAt(Point p) { ASSERT_TRUE(Xdo(Join(Join(MoveWords(p), {"sleep", "0.12"}), PressWords()))); }

  // The move starts with a press at `from` (the pointer goes there first);
  // right after it the pointer goes on to `next` while the cards fly. Then
  // the box where the move's cards land is read until a card has arrived and
  // it has stood still for 0.3 s (or four of the frames the game draws while
  // the card flies, when that is longer); the press at `next` comes then.
  // The picture that stood still before the press goes to `still`.
  void MoveThenPressAfterLanding(Point from, Point next, const Box& landing, const std::string& what,
                                 FramePixels* still = nullptr, const std::vector<std::string>& then = {}) {
    const FramePixels before = Grab();
    ASSERT_TRUE(before.Valid());
    ASSERT_TRUE(Xdo(Join(Join(Join(MoveWords(from), {"sleep", "0.12"}), PressWords()), MoveWords(next))))
        << "xdotool did not do " << what;
    PressOnceRested(before, landing, what, still, then);
  }
  // `then`: xdotool's words for what follows the press at once.
  void PressOnceRested(const FramePixels& before, const Box& landing, const std::string& what,
                         FramePixels* still = nullptr, const std::vector<std::string>& then = {}) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + kDeadline;
    FramePixels last;
    // A card arrives in the box.
    while (Clock::now() < deadline) {
      last = Grab();
      if (!last.Valid()) return;
      if (last.Changed(before, landing.left, landing.top, landing.right, landing.bottom, 24, kArrivalPixels) >
          kArrivalPixels)
        break;
    }
    ASSERT_LT(Clock::now(), deadline) << "no card came to land for " << what;
    auto lastChange = Clock::now();
    std::chrono::milliseconds frame{0};  // the longest gap between two changes seen
    auto previousChange = lastChange;
    while (Clock::now() < deadline) {
      const auto wait = std::max<std::chrono::milliseconds>(300ms, 4 * frame);
      if (Clock::now() - lastChange >= wait) break;
      FramePixels now = Grab();
      if (!now.Valid()) return;
      if (now.Changed(last, landing.left, landing.top, landing.right, landing.bottom, 24, kStillPixels) >
          kStillPixels) {
        const auto at = Clock::now();
        frame = std::max(frame, std::chrono::duration_cast<std::chrono::milliseconds>(at - previousChange));
        previousChange = at;
        lastChange = at;
        last = std::move(now);
      }
    }
    ASSERT_LT(Clock::now(), deadline) << "the cards of " << what << " never came to rest";
    ASSERT_TRUE(Xdo(Join(PressWords(), then))) << "xdotool did not press for " << what;
    if (still) *still = std::move(last);
  }
  // Waits until the box differs from the picture (what a taken press shows).
  bool Changes(const FramePixels& before, const Box& box, std::chrono::milliseconds limit = 20s) {
    return WaitFor([&] { return Grab().Differs(before, box.left, box.top, box.right, box.bottom) > 0.02; }, limit);
  }
  bool MoneyRises(long from, std::chrono::milliseconds limit = 20s) {
    return WaitFor([&] { return Money() > from; }, limit);
  }
  // The stock's card back differs from the bottom edge of the frame (the
  // loading screen is one colour).
  bool LevelShown(const Plan& plan) {
    const FramePixels frame = Grab();
    if (!frame.Valid()) return false;
    const auto pixel = [&](Point p) {
      const size_t at = (static_cast<size_t>(p.y) * FramePixels::kWidth + p.x) * 3;
      return std::vector<uint8_t>(frame.rgb.begin() + at, frame.rgb.begin() + at + 3);
    };
    const std::vector<uint8_t> corner = pixel({FramePixels::kWidth / 2, FramePixels::kHeight - 2});
    return pixel(plan.stock) != corner;
  }
  Box SlotsBox(const Plan& plan) const {
    const Point a = plan.slots[0];
    const Point b = plan.slots[plan.slotCount - 1];
    return {std::max(0, a.x - 45), a.y - 60, std::min(FramePixels::kWidth, b.x + 45), a.y + 60};
  }
};

TEST_P(PressAfterLanding, APressRightAfterTheCardsRestIsTaken) {
  const std::string edition = GetParam();
  const bool chain = edition == "chain";
  Plan plan;
  {
    Planner planner(edition);
    plan = planner.Make();
  }
  ASSERT_TRUE(plan.error.empty()) << plan.error;

  SetEdition(edition);
  PrepareTemplatePlayer();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(Launch({"-level", plan.level}));
  ASSERT_TRUE(WaitForLoaded()) << "the game never finished loading\n" << Errors();
  // The loading screen stands still too: the level is there once its stock
  // and slots are drawn where the plan has them.
  ASSERT_TRUE(WaitFor([&] { return LevelShown(plan); }, kDeadline)) << "the level never came";
  ASSERT_TRUE(Settle()) << "the level never stood still";
  Shot(edition + "_press_start");

  const GameControls& controls = Controls();
  const Point joker{controls.Widget("hud_tools", 1).x, controls.Widget("hud_tools", 1).y};
  const Point undo{controls.Widget("hud_tools", 3).x, controls.Widget("hud_tools", 3).y};
  // The counts beside the joker and Undo (left-aligned labels).
  const gcControlPlace jokerCount = controls.Widget("hud_tools", 11);
  const gcControlPlace undoCount = controls.Widget("hud_tools", 13);
  const Box jokerLabel{jokerCount.x - 2, jokerCount.y - 14, jokerCount.x + 48, jokerCount.y + 14};
  const Box undoLabel{undoCount.x - 2, undoCount.y - 14, undoCount.x + 48, undoCount.y + 14};
  const Box slots = SlotsBox(plan);

  // Deals that only set the next move up.
  const auto deal = [&] {
    const FramePixels before = Grab();
    ClickAt(plan.stock);
    ASSERT_TRUE(Changes(before, slots)) << "a deal was not taken";
    ASSERT_TRUE(Settle());
  };
  if (!chain) {
    // A pair of the tableau: the multiplier runs from here on.
    long money = Money();
    ClickAt(plan.first);
    ClickAt(plan.second);
    ASSERT_TRUE(MoneyRises(money)) << "the opening pair was not taken";
    ASSERT_TRUE(Settle());

    // Deals; after the last the pointer waits on the slot card that pairs.
    for (int i = 1; i < plan.dealsBeforeSlotPair; ++i) deal();
    money = Money();
    MoveThenPressAfterLanding(plan.stock, plan.slotCard, slots, "a deal, then the slot card");
    ClickAt(plan.slotPartner);
    if (!MoneyRises(money)) {
      ADD_FAILURE() << "the slot card's press right after the deal landed was not taken";
      ClickAt(plan.slotCard);  // the pair is taken all the same, for what follows
      ASSERT_TRUE(MoneyRises(money));
    }
    Shot(edition + "_press_slot");
    ASSERT_TRUE(Settle());

    // A deal, then the joker: armed, it goes to the next card pressed.
    FramePixels count = Grab();
    MoveThenPressAfterLanding(plan.stock, joker, slots, "a deal, then the joker");
    ASSERT_TRUE(Xdo(MoveWords(plan.jokerCard)));
    ASSERT_TRUE(Settle());
    Shot(edition + "_press_joker_armed");
    ClickAt(plan.jokerCard);
    EXPECT_TRUE(Changes(count, jokerLabel)) << "the joker's press right after the deal landed was not taken";
    Shot(edition + "_press_joker_spent");
    ASSERT_TRUE(Settle());

    // Deals; after the last the pointer waits on a card of the tableau.
    for (int i = 1; i < plan.dealsBeforePair; ++i) deal();
    money = Money();
    MoveThenPressAfterLanding(plan.stock, plan.pairFirst, slots, "a deal, then a card");
    ClickAt(plan.pairSecond);
    if (!MoneyRises(money)) {
      ADD_FAILURE() << "the card's press right after the deal landed was not taken";
      ClickAt(plan.pairFirst);
      ASSERT_TRUE(MoneyRises(money));
    }
    Shot(edition + "_press_card");
    ASSERT_TRUE(Settle());

    // A deal, then Undo: the deal goes back.
    const FramePixels undos = Grab();
    MoveThenPressAfterLanding(plan.stock, undo, slots, "a deal, then Undo");
    EXPECT_TRUE(Changes(undos, undoLabel)) << "Undo's press right after the deal landed was not taken";
    Shot(edition + "_press_undo");
  } else {
    for (int i = 0; i < plan.dealsBeforeSteps; ++i) deal();
    // Two chain steps: the press on the second comes right after the first
    // lands, and its card flies into the slot in turn; meanwhile the pointer
    // goes on to the stock.
    FramePixels still;
    MoveThenPressAfterLanding(plan.first, plan.second, slots, "a chain step, then the next card", &still,
                              MoveWords(plan.stock));
    if (!Changes(still, slots)) {
      ADD_FAILURE() << "the card's press right after the chain step landed was not taken";
      ClickAt(plan.second);
      ASSERT_TRUE(Changes(still, slots));
      ASSERT_TRUE(Xdo(MoveWords(plan.stock)));
    }
    Shot(edition + "_press_card");

    // The stock, right after the second step lands (a deal); meanwhile the
    // pointer goes on to the joker.
    const Box stockLabel = Around({plan.stock.x, plan.stock.y - 78}, 40, 16);
    FramePixels rested;
    PressOnceRested(still, slots, "a chain step, then the stock", &rested, MoveWords(joker));
    if (!Changes(rested, stockLabel)) {
      ADD_FAILURE() << "the stock's press right after the chain step landed was not taken";
      ClickAt(plan.stock);
      ASSERT_TRUE(Changes(rested, stockLabel));
      ASSERT_TRUE(Xdo(MoveWords(joker)));
    }

    // The joker right after the deal lands: it turns the current card at once.
    FramePixels dealt;
    PressOnceRested(rested, slots, "a deal, then the joker", &dealt);
    if (!Changes(rested, jokerLabel)) {
      ADD_FAILURE() << "the joker's press right after the deal landed was not taken";
      ClickAt(joker);
      ASSERT_TRUE(Changes(rested, jokerLabel));
    }
    Shot(edition + "_press_joker");
    ASSERT_TRUE(Settle());

    // A step onto the joker, then Undo right after it lands.
    const FramePixels undos = Grab();
    MoveThenPressAfterLanding(plan.third, undo, slots, "a chain step, then Undo");
    EXPECT_TRUE(Changes(undos, undoLabel)) << "Undo's press right after the chain step landed was not taken";
    Shot(edition + "_press_undo");
  }
  EXPECT_EQ(Errors().find("ERROR: AddressSanitizer"), std::string::npos) << Errors();
}

INSTANTIATE_TEST_SUITE_P(Editions, PressAfterLanding, ::testing::Values("pair", "chain"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

#else

TEST(PressAfterLanding, NeedsTheGamesBinary) { GTEST_SKIP() << "the game's start is not built in this tree"; }

#endif

}  // namespace
}  // namespace QOR::test
