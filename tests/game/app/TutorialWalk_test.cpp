// The shipped tutorials of every edition played with the game controller, its
// screens, the gameplay and the tutorial as the game builds them, by pointer
// presses at the places a player clicks: each tutorial is walked to its end,
// its first panels go when their screen has gone, no panel lies over what its
// step asks to click, and at every level step each action the step allows -
// while cards still fly and after they have landed, a restart and a leave
// included - still lets the rest of the tutorial be walked to its end.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/JCInput.h"
#include "engine/gui/JCWindow.h"
#include "engine/gui/JCWindowManager.h"
#include "engine/gui/JC_GUI_OBJECT.h"
#include "game/app/gcGame.h"
#include "game/app/gcGameplayLink.h"
#include "game/gameplay/gcBoard.h"
#include "game/gameplay/gcCard.h"
#include "game/gameplay/gcCardPile.h"
#include "game/gameplay/gcCardSheet.h"
#include "game/gameplay/gcDeck.h"
#include "game/gameplay/gcDeckPanel.h"
#include "game/gameplay/gcGameplay.h"
#include "game/gameplay/gcLevelDriver.h"
#include "game/screens/gcTutorialObject.h"
#include "game/shell/JCTutorial.h"
#include "game/shell/gPlayer_Solitaire.h"
#include "game/shell/gcGlobals.h"
#include "tests/GameControls.h"
#include "tests/game/app/GameTree.h"

namespace QOR::test {
namespace {

// The game's own link, with the gameplay in reach of the test.
class OpenLink final : public gcIGameplayLink {
 public:
  ~OpenLink() override { gameplay.reset(); }
  void SetCardBack(int32_t backId) override { sheet_.SetBackId(backId); }
  void SetCardFaces(JCTexture* texture) override { sheet_.SetTexture(texture); }
  void CreateGameplay() override {
    if (!gameplay) gameplay = std::make_unique<gcGameplay>(&sheet_);
  }
  bool HasGameplay() const override { return gameplay != nullptr; }
  bool IsLevelRunning() const override { return gameplay && gameplay->IsLevelLoaded(); }
  void Prepare() override { gameplay->Prepare(); }
  bool StartLevel(const std::string& key) override { return gameplay->StartLevel(key); }
  void Unload() override { gameplay->Unload(); }
  void Update() override { gameplay->Update(); }
  void Draw() override { gameplay->Draw(); }
  bool OnPointerDown(int32_t code) override { return gameplay->OnPointerDown(code); }
  bool OnPointerUp(int32_t code) override { return gameplay->OnPointerUp(code); }
  void OnPointerMove() override { gameplay->OnPointerMove(); }
  void OnCommand(const std::string& command) override { gameplay->OnCommand(command); }
  void Resume() override { gameplay->Resume(); }
  void SetBackground(const std::string& spriteName) override { gameplay->SetBackground(spriteName); }

  std::unique_ptr<gcGameplay> gameplay;

