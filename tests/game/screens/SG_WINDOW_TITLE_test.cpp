// The game's default window creator and the title screens over the shipped
// data tree: which descriptions make which window, the screens list, every
// title button with and without a player, the name entry, the way back to the
// title from the screens it opens, and the bar's greeting and its highlight.
#include "game/screens/SG_WINDOW_TITLE.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/JCApplication.h"
#include "engine/gui/JCWindow_Confirm.h"
#include "engine/services/JCAdManager.h"
#include "engine/services/JCAdWrapperTest.h"
#include "engine/gui/JCWindow_Editbox.h"
#include "engine/gui/JCWindow_Simple.h"
#include "engine/gui/JC_GUI_BUTTON5.h"
#include "engine/gui/JC_GUI_LINEBOX.h"
#include "engine/media/fonts/JCFontText.h"
#include "game/screens/SG_WINDOW_TITLE_TOP.h"
#include "game/screens/gcCloseListeners.h"
#include "game/screens/gcGameWindows.h"
#include "game/screens/gcWindow_Offerwall.h"
#include "game/screens/gcWindow_Pack.h"
#include "game/screens/gcWindow_PackBuy.h"
#include "game/screens/gcWindow_Trophy.h"
#include "game/screens/gcWindow_TrophyGet.h"
#include "engine/media/fonts/JCFontSet.h"
#include "tests/game/screens/ScreensTestWorld.h"
#include "tests/gui/GuiTestSupport.h"

