// The options, players, help, credits and the confirm window with a filled
// message, over the shipped data with the game controller recorded.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/JCAppWindow.h"
#include "engine/gui/JCPages.h"
#include "engine/gui/JCWindow_Editbox.h"
#include "engine/gui/JC_GUI_BUTTON5.h"
#include "engine/gui/JC_GUI_CHECKBOX5.h"
#include "engine/gui/JC_GUI_LINEBOX.h"
#include "engine/gui/JC_GUI_LISTBOX.h"
#include "engine/gui/JC_GUI_SLIDER13.h"
#include "engine/gui/JC_GUI_WLABEL.h"
#include "game/screens/SG_FINISH_PANEL.h"
#include "game/screens/SG_WINDOW_CONFIRM_EX.h"
#include "game/screens/SG_WINDOW_CREDITS.h"
#include "game/screens/SG_WINDOW_HELP.h"
#include "game/screens/SG_WINDOW_LEVEL_SCORE.h"
#include "game/screens/SG_WINDOW_OPTIONS.h"
#include "game/screens/SG_WINDOW_PAUSE.h"
#include "game/screens/SG_WINDOW_PLAYERS.h"
#include "game/screens/gOptionsPages.h"
#include "game/screens/gcGameWindows.h"
#include "game/testing/gcTestTree.h"
#include "tests/game/screens/ScreensTestSupport.h"
#include "tests/gui/GuiTestSupport.h"

namespace {

using namespace QOR;
using qor_screens_test::RecordingOptions;
using qor_screens_test::ScreenDriver;
using qor_screens_test::ScreensGlobals;

// Each test runs on a 1280 by 1024 screen, and the previous size is restored afterwards. The
// globals are built over the fixture's repository, the driver over its input, and the options
// recorder records the option events checked below.
class ScreensTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    savedWidth = ScreenWidth;
    savedHeight = ScreenHeight;
    ScreenWidth = 1280;
    ScreenHeight = 1024;
    globals = std::make_unique<ScreensGlobals>(*repository);
    driver = std::make_unique<ScreenDriver>(*input);
    options = std::make_unique<RecordingOptions>();
  }
  // The members are released in reverse order of creation before the screen size is restored and
  // the base fixture is torn down.
  void TearDown() override {
    options.reset();
    driver.reset();
    globals.reset();
    ScreenWidth = savedWidth;
    ScreenHeight = savedHeight;
    GuiTest::TearDown();
  }
  template <class T>
  T* Open(const std::string& name) {
    // The failure is only an EXPECT, so a missing window or wrong type yields null; callers assert
    // on it before use where it matters.
    auto* window = dynamic_cast<T*>(globals->Manager().OpenWindow(name, false));
    EXPECT_NE(window, nullptr) << name;
    // Run lets the driver process the newly opened window before the caller inspects or clicks it.
    driver->Run();
    return window;
  }
  template <class T>
  T* Widget(JCWindow* window, int32_t id) {
    // Returns null both when no widget has the id and when the widget is of another type.
    return dynamic_cast<T*>(window->GetGuiTree().FindById(id));
  }
  std::vector<std::wstring> Rows(JC_GUI_LISTBOX* list) {
    std::vector<std::wstring> rows;
    for (size_t i = 0; i < list->GetCount(); ++i) rows.push_back(list->GetItem(static_cast<int32_t>(i)));
    return rows;
  }

  int32_t savedWidth = 0;
  int32_t savedHeight = 0;
  std::unique_ptr<ScreensGlobals> globals;
  std::unique_ptr<ScreenDriver> driver;
  std::unique_ptr<RecordingOptions> options;
};