 private:
  gcCardSheet sheet_;
};

// A place to click: its centre and size in the 1024 by 768 frame.
struct Box {
  int x = 0, y = 0, w = 0, h = 0;
};

constexpr int kCardW = 84, kCardH = 116;

// A control where its window file puts it, with the size it shows.
Box Sized(const ControlPlace& place, int w, int h) { return Box{place.x, place.y, w, h}; }

// The controls the walk clicks.
struct Controls {
  GameControls files;
  Box play = Sized(files.Widget("title", 1), 200, 50);
  Box easy = Sized(files.Widget("mode_select", 2), 216, 56);
  Box modeBack = Sized(files.Widget("mode_select", 1), 140, 40);
  Box packsBack = Sized(files.Widget("packs", 1), 140, 40);
  Box levelsBack = Sized(files.Widget("levels", 1), 140, 40);
  Box firstPack = Sized(files.Pack(0), 198, 148);
  Box firstLevel = Sized(files.Level("Pack01", 0), 80, 82);
  Box joker = Sized(files.Widget("hud_tools", 1), 60, 60);
  Box shuffle = Sized(files.Widget("hud_tools", 2), 60, 60);
  Box undo = Sized(files.Widget("hud_tools", 3), 60, 60);
  Box pause = Sized(files.Widget("hud_top", 6), 56, 56);
  Box pauseRestart = Sized(files.Widget("gameplay_pause", 2), 200, 50);
  Box pauseLevels = Sized(files.Widget("gameplay_pause", 4), 200, 50);
  Box trophyOk = Sized(files.Widget("trophy_get", 2), 160, 50);
  // The yes of the question window of that name.
  Box Yes(const std::string& question) const { return Sized(files.Widget(question, 3), 160, 50); }
};

enum class Action { kDeal, kCard, kJoker, kShuffle, kUndo, kRestart, kLeave };
const char* Name(Action a) {
  switch (a) {
    case Action::kDeal: return "deal";
    case Action::kCard: return "card";
    case Action::kJoker: return "joker";
    case Action::kShuffle: return "reshuffle";
    case Action::kUndo: return "undo";
    case Action::kRestart: return "restart";
    case Action::kLeave: return "leave";
  }
  return "?";
}

class TutorialWalk : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    tree = std::make_unique<GameTree>(/*shippedPacks=*/true);
    tree->SetEdition(GetParam());
    tree->gameplayFactory = [this] {
      auto made = std::make_unique<OpenLink>();
      link = made.get();
      return std::unique_ptr<gcIGameplayLink>(std::move(made));
    };
    tree->tutorialObjectFactory = [] {
      return std::unique_ptr<gcITutorialObject>(std::make_unique<gcTutorialObject>());
    };
    game = tree->LoadGame(false);
    ASSERT_NE(game, nullptr);
    ASSERT_NE(link, nullptr);
    tutorial = gcGlobals::Instance().GetTutorial();
    player = gcGlobals::Instance().GetPlayer();
    ASSERT_NE(tutorial, nullptr);
    ASSERT_NE(player, nullptr);
    ASSERT_EQ(tutorial->GetStepCount(), 8u);
    chain = gcGlobals::Instance().IsChainMode();
  }
  void TearDown() override { tree.reset(); }

  gcGameplay& Gameplay() { return *link->gameplay; }
  gcBoard& Board() { return *Gameplay().GetBoard(); }
  JCWindowManager& Windows() { return *gcGlobals::Instance().GetWindowManager(); }
  int Step() const { return tutorial->GetCurrentIndex(); }
  std::string Where() const {
    std::ostringstream out;
    out << GetParam() << ", step " << tutorial->GetCurrentIndex() << " shown, " << tutorial->GetPreviousIndex()
        << " done last";
    if (link->gameplay && link->gameplay->IsLevelLoaded()) {
      gcBoard& board = *link->gameplay->GetBoard();
      out << "; pauses " << link->gameplay->GetPauseCount() << ", board "
          << (board.IsInputBlocked() ? "blocked" : "open") << ", stock "
          << (board.GetDeckPanel().IsBlocked() ? "blocked" : "open") << ", windows:";
      for (const JCWindow* window : gcGlobals::Instance().GetWindowManager()->GetOpenWindows())
        out << ' ' << window->GetName();
    }
    return out.str();
  }

  // --- frames and pointer