namespace QOR {
namespace {

using Names = std::vector<std::string>;

// ---------------------------------------------------------------------------
// The default creator

std::unique_ptr<JCWindow> FromText(const std::string& xml) {
  pugi::xml_document description;
  EXPECT_TRUE(description.load_string(xml.c_str()));
  return CreateGameWindow(description);
}

TEST(GameWindows, TheCreatorMakesTheGamesTypesByTheirWholeNames) {
  struct Row {
    const char* root;
    const char* made;  // the class, or null for no window
  };
  const Row rows[] = {
      {"<window _type=\"SG_WINDOW_TITLE_TOP\" _name=\"a\"/>", typeid(SG_WINDOW_TITLE_TOP).name()},
      {"<window _type=\"SG_WINDOW_TITLE\" _name=\"a\"/>", typeid(SG_WINDOW_TITLE).name()},
      {"<window _type=\"G_WINDOW_EDITBOX\" _name=\"a\"/>", typeid(JCWindow_Editbox).name()},
      {"<window _type=\"G_WINDOW_SIMPLE\" _name=\"a\"/>", typeid(JCWindow_Simple).name()},
      // Names are compared whole and exactly.
      {"<window _type=\"SG_WINDOW_TITLE_TOPX\" _name=\"a\"/>", nullptr},
      {"<window _type=\"SG_WINDOW_TITLE_TOP \" _name=\"a\"/>", nullptr},
      {"<window _type=\"SG_WINDOW_TITL\" _name=\"a\"/>", nullptr},
      {"<window _type=\"sg_window_title\" _name=\"a\"/>", nullptr},
      {"<window _type=\"\" _name=\"a\"/>", nullptr},
      // Both attributes are needed.
      {"<window _type=\"SG_WINDOW_TITLE\"/>", nullptr},
      {"<window _name=\"a\"/>", nullptr},
      // The registry's types are not the creator's.
      {"<window _type=\"G_WINDOW_CONFIRM\" _name=\"a\"/>", nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.root);
    const std::unique_ptr<JCWindow> window = FromText(row.root);
    if (!row.made) {
      EXPECT_EQ(window, nullptr);
      continue;
    }
    ASSERT_NE(window, nullptr);
    const JCWindow& made = *window;
    EXPECT_STREQ(typeid(made).name(), row.made);
    EXPECT_EQ(window->GetName(), "a");  // described
  }
}

TEST(GameWindows, RegistrationAddsTheRegisteredTypesAndMayRunTwice) {
  struct Row {
    const char* type;
    const char* made;  // the class the registry makes
  };
  const Row rows[] = {
      {"G_WINDOW_CONFIRM", typeid(JCWindow_Confirm).name()},
      {"SG_WINDOW_PACK", typeid(gcWindow_Pack).name()},
      {"SG_WINDOW_PACK_BUY", typeid(gcWindow_PackBuy).name()},
      {"GG_WINDOW_OFFERWALL", typeid(gcWindow_Offerwall).name()},
      {"SG_WINDOW_TROPHY", typeid(gcWindow_Trophy).name()},
      {"SG_WINDOW_TROPHY_GET", typeid(gcWindow_TrophyGet).name()},
  };
  for (int round = 1; round <= 2; ++round) {
    RegisterGameWindowTypes();
    for (const Row& row : rows) {
      SCOPED_TRACE(std::string(row.type) + ", registration " + std::to_string(round));
      const std::unique_ptr<JCWindow> window = FindWindowCreator(row.type);
      ASSERT_NE(window, nullptr);
      const JCWindow& made = *window;
      EXPECT_STREQ(typeid(made).name(), row.made);
    }
    // The creator's types are not the registry's.
    EXPECT_EQ(FindWindowCreator("SG_WINDOW_TITLE"), nullptr);
  }
}

// ---------------------------------------------------------------------------
// The title over the shipped screens list

class TitleTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    world.SetUp(*repository);
    manager = world.manager;
    // Stand-ins only for the screens that the shipped list does not hold yet.
    for (const std::string& name : standIns) {
      if (!manager->FindWindow(name)) world.AddStandIn(name);
    }
    title = dynamic_cast<SG_WINDOW_TITLE*>(manager->FindWindow("title"));
    top = dynamic_cast<SG_WINDOW_TITLE_TOP*>(manager->FindWindow("title_top"));
    entry = dynamic_cast<JCWindow_Editbox*>(manager->FindWindow("player_enter_name"));
    ASSERT_NE(title, nullptr);
    ASSERT_NE(top, nullptr);
    ASSERT_NE(entry, nullptr);
    JCApplication::Instance().settings.running = 1;
  }
  void TearDown() override {
    JCApplication::Instance().settings.running = 0;
    world.TearDown();
    GuiTest::TearDown();
  }
  void Run(float seconds) {
    for (float t = 0.0f; t < seconds; t += 0.05f) {
      FrameTime = 0.05f;
      manager->Update();
    }
  }
  void ShowTitle() {
    world.game->ShowTitle(false);
    Run(1.0f);
    world.game->calls.clear();
    world.texts.clear();
  }
  Names Open() const {
    Names names = world.OpenNames();
    std::sort(names.begin(), names.end());
    return names;
  }
  // A name typed into the entry, then OK or cancel pressed.
  void Answer(const std::wstring& name, bool ok) {
    entry->GetLineBox()->SetText(name);
    entry->OnButton(ok ? JCWindow_Editbox::kOkId : JCWindow_Editbox::kCancelId);
    Run(1.0f);
  }
  // Every window hides (the manager takes one hidden window off per frame).
  void CloseAll() {
    manager->CloseAll(true);
    Run(1.0f);
  }
  // Whether the title's three windows were on their way out when `name`
  // began to open (a window that was shown is in transition only once closed).
  void WatchOpening(const std::string& name) {
    leftFirst = false;
    manager->FindWindow(name)->SetCallback(kCallbackOpenStarted, this, [](void* test) {
      auto* self = static_cast<TitleTest*>(test);
      self->leftFirst = true;
      for (const char* left : {"title", "title_top", "title_logo"}) {
        const JCWindow* window = self->manager->FindWindow(left);
        self->leftFirst = self->leftFirst && window->IsOpen() && window->IsInTransition();
      }
    });
  }

  std::vector<std::string> standIns = {"mode_select", "options", "shop", "trophy", "help", "player_list"};
  ScreensTestWorld world;
  JCWindowManager* manager = nullptr;
  SG_WINDOW_TITLE* title = nullptr;
  SG_WINDOW_TITLE_TOP* top = nullptr;
  JCWindow_Editbox* entry = nullptr;
  bool leftFirst = false;
};

TEST_F(TitleTest, TheScreensListHoldsEveryWindowOfTheTitleAndThePurchases) {
  for (const char* name : {"window_background", "window_black_screen", "title", "title_top", "title_logo",
                           "title_exit", "player_enter_name", "purchase_success", "money_not_enough",
                           "purchase_fail"}) {
    EXPECT_NE(manager->FindWindow(name), nullptr) << name;
  }
  for (const char* name : {"title_exit", "purchase_success", "money_not_enough", "purchase_fail"}) {
    EXPECT_NE(dynamic_cast<JCWindow_Confirm*>(manager->FindWindow(name)), nullptr) << name;
  }
  for (const int32_t id : {2, 3, 4, 5, 58}) EXPECT_NE(entry->GetGuiTree().FindById(id), nullptr) << id;
}

