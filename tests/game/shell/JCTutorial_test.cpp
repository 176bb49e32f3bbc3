// The tutorial's sequence: which step shows, completes, hides and restarts,
// when the player passes it, whom it asks who plays, and what it does while
// nobody plays.
#include <gtest/gtest.h>

#include <algorithm>

#include <pugixml.hpp>
#include <string>
#include <vector>

#include "game/shell/JCPlayer.h"
#include "game/shell/JCPlayerManager.h"
#include "engine/gui/JCGuiLoader.h"
#include "game/shell/JCTutorial.h"
#include "tests/gui/GuiTestSupport.h"

namespace QOR {
namespace {

// Keeps what the tutorial told its delegate, as "started 2", "finished".
class RecordingDelegate : public JITutorialDelegate {
 public:
  // Each step callback records the verb with the step's GetIndex, so a test can compare the whole
  // sequence of calls as one vector of strings.
  void OnStepStarted(JCTutorialStep* step) override { Log("started", step); }
  void OnStepHidden(JCTutorialStep* step) override { Log("hidden", step); }
  void OnStepCompleted(JCTutorialStep* step) override { Log("completed", step); }
  // Records "ask" and answers with skipAtOnce; the pointer tests set it false to check that a
  // click on the close button alone does not pass the tutorial.
  bool AskSkip() override {
    calls.push_back("ask");
    return skipAtOnce;
  }
  void OnTutorialFinished() override { calls.push_back("finished"); }

  std::vector<std::string> calls;
  // True by default, so an ask from the tutorial passes it unless a test turns this off first.
  bool skipAtOnce = true;

 private:
  void Log(const char* what, JCTutorialStep* step) {
    calls.push_back(std::string(what) + " " + std::to_string(step->GetIndex()));
  }
};

// Five steps; 1 and 3 are restart points.
constexpr const char* kFiveSteps = R"(<tutorial>
  <s open="a" compleat="b"/>
  <s open="c" compleat="d" checkpoint="true"/>
  <s open="e" compleat="f" hide="x|y|"/>
  <s open="g" compleat="h" checkpoint="1"/>
  <s open="i" compleat="j"/>
</tutorial>)";

class TutorialTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The asserts stop the test here if the XML does not parse or the tutorial rejects it, before
    // any delegate or player is set.
    ASSERT_TRUE(document.load_string(kFiveSteps));
    ASSERT_TRUE(tutorial.Load(document.document_element(), nullptr));
    tutorial.SetDelegate(&delegate);
    // Without a player the tutorial does nothing, as NothingHappensWhileNobodyPlays shows, so
    // every test in this fixture sets one.
    tutorial.SetPlayer(&player);
  }

  pugi::xml_document document;
  JCPlayer player;
  // Only APlayerSwitchHidesTheShownStepThroughTheDelegate uses this manager, to drive SetPlayer
  // through its listener.
  JCPlayerManager players;
  JCTutorial tutorial;
  RecordingDelegate delegate;
};

TEST_F(TutorialTest, ReadsEveryStepWithItsTriggersAndHideList) {
  ASSERT_EQ(tutorial.GetStepCount(), 5u);
  const JCTutorialStep* third = tutorial.GetStep(2);
  EXPECT_EQ(third->GetIndex(), 2u);
  EXPECT_TRUE(third->IsOpenedBy("e"));
  EXPECT_TRUE(third->IsCompletedBy("f"));
  EXPECT_EQ(third->GetHide(), (std::deque<std::string>{"x", "y"}));  // no trailing empty piece
  // Both "true" and "1" mark a checkpoint; steps without the attribute are not checkpoints.
  EXPECT_TRUE(tutorial.GetStep(1)->IsCheckpoint());
  EXPECT_TRUE(tutorial.GetStep(3)->IsCheckpoint());
  EXPECT_FALSE(tutorial.GetStep(0)->IsCheckpoint());

  pugi::xml_document empty;
  JCTutorial none;
  // A document with no root element gives an empty node, which Load refuses.
  EXPECT_FALSE(none.Load(empty.document_element(), nullptr));
}

TEST_F(TutorialTest, CompletingTheLastStepPassesTheTutorialOnce) {
  for (int32_t i = 0; i < 5; ++i) {
    tutorial.StartStepAt(i);
    tutorial.CompleteCurrentStep();
  }
  EXPECT_TRUE(player.HasPassedTutorial());
  EXPECT_EQ(delegate.calls.back(), "finished");
  // The last step's completion is reported before the tutorial's end.
  EXPECT_EQ(delegate.calls[delegate.calls.size() - 2], "completed 4");
  delegate.calls.clear();
  // Once the tutorial is passed, starting a step and restarting send nothing and leave no current
  // step.
  tutorial.StartStepAt(0);
  tutorial.RestartFromCheckpoint();
  EXPECT_TRUE(delegate.calls.empty());
  EXPECT_EQ(tutorial.GetCurrentStep(), nullptr);
}

