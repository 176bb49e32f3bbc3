// The pause menu, the level score banner and the finish panel over the
// shipped data, with the game controller's commands recorded.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/JCPropertyMap.h"
#include "engine/gui/JC_GUI_BUTTON5.h"
#include "engine/gui/JC_GUI_WLABEL.h"
#include "engine/media/particles/JCFxLibrary.h"
#include "engine/media/particles/JCParticles.h"
#include "game/screens/SG_FINISH_PANEL.h"
#include "game/screens/SG_WINDOW_LEVEL_SCORE.h"
#include "game/screens/SG_WINDOW_PAUSE.h"
#include "game/shell/gPackList.h"
#include "tests/game/screens/ScreensTestSupport.h"
#include "tests/gui/GuiTestSupport.h"

namespace {

using namespace QOR;
using qor_screens_test::ScreenDriver;
using qor_screens_test::ScreensGlobals;
using Commands = std::vector<std::string>;

class InLevelTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    // The bowling edition's screens: their banner and finish panel speak of
    // strikes, spares and pins.
    globals = std::make_unique<ScreensGlobals>(*repository, "data/share/main/other scenes_bowling.xml");
    driver = std::make_unique<ScreenDriver>(*input);
  }
  void TearDown() override {
    driver.reset();
    globals.reset();
    delete CommandLine;
    CommandLine = nullptr;
    GuiTest::TearDown();
  }
  template <class T>
  T* Open(const std::string& name) {
    auto* window = dynamic_cast<T*>(globals->Manager().OpenWindow(name, false));
    EXPECT_NE(window, nullptr) << name;
    driver->Run();
    return window;
  }
  // Answers the confirm window that is open (3 yes, 4 no).
  void Answer(const std::string& confirm, int32_t button) {
    JCWindow* window = globals->Manager().FindOpenWindow(confirm);
    ASSERT_NE(window, nullptr) << confirm;
    window->OnButton(button);
    driver->Run();
  }
  // The command line names a level file; `played`: the game started it.
  void SingleLevelRun(bool played = true, const char* file = "Pack01/level01.xml") {
    CommandLine = new JCPropertyMap();
    CommandLine->SetText("level", file);
    gPackList& packs = *gcGlobals::Instance().GetPackList();
    packs.SetCurrentPackName(played ? "Pack01" : "");
    packs.SetCurrentLevelIndex(played ? 0 : -1);
    packs.SetPlayingLevelFile(played);
  }
  std::wstring LabelText(JCWindow* window, int32_t id) {
    auto* label = dynamic_cast<JC_GUI_WLABEL*>(window->GetGuiTree().FindById(id));
    return label ? label->GetText() : L"<none>";
  }
  const Commands& Sent() { return globals->Game().commands; }

  std::unique_ptr<ScreensGlobals> globals;
  std::unique_ptr<ScreenDriver> driver;
};

