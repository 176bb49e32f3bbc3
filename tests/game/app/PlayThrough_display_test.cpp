// A new player's first game in each edition, played on the real binary with
// real mouse clicks and keys: a player is named, the tutorial's first steps are
// taken and the rest skipped, the first easy level is won, the finish panel
// leads to the next level, the title is reached again and the game is left
// through its exit question. The winning clicks come from the game's own rules
// run headless on the same level file: the deal's generators start from fixed
// states, so a level played first deals the same cards here and there; only
// the bonus draws follow the clock.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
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
#include "tests/GameControls.h"
#include "tests/GameProcess.h"
#include "game/testing/gcTestWorld.h"

namespace QOR::test {
namespace {

using namespace std::chrono_literals;

// One move of a winning play: where to click, in order, in the 1024 by 768
// frame, and whether the move ends in a banner that holds the input for a
// while (a bonus, or a bowling throw that opens the next one).
struct PlannedMove {
  gcMove move;
  std::vector<std::pair<int, int>> clicks;
  bool banner = false;
};

struct Plan {
  std::vector<PlannedMove> moves;
  int specials = 0;  // the special cards of the level
  std::string error;
};

// Finds a winning play of the first level of the first pack with the game's
// rules, from the generators' start states, as the game meets that level when
// it is the first one played. Depth-first over removals before deals, played
// forward on one level and replayed from the start only to go back.
class Planner {
 public:
  explicit Planner(const std::string& edition)
      : edition_(edition), world_([&](QOR::gcTestWorldOptions& o) {
          o.edition = edition;
          o.fixturePacks = false;
          o.recordingGame = false;
        }) {}

  Plan Make() {
    Plan plan;
    if (!world_.Ok()) {
      plan.error = world_.Error();
      return plan;
    }
    // The tutorial is skipped before the first move: bonuses are drawn as for
    // a player past it.
    world_.Player().SetPassedTutorial(true);
    const std::string key = FirstLevelKey();
    if (key.empty()) {
      plan.error = "no first level";
      return plan;
    }
    key_ = key;
    std::vector<gcMove> path;
    if (!Replay(path)) {
      plan.error = "the level does not load: " + key;
      return plan;
    }
    // The game seeds its bonus draws from the clock: a bonus card may pay a
    // counter or clear the special cards left. The play is made with draws
    // that never clear them, so that it wins whatever the game draws.
    bool found = false;
    for (bonusSeed_ = 0; bonusSeed_ < 20 && !found; ++bonusSeed_) {
      path.clear();
      budget_ = 4000;
      if (!Replay(path)) break;
      found = Search(path, 0) && !ClearsSpecials(path);
    }
    --bonusSeed_;
    if (!found) {
      plan.error = "no winning play found";
      return plan;
    }
    // Played once more from the start, noting where each card lies before its click.
    Replay({});
    gcBoard& board = *gameplay_->GetBoard();
    for (const gcMove& move : path) {
      PlannedMove planned{move, {}, false};
      const auto at = [&](int32_t id) {
        const JS_VECTOR2 p = driver_->FindCard(id)->GetTransform().GetPosition2();
        planned.clicks.emplace_back(static_cast<int>(p.x + 0.5f), static_cast<int>(p.y + 0.5f));
      };
      if (move.kind == gcMove::kDeal) {
        const JS_VECTOR2 p = board.GetDeckPanel().GetStock().GetPosition();
        planned.clicks.emplace_back(static_cast<int>(p.x + 0.5f), static_cast<int>(p.y + 0.5f));
      } else {
        at(move.first);
        if (move.second >= 0) at(move.second);
      }
      // A bonus card's removal may show the banner, which holds the input.
      bool bonus = false;
      for (int32_t id : {move.first, move.second})
        if (id >= 0) bonus = bonus || driver_->FindCard(id)->IsBonus();
      const size_t throwsBefore = board.GetThrows().size();
      driver_->Play(move);
      planned.banner = bonus || board.GetThrows().size() != throwsBefore;
      plan.moves.push_back(planned);
    }
    if (!Won()) plan.error = "the winning play does not win when replayed";
    plan.specials = board.GetSpecialCount();
    return plan;
  }