  void Frames(int count) { tree->RunFrames(game, count); }
  // Empty when no card flies and no window opens, closes or fades; else what still moves.
  std::string Moving() {
    JCWindowManager& windows = Windows();
    if (!windows.GetPendingOpens().empty()) return "a window to open";
    // The head of the queue is the window shown; the others wait for it.
    if (!windows.GetQueue().empty() && !windows.FindOpenWindow(windows.GetQueue().front()->GetName()))
      return "a queued window";
    for (const JCWindow* window : windows.GetOpenWindows())
      if (window->IsInTransition()) return "window " + window->GetName();
    // A window that pauses the level (a trophy won) holds its cards where they are.
    if (link->gameplay && Gameplay().IsLevelLoaded() && Gameplay().GetPauseCount() == 0) {
      if (Board().IsBusy()) return "the board";
      if (gcGlobals::Instance().IsCardAnimating()) return "a card animation";
      for (const gcCard* card : Board().GetDeck().GetCards())
        if (card->IsMoving() || card->GetFlightCount()) return "card " + std::to_string(card->GetId());
    }
    return {};
  }
  bool Quiet() { return Moving().empty(); }
  // Runs frames until no card flies and no window opens, closes or fades.
  void Settle() {
    for (int i = 0; i < 3000; ++i) {
      Frames(1);
      if (!Quiet()) continue;
      bool moving = false;
      for (int f = 0; f < 40 && !moving; ++f) {
        Frames(1);
        moving = !Quiet();
      }
      if (!moving) return;
    }
    ADD_FAILURE() << "the game never came to rest (" << Moving() << "): " << Where();
  }
  void Send(JS_PLATFORM_EVENT::Kind kind, int x, int y) { SendPointer(input, kind, x, y); }
  // True when the shown step's panel or its close button overlaps the box.
  bool Covered(const Box& b) {
    JCTutorialStep* step = tutorial->GetCurrentStep();
    if (!step) return false;
    for (const int32_t id : {1, 3}) {
      const JC_GUI_OBJECT* widget = step->GetGui().FindById(id);
      if (!widget) continue;
      const JS_VECTOR2 at = widget->GetTransform()->GetWorld().GetPosition2();
      // The close button, a round button of one strip cell, tells no size of its own.
      const float w = id == 3 ? 32.0f : widget->GetWidth() / 2.0f;
      const float h = id == 3 ? 32.0f : widget->GetHeight() / 2.0f;
      EXPECT_GT(w * h, 0.0f) << "widget " << id << " of step " << step->GetIndex() << " has no size";
      if (at.x - w < b.x + b.w / 2.0f && b.x - b.w / 2.0f < at.x + w && at.y - h < b.y + b.h / 2.0f &&
          b.y - b.h / 2.0f < at.y + h)
        return true;
    }
    return false;
  }
  // A click as the player makes it, after checking that the shown step's
  // panel leaves the place free.
  void Click(const Box& b, const char* what) {
    // A paused tutorial (under the pause menu and its questions) draws nothing.
    if (tutorial->GetCurrentStep() && !tutorial->IsPaused()) {
      EXPECT_FALSE(Covered(b)) << "the panel covers the " << what << ": " << Where();
    }
    Send(JS_PLATFORM_EVENT::Kind::PointerMove, b.x, b.y);
    game->OnPointerMove();
    Send(JS_PLATFORM_EVENT::Kind::ButtonDown, b.x, b.y);
    game->OnPress(1);
    Send(JS_PLATFORM_EVENT::Kind::ButtonUp, b.x, b.y);
    game->OnRelease(1);
    input.Update();
    Frames(1);
  }
  Box CardBox(const gcCard* card) {
    const JS_VECTOR2 p = card->GetTransform().GetPosition2();
    return Box{static_cast<int>(p.x + 0.5f), static_cast<int>(p.y + 0.5f), kCardW, kCardH};
  }
  void ClickCard(const gcCard* card) { Click(CardBox(card), "card"); }
  Box StockBox() {
    const JS_VECTOR2 p = Board().GetDeckPanel().GetStock().GetPosition();
    return Box{static_cast<int>(p.x + 0.5f), static_cast<int>(p.y + 0.5f), kCardW, kCardH};
  }

  // --- what the board offers