TEST_F(TitleTest, TheTitleOpensAndClosesItsBarAndLogoWithItself) {
  ShowTitle();
  EXPECT_EQ(Open(), (Names{"title", "title_logo", "title_top", "window_background"}));
  manager->CloseWindow("title", false);
  Run(1.0f);
  EXPECT_EQ(Open(), (Names{"window_background"}));
}

// An advert network that counts the offer walls asked of it.
class OfferwallCounter : public JCAdWrapperTest {
 public:
  explicit OfferwallCounter(int& asked) : JCAdWrapperTest(&JCAdManager::Instance()), asked_(asked) {}
  void ShowOfferwall() override { ++asked_; }

 private:
  int& asked_;
};

// Each button with a current player: the windows open afterwards, whether the
// title's three windows were closed before the new one opened, and whether
// the offer wall's network was asked for its wall.
TEST_F(TitleTest, EveryButtonWithAPlayerLeadsWhereItShould) {
  struct Row {
    int32_t id;
    Names open;
    const char* opened;  // the window that opens, or null
    bool leaves;         // the title, its bar and logo closed first
    int offerwalls;      // offer walls asked of the network
  };
  const Names kTitle = {"title", "title_logo", "title_top", "window_background"};
  const std::vector<Row> rows = {
      {1, {"mode_select", "window_background"}, "mode_select", false, 0},
      {2, {"options", "window_background"}, "options", true, 0},
      {3, {"title", "title_exit", "title_logo", "title_top", "window_background"}, "title_exit", false, 0},
      {4, {"trophy", "window_background"}, "trophy", true, 0},
      {5, {"help", "title", "title_logo", "title_top", "window_background"}, "help", false, 0},
      {6, {"player_list", "title", "title_logo", "title_top", "window_background"}, "player_list", false, 0},
      {7, {"shop", "window_background"}, "shop", true, 0},
      {8, kTitle, nullptr, false, 1},
      {9, kTitle, nullptr, false, 0},
      {0, kTitle, nullptr, false, 0},
  };
  // The offer wall's network, standing in for the one the game would keep.
  int offerwalls = 0;
  JCAdManager& adverts = JCAdManager::Instance();
  ASSERT_FALSE(adverts.HasNetwork(SG_WINDOW_TITLE::kOfferwallNetwork));
  adverts.SetWrapper(SG_WINDOW_TITLE::kOfferwallNetwork, std::make_unique<OfferwallCounter>(offerwalls));
  world.AddPlayer(L"Ann");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.id);
    ShowTitle();
    if (row.opened) WatchOpening(row.opened);
    offerwalls = 0;
    title->OnButton(row.id);
    Run(1.0f);
    EXPECT_EQ(Open(), row.open);
    if (row.leaves) EXPECT_TRUE(leftFirst);
    EXPECT_EQ(offerwalls, row.offerwalls);
    if (row.opened) manager->FindWindow(row.opened)->SetCallback(kCallbackOpenStarted, nullptr, nullptr);
    EXPECT_TRUE(world.game->calls.empty());
    CloseAll();
  }
  adverts.SetWrapper(SG_WINDOW_TITLE::kOfferwallNetwork, nullptr);
}

TEST_F(TitleTest, OptionsAndShopBringTheTitleBackOnceWhenTheyHide) {
  world.AddPlayer(L"Ann");
  for (const char* screen : {"options", "shop"}) {
    SCOPED_TRACE(screen);
    ShowTitle();
    title->OnButton(std::string(screen) == "options" ? SG_WINDOW_TITLE::kOptionsId : SG_WINDOW_TITLE::kShopId);
    Run(1.0f);
    ASSERT_TRUE(world.IsOpen(screen));
    manager->CloseWindow(screen, false);
    Run(1.0f);
    EXPECT_EQ(world.game->calls, (std::vector<std::string>{"ShowTitle"}));
    EXPECT_EQ(Open(), (Names{"title", "title_logo", "title_top", "window_background"}));
    // Opened later from elsewhere, the screen no longer brings the title.
    CloseAll();
    world.game->calls.clear();
    manager->OpenWindow(screen, false);
    Run(1.0f);
    manager->CloseWindow(screen, false);
    Run(1.0f);
    EXPECT_TRUE(world.game->calls.empty());
    CloseAll();
  }
}

// A screen that keeps its own list of close listeners gets the title's there.
class ListeningScreen : public JCWindow_Simple, public gcCloseListeners {
 public:
  void OnHidden() override { RunCloseListeners(); }
};