TEST_F(InLevelTest, PauseButtonsSendTheirCommandWhenThePauseHasHidden) {
  struct Case {
    int32_t button;
    const char* confirm;  // the question asked first, or null
    int32_t answer;       // 3 yes, 4 no
    Commands sent;
    bool pauseStaysOpen;
  };
  const Case cases[] = {
      {1, nullptr, 0, {"level_pause", "level_resume"}, false},
      {2, "gameplay_restart_confirm", 3, {"level_pause", "level_restart"}, false},
      {2, "gameplay_restart_confirm", 4, {"level_pause"}, true},
      {4, "gameplay_levels_confirm", 3, {"level_pause", "level_close_levels"}, false},
      {4, "gameplay_levels_confirm", 4, {"level_pause"}, true},
      {5, "gameplay_menu_confirm", 3, {"level_pause", "level_close_main_menu"}, false},
      {3, nullptr, 0, {"level_pause"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("button " + std::to_string(c.button) + " answer " + std::to_string(c.answer));
    globals->Game().commands.clear();
    auto* pause = Open<SG_WINDOW_PAUSE>("gameplay_pause");
    ASSERT_NE(pause, nullptr);
    pause->OnButton(c.button);
    driver->Run();
    if (c.confirm) Answer(c.confirm, c.answer);
    EXPECT_EQ(Sent(), c.sent);
    EXPECT_EQ(driver->IsOpen("gameplay_pause"), c.pauseStaysOpen);
    if (c.button == 3) EXPECT_TRUE(driver->IsOpen("options"));
    globals->Manager().CloseAll(false);
    driver->Run(2.0f);
  }
}

TEST_F(InLevelTest, PauseResumedByItsButtonUnderThePointer) {
  Open<SG_WINDOW_PAUSE>("gameplay_pause");
  // The resume button stands 110 pixels above the screen's centre.
  driver->Click(512, 384 - 110);
  driver->Run();
  EXPECT_EQ(Sent(), (Commands{"level_pause", "level_resume"}));
  EXPECT_FALSE(driver->IsOpen("gameplay_pause"));
}

TEST_F(InLevelTest, SingleLevelRunKeepsThePauseAndTheFinishPanelInTheLevel) {
  SingleLevelRun();
  auto* pause = Open<SG_WINDOW_PAUSE>("gameplay_pause");
  for (int32_t button : {2, 4, 5}) {
    pause->OnButton(button);
    driver->Run();
    EXPECT_TRUE(driver->OpenNames() == std::vector<std::string>{"gameplay_pause"}) << button;
  }
  EXPECT_EQ(pause->GetLastButton(), 0);
  pause->OnButton(1);
  driver->Run();
  EXPECT_EQ(Sent(), (Commands{"level_pause", "level_resume"}));

  globals->Game().commands.clear();
  auto* finish = Open<SG_FINISH_PANEL>("gameplay_finish");
  for (int32_t button : {1, 3}) {
    finish->OnButton(button);
    driver->Run();
    EXPECT_TRUE(driver->IsOpen("gameplay_finish")) << button;
  }
  finish->OnButton(2);  // restart still works
  driver->Run();
  EXPECT_EQ(Sent(), (Commands{"level_block_input", "level_unblock_input", "level_restart"}));
}

// A level file the game refused to start leaves an ordinary game: the levels
// played after it leave through the pause and the finish panel as always.
TEST_F(InLevelTest, ARefusedLevelFileLeavesThePauseAndTheFinishPanelWhole) {
  SingleLevelRun(false, "Pack01/Description.xml");
  auto* pause = Open<SG_WINDOW_PAUSE>("gameplay_pause");
  const struct {
    int32_t button;
    const char* confirm;
  } asks[] = {{2, "gameplay_restart_confirm"}, {4, "gameplay_levels_confirm"}, {5, "gameplay_menu_confirm"}};
  for (const auto& ask : asks) {
    pause->OnButton(ask.button);
    driver->Run();
    EXPECT_TRUE(driver->IsOpen(ask.confirm)) << ask.button;
    Answer(ask.confirm, 4);
  }
  pause->OnButton(5);
  driver->Run();
  Answer("gameplay_menu_confirm", 3);
  EXPECT_EQ(Sent(), (Commands{"level_pause", "level_close_main_menu"}));

  globals->Game().commands.clear();
  auto* finish = Open<SG_FINISH_PANEL>("gameplay_finish");
  finish->OnButton(3);
  driver->Run();
  EXPECT_FALSE(driver->IsOpen("gameplay_finish"));
  EXPECT_EQ(Sent(), (Commands{"level_block_input", "level_unblock_input", "level_close_levels"}));
}

TEST_F(InLevelTest, FinishPanelButtonsAndNoResumeWithoutAPause) {
  struct Case {
    int32_t button;
    Commands sent;
  };
  const Case cases[] = {
      {1, {"level_block_input", "level_unblock_input", "level_next_level"}},
      {2, {"level_block_input", "level_unblock_input", "level_restart"}},
      // The panel never paused the level: leaving for the levels asks for no resume.
      {3, {"level_block_input", "level_unblock_input", "level_close_levels"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    globals->Game().commands.clear();
    globals->Game().interstitials.clear();
    auto* finish = Open<SG_FINISH_PANEL>("gameplay_finish");
    ASSERT_NE(finish, nullptr);
    EXPECT_TRUE(finish->IsLoaded());
    finish->OnButton(c.button);
    driver->Run();
    EXPECT_EQ(Sent(), c.sent);
    EXPECT_EQ(globals->Game().interstitials, (std::vector<std::string>{"FinishLevel"}));
    EXPECT_FALSE(driver->IsOpen("gameplay_finish"));
    // Its resources went with its hiding.
    EXPECT_FALSE(finish->IsLoaded());
    EXPECT_GE(globals->Game().lowestPauses, 0);
  }
}

TEST_F(InLevelTest, PauseAndResumeStayPairedAcrossTheLevelWindows) {
  // A pause, resumed; the finish panel left for the levels; a pause whose
  // restart is refused and then resumed; a pause opened twice in a row.
  auto* pause = Open<SG_WINDOW_PAUSE>("gameplay_pause");
  pause->OnButton(1);
  driver->Run();
  auto* finish = Open<SG_FINISH_PANEL>("gameplay_finish");
  finish->OnButton(3);
  driver->Run();
  pause = Open<SG_WINDOW_PAUSE>("gameplay_pause");
  pause->OnButton(2);
  driver->Run();
  Answer("gameplay_restart_confirm", 4);
  pause->OnButton(1);
  driver->Run();
  globals->Manager().OpenWindow("gameplay_pause", false);
  globals->Manager().OpenWindow("gameplay_pause", false);
  driver->Run();
  pause->OnButton(1);
  driver->Run();
  EXPECT_EQ(globals->Game().pauses, 0);
  EXPECT_EQ(globals->Game().lowestPauses, 0);
  EXPECT_FALSE(pause->HoldsPause());
}

TEST_F(InLevelTest, FinishPanelShowsTheMissingScoreOnlyOnThePacksLastLevel) {
  gPlayer_Solitaire* player = globals->AddPlayer(L"Ann", true);
  player->OpenPack("Pack01", 0);
  gPackList& packs = *gcGlobals::Instance().GetPackList();
  packs.SetCurrentPackName("Pack01");
  gPackProgress* record = packs.GetPackProgress("Pack01", 0);
  ASSERT_NE(record, nullptr);
  const int toWin = packs.GetCurrentPack()->GetScoreToWin();
  ASSERT_GT(toWin, 3);
  struct Case {
    int level;     // index
    int score;     // the pack's total so far
    bool missing;  // label 8 shown and next disabled
  };
  const int last = packs.GetCurrentPack()->GetLevelCount() - 1;
  ASSERT_GT(last, 0);
  const Case cases[] = {{last, 3, true}, {last, toWin, false}, {0, 3, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.level) + " " + std::to_string(c.score));
    packs.SetCurrentLevelIndex(c.level);
    record->levels.assign(1, gLevelInfo());
    record->levels[0].is_open = true;
    record->levels[0].progress = {static_cast<uint32_t>(c.score)};
    ASSERT_EQ(record->GetTotalScore(), c.score);
    auto* finish = Open<SG_FINISH_PANEL>("gameplay_finish");
    JC_GUI_OBJECT* missing = finish->GetGuiTree().FindById(SG_FINISH_PANEL::kMissingLabelId);
    JC_GUI_OBJECT* next = finish->GetGuiTree().FindById(SG_FINISH_PANEL::kNext);
    ASSERT_NE(missing, nullptr);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(missing->IsVisible(), c.missing);
    EXPECT_EQ(next->IsEnabled(), !c.missing);
    if (c.missing) {
      EXPECT_EQ(LabelText(finish, 8),
                L"Score " + std::to_wstring(toWin - c.score) + L" more points in this pack to open the next one.");
    }
    finish->OnButton(2);
    driver->Run();
  }
}

TEST_F(InLevelTest, FinishPanelWordsAndResultsKeepTheirFormats) {
  gcGlobals::Instance().GetPackList()->SetCurrentPackName("Pack01");
  gcGlobals::Instance().GetPackList()->SetCurrentLevelIndex(1);
  auto* finish = Open<SG_FINISH_PANEL>("gameplay_finish");
  struct Word {
    int32_t kind, value;
    const wchar_t* text;
  };
  for (const Word& w : {Word{0, 10, L"Strike!"}, Word{1, 4, L"Spare!"}, Word{2, 7, L"Pins down: 7"}, Word{9, 3, L""}}) {
    finish->ShowThrowWord(w.kind, w.value);
    EXPECT_EQ(LabelText(finish, 4), w.text) << w.kind;
  }
  finish->SetResults(L"7/2", L"9/1");
  EXPECT_EQ(LabelText(finish, 5), L"Level 2");
  EXPECT_EQ(LabelText(finish, 6), L"Best: 7/2");
  EXPECT_EQ(LabelText(finish, 7), L"This time: 9/1");
  // The second time round the labels are filled from their first texts again.
  finish->SetResults(L"10", L"%d");
  EXPECT_EQ(LabelText(finish, 6), L"Best: 10");
  EXPECT_EQ(LabelText(finish, 7), L"This time: %d");
}

TEST_F(InLevelTest, FinishPanelFormatsOfTheDataReadNoArgumentList) {
  // Modded texts whose conversions do not match what the panel fills in: the
  // value takes the first conversion's place whatever its letter, and a second
  // conversion stays as written (a formatter would read an integer as a
  // pointer, or a text that was never passed).
  gcGlobals::Instance().GetPackList()->SetCurrentPackName("Pack01");
  gcGlobals::Instance().GetPackList()->SetCurrentLevelIndex(1);
  auto* finish = Open<SG_FINISH_PANEL>("gameplay_finish");
  const struct {
    int32_t id;
    const wchar_t* format;
    const wchar_t* shown;
  } cases[] = {
      {5, L"Level %ls of %d", L"Level 2 of %d"},
      {6, L"Best: %d (%s)", L"Best: 7/2 (%s)"},
      {7, L"%05i then %%", L"  9/1 then %"},
  };
  for (const auto& c : cases) {
    auto* label = dynamic_cast<JC_GUI_WLABEL*>(finish->GetGuiTree().FindById(c.id));
    ASSERT_NE(label, nullptr) << c.id;
    label->SetTextW(c.format);
  }
  finish->SetResults(L"7/2", L"9/1");
  for (const auto& c : cases) EXPECT_EQ(LabelText(finish, c.id), c.shown) << c.id;
}

TEST_F(InLevelTest, ScoreBannerWordsSoundsAndInput) {
  auto* banner = dynamic_cast<SG_WINDOW_LEVEL_SCORE*>(globals->Manager().FindWindow("gameplay_score"));
  ASSERT_NE(banner, nullptr);
  struct Case {
    int32_t kind, value;
    const wchar_t* text;
    const char* sound;
  };
  const Case cases[] = {
      {0, 10, L"Strike!", "strike"},
      {1, 3, L"Spare!", "spare"},
      {2, 7, L"Pins down: 7", "throw"},  // formatted although "word_other" need not hold a "%"
      {7, 1, L"", "throw"},              // an unknown kind keeps the sound before it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    globals->Game().commands.clear();
    globals->Game().sounds.clear();
    banner->ShowThrowWord(c.kind, c.value);
    globals->Manager().QueueWindow("gameplay_score", false);
    driver->Step();
    EXPECT_EQ(LabelText(banner, 1), c.text);
    driver->Run(3.0f);
    EXPECT_FALSE(driver->IsOpen("gameplay_score"));  // it left by itself
    EXPECT_EQ(Sent(), (Commands{"level_block_input", "level_unblock_input"}));
    EXPECT_EQ(globals->Game().sounds, (std::vector<std::string>{c.sound}));
  }
  // Its particles follow the banner and start with its show.
  JCFxLibrary& effects = *gcGlobals::Instance().GetFxLibrary();
  JCParticles* stars = effects.Find("win_stars");
  ASSERT_NE(stars, nullptr);
  EXPECT_EQ(stars->GetTransform()->parent, &banner->GetRootTransform());
  effects.Stop("win_stars");
  globals->Game().sounds.clear();
  banner->SetBonusText(L"Bonus +2");
  globals->Manager().QueueWindow("gameplay_score", false);
  driver->Run(3.0f);
  EXPECT_EQ(LabelText(banner, 1), L"Bonus +2");
  EXPECT_EQ(globals->Game().sounds, (std::vector<std::string>{"bonus"}));
  EXPECT_FALSE(effects.Start("win_stars"));  // running already
}

struct Shown {
  SG_WINDOW_LEVEL_SCORE* banner;
  std::vector<std::wstring> texts;
  static void Record(void* shown) {
    auto* self = static_cast<Shown*>(shown);
    auto* label = dynamic_cast<JC_GUI_WLABEL*>(self->banner->GetGuiTree().FindById(1));
    self->texts.push_back(label ? label->GetText() : L"");
  }
};

TEST_F(InLevelTest, ScoreBannerQueuedTwiceShowsEachResultWithItsOwnFollowUp) {
  auto* banner = dynamic_cast<SG_WINDOW_LEVEL_SCORE*>(globals->Manager().FindWindow("gameplay_score"));
  ASSERT_NE(banner, nullptr);
  Shown shown{banner, {}};
  // A bonus during the level, then the throw at its end, before the first has gone.
  banner->SetFollowUp(&shown, &Shown::Record);
  banner->SetBonusText(L"Bonus +2");
  globals->Manager().QueueWindow("gameplay_score", false);
  driver->Step();
  banner->SetFollowUp(&shown, &Shown::Record);
  banner->ShowThrowWord(0, 10);
  globals->Manager().QueueWindow("gameplay_score", false);
  EXPECT_EQ(LabelText(banner, 1), L"Bonus +2");  // the first is still up
  driver->Run(6.0f);
  EXPECT_EQ(shown.texts, (std::vector<std::wstring>{L"Bonus +2", L"Strike!"}));
  EXPECT_EQ(globals->Game().sounds, (std::vector<std::string>{"bonus", "strike"}));
  EXPECT_EQ(Sent(), (Commands{"level_block_input", "level_unblock_input", "level_block_input",
                              "level_unblock_input"}));
  EXPECT_EQ(banner->GetWaitingCount(), 0u);
}

}  // namespace
