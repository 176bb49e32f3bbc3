// The game's tutorial adapter: game events and window texts become trigger
// texts that complete, hide and open the steps of the shipped tutorials, and
// the steps' changes are announced on the event bus.
#include <gtest/gtest.h>

#include <pugixml.hpp>
#include <string>
#include <vector>

#include "engine/core/Closure.h"
#include "engine/core/JCEventBus.h"
#include "engine/core/JCResourceRepository.h"
#include "engine/core/gListener.h"
#include "game/screens/gcTutorialObject.h"
#include "game/shell/JCPlayer.h"
#include "game/shell/gPackList.h"
#include "game/shell/gcGameEvents.h"
#include "tests/gui/WindowTestSupport.h"

namespace QOR {
namespace {

// Hears the tutorial's four announcements, as "6:3" (step 3 started) or "9".
class StepEvents : public gListener {
 public:
  StepEvents() {
    SetHandler(kEventTutorialStepStarted, Closure<void(::JCTutorialStep*)>::Bind<&StepEvents::Started>(this));
    SetHandler(kEventTutorialStepHidden, Closure<void(::JCTutorialStep*)>::Bind<&StepEvents::Hidden>(this));
    SetHandler(kEventTutorialStepCompleted, Closure<void(::JCTutorialStep*)>::Bind<&StepEvents::Completed>(this));
    SetHandler(kEventTutorialFinished, Closure<void()>::Bind<&StepEvents::Finished>(this));
  }
  std::vector<std::string> log;

 private:
  void Started(::JCTutorialStep* step) { log.push_back("6:" + std::to_string(step->GetIndex())); }
  void Hidden(::JCTutorialStep* step) { log.push_back("7:" + std::to_string(step->GetIndex())); }
  void Completed(::JCTutorialStep* step) { log.push_back("8:" + std::to_string(step->GetIndex())); }
  void Finished() { log.push_back("9"); }
};

class TutorialObjectTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    manager->LoadWindows(kWindowList);
    // The skip question of the game's screens.
    ASSERT_NE(manager->CreateWindowFromFile(kOther + "window_tutorial_skip.xml"), nullptr);
    bus.AddListener(&events);
  }
  void TearDown() override {
    adapter.reset();
    WindowTest::TearDown();
  }
  void LoadTutorial(const pugi::xml_node& element, const gPackList* packs = nullptr) {
    ASSERT_TRUE(tutorial.Load(element, nullptr));
    tutorial.SetPlayer(&player);
    adapter = std::make_unique<gcTutorialObject>(&tutorial, &bus, manager.get(), packs);
  }
  void LoadShipped(const std::string& file, const gPackList* packs = nullptr) {
    const std::string path = std::string(QOR_TEST_SOURCE_DIR) + "/Resources/data/share/main/other/" + file;
    ASSERT_TRUE(shipped.load_file(path.c_str())) << path;
    LoadTutorial(shipped.document_element(), packs);
  }
  std::vector<std::string> Take() {
    std::vector<std::string> log = events.log;
    events.log.clear();
    return log;
  }

  JCEventBus bus;
  StepEvents events;
  JCPlayer player;
  JCTutorial tutorial;
  pugi::xml_document shipped;
  std::unique_ptr<gcTutorialObject> adapter;
};

using Log = std::vector<std::string>;