class ListeningShopTest : public TitleTest {
 protected:
  void SetUp() override {
    standIns.erase(std::find(standIns.begin(), standIns.end(), "shop"));
    TitleTest::SetUp();
    // The shipped shop keeps such a list; without one, a stand-in that does.
    shop = dynamic_cast<gcCloseListeners*>(manager->FindWindow("shop"));
    if (shop) return;
    pugi::xml_document description;
    description.load_string("<window _type=\"X\" _name=\"shop\" layer=\"3\"><GUI/></window>");
    auto made = std::make_unique<ListeningScreen>();
    made->LoadDescription(description.document_element());
    shop = static_cast<ListeningScreen*>(manager->AddWindow(std::move(made)));
  }
  gcCloseListeners* shop = nullptr;
};

TEST_F(ListeningShopTest, AScreenWithCloseListenersGetsTheTitlesThere) {
  world.AddPlayer(L"Ann");
  ShowTitle();
  title->OnButton(SG_WINDOW_TITLE::kShopId);
  Run(1.0f);
  EXPECT_EQ(shop->GetCloseListenerCount(), 1u);
  manager->CloseWindow("shop", false);
  Run(1.0f);
  EXPECT_EQ(shop->GetCloseListenerCount(), 0u);
  EXPECT_EQ(world.game->calls, (std::vector<std::string>{"ShowTitle"}));
  EXPECT_TRUE(world.IsOpen("title"));
}

TEST_F(TitleTest, ExitAsksAndOnlyYesEndsTheLoop) {
  for (const int32_t answer : {JCWindow_Confirm::kNoId, JCWindow_Confirm::kCloseId, JCWindow_Confirm::kYesId}) {
    SCOPED_TRACE(answer);
    ShowTitle();
    title->OnButton(SG_WINDOW_TITLE::kExitId);
    Run(1.0f);
    JCWindow* exit = manager->FindOpenWindow("title_exit");
    ASSERT_NE(exit, nullptr);
    exit->OnButton(answer);
    Run(1.0f);
    EXPECT_FALSE(world.IsOpen("title_exit"));
    EXPECT_TRUE(world.IsOpen("title"));
    EXPECT_EQ(JCApplication::Instance().settings.running, answer == JCWindow_Confirm::kYesId ? 0 : 1);
  }
  // The bar's exit asks the same.
  JCApplication::Instance().settings.running = 1;
  top->OnButton(SG_WINDOW_TITLE_TOP::kExitId);
  Run(1.0f);
  ASSERT_TRUE(world.IsOpen("title_exit"));
  manager->FindOpenWindow("title_exit")->OnButton(JCWindow_Confirm::kYesId);
  EXPECT_EQ(JCApplication::Instance().settings.running, 0);
}