  ~Planner() {
    driver_.reset();
    gameplay_.reset();
  }

 private:
  static std::string FirstLevelKey() {
    gPackList* packs = gcGlobals::Instance().GetPackList();
    if (!packs) return {};
    packs->SetCurrentPackByIndex(0);
    packs->SetCurrentLevelIndex(0);
    const gPackInfo* info = packs->GetCurrentPack();
    const gLevelEntry* entry = packs->GetCurrentLevel();
    if (!info || !entry) return {};
    return info->GetFolder() + " " + entry->GetFile();
  }
  // The level from its start with the generators as a fresh game has them,
  // then the moves.
  bool Replay(const std::vector<gcMove>& moves) {
    // A new gameplay each time: the card set keeps its queue of values to
    // deal from level to level, as the game's one gameplay does.
    driver_.reset();
    gameplay_.reset();
    gameplay_ = std::make_unique<gcGameplay>(&world_.Sheet());
    gameplay_->Prepare();
    driver_ = std::make_unique<gcLevelDriver>(*gameplay_);
    JCRandom::Instance().SetSeed(0);
    gcDeck::ShuffleRandom().SetSeed(gcDeck::kShuffleStartState);
    gameplay_->GetBonusTable().GetRandom().SetSeed(bonusSeed_);
    FirstLevelKey();
    if (!gameplay_->StartLevel(key_)) return false;
    driver_->Settle();
    for (const gcMove& move : moves) driver_->Play(move);
    return true;
  }
  // Whether the play, from the start, draws a bonus that clears the special cards.
  bool ClearsSpecials(const std::vector<gcMove>& moves) {
    Replay({});
    gameplay_->TakeDrawnBonuses();
    for (const gcMove& move : moves) {
      driver_->Play(move);
      for (const std::string& type : gameplay_->TakeDrawnBonuses())
        if (type == "clear_specials") return true;
    }
    return false;
  }
  bool Won() const {
    if (!driver_->IsEnded()) return false;
    if (edition_ == "bowling") return true;  // a frame that has ended
    const gcBoard& board = *gameplay_->GetBoard();
    return board.GetRemovedSpecialCount() == board.GetSpecialCount();
  }
  bool Search(std::vector<gcMove>& path, int depth) {
    if (driver_->IsEnded()) return Won();
    if (--budget_ < 0 || depth > 300) return false;
    std::vector<gcMove> moves;
    for (const gcMove& move : driver_->ListMoves())
      if (move.kind == gcMove::kPair || move.kind == gcMove::kChain || move.kind == gcMove::kDeal)
        moves.push_back(move);
    bool first = true;
    for (const gcMove& move : moves) {
      if (!first && !Replay(path)) return false;
      first = false;
      if (!driver_->Play(move)) continue;
      path.push_back(move);
      if (Search(path, depth + 1)) return true;
      path.pop_back();
      first = false;
    }
    return false;
  }