TEST_F(TutorialObjectTest, ThePairTutorialIsPlayedToItsEndByTheGamesTriggers) {
  JCResourceRepository packsRepository;
  gPackList packs(packsRepository, nullptr);
  packs.Load("");
  ASSERT_GE(packs.GetPackCount(), 1);
  packs.SetCurrentPackByIndex(0);
  packs.SetCurrentLevelIndex(0);
  LoadShipped("tutorial_pair.xml", &packs);
  ASSERT_EQ(tutorial.GetStepCount(), 8u);

  tutorial.StartStepAt(0);  // the game mode screen starts it when it opens
  EXPECT_EQ(Take(), (Log{"6:0"}));
  manager->OpenWindow("confirm", true);  // any other window text leaves the step alone
  EXPECT_EQ(Take(), Log{});
  adapter->OnTrigger("open.packs");
  EXPECT_EQ(Take(), (Log{"8:0", "6:1"}));
  adapter->OnTrigger("open.levels");
  EXPECT_EQ(Take(), (Log{"8:1", "6:2"}));
  bus.Send(kEventLevelLoaded, false);
  bus.Send(kEventCardsFlownInFirst, false);  // "open.pack.0.level.0"
  EXPECT_EQ(Take(), (Log{"8:2", "6:3"}));
  gcCard* none = nullptr;
  bus.SendTyped<gcCard*>(kEventCardSelected, none);
  EXPECT_EQ(Take(), Log{});
  bus.Send(kEventDealEnded, false);
  EXPECT_EQ(Take(), (Log{"8:3", "6:4"}));
  bus.SendTyped<gcCard*, gcCard*>(kEventPairRemoved, none, none);
  EXPECT_EQ(Take(), (Log{"8:4", "6:5"}));
  adapter->OnTrigger("click.HUD_tools.3");  // the undo button of the level's tools
  EXPECT_EQ(Take(), (Log{"8:5", "6:6"}));
  bus.Send(kEventJokerUsed, false);
  EXPECT_EQ(Take(), (Log{"8:6", "6:7"}));
  bus.SendTyped<gcCard*, gcCard*>(kEventPairRemoved, none, none);
  EXPECT_EQ(Take(), (Log{"8:7", "9"}));
  EXPECT_TRUE(player.HasPassedTutorial());

  // Passed: nothing opens again, whatever happens.
  tutorial.StartStepAt(0);
  adapter->OnTrigger("open.packs");
  tutorial.RestartFromCheckpoint();
  EXPECT_EQ(Take(), Log{});
}

TEST_F(TutorialObjectTest, EveryShippedTutorialLoadsWithItsEnabledElementsFromStepThree) {
  for (const char* file : {"tutorial_pair.xml", "tutorial_chain.xml"}) {
    SCOPED_TRACE(file);
    pugi::xml_document document;
    const std::string path = std::string(QOR_TEST_SOURCE_DIR) + "/Resources/data/share/main/other/" + file;
    ASSERT_TRUE(document.load_file(path.c_str()));
    JCTutorial loaded;
    ASSERT_TRUE(loaded.Load(document.document_element(), nullptr));
    ASSERT_GE(loaded.GetStepCount(), 4u);
    for (std::size_t i = 0; i < loaded.GetStepCount(); ++i) {
      JCTutorialStep* step = loaded.GetStep(i);
      // The gameplay applies enabled elements only from step 3 on.
      EXPECT_EQ(step->GetEnabledElements().empty(), i < 3) << i;
      EXPECT_NE(step->GetGui().FindById(JCTutorialStep::kCloseButtonId), nullptr) << i;
      EXPECT_TRUE(i == 0 || !step->GetOpen().empty()) << i;
    }
  }
}

// Steps that use "any" and hide lists.
constexpr const char* kTriggers = R"(<t>
  <s open="go" compleat="any"/>
  <s open="any" compleat="done" hide="away|gone"/>
  <s open="third" compleat="end"/>
</t>)";