TEST_F(TutorialTest, SkippingInTheMiddleCompletesTheStepAndFinishesOnce) {
  tutorial.StartStepAt(2);
  delegate.calls.clear();
  tutorial.Skip();
  // The second Skip finds the tutorial already passed and sends nothing more.
  tutorial.Skip();
  EXPECT_EQ(delegate.calls, (std::vector<std::string>{"completed 2", "finished"}));
  EXPECT_TRUE(player.HasPassedTutorial());
}

TEST_F(TutorialTest, AnIndexPastTheEndFinishes) {
  tutorial.StartStepAt(-1);  // counted unsigned, so past the end
  EXPECT_TRUE(player.HasPassedTutorial());
  EXPECT_EQ(delegate.calls, (std::vector<std::string>{"finished"}));
}

TEST_F(TutorialTest, RestartsFromTheCheckpointBeforeTheCurrentStep) {
  struct Case {
    int32_t current;
    int32_t started;  // -1: nothing started
    int32_t previous;
  };
  // The search starts strictly before the current step: current 3 is itself a checkpoint yet
  // restarts from 1, and current 1 has no earlier checkpoint, so nothing changes. Previous ends
  // one below the started step, for example 3 started gives previous 2.
  for (const Case& c : {Case{4, 3, 2}, Case{3, 1, 0}, Case{2, 1, 0}, Case{1, -1, -1}, Case{0, -1, -1}}) {
    SCOPED_TRACE(c.current);
    // Setting the player clears the current and previous indexes, as the player-switch test also
    // checks, so no case sees the state left by the one before.
    tutorial.SetPlayer(&player);  // each case starts anew
    tutorial.StartStep(c.current);
    delegate.calls.clear();
    tutorial.RestartFromCheckpoint();
    if (c.started < 0) {
      EXPECT_TRUE(delegate.calls.empty());
      // With no checkpoint before it, the current step stays shown and no hide is sent.
      EXPECT_EQ(tutorial.GetCurrentIndex(), c.current);
    } else {
      EXPECT_EQ(delegate.calls, (std::vector<std::string>{"hidden " + std::to_string(c.current),
                                                          "started " + std::to_string(c.started)}));
      EXPECT_EQ(tutorial.GetCurrentIndex(), c.started);
      EXPECT_EQ(tutorial.GetPreviousIndex(), c.previous);
    }
  }
}

TEST_F(TutorialTest, BetweenStepsRestartsFromThePreviousOne) {
  tutorial.StartStep(4);
  tutorial.HideCurrentStep();
  EXPECT_EQ(tutorial.GetPreviousIndex(), -1);  // hiding does not move on
  tutorial.StartStep(3);
  // After completion there is no current step, and previous holds 3.
  tutorial.CompleteCurrentStep();
  delegate.calls.clear();
  // Between steps the search includes the previous step itself, unlike the strictly earlier search
  // from a shown step.
  tutorial.RestartFromCheckpoint();  // from previous = 3, itself a checkpoint
  EXPECT_EQ(delegate.calls, (std::vector<std::string>{"started 3"}));
  EXPECT_EQ(tutorial.GetPreviousIndex(), 2);
}

TEST_F(TutorialTest, NothingHappensWhileNobodyPlays) {
  // Both ways of having no player must behave alike: never calling SetPlayer and setting it to
  // null.
  for (const bool told : {false, true}) {
    SCOPED_TRACE(told ? "told that nobody plays" : "never told of a player");
    JCTutorial fresh;
    fresh.Load(document.document_element(), nullptr);
    fresh.SetDelegate(&delegate);
    if (told) fresh.SetPlayer(nullptr);
    fresh.StartStepAt(0);
    // Index 9 is past the end and would finish the tutorial if anyone played.
    fresh.StartStepAt(9);
    fresh.StartStep(1);
    fresh.CompleteCurrentStep();
    fresh.RestartFromCheckpoint();
    fresh.Skip();
    EXPECT_FALSE(fresh.OnPointerUp());
    EXPECT_TRUE(delegate.calls.empty());
    EXPECT_EQ(fresh.GetCurrentStep(), nullptr);
    EXPECT_EQ(fresh.GetPlayer(), nullptr);
  }
}