  std::string edition_;
  gcTestWorld world_;
  std::unique_ptr<gcGameplay> gameplay_;
  std::unique_ptr<gcLevelDriver> driver_;
  std::string key_;
  int budget_ = 0;
  uint32_t bonusSeed_ = 0;
};

#ifdef QOR_GAME_BINARY

// The finish panel's rectangle, and the two ends of the score banner's band
// beside the table's cards.
constexpr int kPanel[] = {272, 134, 752, 634};
constexpr int kBannerLeft[] = {100, 364, 250, 404};
constexpr int kBannerRight[] = {790, 364, 990, 404};

// A game on which a planned winning play is made with real clicks.
class WinningPlay : public GameProcess {
 protected:
  bool PlayerMade(const std::string& name) const {
    pugi::xml_document players;
    ReadPlayers(players);
    return name == players.document_element().attribute("current").value();
  }
  int Money(const std::string& player = "tester") const {
    pugi::xml_document players;
    ReadPlayers(players);
    return static_cast<int>(PlayerCounter(FindPlayer(players, player), "player_money").value_or(-1));
  }
  // The throws the players file keeps for the first level of the first pack
  // once it is won (empty before).
  std::vector<int> SavedThrows(const std::string& player = "tester") const {
    std::vector<int> throws;
    pugi::xml_document players;
    ReadPlayers(players);
    for (const pugi::xml_node difficulty : FindPlayer(players, player).child("packs").children()) {
      const pugi::xml_node first = difficulty.find_child_by_attribute("pack", "name", "Pack01").child("level");
      if (!first.attribute("is_open").as_bool()) continue;
      for (const pugi::xml_node progress : first.children("progress"))
        throws.push_back(progress.attribute("val").as_int());
      if (!throws.empty()) break;
    }
    return throws;
  }
  // Clicks at the points and lets the cards fly: the board takes no press
  // while a card flies (a removed pair, a slot's card on to the pile of the
  // removed, a dealt card to its slot). True when the move ended the level as
  // `ended` sees it (by default: the win is saved, as soon as the last card
  // has landed).
  //
  // Each tap waits for the screen to stand still. After the move, the play
  // waits until the screen stands still again or the level has ended (then at
  // once, so that the score banner is seen); a move that may show the banner
  // also waits until the banner has left the band beside the table's cards.
  bool Play(const PlannedMove& move, std::function<bool()> ended = nullptr) {
    if (!ended) ended = [this] { return !SavedThrows().empty(); };
    const FramePixels before = Grab();
    for (size_t i = 0; i < move.clicks.size(); ++i) Tap(move.clicks[i].first, move.clicks[i].second);
    const auto bannerShown = [&](const FramePixels& now, const FramePixels& under, double share) {
      return now.Differs(under, kBannerLeft[0], kBannerLeft[1], kBannerLeft[2], kBannerLeft[3]) > share ||
             now.Differs(under, kBannerRight[0], kBannerRight[1], kBannerRight[2], kBannerRight[3]) > share;
    };
    FramePixels last = Grab();
    int same = 0;
    const bool settled = WaitFor(
        [&] {
          if (ended()) return true;
          FramePixels now = Grab();
          same = now.rgb == last.rgb ? same + 1 : 0;
          last = std::move(now);
          return same >= 5;
        },
        kDeadline);
    if (!settled) ADD_FAILURE() << "the move's effects never ended";
    if (ended()) return true;
    if (move.banner && !WaitFor([&] { return !bannerShown(Grab(), before, 0.05); }, kDeadline))
      ADD_FAILURE() << "the banner never left";
    return ended();
  }
  // After the level's last move: the banner shows for a moment over the
  // middle of the table and leaves; the finish panel comes down and stays.
  // The panel's frame (not Valid when it never came); `banner` tells whether
  // the banner was seen.
  FramePixels AwaitFinishPanel(const FramePixels& level, bool& banner) {
    banner = false;
    FramePixels panel;
    const auto end = std::chrono::steady_clock::now() + kDeadline;
    while (std::chrono::steady_clock::now() < end) {
      FramePixels now = Grab();
      if (!now.Valid()) break;
      if (now.Differs(level, kBannerLeft[0], kBannerLeft[1], kBannerLeft[2], kBannerLeft[3]) > 0.5 &&
          now.Differs(level, kBannerRight[0], kBannerRight[1], kBannerRight[2], kBannerRight[3]) > 0.5)
        banner = true;
      if (now.Differs(level, kPanel[0], kPanel[1], kPanel[2], kPanel[3]) > 0.5 &&
          Settle(kDeadline, kPanel[0], kPanel[1], kPanel[2], kPanel[3])) {
        panel = Grab();
        if (panel.Differs(level, kPanel[0], kPanel[1], kPanel[2], kPanel[3]) > 0.5) break;
        panel = FramePixels{};
      }
    }
    return panel;
  }
};

class PlayThrough : public WinningPlay, public ::testing::WithParamInterface<const char*> {};

TEST_P(PlayThrough, ANewPlayerWinsTheFirstLevelGoesOnAndLeaves) {
  const std::string edition = GetParam();
  Plan plan;
  {
    Planner planner(edition);
    plan = planner.Make();
  }
  ASSERT_TRUE(plan.error.empty()) << plan.error;
  ASSERT_FALSE(plan.moves.empty());

  SetEdition(edition);
  Start();
  Shot(edition + "_title");

  // A new player, named with the keys, chosen as she is made.
  const GameControls& controls = Controls();
  Click(controls.Widget("title", 6));
  Click(controls.Widget("player_list", 5));
  Type("tester");
  Click(controls.Widget("player_enter_name", 3));
  ASSERT_TRUE(WaitFor([&] { return Players().find("name=\"tester\"") != std::string::npos; }, kDeadline)) << Players();
  Click(controls.Widget("player_list", 8));
  ASSERT_TRUE(WaitFor([&] { return PlayerMade("tester"); }, kDeadline)) << Players();
  ASSERT_EQ(Money(), 0) << Players();
  ASSERT_TRUE(Settle()) << "the title never stood still";
  const FramePixels title = Grab();

  // The tutorial's first steps: the mode, the pack and the level, each shown
  // beside its panel; in the level it is closed and skipped.
  Click(controls.Widget("title", 1));
  Shot(edition + "_mode");
  Click(controls.Widget("mode_select", 2));
  Click(controls.Pack(0));
  ClickToScreen(controls.Level("Pack01", 0));  // the cards fly in
  Click(controls.TutorialWidget(edition == "chain" ? "tutorial_chain" : "tutorial_pair", "open.pack.0.level.0", 3));
  Click(controls.Widget("window_tutorial_skip", 3));
  ASSERT_TRUE(WaitFor([&] { return Players().find("passed_tutorial=\"true\"") != std::string::npos; }, kDeadline))
      << Players();
  ASSERT_TRUE(Settle()) << "the level never stood still";
  Shot(edition + "_level");

  const FramePixels level = Grab();

  // The winning play, until the level ends.
  bool ended = false;
  for (size_t i = 0; i < plan.moves.size() && !ended; ++i) ended = Play(plan.moves[i]);
  bool banner = false;
  const FramePixels panel = AwaitFinishPanel(level, banner);
  if (!panel.Valid()) Shot(edition + "_no_finish");
  EXPECT_TRUE(banner) << "no score banner";
  ASSERT_TRUE(panel.Valid()) << "no finish panel";
  Shot(edition + "_finish");

  // What the win saved: the level's throws (all the special cards gone, or
  // a bowling frame's pins) and the money it paid.
  const std::vector<int> throws = SavedThrows();
  ASSERT_FALSE(throws.empty()) << Players();
  int pins = 0;
  for (int value : throws) pins += value;
  if (edition == "bowling") {
    EXPECT_LE(pins, plan.specials);
    EXPECT_GT(pins, 0);
  } else {
    EXPECT_EQ(pins, plan.specials);
  }
  const int money = Money();
  EXPECT_GT(money, 0) << Players();

  // On to the next level, whose cards replace the panel.
  ClickToScreen(controls.Widget(edition == "bowling" ? "gameplay_finish_bowling" : "gameplay_finish", 1));
  const FramePixels next = Grab();
  EXPECT_GT(next.Differs(panel, kPanel[0], kPanel[1], kPanel[2], kPanel[3]), 0.3) << "the finish panel stayed";
  Shot(edition + "_next");

  // Back to the title through the pause and its question.
  Click(controls.Widget("hud_top", 6));
  Click(controls.Widget("gameplay_pause", 5));
  Click(controls.Widget("gameplay_menu_confirm", 3));
  EXPECT_TRUE(WaitFor([&] { return Grab().Differs(title) < 0.1; }, kDeadline)) << "the title is not back";
  if (edition == "pair") {
    Click(controls.Widget("title", 7));
    ASSERT_TRUE(Settle());
    Shot(edition + "_shop");
    Click(controls.Widget("shop", 1));
  }

  // Left through the exit question, the game ends well.
  Click(controls.Widget("title", 3));
  Click(controls.Widget("title_exit", 3));
  const std::optional<int> status = ExitStatus(60s);
  ASSERT_TRUE(status.has_value()) << "the game did not end by itself";
  EXPECT_EQ(*status, 0);
  // The money is kept, and nothing the next level began changed the win.
  EXPECT_EQ(Money(), money);
  EXPECT_EQ(SavedThrows(), throws) << Players();
}

INSTANTIATE_TEST_SUITE_P(Editions, PlayThrough, ::testing::Values("pair", "chain", "bowling"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// The first level of the first pack named on the command line and won by a
// player who has played the game before: the level is played as that pack's
// level, and the players file keeps what the level paid (its points as
// money) but nothing of the pack's progress: no throws, no level opened.
TEST_F(WinningPlay, ALevelFileWonKeepsItsPointsButNoProgress) {
  Plan plan;
  {
    Planner planner("pair");
    plan = planner.Make();
  }
  ASSERT_TRUE(plan.error.empty()) << plan.error;
  ASSERT_FALSE(plan.moves.empty());

  // Mia, past the tutorial, with the first pack open at its first level (as
  // every new player has it).
  SavePlayerPastTheTutorial("Mia");
  if (HasFatalFailure()) return;

  SetEdition("pair");
  ASSERT_TRUE(Launch({"-level", "Pack01/level01.xml"}));
  ASSERT_TRUE(WaitForLoaded() && Settle()) << "the level never came, or never stood still\n" << Errors();
  const FramePixels level = Grab();
  // Nothing is saved when it ends: the end is the finish panel coming down.
  const auto panelComing = [&] { return Grab().Differs(level, kPanel[0], kPanel[1], kPanel[2], kPanel[3]) > 0.5; };
  bool ended = false;
  for (size_t i = 0; i < plan.moves.size() && !ended; ++i) ended = Play(plan.moves[i], panelComing);
  bool banner = false;
  const FramePixels panel = AwaitFinishPanel(level, banner);
  ASSERT_TRUE(panel.Valid()) << "no finish panel";
  Shot("level_file_finish");

  Game().Signal(SIGTERM);
  const std::optional<int> status = ExitStatus(60s);
  ASSERT_TRUE(status.has_value()) << Errors();
  EXPECT_EQ(*status, 0) << Errors();
  pugi::xml_document after;
  ReadPlayers(after);
  const pugi::xml_node saved = FindPlayer(after, "Mia");
  ASSERT_TRUE(saved) << Players();
  EXPECT_GT(Money("Mia"), 0) << Players();
  EXPECT_TRUE(SavedThrows("Mia").empty()) << Players();
  for (const char* difficulty : {"packs_easy", "packs_hard"}) {
    const pugi::xml_node packs = saved.child("packs").child(difficulty);
    const pugi::xml_node first = packs.find_child_by_attribute("pack", "name", "Pack01");
    EXPECT_EQ(std::distance(first.children("level").begin(), first.children("level").end()), 1) << Players();
    EXPECT_EQ(first.attribute("last_level").as_int(), 0) << Players();
    EXPECT_EQ(std::distance(packs.children("pack").begin(), packs.children("pack").end()), 1) << Players();
  }
}

#else

TEST(PlayThrough, NeedsTheGamesBinary) { GTEST_SKIP() << "the game's start is not built in this tree"; }

#endif

}  // namespace
}  // namespace QOR::test