TEST_F(ScreensTest, TheDefaultCreatorMakesEveryScreenOfTheseWindows) {
  struct Case {
    const char* name;
    bool (*is)(JCWindow*);
  };
  // Each named window, as built by the manager, must be of the screen class listed here.
  const Case cases[] = {
      {"gameplay_pause", [](JCWindow* w) { return dynamic_cast<SG_WINDOW_PAUSE*>(w) != nullptr; }},
      {"gameplay_score", [](JCWindow* w) { return dynamic_cast<SG_WINDOW_LEVEL_SCORE*>(w) != nullptr; }},
      {"gameplay_finish", [](JCWindow* w) { return dynamic_cast<SG_FINISH_PANEL*>(w) != nullptr; }},
      {"options", [](JCWindow* w) { return dynamic_cast<SG_WINDOW_OPTIONS*>(w) != nullptr; }},
      {"player_list", [](JCWindow* w) { return dynamic_cast<SG_WINDOW_PLAYERS*>(w) != nullptr; }},
      {"help", [](JCWindow* w) { return dynamic_cast<SG_WINDOW_HELP*>(w) != nullptr; }},
      {"credits", [](JCWindow* w) { return dynamic_cast<SG_WINDOW_CREDITS*>(w) != nullptr; }},
      {"player_confirm_delete", [](JCWindow* w) { return dynamic_cast<SG_WINDOW_CONFIRM_EX*>(w) != nullptr; }},
      {"gameplay_restart_confirm", [](JCWindow* w) { return dynamic_cast<JCWindow_Confirm*>(w) != nullptr; }},
      {"gameplay_levels_confirm", [](JCWindow* w) { return dynamic_cast<JCWindow_Confirm*>(w) != nullptr; }},
      {"gameplay_menu_confirm", [](JCWindow* w) { return dynamic_cast<JCWindow_Confirm*>(w) != nullptr; }},
  };
  for (const Case& c : cases) {
    JCWindow* window = globals->Manager().FindWindow(c.name);
    ASSERT_NE(window, nullptr) << c.name;
    EXPECT_TRUE(c.is(window)) << c.name;
  }
  // Names are compared whole.
  pugi::xml_document description;
  // A type name that only starts with a known class name, here with a trailing "x", must create no
  // window at all.
  description.load_string("<window _type=\"SG_WINDOW_PAUSEx\" _name=\"p\"/>");
  EXPECT_EQ(CreateGameWindow(description), nullptr);
}

TEST(gOptionsPages, ChoicesAreExclusiveAndNothingChosenAnswers100500) {
  gOptionsPages pages;
  // 100500 is the answer both before any layout is loaded and after loading with nothing chosen.
  EXPECT_EQ(pages.GetSelectedIndex(), 100500);
  pugi::xml_document layout;
  layout.load_string(
      "<pages cols=\"3\" rows=\"1\"><item checkbox=\"a\"/><item checkbox=\"b\"/><item checkbox=\"c\"/></pages>");
  pages.LoadLayout(layout.document_element(), nullptr);
  ASSERT_EQ(pages.GetItems().size(), 3u);
  EXPECT_EQ(pages.GetSelectedIndex(), 100500);
  // An index no item stands for ticks none.
  for (int32_t index : {2, 0, -1, 1, 3, 1}) {
    pages.SelectIndex(index);
    const int32_t expected = index < 0 || index > 2 ? 100500 : index;
    EXPECT_EQ(pages.GetSelectedIndex(), expected) << index;
    for (int32_t i = 0; i < 3; ++i) {
      auto* item = static_cast<gOptionsPagesItem*>(pages.GetItems()[static_cast<size_t>(i)].get());
      EXPECT_EQ(item->GetCheckbox()->IsChecked(), i == expected) << index << " item " << i;
    }
  }
}