  // A removal the player may make now: two cards (pair) or one (chain).
  std::vector<gcCard*> FindRemoval() {
    gcLevelDriver driver(Gameplay());
    gcDeck& deck = Board().GetDeck();
    for (const gcMove& move : driver.ListMoves()) {
      if (move.kind != gcMove::kPair && move.kind != gcMove::kChain) continue;
      gcCard* a = driver.FindCard(move.first);
      gcCard* b = move.second >= 0 ? driver.FindCard(move.second) : nullptr;
      if (!deck.IsAllowed(a) || (b && !deck.IsAllowed(b))) continue;
      if (b) return {a, b};
      return {a};
    }
    return {};
  }
  // A free card the player may click (for a pair joker).
  gcCard* FindFreeCard() {
    gcDeck& deck = Board().GetDeck();
    for (gcCard* card : Board().GetTableau())
      if (card->IsFree() && !card->IsRemoved() && !card->IsJoker() && deck.IsAllowed(card)) return card;
    return nullptr;
  }
  bool StepAllows(const char* element) const {
    const JCTutorialStep* step = tutorial->GetCurrentStep();
    if (!step) return false;
    for (const std::string& name : step->GetEnabledElements())
      if (name == element || (std::string(element) == "card" && name.rfind("card_", 0) == 0)) return true;
    return false;
  }
  // The values of the cards in play held more than once.
  std::vector<int32_t> DoubledValues() {
    std::map<int32_t, int> held;
    for (const gcCard* card : Board().GetDeck().GetCards())
      if (!card->IsRemoved()) ++held[card->GetValue()];
    std::vector<int32_t> doubled;
    for (const auto& [value, count] : held)
      if (count > 1) doubled.push_back(value);
    return doubled;
  }

  // --- actions

  // A trophy earned on the way shows its window over the level, which waits
  // for its button as the player would press it.
  void DismissTrophies() {
    for (int i = 0; i < 10 && Windows().FindOpenWindow("trophy_get"); ++i) {
      Click(controls.trophyOk, "trophy's button");
      Settle();
    }
  }

  // Answers false for a restart or a leave that the level refused.
  bool Do(Action action) {
    DismissTrophies();
    switch (action) {
      case Action::kDeal: Click(StockBox(), "stock"); break;
      case Action::kCard: {
        const std::vector<gcCard*> removal = FindRemoval();
        for (gcCard* card : removal) ClickCard(card);
        gcCard* card = removal.empty() ? FindFreeCard() : nullptr;
        if (card) ClickCard(card);
        break;
      }
      case Action::kJoker:
        Click(controls.joker, "joker button");
        if (gcCard* card = !chain && Gameplay().IsJokerArmed() ? FindFreeCard() : nullptr) ClickCard(card);
        break;
      case Action::kShuffle: Click(controls.shuffle, "reshuffle button"); break;
      case Action::kUndo: Click(controls.undo, "undo button"); break;
      case Action::kRestart:
        // While cards fly the level takes no press, the pause button's included.
        if (!Pause()) return false;
        Click(controls.pauseRestart, "restart");
        Answer("gameplay_restart_confirm");
        break;
      case Action::kLeave:
        if (!Pause()) return false;
        Click(controls.pauseLevels, "levels");
        Answer("gameplay_levels_confirm");
        break;
    }
    return true;
  }

  // Presses the pause button; true when the pause menu opened.
  bool Pause() {
    const bool busy = Board().IsBusy();
    Click(controls.pause, "pause button");
    Settle();
    const bool open = Windows().FindOpenWindow("gameplay_pause") != nullptr;
    EXPECT_TRUE(open || busy) << "no pause at rest: " << Where();
    return open;
  }
  // Answers yes to the question of that window.
  void Answer(const char* question) {
    Settle();
    ASSERT_TRUE(Windows().FindOpenWindow(question)) << "no question " << question << ": " << Where();
    Click(controls.Yes(question), "yes");
  }

  // Does what completes the shown step; answers false when nothing is shown.
  // In the level, the shown panel lies clear of every card in play, the stock
  // and the buttons the step lets the player use.
  void ExpectPanelClearOfTheLevel() {
    if (!link->gameplay || !Gameplay().IsLevelLoaded() || tutorial->IsPaused() || !Quiet()) return;
    for (const gcCard* card : Board().GetTableau()) {
      if (!card->IsRemoved()) {
        EXPECT_FALSE(Covered(CardBox(card))) << "card " << card->GetId() << ": " << Where();
      }
    }
    EXPECT_FALSE(Covered(StockBox())) << "the stock: " << Where();
    if (StepAllows("HUD_tools")) {
      for (const Box& button : {controls.joker, controls.shuffle, controls.undo}) {
        EXPECT_FALSE(Covered(button)) << Where();
      }
    }
    if (StepAllows("HUD_top")) {
      EXPECT_FALSE(Covered(controls.pause)) << Where();
    }
  }

