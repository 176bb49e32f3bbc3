/*
 * Tests the HUD window kinds through the HudTest fixture: a counter of special cards, the bowling
 * throws display, the bonus gauge that keeps, loses and pays points, and the shipped window lists.
 * The kind tests build a window from an XML string with Make, call Prepare, send bus events with
 * Send, SendPairEvent or SendCardEvent, and check the window's getters after each event. Each
 * window built with Make ends with FinishHide(true). Table rows carry a name that is streamed into
 * every expectation, so a failure names its step. The later tests load the shipped lists through
 * gcHUDManager and check their widgets, gauge frame counts, the pause button and that no widget
 * lies on a card.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/gui/JC_GUI_IMAGE.h"
#include "engine/gui/JC_GUI_PROGRESS_BAR.h"
#include "engine/gui/JC_GUI_WLABEL.h"
#include "engine/media/drawing/G_ANIMATION.h"
#include "game/gameplay/gcHUDManager.h"
#include "game/gameplay/gcHUD_Counter.h"
#include "game/gameplay/gcHUD_LevelProgress.h"
#include "game/gameplay/gcHUD_LevelProgress_Bonus.h"
#include "tests/game/FixturePacks.h"
#include "tests/game/gameplay/HudTestSupport.h"

namespace {

using namespace QOR;

// Font attributes spliced into every WLABEL of the XML strings below.
const std::string kFont = R"(FONT="data/share/font font_small.xml" FONT_TEXTURE="data/share/font font_small.png")";
// Image with ID 1 whose non-looping animation has 11 frames on a 13 by 1 grid; both progress
// windows below are built with it.
const std::string kStrip =
    R"(<IMAGE ID="1"><FILE>data/share/image/gui slider.png</FILE><ANIMATION loop="0" grid="13 1" frames="11" fps="10"/></IMAGE>)";

using HudKinds = HudTest;

// Removing special cards raises the count, restoring them lowers it, and plain cards leave it
// alone. The animation is expected to play only on the steps where the count rose.
TEST_F(HudKinds, LevelProgressCountsSpecialCards) {
  auto window = Make<gcHUD_LevelProgress>(R"(<window _type="SG_HUD_LEVEL_PROGRESS" _name="HUD_progress"><GUI>)" + kStrip +
                                          R"(<WLABEL ID="2" )" + kFont + R"( TEXT=""/></GUI></window>)");
  ASSERT_TRUE(window);
  window->Prepare();
  ASSERT_NE(window->GetAnimation(), nullptr);
  // The label with ID 2 is expected to show the count as text after every step.
  auto* label = dynamic_cast<JC_GUI_WLABEL*>(window->GetGuiTree().FindById(2));
  auto special = Card(true), special2 = Card(true), plain = Card(false), plain2 = Card(false);
  struct Step {
    const char* what;
    int32_t id;
    gcCard* first;
    gcCard* second;
    int32_t count;
    bool plays;
  };
  // Trace: two specials give 2, a plain and a special add 1 to make 3, restoring that pair gives
  // 2, a special chain card 3, a plain chain card still 3, its restore 2, and a reload 0.
  const Step steps[] = {
      {"level loaded", kEventLevelLoaded, nullptr, nullptr, 0, false},
      {"plain pair", kEventPairRemoved, plain.get(), plain2.get(), 0, false},
      {"two specials", kEventPairRemoved, special.get(), special2.get(), 2, true},
      {"one special", kEventPairRemoved, plain.get(), special.get(), 3, true},
      {"restored", kEventPairRestored, plain.get(), special.get(), 2, false},
      {"chain special", kEventChainCardRemoved, special.get(), nullptr, 3, true},
      {"chain plain", kEventChainCardRemoved, plain.get(), nullptr, 3, false},
      {"chain restored", kEventChainCardRestored, special.get(), nullptr, 2, false},
      {"reloaded", kEventLevelLoaded, nullptr, nullptr, 0, false},
  };
  for (const Step& step : steps) {
    // Stopping the animation first makes IsPlaying report only what this step's event started.
    window->GetAnimation()->Stop();
    // Each event kind goes out with the payload it carries: none, a pair, or a single card.
    if (step.id == kEventLevelLoaded) {
      Send(step.id);
    } else if (step.id == kEventPairRemoved || step.id == kEventPairRestored) {
      SendPairEvent(step.id, step.first, step.second);
    } else {
      SendCardEvent(step.id, step.first);
    }
    EXPECT_EQ(window->GetCount(), step.count) << step.what;
    EXPECT_EQ(window->GetAnimation()->IsPlaying(), step.plays) << step.what;
    EXPECT_EQ(label->GetText(), std::to_wstring(step.count)) << step.what;
  }
  window->FinishHide(true);
}

// The label sits at 900,200, the position that Draw must restore. score_shift is read back through
// GetScoreShift.
std::string BowlingWindow() {
  return R"(<window _type="SG_HUD_LEVEL_PROGRESS_BOWLING" _name="HUD_bowling"><GUI>)" + kStrip + R"(
    <WLABEL ID="2" )" + kFont + R"( TEXT=""><POSITION>900 200</POSITION></WLABEL></GUI>
    <settings><font_score fntName="font_large" fntColor="FFFFFFFF" fntHotSpot="HS_MID"/>
    <score_shift value="64 0"/></settings></window>)";
}

// The display holds one pin count per throw. A pair removal adds the pair's special cards to the
// last throw, and a deal from an empty stock opens a new throw at 0. A taken-back throw drops the
// last one but never the only one. The gauge frame must equal the sum of all throws, and two slots
// stay shown throughout.
TEST_F(HudKinds, BowlingDisplayFollowsTheThrows) {
  auto window = Make<gcHUD_LevelProgress_Bowling>(BowlingWindow());
  ASSERT_TRUE(window);
  window->Prepare();
  ASSERT_NE(window->GetGauge(), nullptr);
  ASSERT_NE(window->GetScoreBox(), nullptr);
  // After Prepare the score box is hidden; it is expected to stay hidden outside drawing as well.
  EXPECT_FALSE(window->GetScoreBox()->IsVisible());
  EXPECT_FLOAT_EQ(window->GetScoreShift().x, 64.0f);
  auto special = Card(true), special2 = Card(true), plain = Card(false);
  struct Step {
    const char* what;
    int32_t id;
    gcCard* first;
    gcCard* second;
    std::vector<uint32_t> throws;
  };
  // Example: "one pin" sends a special with a plain, so the throw goes from 2 to 3; "stock empty"
  // then appends a fresh 0.
  const Step steps[] = {
      {"level loaded", kEventLevelLoaded, nullptr, nullptr, {0}},
      {"two pins", kEventPairRemoved, special.get(), special2.get(), {2}},
      {"no pin", kEventPairRemoved, plain.get(), plain.get(), {2}},
      {"one pin", kEventPairRemoved, special.get(), plain.get(), {3}},
      {"restored", kEventPairRestored, special.get(), plain.get(), {2}},
      {"stock empty", kEventDealFromEmptyStock, nullptr, nullptr, {2, 0}},
      {"second throw", kEventPairRemoved, special.get(), special2.get(), {2, 2}},
      {"undone", kEventPairRestored, special.get(), special2.get(), {2, 0}},
      // The pass is undone: its throw goes, and the display with it.
      {"pass undone", kEventThrowTakenBack, nullptr, nullptr, {2}},
      {"first throw again", kEventPairRemoved, special.get(), plain.get(), {3}},
      {"never below one throw", kEventThrowTakenBack, nullptr, nullptr, {3}},
      {"reloaded", kEventLevelLoaded, nullptr, nullptr, {0}},
      {"never below 0", kEventPairRestored, special.get(), special2.get(), {0}},
  };
  for (const Step& step : steps) {
    // Restores carry cards too, so they go out as pair events like removals; only card-less events
    // are plain sends.
    if (step.first) {
      SendPairEvent(step.id, step.first, step.second);
    } else {
      Send(step.id);
    }
    EXPECT_EQ(window->GetThrows(), step.throws) << step.what;
    EXPECT_EQ(window->GetSlotsShown(), 2) << step.what;
    // For {2, 2} the sum is 4, and so is the expected gauge frame.
    uint32_t sum = 0;
    for (uint32_t v : step.throws) sum += v;
    EXPECT_EQ(window->GetGauge()->GetFrame(), static_cast<int>(sum)) << step.what;
  }
  // Drawing shows each slot and puts the box back where it was, hidden.
  SendPairEvent(kEventPairRemoved, special.get(), special2.get());
  Send(kEventDealFromEmptyStock);
  // The draws recorded while Draw runs must not be empty.
  const auto draws = Frame([&] { window->Draw(); });
  EXPECT_FALSE(draws.empty());
  EXPECT_FALSE(window->GetScoreBox()->IsVisible());
  // The x of 900 is the label's POSITION in BowlingWindow.
  EXPECT_FLOAT_EQ(window->GetScoreBox()->GetTransform()->GetPosition().x, 900.0f);
  window->FinishHide(true);
}

// max_point and save_point come from the arguments; the bonus of 50 is the amount expected on the
// bus when the gauge fills. Widgets 0 to 3 are the ones the bonus kind looks up in the shipped
// lists.
std::string BonusWindow(uint32_t max, uint32_t save) {
  return R"(<window _type="HUD_LEVEL_PROGRESS_BONUS" _name="HUD_bonus"><GUI>
    <WLABEL ID="0" )" + kFont + R"( TEXT=""/><WLABEL ID="1" )" + kFont + R"( TEXT=""/>
    <PROGRESS_BAR ID="2" TEXTURE="data/share/image/gui progress_green.png"/>
    <IMAGE ID="3"><FILE>data/share/image/gui icon_trophy.png</FILE></IMAGE></GUI>
    <settings><p key="max_point" value=")" + std::to_string(max) + R"("/><p key="save_point" value=")" +
         std::to_string(save) + R"("/><p key="fill_time" value="0.5"/><p key="particle_win" value="win_stars"/>
    <p key="bonus" value="50"/></settings></window>)";
}

// Counts the bonuses paid on the bus.
struct BonusCounter {
  gListener listener;
  std::vector<unsigned int> paid;
  void OnBonus(unsigned int amount) { paid.push_back(amount); }
  // Binding OnBonus to kEventMoneyBonus appends each paid amount, so paid.size() counts the
  // payouts.
  explicit BonusCounter(JCEventBus* bus) {
    listener.SetHandler(kEventMoneyBonus, Closure<void(unsigned int)>::Bind<&BonusCounter::OnBonus>(this));
    bus->AddListener(&listener);
  }
};

// With max 10 and save point 3, each removal adds 1 to the run, and the total includes the current
// run. At a deal the run is kept only if it is above 3; otherwise it is lost. Trace of "rrrrdrru":
// the run of 4 is kept at the deal (total 4, run 0), two removals bring the total to 6, and the
// undo leaves total 5 with run 1.
TEST_F(HudKinds, BonusGaugeFillsSavesAndPaysOut) {
  // Letters: r a removal, u a removal undone, d a deal, b a deal undone, l the level loaded.
  struct Case {
    const char* moves;
    uint32_t total, run;
    size_t paid;
  };
  const Case cases[] = {
      {"rrrd", 0, 0, 0},         // a run of 3 (not above 3) is lost at the deal
      {"rrrrd", 4, 0, 0},        // 4 is kept
      {"rrrdb", 3, 3, 0},        // the deal undone gives the lost points back
      {"rrrrdb", 4, 4, 0},
      {"rrrrdrru", 5, 1, 0},
      {"rrrrdrrrrrr", 10, 6, 1},  // full: the bonus is paid once
      {"rrrrdrrrrrrrudb", 10, 6, 1},  // a full gauge changes no more
      {"rrrrrrdrruub", 6, 6, 0},  // the kept run 6 is the current run again
      {"rrrdrrrdbuuub", 3, 3, 0},  // two lost runs of 3, each given back by its undo
      {"b", 0, 0, 0},             // a deal undone that the gauge never saw
      {"u", 0, 0, 0},
      {"rrrdrrrrrrrrrb", 10, 10, 1},  // points given back one by one may fill the gauge
      {"rrrrlr", 1, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.moves);
    // A fresh counter and window per case keep the payouts and points of one case out of the next.
    BonusCounter counter(bus);
    auto window = Make<gcHUD_LevelProgress_Bonus>(BonusWindow(10, 3));
    ASSERT_TRUE(window);
    window->Prepare();
    // Loading the level starts the gauge at zero; an 'l' inside a case does the same, so "rrrrlr"
    // ends with total 1 and run 1.
    Send(kEventLevelLoaded);
    auto a = Card(true), b = Card(false);
    for (const char* move = c.moves; *move; ++move) {
      switch (*move) {
        case 'r': SendPairEvent(kEventPairRemoved, a.get(), b.get()); break;
        case 'u': SendPairEvent(kEventPairRestored, a.get(), b.get()); break;
        case 'd': Send(kEventDealBegins); break;
        case 'b': Send(kEventDealTakenBack); break;
        case 'l': Send(kEventLevelLoaded); break;
      }
    }
    EXPECT_EQ(window->GetTotal(), c.total);
    EXPECT_EQ(window->GetRun(), c.run);
    ASSERT_EQ(counter.paid.size(), c.paid);
    // Once paid, the win image shows and the run label is hidden.
    if (c.paid) {
      EXPECT_EQ(counter.paid[0], 50u);
      EXPECT_TRUE(window->GetWinImage()->IsVisible());
      EXPECT_FALSE(window->GetRunLabel()->IsVisible());
    }
    // The run label's text follows the run even while the label is hidden.
    EXPECT_EQ(window->GetRunLabel()->GetText(), std::to_wstring(c.run));
    window->FinishHide(true);
  }
}

// Five removals set a target of 50 percent of max 10. Three frames of 0.1 s cover 0.3 of the 0.5 s
// fill_time, so the bar is partway. Five more frames make 0.8 s, past the fill time, so the bar
// must stand at 50 and filling must have stopped.
TEST_F(HudKinds, BonusGaugeAnimatesTowardsItsTotal) {
  auto window = Make<gcHUD_LevelProgress_Bonus>(BonusWindow(10, 3));
  ASSERT_TRUE(window);
  window->Prepare();
  window->Open(true);
  Send(kEventLevelLoaded);
  auto a = Card(true), b = Card(false);
  for (int i = 0; i < 5; ++i) SendPairEvent(kEventPairRemoved, a.get(), b.get());
  // Five points are below the maximum of 10, so the win image stays hidden.
  EXPECT_EQ(window->GetWinImage()->IsVisible(), false);
  // Label 1 reads "50", the same figure as the bar's target percent.
  EXPECT_EQ(dynamic_cast<JC_GUI_WLABEL*>(window->GetGuiTree().FindById(1))->GetText(), L"50");
  // The fill runs over "fill_time" from where the bar stands.
  Frames(*window, 3, 0.1f);
  const float partway = window->GetGauge()->GetPercent();
  EXPECT_GT(partway, 0.0f);
  EXPECT_LT(partway, 50.0f);
  Frames(*window, 5, 0.1f);
  EXPECT_FLOAT_EQ(window->GetGauge()->GetPercent(), 50.0f);
  EXPECT_FALSE(window->IsFilling());
  window->FinishHide(true);
}

// The shipped HUD window lists.

struct Expected {
  const char* name;
  std::vector<int32_t> ids;  // the widgets its kind looks up
};

// editions.plist names a window list file under kEditionKey for each edition. Each list must load
// at least 6 windows and hold the named windows with the widget IDs their kinds look up.
TEST_F(HudKinds, ShippedWindowListsHoldEveryKindWithItsWidgets) {
  struct List {
    const char* edition;
    std::vector<Expected> windows;
  };
  const List lists[] = {
      {"pair", {{"HUD_top", {6}}, {"HUD_score", {4}}, {"HUD_multiplier", {1, 4}}, {"HUD_tools", {1, 2, 3}},
                {"HUD_progress", {1, 2}}, {"HUD_bonus", {0, 1, 2, 3}}}},
      {"chain", {{"HUD_top", {6}}, {"HUD_progress", {1, 2}}, {"HUD_bonus", {0, 1, 2, 3}}}},
      {"bowling", {{"HUD_top", {6}}, {"HUD_bowling", {1, 2}}, {"HUD_bonus", {0, 1, 2, 3}}}},
  };
  // The plist is released once it is loaded into all, and only all is read afterwards.
  pugi::xml_document* editions = repository->AcquireXml(kHudOther + "editions.plist");
  ASSERT_NE(editions, nullptr);
  gPlist all;
  all.LoadFromXml(editions->document_element());
  repository->ReleaseByData(editions);
  for (const List& list : lists) {
    SCOPED_TRACE(list.edition);
    const std::string key = all.GetDict(list.edition).GetString(gcHUDManager::kEditionKey);
    ASSERT_FALSE(key.empty());
    gcHUDManager manager(gcGlobals::Instance().GetStringTable());
    manager.LoadWindows(key);
    ASSERT_GE(manager.GetWindowCount(), 6u);
    for (const Expected& expected : list.windows) {
      JCWindow* window = manager.FindWindow(expected.name);
      ASSERT_NE(window, nullptr) << expected.name;
      for (int32_t id : expected.ids) EXPECT_NE(window->GetGuiTree().FindById(id), nullptr) << expected.name << " " << id;
    }
    manager.PrepareAll();
    manager.OpenAll();
    // A window may be queued instead of opened at once, so open and pending together must account
    // for every window.
    EXPECT_EQ(manager.GetOpenWindows().size() + manager.GetPendingOpens().size(), manager.GetWindowCount());
    manager.FinishHideAll(true);
  }
  // The bowling edition uses the same list file that the two tests below load directly.
  EXPECT_EQ(all.GetDict("bowling").GetString(gcHUDManager::kEditionKey), kHudOther + "hud_windows_bowling.xml");
}

// The shipped gauges show every step of what they count: the bowling frame a
// picture for each count of pins down (0 to 10), the multiplier its reserve
// by tenths.
TEST_F(HudKinds, ShippedGaugesHaveAFrameForEachStep) {
  struct Gauge {
    const char* list;
    const char* window;
    int32_t frames;
  };
  const Gauge gauges[] = {
      {"hud_windows_bowling.xml", "HUD_bowling", 11},
      {"hud_windows.xml", "HUD_multiplier", 10},
  };
  for (const Gauge& gauge : gauges) {
    SCOPED_TRACE(gauge.window);
    gcHUDManager manager(gcGlobals::Instance().GetStringTable());
    manager.LoadWindows(kHudOther + gauge.list);
    JCWindow* window = manager.FindWindow(gauge.window);
    ASSERT_NE(window, nullptr);
    // In both windows, the image with ID 1 carries the gauge animation whose frames are counted.
    auto* image = dynamic_cast<JC_GUI_IMAGE*>(window->GetGuiTree().FindById(1));
    ASSERT_NE(image, nullptr);
    ASSERT_NE(image->GetAnimation(), nullptr);
    EXPECT_EQ(image->GetAnimation()->GetFrameCount(), gauge.frames);
  }
}

TEST_F(HudKinds, ThePauseButtonOpensThePauseWindowAndLocksApply) {
  gcHUDManager manager(gcGlobals::Instance().GetStringTable());
  // FrameTime 0.5 over three updates advances the windows by 1.5 seconds before any click.
  manager.LoadEditionWindows();  // the shipped settings select the pair edition
  ASSERT_NE(manager.FindWindow("HUD_top"), nullptr);
  manager.PrepareAll();
  manager.OpenAll();
  FrameTime = 0.5f;
  for (int i = 0; i < 3; ++i) manager.Update();
  // Every platform event goes both to input and to the manager, with a Tick after the press and
  // after the release.
  auto click = [&](int32_t x, int32_t y) {
    JS_PLATFORM_EVENT event;
    event.kind = JS_PLATFORM_EVENT::Kind::PointerMove;
    event.x = x;
    event.y = y;
    for (int i = 0; i < 2; ++i) {
      input->HandleEvent(event, nullptr);
      manager.OnPointerMove();
    }
    event.kind = JS_PLATFORM_EVENT::Kind::ButtonDown;
    event.key = 1;
    input->HandleEvent(event, nullptr);
    manager.OnPointerDown(1);
    Tick();
    event.kind = JS_PLATFORM_EVENT::Kind::ButtonUp;
    input->HandleEvent(event, nullptr);
    manager.OnPointerUp(1);
    Tick();
  };
  // At 964,36 the click is expected to hit HUD_top's pause button, which issues exactly one
  // command.
  click(964, 36);
  EXPECT_EQ(game->commands, std::vector<std::string>{"level_open gameplay_pause"});
  // Locked, the button hears nothing; the lock of one window leaves the others alone.
  manager.SetInputLocked(true);
  click(964, 36);
  EXPECT_EQ(game->commands.size(), 1u);
  manager.SetInputLocked(false);
  // Only HUD_tools is locked here, so the pause button works again and a second command is
  // recorded.
  manager.SetInputLocked(true, "HUD_tools");
  click(964, 36);
  EXPECT_EQ(game->commands.size(), 2u);
  manager.FinishHideAll(true);
}

// The cards of the shipped levels and the stock row: nothing of the HUD may lie on them.
TEST_F(HudKinds, ShippedHudLeavesTheCardsClear) {
  struct Rect {
    float left, top, right, bottom;
    // The comparisons are strict, so boxes that only touch along an edge do not count as
    // overlapping.
    bool Overlaps(const Rect& o) const { return left < o.right && o.left < right && top < o.bottom && o.top < bottom; }
  };
  std::vector<Rect> cards;
  for (const std::string& level : qor_test::ShippedLevelFiles()) {
    const std::string path = std::string(QOR_TEST_SOURCE_DIR) + "/Resources/" + level;
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(path.c_str())) << path;
    for (const pugi::xml_node card : doc.child("level").children("card")) {
      // The box around the card as it is turned.
      const float x = card.attribute("x").as_float(), y = card.attribute("y").as_float();
      // Converts degrees to radians.
      const float angle = card.attribute("angle").as_float() * 0.017453292f;
      const float c = std::fabs(std::cos(angle)), s = std::fabs(std::sin(angle));
      // The card's half extents are 42 by 58 upright. Turned, the box widens: at 90 degrees c is 0
      // and s is 1, giving 58 by 42.
      const float halfW = 42.0f * c + 58.0f * s, halfH = 42.0f * s + 58.0f * c;
      cards.push_back({x - halfW, y - halfH, x + halfW, y + halfH});
    }
  }
  ASSERT_FALSE(cards.empty());
  // This box spans 58 above and below the row, from x 200 to 824.
  cards.push_back({200.0f, 582.0f, 824.0f, 698.0f});  // the stock and slots on the row at y 640
  for (const char* list : {"hud_windows.xml", "hud_windows_bowling.xml"}) {
    gcHUDManager manager(gcGlobals::Instance().GetStringTable());
    manager.LoadWindows(kHudOther + list);
    manager.PrepareAll();
    for (size_t i = 0; i < manager.GetWindowCount(); ++i) {
      JCWindow* window = manager.GetWindow(i);
      // Depth-first walk with an explicit stack over every widget below the root; the root itself
      // is not measured.
      std::vector<JC_GUI_OBJECT*> todo(window->GetGuiTree().GetRoot()->GetChildren());
      while (!todo.empty()) {
        JC_GUI_OBJECT* widget = todo.back();
        todo.pop_back();
        for (JC_GUI_OBJECT* child : widget->GetChildren()) todo.push_back(child);
        // The world position places nested widgets where they are drawn, and each box is centred
        // on it.
        const JS_TRANSFORM3 world = widget->GetTransform()->GetWorld();
        const float w = widget->GetWidth() / 2.0f, h = widget->GetHeight() / 2.0f;
        // Labels are measured by a generous box around their anchor.
        const float halfW = w > 0.0f ? w : 60.0f, halfH = h > 0.0f ? h : 16.0f;
        const Rect box{world.position.x - halfW, world.position.y - halfH, world.position.x + halfW,
                       world.position.y + halfH};
        for (const Rect& card : cards) {
          EXPECT_FALSE(box.Overlaps(card)) << list << " " << window->GetName() << " widget " << widget->GetId() << " at "
                                           << world.position.x << "," << world.position.y;
        }
      }
    }
    manager.FinishHideAll(true);
  }
}

}  // namespace