TEST_F(ScreensTest, OptionChangesApplyAtOnceAndAreAnnounced) {
  gPlayer_Solitaire* player = globals->AddPlayer(L"Ann", true);
  player->SetSoundVolume(0.3f);
  player->SetMusicVolume(0.8f);
  player->SetCounter("player_faces_id", 1);
  player->SetCounter("player_back_id", 2);
  auto* window = Open<SG_WINDOW_OPTIONS>("options");
  ASSERT_NE(window, nullptr);
  auto* sound = Widget<JC_BASESLIDER>(window, SG_WINDOW_OPTIONS::kSound);
  auto* music = Widget<JC_BASESLIDER>(window, SG_WINDOW_OPTIONS::kMusic);
  auto* fullscreen = Widget<JC_GUI_CHECKBOX5>(window, SG_WINDOW_OPTIONS::kFullscreen);
  auto* cursor = Widget<JC_GUI_CHECKBOX5>(window, SG_WINDOW_OPTIONS::kCursor);
  ASSERT_TRUE(sound && music && fullscreen && cursor);
  // The window shows what the player has.
  EXPECT_FLOAT_EQ(sound->GetValue(), 0.3f);
  EXPECT_FLOAT_EQ(music->GetValue(), 0.8f);
  EXPECT_EQ(window->GetFaces()->GetSelectedIndex(), 1);
  EXPECT_EQ(window->GetBacks()->GetSelectedIndex(), 2);
  EXPECT_TRUE(cursor->IsChecked());
  EXPECT_FALSE(fullscreen->IsChecked());

  struct Case {
    const char* what;
    void (*change)(SG_WINDOW_OPTIONS*, JC_BASESLIDER*, JC_BASESLIDER*, JC_GUI_CHECKBOX5*, JC_GUI_CHECKBOX5*);
    int32_t button;
    int event;
    bool (*applied)(const gPlayer_Solitaire*);
  };
  // Sound uses button 9 and event 0, music 10 and 1, fullscreen 7 and 2, and the cursor 8 and 3.
  // Each change is checked on the player or the globals right after its button.
  const Case cases[] = {
      {"sound", [](auto*, auto* s, auto*, auto*, auto*) { s->SetValue(0.9f); }, 9, 0,
       [](const gPlayer_Solitaire* p) { return p->GetSoundVolume() > 0.89f; }},
      {"music", [](auto*, auto*, auto* m, auto*, auto*) { m->SetValue(0.0f); }, 10, 1,
       [](const gPlayer_Solitaire* p) { return p->GetMusicVolume() == 0.0f; }},
      {"fullscreen", [](auto*, auto*, auto*, auto* f, auto*) { f->SetChecked(true, true); }, 7, 2,
       [](const gPlayer_Solitaire*) { return gcGlobals::Instance().IsFullscreen(); }},
      {"cursor", [](auto*, auto*, auto*, auto*, auto* c) { c->SetChecked(false, true); }, 8, 3,
       [](const gPlayer_Solitaire* p) { return !p->IsGameCursor(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    options->events.clear();
    c.change(window, sound, music, fullscreen, cursor);
    // The widget is changed directly, then its id is passed to OnButton as a click would. Exactly
    // one event must be recorded per change.
    window->OnButton(c.button);
    EXPECT_EQ(options->events, std::vector<int>{c.event});
    EXPECT_TRUE(c.applied(player));
  }

  // Faces and backs are chosen with the pointer. The face choices stand at
  // (120, 58) from the window's centre, two boxes 120 apart; the backs at
  // (180, 128), four boxes 80 apart.
  options->events.clear();
  // The window's centre is taken as (512, 384). The faces sit at 60 and 180 right of it, so 120 -
  // 60 picks box 0. The backs sit at 60, 140, 220 and 300, so 180 + 120 picks box 3. The recorded
  // events are 5 for the faces, then 4 for the backs.
  driver->Click(512 + 120 - 60, 384 + 58);
  EXPECT_EQ(player->GetCounter("player_faces_id"), 0);
  driver->Click(512 + 180 + 120, 384 + 128);
  EXPECT_EQ(player->GetCounter("player_back_id"), 3);
  EXPECT_EQ(options->events, (std::vector<int>{5, 4}));
  EXPECT_EQ(window->GetFaces()->GetSelectedIndex(), 0);
  EXPECT_EQ(window->GetBacks()->GetSelectedIndex(), 3);

  // Save keeps them.
  window->OnButton(SG_WINDOW_OPTIONS::kSave);
  driver->Run();
  EXPECT_EQ(globals->Game().saves, 1);
  EXPECT_FALSE(driver->IsOpen("options"));
  EXPECT_EQ(player->GetCounter("player_back_id"), 3);
}

// The options tick the faces the cards are drawn with: a set the card-face
// list lacks is shown as the classic faces and ticked as them, and a set that
// no choice stands for is ticked as nothing.
TEST_F(ScreensTest, OptionsTickTheFacesInUse) {
  // The globals are rebuilt over a tree in which cards_faces.xml's set id 1 becomes id 5. The
  // recorder is reset first and created again after the new globals exist.
  options.reset();
  globals.reset();
  globals = std::make_unique<ScreensGlobals>(*repository, "data/share/main/other scenes.xml", [](gcTestTree& tree) {
    EXPECT_TRUE(tree.Edit("data/share/main/other/cards_faces.xml", "<faces id=\"1\"", "<faces id=\"5\""));
  });
  options = std::make_unique<RecordingOptions>();
  gPlayer_Solitaire* player = globals->AddPlayer(L"Ann", true);
  auto ticked = [](SG_WINDOW_OPTIONS* window) {
    std::vector<int32_t> boxes;
    const auto& items = window->GetFaces()->GetItems();
    for (size_t i = 0; i < items.size(); ++i) {
      if (static_cast<gOptionsPagesItem*>(items[i].get())->GetCheckbox()->IsChecked()) {
        boxes.push_back(static_cast<int32_t>(i));
      }
    }
    return boxes;
  };

  // The four-colour choice (the second box): the list has no such set.
  auto* window = Open<SG_WINDOW_OPTIONS>("options");
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(window->GetFaces()->GetItems().size(), 2u);
  // The second face box asks for set 1, which the edited list lacks. The counter falls back to 0,
  // a real texture is still loaded, and box 0 is the one ticked.
  driver->Click(512 + 120 + 60, 384 + 58);
  EXPECT_EQ(options->events, std::vector<int>{5});
  EXPECT_EQ(player->GetCounter("player_faces_id"), 0);
  EXPECT_NE(player->GetCardFaces(), renderer->GetDefaultTexture());
  EXPECT_EQ(window->GetFaces()->GetSelectedIndex(), 0);
  EXPECT_EQ(ticked(window), std::vector<int32_t>{0});
  window->OnButton(SG_WINDOW_OPTIONS::kSave);
  driver->Run();

  // A set of the list that no choice stands for.
  player->SetCounter("player_faces_id", 5);
  player->LoadCardFaces();
  ASSERT_EQ(player->GetCounter("player_faces_id"), 5);
  window = Open<SG_WINDOW_OPTIONS>("options");
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->GetFaces()->GetSelectedIndex(), 100500);
  EXPECT_EQ(ticked(window), std::vector<int32_t>{});
}

TEST_F(ScreensTest, CancelPutsBackWhatThePlayerHadWhenTheOptionsOpened) {
  gPlayer_Solitaire* player = globals->AddPlayer(L"Ann", true);
  player->SetSoundVolume(0.3f);
  player->SetMusicVolume(0.8f);
  player->SetCounter("player_faces_id", 1);
  auto* window = Open<SG_WINDOW_OPTIONS>("options");
  // Sound, music and fullscreen are changed through their widgets, and the faces counter is
  // changed directly on the player. Cancel must restore all of them to the values read when the
  // window opened.
  Widget<JC_BASESLIDER>(window, 9)->SetValue(1.0f);
  window->OnButton(9);
  Widget<JC_BASESLIDER>(window, 10)->SetValue(0.0f);
  window->OnButton(10);
  Widget<JC_GUI_CHECKBOX5>(window, 7)->SetChecked(true, true);
  window->OnButton(7);
  window->GetFaces()->SelectIndex(0);
  player->SetCounter("player_faces_id", 0);
  ASSERT_TRUE(gcGlobals::Instance().IsFullscreen());
  window->OnButton(SG_WINDOW_OPTIONS::kCancel);
  driver->Run();
  EXPECT_FLOAT_EQ(player->GetSoundVolume(), 0.3f);
  EXPECT_FLOAT_EQ(player->GetMusicVolume(), 0.8f);
  EXPECT_EQ(player->GetCounter("player_faces_id"), 1);
  EXPECT_FALSE(gcGlobals::Instance().IsFullscreen());
  EXPECT_EQ(globals->Game().playerSwitches, 1);  // the player re-selected, so everything is applied again
  // Cancel neither saves nor leaves the window open.
  EXPECT_EQ(globals->Game().saves, 0);
  EXPECT_FALSE(driver->IsOpen("options"));
}

TEST_F(ScreensTest, CancelWithoutAPlayerOnlyCloses) {
  auto* window = Open<SG_WINDOW_OPTIONS>("options");
  ASSERT_NE(window, nullptr);
  const bool fullscreen = gcGlobals::Instance().IsFullscreen();
  // Without a current player, none of the four option buttons records an event.
  for (int32_t button : {7, 8, 9, 10}) window->OnButton(button);
  EXPECT_TRUE(options->events.empty());
  window->OnButton(SG_WINDOW_OPTIONS::kCancel);
  driver->Run();
  EXPECT_FALSE(driver->IsOpen("options"));
  EXPECT_EQ(globals->Game().playerSwitches, 0);
  EXPECT_EQ(gcGlobals::Instance().IsFullscreen(), fullscreen);
}

TEST_F(ScreensTest, ASmallScreenIsNotOfferedFullscreen) {
  globals->AddPlayer(L"Ann", true);
  struct Case {
    int32_t width, height;
    bool offered;
  };
  // Both sides must reach 1024 by 768. One pixel short in either height or width hides both widget
  // 7 and widget 11.
  for (const Case& c : {Case{1024, 767, false}, Case{1023, 768, false}, Case{1024, 768, true}}) {
    ScreenWidth = c.width;
    ScreenHeight = c.height;
    auto* window = Open<SG_WINDOW_OPTIONS>("options");
    EXPECT_EQ(window->GetGuiTree().FindById(7)->IsVisible(), c.offered) << c.width << "x" << c.height;
    EXPECT_EQ(window->GetGuiTree().FindById(11)->IsVisible(), c.offered);
    window->OnButton(SG_WINDOW_OPTIONS::kCancel);
    driver->Run();
  }
}

// A close listener: the window passes back the opener pointer, which Closed casts back to an
// Opener to count closes.
struct Opener {
  int closes = 0;
  static void Closed(void* opener) { ++static_cast<Opener*>(opener)->closes; }
};

TEST_F(ScreensTest, HelpAndCreditsReturnToTheOptionsOnceOnly) {
  globals->AddPlayer(L"Ann", true);
  Opener title;
  for (const char* other : {"help", "credits"}) {
    SCOPED_TRACE(other);
    title.closes = 0;
    auto* window = Open<SG_WINDOW_OPTIONS>("options");
    window->AddCloseListener(&title, &Opener::Closed);
    window->OnButton(std::string(other) == "help" ? SG_WINDOW_OPTIONS::kHelp : SG_WINDOW_OPTIONS::kCredits);
    driver->Run();
    EXPECT_EQ(driver->OpenNames(), std::vector<std::string>{other});
    EXPECT_EQ(title.closes, 0);  // stepping aside is no close
    // Help's close button is 2 and credits' is 1. Each closes its window and brings the same
    // options window back.
    globals->Manager().FindOpenWindow(other)->OnButton(std::string(other) == "help" ? 2 : 1);
    driver->Run();
    EXPECT_EQ(driver->OpenNames(), std::vector<std::string>{"options"});
    window->OnButton(SG_WINDOW_OPTIONS::kSave);
    driver->Run();
    // The listener fires once, at the Save after the return, not when stepping aside to help or
    // credits.
    EXPECT_EQ(title.closes, 1);
    // Opened later from elsewhere, the other window no longer brings the options back.
    Open<JCWindow>(other)->OnButton(std::string(other) == "help" ? 2 : 1);
    driver->Run();
    EXPECT_TRUE(driver->OpenNames().empty());
  }
}

// Help and credits are a step aside within one visit of the options: what
// was chosen before stepping aside is still undone by Cancel after it.
TEST_F(ScreensTest, CancelAfterHelpOrCreditsStillPutsBackWhatThePlayerHadAtTheFirstOpen) {
  gPlayer_Solitaire* player = globals->AddPlayer(L"Ann", true);
  for (const char* other : {"help", "credits"}) {
    SCOPED_TRACE(other);
    player->SetSoundVolume(0.3f);
    player->SetCounter("player_faces_id", 0);
    player->SetCounter("player_back_id", 0);
    // Each loop pass starts from the same state: sound 0.3, faces and backs 0, and fullscreen off.
    gcGlobals::Instance().SetFullscreenSetting(false);
    auto* window = Open<SG_WINDOW_OPTIONS>("options");
    Widget<JC_BASESLIDER>(window, 9)->SetValue(1.0f);
    window->OnButton(9);
    Widget<JC_GUI_CHECKBOX5>(window, 7)->SetChecked(true, true);
    window->OnButton(7);
    // The counters are changed on the player directly while the options are open. Cancel after the
    // step aside must still undo them.
    player->SetCounter("player_faces_id", 1);
    player->SetCounter("player_back_id", 3);
    window->OnButton(std::string(other) == "help" ? SG_WINDOW_OPTIONS::kHelp : SG_WINDOW_OPTIONS::kCredits);
    driver->Run();
    globals->Manager().FindOpenWindow(other)->OnButton(std::string(other) == "help" ? 2 : 1);
    driver->Run();
    ASSERT_EQ(driver->OpenNames(), std::vector<std::string>{"options"});
    window->OnButton(SG_WINDOW_OPTIONS::kCancel);
    driver->Run();
    EXPECT_FLOAT_EQ(player->GetSoundVolume(), 0.3f);
    EXPECT_EQ(player->GetCounter("player_faces_id"), 0);
    EXPECT_EQ(player->GetCounter("player_back_id"), 0);
    EXPECT_FALSE(gcGlobals::Instance().IsFullscreen());
    EXPECT_FALSE(driver->IsOpen("options"));
    // The next visit starts from what the player has then.
    player->SetSoundVolume(0.6f);
    window = Open<SG_WINDOW_OPTIONS>("options");
    Widget<JC_BASESLIDER>(window, 9)->SetValue(1.0f);
    window->OnButton(9);
    window->OnButton(SG_WINDOW_OPTIONS::kCancel);
    driver->Run();
    EXPECT_FLOAT_EQ(player->GetSoundVolume(), 0.6f);
  }
}

TEST_F(ScreensTest, HelpTurnsItsTwoPages) {
  auto* help = Open<SG_WINDOW_HELP>("help");
  ASSERT_NE(help, nullptr);
  ASSERT_NE(help->GetPages(), nullptr);
  EXPECT_EQ(help->GetPages()->GetPageCount(), 2);
  auto visible = [&](int32_t id) { return help->GetGuiTree().FindById(id)->IsVisible(); };
  // Widgets 3 and 4 swap visibility with the page: 4 shows on the first page and 3 on the second.
  EXPECT_FALSE(visible(3));
  EXPECT_TRUE(visible(4));
  // The pages' texts are read in the player's language.
  auto* first = dynamic_cast<JC_GUI_WLABEL*>(help->GetPages()->GetItems()[0]->GetTree()->FindById(1));
  ASSERT_NE(first, nullptr);
  // Label 1 of the first page item reads "Pairs" in the loaded language.
  EXPECT_EQ(first->GetText(), L"Pairs");
  help->OnButton(SG_WINDOW_HELP::kForward);
  driver->Run();
  EXPECT_EQ(help->GetPages()->GetCurrentPage(), 1);
  EXPECT_TRUE(visible(3));
  EXPECT_FALSE(visible(4));
  help->OnButton(SG_WINDOW_HELP::kBack);
  driver->Run();
  EXPECT_EQ(help->GetPages()->GetCurrentPage(), 0);
  help->OnButton(SG_WINDOW_HELP::kClose);
  driver->Run();
  EXPECT_FALSE(driver->IsOpen("help"));
}

TEST_F(ScreensTest, ConfirmMessageIsFilledFromItsFirstText) {
  auto* confirm = dynamic_cast<SG_WINDOW_CONFIRM_EX*>(globals->Manager().FindWindow("player_confirm_delete"));
  ASSERT_NE(confirm, nullptr);
  // The name stands in quotation marks, so that a name like "player" reads
  // as a name.
  confirm->SetMessage(L"Ann");
  EXPECT_EQ(confirm->GetMessageLabel()->GetText(), L"Delete player \"Ann\"?");
  confirm->SetMessage(L"player");
  EXPECT_EQ(confirm->GetMessageLabel()->GetText(), L"Delete player \"player\"?");
  // A typed name is only ever the argument: its own "%" stays as typed.
  confirm->SetMessage(L"100%s");
  EXPECT_EQ(confirm->GetMessageLabel()->GetText(), L"Delete player \"100%s\"?");
}

TEST_F(ScreensTest, ConfirmMessageOfAModdedTextReadsNoArgumentList) {
  auto* confirm = dynamic_cast<SG_WINDOW_CONFIRM_EX*>(globals->Manager().FindWindow("player_confirm_delete"));
  ASSERT_NE(confirm, nullptr);
  // A number's conversion where the name goes, and a second conversion with
  // nothing to fill it: the name takes the first place, the second stays.
  confirm->GetMessageLabel()->SetTextW(L"Delete %d (%ls)?");
  confirm->SetMessage(L"Ann");
  EXPECT_EQ(confirm->GetMessageLabel()->GetText(), L"Delete Ann (%ls)?");
}

TEST_F(ScreensTest, PlayersAreMadeChosenAndDeleted) {
  globals->AddPlayer(L"Ann", true);
  globals->AddPlayer(L"Bob", false);
  auto* window = Open<SG_WINDOW_PLAYERS>("player_list");
  ASSERT_NE(window, nullptr);
  JC_GUI_LISTBOX* list = window->GetList();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(Rows(list), (std::vector<std::wstring>{L"Ann", L"Bob"}));
  // The player added as current ("Ann") is the one selected when the list opens.
  EXPECT_EQ(*list->GetSelectedItem(), L"Ann");

  // New: the name entry takes at most 20 characters and refuses a taken name.
  window->OnButton(SG_WINDOW_PLAYERS::kNew);
  driver->Run();
  auto* entry = dynamic_cast<JCWindow_Editbox*>(globals->Manager().FindOpenWindow("player_enter_name"));
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->GetLineBox()->GetMaxLength(), 20u);
  // 21 letters are typed into a 20-character line, so the last letter "u" is dropped.
  driver->Type("abcdefghijklmnopqrstu");  // 21 letters
  EXPECT_EQ(entry->GetText(), L"abcdefghijklmnopqrst");
  // IsNameFree also drives widget 58 of the entry. It is shown for a taken name and hidden again
  // for a free one.
  EXPECT_FALSE(SG_WINDOW_PLAYERS::IsNameFree(window, L"Bob"));
  EXPECT_TRUE(entry->GetGuiTree().FindById(58)->IsVisible());
  EXPECT_TRUE(SG_WINDOW_PLAYERS::IsNameFree(window, L"Cleo"));
  EXPECT_FALSE(entry->GetGuiTree().FindById(58)->IsVisible());
  entry->OnButton(JCWindow_Editbox::kCancelId);  // cancel makes nobody
  driver->Run();
  EXPECT_EQ(globals->Players().GetPlayerCount(), 2);
  // Again, with a name that is free, and OK.
  window->OnButton(SG_WINDOW_PLAYERS::kNew);
  driver->Run();
  driver->Type("cleo");
  EXPECT_EQ(entry->GetText(), L"cleo");
  entry->OnButton(JCWindow_Editbox::kOkId);
  driver->Run();
  EXPECT_FALSE(driver->IsOpen("player_enter_name"));
  EXPECT_EQ(Rows(list), (std::vector<std::wstring>{L"Ann", L"Bob", L"cleo"}));
  // The new player joins the end of the list, is selected, and causes one save.
  EXPECT_EQ(*list->GetSelectedItem(), L"cleo");
  EXPECT_EQ(globals->Game().saves, 1);
  // A taken name makes nobody.
  SG_WINDOW_PLAYERS::OnNameEntered(window, true, L"Bob");
  EXPECT_EQ(globals->Players().GetPlayerCount(), 3);

  // Delete the current player, after the question.
  list->SelectItem(L"Ann");
  window->OnButton(SG_WINDOW_PLAYERS::kDelete);
  driver->Run();
  auto* confirm = dynamic_cast<SG_WINDOW_CONFIRM_EX*>(globals->Manager().FindOpenWindow("player_confirm_delete"));
  ASSERT_NE(confirm, nullptr);
  EXPECT_EQ(confirm->GetMessageLabel()->GetText(), L"Delete player \"Ann\"?");
  // Yes removes the current player from the list and the store, leaves no current player in the
  // players or the globals, and saves a second time.
  confirm->OnButton(JCWindow_Confirm::kYesId);
  driver->Run();
  EXPECT_EQ(Rows(list), (std::vector<std::wstring>{L"Bob", L"cleo"}));
  EXPECT_EQ(globals->Players().FindPlayer(L"Ann"), nullptr);
  EXPECT_EQ(globals->Players().GetCurrentPlayer(), nullptr);
  EXPECT_EQ(gcGlobals::Instance().GetPlayer(), nullptr);
  EXPECT_EQ(globals->Game().saves, 2);
  // No answers no.
  list->SelectItem(L"Bob");
  window->OnButton(SG_WINDOW_PLAYERS::kDelete);
  driver->Run();
  // No keeps both remaining players.
  globals->Manager().FindOpenWindow("player_confirm_delete")->OnButton(JCWindow_Confirm::kNoId);
  driver->Run();
  EXPECT_EQ(globals->Players().GetPlayerCount(), 2);

  // Choose makes the selected player current and goes back to the title.
  list->SelectItem(L"cleo");
  // Choose closes the list, makes the selected player current, and asks for the title once.
  window->OnButton(SG_WINDOW_PLAYERS::kChoose);
  driver->Run();
  EXPECT_FALSE(driver->IsOpen("player_list"));
  ASSERT_NE(gcGlobals::Instance().GetPlayer(), nullptr);
  EXPECT_EQ(gcGlobals::Instance().GetPlayer()->GetName(), L"cleo");
  EXPECT_EQ(globals->Game().titles.size(), 1u);
}

TEST_F(ScreensTest, APlayerDeletedWhileTheOptionsWereOpenIsLeftAlone) {
  globals->AddPlayer(L"Ann", true);
  auto* window = Open<SG_WINDOW_OPTIONS>("options");
  // The current player is removed while the options window still refers to them.
  globals->Players().RemovePlayer(L"Ann");
  // The removal itself tells the game that nobody is current.
  EXPECT_EQ(globals->Game().playerSwitches, 1);
  // Under ASan a use of the deleted profile fails here.
  for (int32_t button : {7, 8, 9, 10, 4}) window->OnButton(button);
  driver->Run();
  EXPECT_TRUE(options->events.empty());
  EXPECT_EQ(globals->Game().playerSwitches, 1);
}

TEST_F(ScreensTest, CreditsClose) {
  auto* credits = Open<SG_WINDOW_CREDITS>("credits");
  // Button 2 of the credits is not the close button, so the window stays open.
  credits->OnButton(2);
  driver->Run();
  EXPECT_TRUE(driver->IsOpen("credits"));
  credits->OnButton(SG_WINDOW_CREDITS::kClose);
  driver->Run();
  EXPECT_FALSE(driver->IsOpen("credits"));
}

// The players screen's name entry, driven as a player drives it: a blank
// typed in a name is dropped and the notice that says so stays while the rest
// is typed; OK in its refused look (a taken name) is pressed and makes nobody,
// the entry staying open; Cancel closes it; OK on an accepted name makes the
// player.
TEST_F(ScreensTest, TheNameEntrySaysWhatItDroppedAndItsGreyedOkMakesNobody) {
  globals->AddPlayer(L"Ann", true);
  auto* window = Open<SG_WINDOW_PLAYERS>("player_list");
  ASSERT_NE(window, nullptr);
  // The entry's OK and Cancel buttons are clicked at 120 left and right of (512, 384), 110 below
  // it.
  constexpr int32_t kOkX = 512 - 120;
  constexpr int32_t kCancelX = 512 + 120;
  constexpr int32_t kButtonsY = 384 + 110;

  window->OnButton(SG_WINDOW_PLAYERS::kNew);
  driver->Run();
  auto* entry = dynamic_cast<JCWindow_Editbox*>(globals->Manager().FindOpenWindow("player_enter_name"));
  ASSERT_NE(entry, nullptr);
  ASSERT_NE(entry->GetRefusedLabel(), nullptr);
  // The blank in "Ana Lee" is dropped, leaving "AnaLee", and the refused notice appears. Per the
  // test's comment, it then stays while the rest of the name is typed.
  driver->Type("Ana Lee");
  driver->Run();
  EXPECT_EQ(entry->GetText(), L"AnaLee");
  EXPECT_TRUE(entry->GetRefusedLabel()->IsVisible());

  // Emptied, then a taken name: OK greyed, pressed anyway.
  driver->Type("\b\b\b\b\b\b");
  EXPECT_EQ(entry->GetText(), L"");
  EXPECT_FALSE(entry->GetRefusedLabel()->IsVisible());
  driver->Type("Ann");
  // A taken name greys OK and shows the error label. The click below reaches it anyway and must
  // make nobody.
  EXPECT_EQ(entry->GetOkButton()->GetState(), JC_GUI_BUTTON5::kDisabled);
  EXPECT_TRUE(entry->GetErrorLabel()->IsVisible());
  driver->Click(kOkX, kButtonsY);
  driver->Run();
  EXPECT_TRUE(driver->IsOpen("player_enter_name"));
  // The refused click leaves the typed text and the player count as they were, and does not save.
  EXPECT_EQ(entry->GetText(), L"Ann");
  EXPECT_EQ(globals->Players().GetPlayerCount(), 1);
  EXPECT_EQ(globals->Game().saves, 0);
  driver->Click(kCancelX, kButtonsY);
  driver->Run();
  EXPECT_FALSE(driver->IsOpen("player_enter_name"));
  EXPECT_TRUE(driver->IsOpen("player_list"));
  EXPECT_EQ(globals->Players().GetPlayerCount(), 1);

  // Again, and OK on the name with its blank dropped.
  window->OnButton(SG_WINDOW_PLAYERS::kNew);
  driver->Run();
  // The same entry window, reopened, starts with its refused notice hidden.
  EXPECT_FALSE(entry->GetRefusedLabel()->IsVisible());
  driver->Type("Ana Lee");
  EXPECT_TRUE(entry->GetRefusedLabel()->IsVisible());
  driver->Click(kOkX, kButtonsY);
  driver->Run();
  EXPECT_FALSE(driver->IsOpen("player_enter_name"));
  EXPECT_NE(globals->Players().FindPlayer(L"AnaLee"), nullptr);
  EXPECT_EQ(globals->Players().GetPlayerCount(), 2);
}

}  // namespace