  bool DoStep() {
    DismissTrophies();
    const JCTutorialStep* step = tutorial->GetCurrentStep();
    if (!step) return false;
    ExpectPanelClearOfTheLevel();
    const std::string done = step->GetCompleat();
    if (done == "open.packs") {
      Click(controls.easy, "easy button");
    } else if (done == "open.levels") {
      Click(controls.firstPack, "first pack");
    } else if (done == "open.pack.0.level.0") {
      Click(controls.firstLevel, "first level");
    } else if (done == "level.use.add_deck") {
      Do(Action::kDeal);
    } else if (done == "level.cards.compare") {
      if (!chain && step->GetIndex() == 4) {
        // The pair step names a card and makes the first slot card match it.
        EXPECT_EQ(DoubledValues(), std::vector<int32_t>{}) << "a card lies twice: " << Where();
        const gcCard* named = Board().GetDeck().FindCard(5);
        const gcCard* slot = Board().GetDeckPanel().GetFirstSlotTopCard();
        EXPECT_TRUE(named && slot && gcDeck::IsPairMatch(named, slot)) << Where();
      }
      if (!FindRemoval().empty() || !StepAllows("add_deck"))
        Do(Action::kCard);
      else
        Do(Action::kDeal);
    } else if (done == "click.HUD_tools.3") {
      Do(Action::kUndo);
    } else if (done == "level.use.joker") {
      // A chain joker needs a current card that is no joker yet.
      const gcCard* current = Board().GetDeck().GetCurrentCard();
      if (chain && current && current->IsJoker())
        Do(Action::kCard);
      else
        Do(Action::kJoker);
    } else {
      ADD_FAILURE() << "no way known to complete \"" << done << "\"";
      return false;
    }
    return true;
  }

  // Walks the tutorial from where it stands to its end; false (with the
  // reason) when it gets stuck.
  ::testing::AssertionResult WalkToEnd() {
    int stuck = 0;
    int last = -2;
    for (int i = 0; i < 80; ++i) {
      Settle();
      if (player->HasPassedTutorial()) return ::testing::AssertionSuccess();
      if (Gameplay().IsLevelEnded()) return ::testing::AssertionFailure() << "the level ended first: " << Where();
      if (!DoStep()) return ::testing::AssertionFailure() << "no step is shown: " << Where();
      stuck = Step() == last ? stuck + 1 : 0;
      last = Step();
      if (stuck > 12) return ::testing::AssertionFailure() << "the step cannot be done: " << Where();
    }
    return ::testing::AssertionFailure() << "no end after 80 moves: " << Where();
  }

  // A new player in the tutorial, the levels step done, in the first level
  // with its first step shown.
  void EnterFirstLevel() {
    if (Gameplay().IsLevelLoaded()) link->Unload();
    while (Gameplay().GetPauseCount() > 0) Gameplay().Resume();
    player->SetPassedTutorial(false);
    player->SetCounter("player_joker_amount", 2);
    player->SetCounter("player_shuffle_amount", 2);
    player->SetCounter("player_undo_amount", 0);
    tutorial->SetPlayer(player);  // the steps start anew, as after a switch
    tutorial->StartStep(2);
    game->StartLevel(0, "Pack01");
    Settle();
    ASSERT_EQ(Step(), 3) << Where();
  }

  const Controls controls;
  std::unique_ptr<GameTree> tree;
  OpenLink* link = nullptr;
  gcGame* game = nullptr;
  JCTutorial* tutorial = nullptr;
  gPlayer_Solitaire* player = nullptr;
  JCInput input;
  bool chain = false;
};