// Without a player, play, options and shop ask for a name first.
TEST_F(TitleTest, WithoutAPlayerTheButtonsThatNeedOneAskForAName) {
  struct Row {
    int32_t id;
    std::wstring name;
    bool ok;
    Names open;              // afterwards
    std::vector<std::string> calls;
  };
  const Names kTitle = {"title", "title_logo", "title_top", "window_background"};
  const std::vector<std::string> kMade = {"CreatePlayer", "SetCurrentPlayer", "SaveAll"};
  const std::vector<Row> rows = {
      {1, L"Bea", true, {"mode_select", "window_background"}, kMade},
      {1, L"Bea", false, kTitle, {}},
      {2, L"Bea", true, {"options", "window_background"}, kMade},
      {2, L"Bea", false, kTitle, {"ShowTitle"}},
      {7, L"Bea", true, {"shop", "window_background"}, kMade},
      {7, L"Bea", false, kTitle, {"ShowTitle"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.id << (row.ok ? " ok" : " cancel"));
    gcGlobals::Instance().GetPlayerManager()->RemovePlayer(L"Bea");
    ASSERT_EQ(gcGlobals::Instance().GetPlayer(), nullptr);
    ShowTitle();
    title->OnButton(row.id);
    Run(1.0f);
    ASSERT_TRUE(world.IsOpen("player_enter_name"));
    // The title hides widget 58 of the entry and keeps it.
    ASSERT_NE(title->GetEntryHiddenWidget(), nullptr);
    EXPECT_EQ(title->GetEntryHiddenWidget(), entry->GetGuiTree().FindById(58));
    EXPECT_FALSE(title->GetEntryHiddenWidget()->IsVisible());
    EXPECT_EQ(world.IsOpen("title"), row.id == 1);
    // The entry's hide starts once, whatever the answer.
    int hides = 0;
    entry->SetCallback(kCallbackCloseStarted, &hides, [](void* count) { ++*static_cast<int*>(count); });
    Answer(row.name, row.ok);
    entry->SetCallback(kCallbackCloseStarted, nullptr, nullptr);
    EXPECT_EQ(hides, 1);
    EXPECT_FALSE(world.IsOpen("player_enter_name"));
    EXPECT_EQ(Open(), row.open);
    EXPECT_EQ(world.game->calls, row.calls);
    if (row.ok) {
      ASSERT_NE(gcGlobals::Instance().GetPlayer(), nullptr);
      EXPECT_EQ(gcGlobals::Instance().GetPlayer()->GetName(), L"Bea");
    }
    CloseAll();
  }
}

// A name that is taken keeps OK in its disabled look; pressed anyway, the entry
// closes without a new player. From play the title simply stays; from options
// or shop, which left the title, the title comes back rather than an empty screen.
TEST_F(TitleTest, ATakenNameMakesNoPlayerAndNeverLeavesTheScreenEmpty) {
  gcGlobals::Instance().GetPlayerManager()->AddPlayer([] {
    auto* other = new gPlayer_Solitaire();
    other->SetName(L"Cyd");
    return other;
  }());
  gcGlobals::Instance().SetPlayer(nullptr);
  ASSERT_EQ(gcGlobals::Instance().GetPlayer(), nullptr);
  const Names kTitle = {"title", "title_logo", "title_top", "window_background"};
  for (const int32_t id : {SG_WINDOW_TITLE::kPlayId, SG_WINDOW_TITLE::kOptionsId, SG_WINDOW_TITLE::kShopId}) {
    SCOPED_TRACE(id);
    ShowTitle();
    title->OnButton(id);
    Run(1.0f);
    ASSERT_TRUE(world.IsOpen("player_enter_name"));
    // The validator refuses a taken name and an empty one.
    for (const std::wstring refused : {L"Cyd", L""}) {
      entry->GetLineBox()->SetText(refused);
      entry->OnPointerUp(1);
      EXPECT_EQ(entry->GetOkButton()->GetState(), JC_GUI_BUTTON5::kDisabled);
    }
    Answer(L"Cyd", true);
    EXPECT_EQ(Open(), kTitle);
    EXPECT_EQ(gcGlobals::Instance().GetPlayerManager()->GetPlayerCount(), 1);
    EXPECT_EQ(gcGlobals::Instance().GetPlayer(), nullptr);
    CloseAll();
  }
}

// ---------------------------------------------------------------------------
// The bar above the title

TEST_F(TitleTest, TheBarReadsItsSettingsFontsAndTexts) {
  EXPECT_EQ(top->GetTextColor(), 0xFFFFFFFFu);
  EXPECT_EQ(top->GetHighlightColor(), 0xFFFFC040u);
  // The greeting is set in the medium font, so that a 20-letter name stays on the bar.
  EXPECT_EQ(top->GetBigFontName(), "font_medium");
  EXPECT_EQ(top->GetMedFontName(), "font_medium");
  EXPECT_EQ(top->GetShiftX(), -190);
  EXPECT_EQ(top->GetShiftY(), -348);
  ShowTitle();
  EXPECT_EQ(top->GetBigFont(), gcGlobals::Instance().GetFontSet()->Find("font_medium"));
  EXPECT_EQ(top->GetMedFont(), gcGlobals::Instance().GetFontSet()->Find("font_medium"));
  EXPECT_EQ(top->GetGreetingFormat(), L"Hello, %s!");
  EXPECT_EQ(top->GetPlayerName(), L"Guest");
  EXPECT_EQ(top->GetGreetingText(), L"Hello, Guest!");
  EXPECT_EQ(top->GetChangePlayerText(), L"Change player");
  const JCFontText* med = top->GetMedFont();
  EXPECT_FLOAT_EQ(top->GetHalfWidth(), static_cast<float>(med->TextWidth(L"Change player")) / 2.0f);
  EXPECT_FLOAT_EQ(top->GetHalfHeight(), static_cast<float>(med->GetLineHeight()) / 2.0f);
  // A new current player is greeted once the controller refreshes the bar.
  world.AddPlayer(L"Dora");
  world.game->SetCurrentPlayer(gcGlobals::Instance().GetPlayer());
  EXPECT_EQ(top->GetPlayerName(), L"Dora");
}

// A name the big font cannot wholly draw (saved before the name entry took only
// what the fonts draw) is greeted as the players list shows it: a character
// without a glyph as "?", never silently left out.
TEST_F(TitleTest, TheGreetingShowsACharacterTheFontLacksAsTheListDoes) {
  ShowTitle();
  const auto greeting = [&](const std::wstring& name) {
    world.AddPlayer(name);
    world.game->SetCurrentPlayer(gcGlobals::Instance().GetPlayer());
    const auto draws = Frame([&] { top->Draw(); });
    return draws.empty() ? std::vector<JSDeviceVertex>() : draws.back().vertices;
  };
  const std::vector<JSDeviceVertex> shown = greeting(L"mix\u00e9\u65e5\u672c");
  const std::vector<JSDeviceVertex> asTheList = greeting(L"mix\u00e9??");
  EXPECT_EQ(shown.size(), 4 * std::wstring(L"Hello, mix\u00e9??!").size());
  ASSERT_EQ(shown.size(), asTheList.size());
  for (size_t i = 0; i < shown.size(); ++i) {
    EXPECT_FLOAT_EQ(shown[i].x, asTheList[i].x) << i;
    EXPECT_FLOAT_EQ(shown[i].u, asTheList[i].u) << i;
    EXPECT_FLOAT_EQ(shown[i].v, asTheList[i].v) << i;
  }
}

TEST_F(TitleTest, TheGreetingLightsOnlyStrictlyInsideItsBoxAndDimsWhenTheBarLosesTheTop) {
  ShowTitle();
  float box[4] = {};
  ASSERT_TRUE(top->GetHighlightBox(box));
  const int32_t left = static_cast<int32_t>(box[0]);
  const int32_t cx = static_cast<int32_t>((box[0] + box[2]) / 2.0f);
  const int32_t cy = static_cast<int32_t>((box[1] + box[3]) / 2.0f);
  struct Row {
    int32_t x;
    int32_t y;
    bool lit;
  };
  const Row rows[] = {
      {cx, cy, true},
      {left, cy, box[0] < static_cast<float>(left)},  // on the edge: not strictly inside
      {left - 1, cy, false},
      {cx, static_cast<int32_t>(box[3]) + 1, false},
      {cx, cy, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.x << "," << row.y);
    JS_PLATFORM_EVENT event;
    event.kind = JS_PLATFORM_EVENT::Kind::PointerMove;
    event.x = row.x;
    event.y = row.y;
    input->HandleEvent(event, nullptr);
    top->OnPointerMove();
    EXPECT_EQ(top->GetCurrentColor(), row.lit ? 0xFFFFC040u : 0xFFFFFFFFu);
  }
  top->OnDeactivate();
  EXPECT_EQ(top->GetCurrentColor(), 0xFFFFFFFFu);
}

// With no "font_med" the greeting has no box to measure: it is skipped, and
// drawing or moving the pointer over the bar does nothing with fonts.
TEST_F(TitleTest, ABarWithoutItsMediumFontSkipsTheGreeting) {
  for (const char* settings : {"font_big=\"font_large\"", "font_med=\"font_medium\"", "font_big=\"x\" font_med=\"y\""}) {
    SCOPED_TRACE(settings);
    const std::string xml = std::string("<window _type=\"SG_WINDOW_TITLE_TOP\" _name=\"bar\"><GUI>"
                                        "<IMAGE ID=\"1\"><FILE>data/share/image/gui black.png</FILE></IMAGE></GUI>"
                                        "<settings ") + settings + "/></window>";
    pugi::xml_document description;
    ASSERT_TRUE(description.load_string(xml.c_str()));
    JCWindow* bar = manager->AddWindow(CreateGameWindow(description));
    ASSERT_NE(bar, nullptr);
    manager->OpenWindow("bar", true);
    Run(0.2f);
    auto* typed = static_cast<SG_WINDOW_TITLE_TOP*>(bar);
    float box[4] = {};
    EXPECT_FALSE(typed->GetHighlightBox(box));
    const auto draws = Frame([&] { bar->Draw(); });
    // Only the base drawing: the one image.
    EXPECT_EQ(draws.size(), 1u);
    bar->OnPointerMove();
    EXPECT_EQ(typed->GetCurrentColor(), typed->GetTextColor());
    manager->CloseWindow("bar", true);
    Run(0.2f);
  }
}

}  // namespace
}  // namespace QOR