TEST_F(TutorialTest, APlayerSwitchHidesTheShownStepThroughTheDelegate) {
  // As the globals wire them: the manager's listener tells the tutorial.
  players.SetCurrentProfile(&player);
  // Only the new current player is passed on; the listener's other two arguments are ignored.
  players.SetCurrentListener([this](JCPlayer* current, JCPlayer*, bool) { tutorial.SetPlayer(current); });
  tutorial.StartStepAt(0);
  tutorial.CompleteCurrentStep();
  tutorial.StartStepAt(1);
  JCPlayer other;
  delegate.calls.clear();
  // The switch reaches the tutorial through the listener, which hides step 1 and clears both
  // indexes.
  players.SetCurrentProfile(&other);
  EXPECT_EQ(delegate.calls, (std::vector<std::string>{"hidden 1"}));
  EXPECT_EQ(tutorial.GetCurrentIndex(), -1);
  EXPECT_EQ(tutorial.GetPreviousIndex(), -1);
  EXPECT_EQ(tutorial.GetPlayer(), &other);
  // What is done now is the new player's.
  tutorial.StartStepAt(5);
  EXPECT_TRUE(other.HasPassedTutorial());
  EXPECT_FALSE(player.HasPassedTutorial());
}

// A step's panel over the shipped GUI art, driven by the pointer.
constexpr const char* kStepWithPanel = R"(<tutorial>
  <s open="a" compleat="b" button_close_sound="button_click">
    <GUI>
      <BUTTON5 ID="3" TEXTURE="data/share/image/gui button_close.png"><POSITION>100 100</POSITION></BUTTON5>
      <BUTTON5 ID="4" TEXTURE="data/share/image/gui button_close.png"><POSITION>400 100</POSITION></BUTTON5>
    </GUI>
  </s>
  <s open="c"/>
</tutorial>)";

class TutorialPointerTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    RegisterGuiTypes();
    ASSERT_TRUE(document.load_string(kStepWithPanel));
    ASSERT_TRUE(tutorial.Load(document.document_element(), nullptr));
    tutorial.SetDelegate(&delegate);
    tutorial.SetPlayer(&player);
    // Resources are loaded before the first step starts and released in TearDown before the GUI
    // base class tears down.
    tutorial.LoadResources();
    tutorial.StartStepAt(0);
  }
  void TearDown() override {
    tutorial.ReleaseResources();
    GuiTest::TearDown();
  }
  // Press and release at (x, y), as the game controller offers them to the
  // tutorial first: what the tutorial answered to each.
  std::pair<bool, bool> ClickAt(int32_t x, int32_t y) {
    // Each event goes to the input first and then the tutorial is asked; the Tick after each lets
    // the GUI advance before the next event.
    Feed(JS_PLATFORM_EVENT::Kind::PointerMove, x, y);
    tutorial.OnPointerMove();
    Tick();
    Feed(JS_PLATFORM_EVENT::Kind::ButtonDown, x, y);
    const bool down = tutorial.OnPointerDown();
    Tick();
    Feed(JS_PLATFORM_EVENT::Kind::ButtonUp, x, y);
    const bool up = tutorial.OnPointerUp();
    Tick();
    return {down, up};
  }
  void Feed(JS_PLATFORM_EVENT::Kind kind, int32_t x, int32_t y) {
    JS_PLATFORM_EVENT event;
    event.kind = kind;
    event.key = 1;
    event.x = x;
    event.y = y;
    input->HandleEvent(event, nullptr);
  }

  pugi::xml_document document;
  JCPlayer player;
  JCTutorial tutorial;
  RecordingDelegate delegate;
};

TEST_F(TutorialPointerTest, OnlyTheCloseButtonAsksToSkip) {
  delegate.skipAtOnce = false;
  // (700, 600) lies off both buttons, so neither the press nor the release is taken.
  EXPECT_EQ(ClickAt(700, 600), std::make_pair(false, false));  // off the panel: the board's
  EXPECT_TRUE(ClickAt(400, 100).first);                          // on the panel: taken
  // The button at (400, 100) takes the press but never leads to an ask, though it uses the same
  // texture as the one at (100, 100).
  EXPECT_EQ(std::count(delegate.calls.begin(), delegate.calls.end(), "ask"), 0);
  // Only the release on the button at (100, 100), ID 3, is taken and makes the tutorial ask the
  // delegate.
  EXPECT_TRUE(ClickAt(100, 100).second);
  EXPECT_EQ(delegate.calls.back(), "ask");
  EXPECT_FALSE(player.HasPassedTutorial());  // the delegate asks the player first

  delegate.skipAtOnce = true;
  ClickAt(100, 100);
  // Now the delegate answers yes at once, so the same click passes the tutorial.
  EXPECT_TRUE(player.HasPassedTutorial());
}

TEST_F(TutorialPointerTest, APausedStepTakesNoInput) {
  tutorial.Pause();
  // While paused, the tutorial takes neither the press nor the release, even on the button at
  // (100, 100).
  EXPECT_EQ(ClickAt(100, 100), std::make_pair(false, false));
  tutorial.Resume();
  // After Resume the same press is taken again.
  EXPECT_TRUE(ClickAt(100, 100).first);
}

}  // namespace
}  // namespace QOR
