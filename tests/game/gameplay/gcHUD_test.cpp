/*
 * Drives HUD windows built from XML descriptions through the shared HudTest fixture: ChangedInt
 * and Changed announce a value change on the event bus, and each window reacts. The first group
 * covers base windows, where rules on an element (disable, enable, show, hide, link, action) set
 * the matching widget's enabled flag, visibility, text or game command. The second group covers
 * the counter, which queues a "+N" text for each increase of its watched value and flies it across
 * the label over the effect time as Frames advances. The multiplier, built on the counter's
 * description, sets a gauge image's frame from a percent value. Windows join the bus when made and
 * leave it when destroyed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/gui/JC_GUI_IMAGE.h"
#include "engine/gui/JC_GUI_WLABEL.h"
#include "engine/media/drawing/G_ANIMATION.h"
#include "game/gameplay/gcHUDManager.h"
#include "game/gameplay/gcHUD_Base.h"
#include "game/gameplay/gcHUD_Counter.h"
#include "tests/game/gameplay/HudTestSupport.h"

namespace {

using namespace QOR;

// Font attributes spliced into every WLABEL below, so each description gives its label a font and
// texture to draw with.
const std::string kLabelFont =
    R"(FONT="data/share/font font_small.xml" FONT_TEXTURE="data/share/font font_small.png")";

// A base HUD window whose widget 1 (a label) carries the rules given as <p> nodes.
std::string RuleWindow(const std::string& rules) {
  // The rules string goes into element 1 unescaped, so callers must pass well-formed <p> nodes.
  return R"(<window _type="SG_HUD_BASE" _name="HUD_rules"><GUI><WLABEL ID="1" )" + kLabelFont +
         R"( TEXT="start"/></GUI><settings><elements><element id="1">)" + rules +
         R"(</element><element id="9"><p key="show" value="k"/></element></elements></settings></window>)";
}

using HudRules = HudTest;

// Each case builds a fresh window and replays its steps in order, checking both flags after every
// change, so each expectation depends on the steps before it. In the show case, a is still 3 when
// b changes to 0, yet the widget hides; the unlisted c then leaves it hidden. The latest change of
// a listed key decides, not all the listed keys together.
TEST_F(HudRules, EachRuleAppliedByAValueChange) {
  struct Step {
    const char* key;
    int32_t value;
    bool enabled, visible;
  };
  struct Case {
    const char* rules;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      // Disabled while either listed key holds a non-zero value; keys not listed change nothing.
      {R"(<p key="disable" value="player_joker_amount|player_shuffle_amount"/>)",
       {{"player_shuffle_amount", 2, false, true},
        {"score_earned", 0, false, true},
        {"player_shuffle_amount", 0, true, true},
        {"player_joker_amount", 1, false, true},
        {"player_joker_amount", 0, true, true}}},
      {R"(<p key="show" value="a|b"/>)", {{"a", 3, true, true}, {"b", 0, true, false}, {"c", 5, true, false}, {"a", -1, true, true}}},
      {R"(<p key="hide" value="a"/>)", {{"a", 3, true, false}, {"b", 0, true, false}, {"a", 0, true, true}}},
      // Show then hide: hide, applied last, wins.
      {R"(<p key="show" value="a"/><p key="hide" value="a"/>)", {{"a", 1, true, false}, {"a", 0, true, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rules);
    auto window = Make<gcHUD_Base>(RuleWindow(c.rules));
    ASSERT_TRUE(window);
    // All the rules in these descriptions sit on element 1, and this is the widget they act on.
    JC_GUI_OBJECT* widget = window->GetGuiTree().FindById(1);
    for (const Step& step : c.steps) {
      ChangedInt(step.key, step.value);
      EXPECT_EQ(widget->IsEnabled(), step.enabled) << step.key << " " << step.value;
      EXPECT_EQ(widget->IsVisible(), step.visible) << step.key << " " << step.value;
    }
  }
}

// The expected results enable the widget only when both values are non-zero: jokers 1 with
// multiplier 2 enables it, while 0 with 2 or 3 with 0 disables it.
TEST_F(HudRules, EnableReadsThePlayerAndTheLevelValuesOnEveryChange) {
  auto window = Make<gcHUD_Base>(RuleWindow(R"(<p key="enable" value="player_joker_amount|multipler_value"/>)"));
  ASSERT_TRUE(window);
  gPlist level;
  // The window reads level keys through this pointer. It is cleared before the plist goes out of
  // scope at the end of the test.
  window->SetLevelValues(&level);
  JC_GUI_OBJECT* widget = window->GetGuiTree().FindById(1);
  struct Case {
    int32_t jokers, multiplier;
    bool enabled;
  };
  for (const Case& c : {Case{1, 2, true}, Case{0, 2, false}, Case{3, 0, false}, Case{2, 1, true}}) {
    player.SetCounter("player_joker_amount", c.jokers);
    level.SetInt("multipler_value", c.multiplier);
    // Any key at all re-evaluates the rule.
    ChangedInt("unrelated", 7);
    EXPECT_EQ(widget->IsEnabled(), c.enabled) << c.jokers << " " << c.multiplier;
  }
  // Without level values a level key reads 0.
  window->SetLevelValues(nullptr);
  player.SetCounter("player_joker_amount", 5);
  ChangedInt("unrelated", 8);
  // Five jokers are not enough once the multiplier key reads 0, so the rule still fails.
  EXPECT_FALSE(widget->IsEnabled());
}

// A link sets the label to the value's text form: an int shows as digits, a string as it is. A
// change to any other key leaves the text alone.
TEST_F(HudRules, LinkRelabelsWithTheValueText) {
  auto window = Make<gcHUD_Base>(RuleWindow(R"(<p key="link" value="score_earned"/>)"));
  ASSERT_TRUE(window);
  auto* label = dynamic_cast<JC_GUI_WLABEL*>(window->GetGuiTree().FindById(1));
  ASSERT_NE(label, nullptr);
  ChangedInt("score_earned", 125);
  EXPECT_EQ(label->GetText(), L"125");
  ChangedInt("other", 9);
  EXPECT_EQ(label->GetText(), L"125");
  gPlist values;
  values.SetString("score_earned", "Level 3");
  // Changed passes a whole plist; the key names the entry in it that holds the new value.
  Changed("score_earned", values);
  EXPECT_EQ(label->GetText(), L"Level 3");
  // A value without a text form, or none at all, empties the label.
  values.SetFloat("score_earned", 2.5f);
  Changed("score_earned", values);
  EXPECT_EQ(label->GetText(), L"");
  // Sets the text to "4" first, so that clearing it with an empty plist is a visible change.
  ChangedInt("score_earned", 4);
  Changed("score_earned", gPlist());
  EXPECT_EQ(label->GetText(), L"");
}

// A store key is resolved when the window is made, from the game's storeProperties. If nothing is
// stored under that key, the TEXT from the description ("start") stays.
TEST_F(HudRules, LinkToAStorePropertyGivesTheStartText) {
  ASSERT_NE(game, nullptr);
  game->storeProperties["store.joker.price"].SetText("120");
  auto window = Make<gcHUD_Base>(RuleWindow(R"(<p key="link" value="store.joker.price"/>)"));
  ASSERT_TRUE(window);
  auto* label = dynamic_cast<JC_GUI_WLABEL*>(window->GetGuiTree().FindById(1));
  EXPECT_EQ(label->GetText(), L"120");
  auto unknown = Make<gcHUD_Base>(RuleWindow(R"(<p key="link" value="store.none.price"/>)"));
  EXPECT_EQ(dynamic_cast<JC_GUI_WLABEL*>(unknown->GetGuiTree().FindById(1))->GetText(), L"start");
}

TEST_F(HudRules, ActionsGoToTheGameController) {
  auto window = Make<gcHUD_Base>(RuleWindow(R"(<p key="action" value="level_use_joker"/>)"));
  ASSERT_TRUE(window);
  // Button 2 has no element and no action, and the exact-vector check proves it sends no command.
  window->OnButton(1);
  window->OnButton(2);
  ASSERT_EQ(game->commands, std::vector<std::string>{"level_use_joker"});
}

// Only HUD types make a window: a non-HUD _type, or none at all, gives null.
TEST_F(HudRules, UnknownTypesMakeNoWindow) {
  pugi::xml_document description;
  ASSERT_TRUE(description.load_string(R"(<window _type="SG_WINDOW_TITLE" _name="x"/>)"));
  EXPECT_EQ(CreateHudWindow(description), nullptr);
  ASSERT_TRUE(description.load_string(R"(<window _name="x"/>)"));
  EXPECT_EQ(CreateHudWindow(description), nullptr);
}

TEST_F(HudRules, WindowsLeaveTheBusWhenDestroyed) {
  // Making a window adds exactly one listener to the bus.
  const size_t before = bus->ListenerCount();
  {
    auto window = Make<gcHUD_Base>(RuleWindow(R"(<p key="show" value="a"/>)"));
    EXPECT_EQ(bus->ListenerCount(), before + 1);
  }
  EXPECT_EQ(bus->ListenerCount(), before);
  ChangedInt("a", 1);  // reaches nobody, and nothing freed
}

// The counter and the multiplier.

std::string CounterWindow(const std::string& type, const std::string& extraGui = "") {
  // The effect_* properties configure the counter: effect_link names the watched value, and
  // extraGui is spliced into the GUI, where the multiplier's gauge image goes.
  return R"(<window _type=")" + type + R"(" _name="HUD_counter" _typeOpen="SH_MOMENTAL" _typeClose="SH_MOMENTAL"><GUI>
    <WLABEL ID="4" )" + kLabelFont + R"( TEXT=""><POSITION>100 50</POSITION></WLABEL>)" + extraGui + R"(</GUI>
    <settings><properties>
      <p key="effect_link" value="score_earned"/>
      <p key="effect_time" value="1"/>
      <p key="effect_text" value="hud_points_effect"/>
      <p key="effect_shift" value="0 40"/>
      <p key="effect_color_start" value="255 255 0 0"/>
      <p key="effect_color_end" value="0 0 0 255"/>
    </properties></settings></window>)";
}

using HudCounter = HudTest;

// The end position is the start plus effect_shift: y = 50 + 40 = 90. The label stays hidden until
// a text plays.
TEST_F(HudCounter, SetUpFromItsProperties) {
  auto counter = Make<gcHUD_Counter>(CounterWindow("HUD_COUNTER"));
  ASSERT_TRUE(counter);
  ASSERT_NE(counter->GetLabel(), nullptr);
  EXPECT_FALSE(counter->GetLabel()->IsVisible());
  EXPECT_FLOAT_EQ(counter->GetStartPosition().y, 50.0f);
  EXPECT_FLOAT_EQ(counter->GetEndPosition().y, 90.0f);
  EXPECT_FLOAT_EQ(counter->GetEffectTime(), 1.0f);
  EXPECT_EQ(counter->GetStartColor().ToInt(), 0xFFFF0000u);
  EXPECT_EQ(counter->GetEndColor().ToInt(), 0x000000FFu);
  // The format comes from the text named by effect_text.
  EXPECT_EQ(counter->GetTextFormat(), L"+%d");
}

// Only an open counter tracks values: the 5 sent before Open leaves the last value at 0.
TEST_F(HudCounter, ShowsIncreasesOnlyAfterAFirstValue) {
  auto counter = Make<gcHUD_Counter>(CounterWindow("HUD_COUNTER"));
  ASSERT_TRUE(counter);
  // Closed: nothing is counted.
  ChangedInt("score_earned", 5);
  EXPECT_EQ(counter->GetLastValue(), 0);
  counter->Open(true);
  struct Step {
    int32_t value;
    size_t queued;
    int32_t last;
  };
  // Steps traced: 0 is not a first value, so nothing changes. 10 becomes the first value. 25
  // queues +15. 20, a decrease, only lowers the last value. 0 resets it. 7 after 0 queues nothing,
  // so a zero value returns the counter to waiting for a first value.
  const Step steps[] = {{0, 0, 0}, {10, 0, 10}, {25, 1, 25}, {20, 1, 20}, {0, 1, 0}, {7, 1, 7}};
  for (const Step& step : steps) {
    ChangedInt("score_earned", step.value);
    EXPECT_EQ(counter->GetQueue().size(), step.queued) << step.value;
    EXPECT_EQ(counter->GetLastValue(), step.last) << step.value;
  }
  // The +15 from 10 to 25 is still at the front of the queue and on the label.
  EXPECT_EQ(counter->GetQueue().front(), L"+15");
  EXPECT_TRUE(counter->GetLabel()->IsVisible());
  EXPECT_EQ(counter->GetLabel()->GetText(), L"+15");
  // Other keys are not its value.
  ChangedInt("actions", 99);
  EXPECT_EQ(counter->GetLastValue(), 7);
}

TEST_F(HudCounter, QueuedTextsPlayOneAfterAnother) {
  auto counter = Make<gcHUD_Counter>(CounterWindow("HUD_COUNTER"));
  ASSERT_TRUE(counter);
  counter->Open(true);
  Frames(*counter, 2, 0.1f);
  // 10 is the first value; 20, 50 and 51 then queue +10, +30 and +1.
  for (int32_t value : {10, 20, 50, 51}) ChangedInt("score_earned", value);
  ASSERT_EQ(counter->GetQueue().size(), 3u);
  JC_GUI_WLABEL* label = counter->GetLabel();
  // Halfway through the first flight: half the shift, half the colour.
  Frames(*counter, 5, 0.1f);
  EXPECT_NEAR(label->GetTransform()->GetPosition().y, 70.0f, 4.5f);
  EXPECT_EQ(label->GetText(), L"+10");
  // Each text plays for the effect time, then the next.
  Frames(*counter, 6, 0.1f);
  EXPECT_EQ(counter->GetQueue().size(), 2u);
  EXPECT_EQ(label->GetText(), L"+30");
  EXPECT_TRUE(label->IsVisible());
  // Each further 11 frames (1.1 s) outlasts one full flight.
  Frames(*counter, 11, 0.1f);
  EXPECT_EQ(counter->GetQueue().size(), 1u);
  EXPECT_EQ(label->GetText(), L"+1");
  Frames(*counter, 11, 0.1f);
  EXPECT_TRUE(counter->GetQueue().empty());
  EXPECT_FALSE(label->IsVisible());
  // The last flight leaves no event bots behind.
  EXPECT_EQ(counter->GetEventBots().Size(), 0u);
}

TEST_F(HudCounter, LeavingInTheMiddleOfAFlightLeavesNothingBehind) {
  const size_t before = bus->ListenerCount();
  {
    auto counter = Make<gcHUD_Counter>(CounterWindow("HUD_COUNTER"));
    counter->Open(true);
    // With 10 as the first value, 20 and 30 queue two texts; three frames later the first is
    // mid-flight.
    for (int32_t value : {10, 20, 30}) ChangedInt("score_earned", value);
    Frames(*counter, 3, 0.1f);
    // Reopened mid-flight: the queue and the flight are gone, further frames are quiet.
    counter->Close(true);
    Frames(*counter, 2, 0.1f);
    counter->Open(true);
    EXPECT_TRUE(counter->GetQueue().empty());
    EXPECT_EQ(counter->GetEventBots().Size(), 0u);
    Frames(*counter, 15, 0.1f);
    // One text is queued even though a first value queues nothing. This means the last value of 30
    // seen before the close was kept, and 45 counts as +15.
    ChangedInt("score_earned", 45);
    EXPECT_EQ(counter->GetQueue().size(), 1u);
    Frames(*counter, 3, 0.1f);
    // Destroyed in the middle of its flight.
  }
  // The counter was destroyed mid-flight and has left the bus, so the later change reaches no
  // freed window.
  EXPECT_EQ(bus->ListenerCount(), before);
  ChangedInt("score_earned", 60);
}

TEST_F(HudCounter, MultiplierGaugeShowsTheFrameThePercentReaches) {
  const std::string gauge =
      R"(<IMAGE ID="1"><FILE>data/share/image/gui slider.png</FILE><ANIMATION loop="0" grid="13 1" frames="10" fps="1"/></IMAGE>)";
  auto window = Make<gcHUD_Multipler>(CounterWindow("HUD_MULTIPLER", gauge));
  ASSERT_TRUE(window);
  // Prepare runs before the gauge is looked up, and the gauge starts on frame 0 while the window
  // is closed.
  window->Prepare();
  ASSERT_NE(window->GetGauge(), nullptr);
  EXPECT_EQ(window->GetGauge()->GetFrame(), 0);
  window->Open(true);
  struct Case {
    double percent;
    int frame;
  };
  // The cases run in order and build on each other: 0.55 gives frame 5, 0.999 gives 9, and 1.0
  // stays on the last frame, 9. After 0.1 sets frame 1, the negative, NaN and huge percents each
  // leave the frame at 1.
  const Case cases[] = {{0.55, 5}, {0.999, 9}, {1.0, 9}, {0.0, 0}, {0.1, 1}, {-0.5, 1}, {std::nan(""), 1}, {1e30, 1}};
  for (const Case& c : cases) {
    gPlist values;
    values.SetFloat("multipler_percent", static_cast<float>(c.percent));
    Changed("multipler_percent", values);
    EXPECT_EQ(window->GetGauge()->GetFrame(), c.frame) << c.percent;
  }
  window->FinishHide(true);
}

}  // namespace
