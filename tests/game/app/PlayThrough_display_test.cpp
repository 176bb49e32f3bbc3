// A new player's first game in each edition, played on the real binary with
// real mouse clicks and keys: a player is named, the tutorial's first steps are
// taken and the rest skipped, the first easy level is won, the finish panel
// leads to the next level, the title is reached again and the game is left
// through its exit question. The winning clicks come from the game's own rules
// run headless on the same level file: the game's generators start from fixed
// states, so a level played first deals the same cards here and there.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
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
#include "tests/GameProcess.h"
#include "tests/game/gameplay/HeadlessWorld.h"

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
  int specials = 0;           // the special cards of the level
  int removedSpecials = 0;    // removed by the end
  std::vector<int32_t> throws;  // the pins of each throw, as the level records them
  std::string error;
};

// Finds a winning play of the first level of the first pack with the game's
// rules, from the generators' start states, as the game meets that level when
// it is the first one played. Depth-first over removals before deals, played
// forward on one level and replayed from the start only to go back.
class Planner {
 public:
  explicit Planner(const std::string& edition)
      : edition_(edition), world_(edition, QOR_TEST_SOURCE_DIR) {}

  Plan Make() {
    Plan plan;
    if (!world_.Ok()) {
      plan.error = world_.Error();
      return plan;
    }
    gameplay_ = std::make_unique<gcGameplay>(&world_.Sheet());
    gameplay_->Prepare();
    driver_ = std::make_unique<gcLevelDriver>(*gameplay_);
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
    budget_ = 4000;
    if (!Search(path, 0)) {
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
      const size_t throwsBefore = board.GetThrows().size();
      gameplay_->TakeDrawnBonuses();
      driver_->Play(move);
      planned.banner = !gameplay_->TakeDrawnBonuses().empty() || board.GetThrows().size() != throwsBefore;
      plan.moves.push_back(planned);
    }
    if (!Won()) plan.error = "the winning play does not win when replayed";
    plan.specials = board.GetSpecialCount();
    plan.removedSpecials = board.GetRemovedSpecialCount();
    plan.throws = board.GetThrows();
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
    JCRandom::Instance().SetSeed(0);
    gcDeck::ShuffleRandom().SetSeed(gcDeck::kShuffleStartState);
    gameplay_->GetBonusTable().GetRandom().SetSeed(0);
    FirstLevelKey();
    if (!gameplay_->StartLevel(key_)) return false;
    driver_->Settle();
    for (const gcMove& move : moves) driver_->Play(move);
    return true;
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
  qor_test::HeadlessWorld world_;
  std::unique_ptr<gcGameplay> gameplay_;
  std::unique_ptr<gcLevelDriver> driver_;
  std::string key_;
  int budget_ = 0;
};

#ifdef QOR_GAME_BINARY

// Where the screens' controls stand in the 1024 by 768 frame.
constexpr int kTitlePlay[] = {512, 403};
constexpr int kTitleShop[] = {512, 473};
constexpr int kTitlePlayers[] = {512, 614};
constexpr int kTitleExit[] = {140, 707};
constexpr int kExitYes[] = {392, 444};
constexpr int kPlayersAdd[] = {732, 294};
constexpr int kPlayersOk[] = {732, 584};
constexpr int kEntryOk[] = {392, 494};
constexpr int kModeEasy[] = {512, 293};
constexpr int kFirstPack[] = {392, 290};
constexpr int kFirstLevel[] = {254, 320};
constexpr int kTutorialClose[] = {842, 190};
constexpr int kQuestionYes[] = {392, 424};
constexpr int kFinishNext[] = {747, 564};
constexpr int kPause[] = {964, 36};
constexpr int kPauseMenu[] = {512, 554};
constexpr int kScreenBack[] = {112, 714};
// The finish panel's rectangle, and the band of the score banner.
constexpr int kPanel[] = {272, 134, 752, 634};
constexpr int kBanner[] = {0, 344, 1024, 424};
// The table and the row of stock and slots, below the head-up display.
constexpr int kTable[] = {0, 220, 1024, 768};

int Counter(const std::string& players, const std::string& player, const std::string& key) {
  const size_t at = players.find("name=\"" + player + "\"");
  if (at == std::string::npos) return -1;
  const size_t end = players.find("</player>", at);
  const std::string own = players.substr(at, end == std::string::npos ? std::string::npos : end - at);
  std::smatch match;
  if (!std::regex_search(own, match, std::regex("<key>" + key + "</key>\\s*<integer>(-?[0-9]+)</integer>")))
    return -1;
  return std::stoi(match[1].str());
}

class PlayThrough : public GameProcess, public ::testing::WithParamInterface<const char*> {
 protected:
  bool PlayerMade(const std::string& name) const {
    return Players().find("<Players current=\"" + name + "\"") != std::string::npos;
  }
  // Waits until nothing moves on the table and below it: the board takes no
  // press while a card flies. False when it never came to rest.
  bool WaitStill() {
    FramePixels last = Grab();
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (std::chrono::steady_clock::now() < end) {
      FramePixels now = Grab();
      if (now.Valid() && now.Differs(last, kTable[0], kTable[1], kTable[2], kTable[3]) < 0.0005) return true;
      last = std::move(now);
    }
    return false;
  }
  // Clicks at the points once the cards lie still.
  void Play(const PlannedMove& move) {
    for (size_t i = 0; i < move.clicks.size(); ++i) {
      Tap(move.clicks[i].first, move.clicks[i].second, i + 1 < move.clicks.size() ? 100ms : 300ms);
    }
    if (move.banner) std::this_thread::sleep_for(1500ms);  // the banner holds the input
    EXPECT_TRUE(WaitStill()) << "the cards never came to rest after " << DescribeMove(move.move);
  }
};

TEST_P(PlayThrough, ANewPlayerWinsTheFirstLevelGoesOnAndLeaves) {
  const std::string edition = GetParam();
  Plan plan;
  {
    Planner planner(edition);
    plan = planner.Make();
  }
  ASSERT_TRUE(plan.error.empty()) << plan.error;
  ASSERT_FALSE(plan.moves.empty());

  const auto t0 = std::chrono::steady_clock::now();
  const auto stamp = [&](const char* what) { std::fprintf(stderr, "%s %.1f s\n", what, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count()); };
  std::fprintf(stderr, "moves %zu\n", plan.moves.size());
  SetEdition(edition);
  Start();
  stamp("started");
  Shot(edition + "_title");

  // A new player, named with the keys, chosen as she is made.
  Click(kTitlePlayers[0], kTitlePlayers[1]);
  Click(kPlayersAdd[0], kPlayersAdd[1]);
  Type("tester");
  Click(kEntryOk[0], kEntryOk[1]);
  ASSERT_TRUE(WaitFor([&] { return Players().find("name=\"tester\"") != std::string::npos; }, 10s)) << Players();
  Click(kPlayersOk[0], kPlayersOk[1]);
  ASSERT_TRUE(WaitFor([&] { return PlayerMade("tester"); }, 10s)) << Players();
  ASSERT_EQ(Counter(Players(), "tester", "player_money"), 0) << Players();
  std::this_thread::sleep_for(1s);
  const FramePixels title = Grab();

  // The tutorial's first steps: the mode, the pack and the level, each shown
  // beside its panel; in the level it is closed and skipped.
  Click(kTitlePlay[0], kTitlePlay[1]);
  Shot(edition + "_mode");
  Click(kModeEasy[0], kModeEasy[1]);
  Click(kFirstPack[0], kFirstPack[1]);
  Click(kFirstLevel[0], kFirstLevel[1]);
  std::this_thread::sleep_for(2s);  // the cards fly in
  Click(kTutorialClose[0], kTutorialClose[1]);
  Click(kQuestionYes[0], kQuestionYes[1]);
  ASSERT_TRUE(WaitFor([&] { return Players().find("passed_tutorial=\"true\"") != std::string::npos; }, 10s))
      << Players();
  StartFilming();
  ASSERT_TRUE(WaitStill());
  Shot(edition + "_level");

  stamp("in level");
  // The winning play, but for its last move.
  for (size_t i = 0; i + 1 < plan.moves.size(); ++i) Play(plan.moves[i]);
  stamp("played");
  const FramePixels before = Grab();
  for (const auto& [x, y] : plan.moves.back().clicks) Click(x, y);
  // The banner shows for a moment and leaves; the finish panel comes down and stays.
  bool banner = false;
  FramePixels panel;
  const auto end = std::chrono::steady_clock::now() + 20s;
  while (std::chrono::steady_clock::now() < end) {
    FramePixels now = Grab();
    std::fprintf(stderr, "grab %d band %.3f panel %.3f\n", int(now.Valid()), now.Differs(before, kBanner[0], kBanner[1], kBanner[2], kBanner[3]), now.Differs(before, kPanel[0], kPanel[1], kPanel[2], kPanel[3]));
    if (now.Differs(before, kBanner[0], kBanner[1], kBanner[2], kBanner[3]) > 0.5) banner = true;
    if (now.Differs(before, kPanel[0], kPanel[1], kPanel[2], kPanel[3]) > 0.5) {
      std::this_thread::sleep_for(1500ms);
      panel = Grab();
      if (panel.Differs(now, kPanel[0], kPanel[1], kPanel[2], kPanel[3]) < 0.05) break;
      panel = FramePixels{};
    }
  }
  if (!panel.Valid()) Shot(edition + "_no_finish");
  EXPECT_TRUE(banner) << "no score banner";
  ASSERT_TRUE(panel.Valid()) << "no finish panel";
  Shot(edition + "_finish");
  stamp("finish");

  // What the win saved: the level's throws and the money it paid.
  const std::string players = Players();
  std::string progress;
  for (int32_t pins : plan.throws) progress += "<progress val=\"" + std::to_string(pins) + "\" />\\s*";
  const std::regex won("<pack name=\"Pack01\"[^>]*>\\s*<level is_open=\"true\">\\s*" + progress +
                       "</level>\\s*<level is_open=\"true\"");
  EXPECT_TRUE(std::regex_search(players, won)) << players;
  const int money = Counter(players, "tester", "player_money");
  EXPECT_GT(money, 0) << players;

  StopFilming();
  // On to the next level, whose cards replace the panel.
  Click(kFinishNext[0], kFinishNext[1]);
  std::this_thread::sleep_for(2s);
  const FramePixels next = Grab();
  EXPECT_GT(next.Differs(panel, kPanel[0], kPanel[1], kPanel[2], kPanel[3]), 0.3) << "the finish panel stayed";
  Shot(edition + "_next");

  // Back to the title through the pause and its question.
  Click(kPause[0], kPause[1]);
  Click(kPauseMenu[0], kPauseMenu[1]);
  Click(kQuestionYes[0], kQuestionYes[1]);
  std::this_thread::sleep_for(1s);
  EXPECT_LT(Grab().Differs(title), 0.1) << "the title is not back";
  if (edition == "pair") {
    Click(kTitleShop[0], kTitleShop[1]);
    Shot(edition + "_shop");
    Click(kScreenBack[0], kScreenBack[1]);
    std::this_thread::sleep_for(1s);
  }

  // Left through the exit question, the game ends well.
  Click(kTitleExit[0], kTitleExit[1]);
  Click(kExitYes[0], kExitYes[1]);
  const std::optional<int> status = ExitStatus(60s);
  stamp("ended");
  ASSERT_TRUE(status.has_value()) << "the game did not end by itself";
  EXPECT_EQ(*status, 0);
  // The money is kept, and nothing the next level began changed the win.
  EXPECT_EQ(Counter(Players(), "tester", "player_money"), money);
  EXPECT_TRUE(std::regex_search(Players(), won)) << Players();
}

INSTANTIATE_TEST_SUITE_P(Editions, PlayThrough, ::testing::Values("pair", "chain", "bowling"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

#else

TEST(PlayThrough, NeedsTheGamesBinary) { GTEST_SKIP() << "the game's start is not built in this tree"; }

#endif

}  // namespace
}  // namespace QOR::test