TEST_F(TutorialObjectTest, TriggersCompleteHideAndOpenTheRightStep) {
  pugi::xml_document document;
  ASSERT_TRUE(document.load_string(kTriggers));
  LoadTutorial(document.document_element());
  struct Case {
    const char* trigger;
    Log announced;
  };
  const Case cases[] = {
      {"nothing", {}},
      {"go", {"6:0"}},               // opens step 0
      {"go", {"8:0", "6:1"}},        // "any" completes 0; "any" opens 1 on the same trigger
      {"step", {}},                  // step 1 shown: its "any" open does not restart it
      {"gone", {"7:1", "6:1"}},      // hidden, and its "any" opens it again at once
      {"away", {"7:1", "6:1"}},
      {"third", {}},                 // step 2 is not next until 1 completes
      {"done", {"8:1"}},
      {"third", {"6:2"}},
      {"end", {"8:2", "9"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.trigger);
    adapter->OnTrigger(c.trigger);
    EXPECT_EQ(Take(), c.announced);
  }
}

TEST_F(TutorialObjectTest, WindowTextsAreTriggers) {
  pugi::xml_document document;
  ASSERT_TRUE(document.load_string(R"(<t><s open="open.confirm" compleat="close.confirm"/><s/></t>)"));
  LoadTutorial(document.document_element());
  manager->OpenWindow("confirm", true);
  EXPECT_EQ(Take(), (Log{"6:0"}));
  manager->CloseWindow("confirm", true);
  Run(1.0f);  // "close." is told once the window has hidden
  EXPECT_EQ(Take(), (Log{"8:0"}));
}

TEST_F(TutorialObjectTest, TheLevelShownNamesTheLevelFirstAndThePackSecond) {
  JCResourceRepository packsRepository;
  gPackList packs(packsRepository, nullptr);
  packs.Load("");
  ASSERT_GE(packs.GetPackCount(), 1);
  packs.SetCurrentPackByIndex(0);
  packs.SetCurrentLevelIndex(2);
  pugi::xml_document document;
  ASSERT_TRUE(document.load_string(
      R"(<t><s open="open.pack.2.level.0" compleat="level.show"/><s open="level.click" compleat="level.use.shuffle"/></t>)"));
  LoadTutorial(document.document_element(), &packs);
  bus.Send(kEventCardsFlownInFirst, false);
  bus.Send(kEventCardsFlownIn, false);
  bus.Send(kEventClickHitNothing, false);
  bus.SendIntVector(kEventReshuffle, false, nullptr);  // as the reshuffle sends it
  EXPECT_EQ(Take(), (Log{"6:0", "8:0", "6:1", "8:1", "9"}));
}

TEST_F(TutorialObjectTest, SkippingAsksThePlayerAndPausesOnlyWhileTheQuestionShows) {
  LoadShipped("tutorial_pair.xml");
  tutorial.StartStepAt(0);
  EXPECT_FALSE(adapter->AskSkip());
  EXPECT_TRUE(tutorial.IsPaused());
  EXPECT_NE(manager->FindOpenWindow("tutorial_skip"), nullptr);
  adapter->OnSkipAnswer(false);
  EXPECT_FALSE(tutorial.IsPaused());
  EXPECT_FALSE(player.HasPassedTutorial());
  Take();
  adapter->OnSkipAnswer(true);
  EXPECT_EQ(Take(), (Log{"8:0", "9"}));
  EXPECT_TRUE(player.HasPassedTutorial());

  // With no question to ask, the tutorial is not left paused for ever.
  JCPlayer newcomer;
  JCTutorial other;
  ASSERT_TRUE(other.Load(shipped.document_element(), nullptr));
  other.SetPlayer(&newcomer);
  JCWindowManager empty(&TestDefaultCreator, nullptr);
  gcTutorialObject lonely(&other, nullptr, &empty, nullptr);
  other.StartStepAt(0);
  EXPECT_FALSE(lonely.AskSkip());
  EXPECT_FALSE(other.IsPaused());
}

TEST_F(TutorialObjectTest, AGoneAdapterIsNeitherCalledNorAnnounced) {
  LoadShipped("tutorial_pair.xml");
  adapter.reset();
  tutorial.StartStepAt(0);               // no delegate now
  manager->OpenWindow("confirm", true);  // no listener now
  bus.Send(kEventCardsFlownIn, false);
  EXPECT_EQ(Take(), Log{});
}

}  // namespace
}  // namespace QOR