TEST_P(TutorialWalk, FromTheTitleToItsEndWithTheFirstPanelsGoneWithTheirScreens) {
  player->SetPassedTutorial(false);
  tutorial->SetPlayer(player);
  game->ShowTitle(true);
  Settle();
  EXPECT_EQ(tutorial->GetCurrentStep(), nullptr);

  // Each of the first steps goes with its screen, and comes back with it.
  Click(controls.play, "play");
  Settle();
  ASSERT_EQ(Step(), 0) << Where();
  Click(controls.modeBack, "back");
  Settle();
  EXPECT_TRUE(Windows().FindOpenWindow("title"));
  EXPECT_EQ(tutorial->GetCurrentStep(), nullptr) << "the difficulty panel stayed over the title";
  Click(controls.play, "play");
  Settle();
  ASSERT_EQ(Step(), 0) << Where();
  ASSERT_TRUE(DoStep());
  Settle();
  ASSERT_EQ(Step(), 1) << Where();
  Click(controls.packsBack, "back");
  Settle();
  EXPECT_TRUE(Windows().FindOpenWindow("title"));
  EXPECT_EQ(tutorial->GetCurrentStep(), nullptr) << "the packs panel stayed over the title";
  Click(controls.play, "play");
  Settle();
  ASSERT_TRUE(DoStep());
  Settle();
  ASSERT_EQ(Step(), 1) << Where();
  ASSERT_TRUE(DoStep());
  Settle();
  ASSERT_EQ(Step(), 2) << Where();
  Click(controls.levelsBack, "back");
  Settle();
  EXPECT_TRUE(Windows().FindOpenWindow("packs"));
  EXPECT_EQ(tutorial->GetCurrentStep(), nullptr) << "the levels panel stayed over the packs";
  Click(controls.firstPack, "first pack");
  Settle();
  ASSERT_EQ(Step(), 2) << Where();

  // Into the level and through it to the end.
  EXPECT_TRUE(WalkToEnd());
  EXPECT_TRUE(player->HasPassedTutorial());
  EXPECT_EQ(tutorial->GetCurrentStep(), nullptr);
}

TEST_P(TutorialWalk, EveryActionAStepAllowsStillLeadsToTheEnd) {
  // The level's steps in order, as the straight walk meets them.
  for (int target = 3; target < 8; ++target) {
    std::vector<Action> actions;
    EnterFirstLevel();
    while (Step() != target && Step() >= 0 && !::testing::Test::HasFatalFailure()) {
      ASSERT_TRUE(DoStep());
      Settle();
    }
    ASSERT_EQ(Step(), target) << Where();
    if (StepAllows("add_deck")) actions.push_back(Action::kDeal);
    if (StepAllows("card") || StepAllows("all_card")) actions.push_back(Action::kCard);
    if (StepAllows("HUD_tools")) {
      actions.push_back(Action::kJoker);
      actions.push_back(Action::kShuffle);
      actions.push_back(Action::kUndo);
    }
    if (StepAllows("HUD_top")) {
      actions.push_back(Action::kRestart);
      actions.push_back(Action::kLeave);
    }
    EXPECT_TRUE(StepAllows("HUD_top")) << "no way to pause, restart or leave: " << Where();
    for (const Action action : actions) {
      for (const bool flying : {true, false}) {
        SCOPED_TRACE(std::string(Name(action)) + (flying ? " while cards fly" : " at rest") + " at step " +
                     std::to_string(target));
        EnterFirstLevel();
        // The steps before, each done at once after the one before it.
        while (Step() != target && Step() >= 0) {
          ASSERT_TRUE(DoStep());
          Frames(2);
          if (!flying) Settle();
        }
        ASSERT_EQ(Step(), target) << Where();
        if (!flying) Settle();
        const bool taken = Do(action);
        Settle();
        if (action == Action::kLeave && taken) {
          // The levels again, with the levels step shown clear of the level it asks for.
          ASSERT_TRUE(Windows().FindOpenWindow("levels")) << Where();
          ASSERT_EQ(Step(), 2) << "leaving the level must come back to the levels step: " << Where();
        } else if (action == Action::kRestart && taken) {
          EXPECT_EQ(Step(), 3) << "a restart comes back to the level's first step: " << Where();
        }
        EXPECT_TRUE(WalkToEnd());
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Editions, TutorialWalk, ::testing::Values("pair", "chain", "bowling"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
}  // namespace QOR::test
