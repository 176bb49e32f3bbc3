// The window base: its description, the show and hide effects with their
// offsets and timings, bots, sounds, resources and callbacks.
#include "engine/gui/JCWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "engine/gui/JCWindow_Simple.h"
#include "engine/media/drawing/G_SPRITE.h"
#include "tests/gui/WindowTestSupport.h"

namespace QOR {
namespace {

class WindowBaseTest : public WindowTest {
 protected:
  // A described window from the attributes and children given.
  std::unique_ptr<JCWindow_Simple> Make(const std::string& attributes, const std::string& children = "") {
    const std::string xml = "<window _name='w' " + attributes + ">" + children + "</window>";
    EXPECT_TRUE(document.load_string(xml.c_str())) << xml;
    auto window = std::make_unique<JCWindow_Simple>();
    window->LoadDescription(document.document_element());
    return window;
  }
  // Steps the window alone until its transition ends; answers the time taken
  // (seconds). A tween bot starts a tick after it was made, so it arrives a
  // tick after the effect's end: a few more ticks follow.
  static float TimeUntilSettled(JCWindow& window) {
    const float dt = 0.01f;
    FrameTime = dt;
    float t = 0.0f;
    while (window.IsInTransition() && t < 10.0f) {
      window.Update();
      t += dt;
    }
    for (int i = 0; i < 3 && !window.IsHidden(); ++i) window.Update();
    return t;
  }
  pugi::xml_document document;
};

struct Point {
  float x;
  float y;
};

void ExpectAt(const JS_TRANSFORM3& transform, Point p, const char* what) {
  EXPECT_NEAR(transform.position.x, p.x, 0.01f) << what;
  EXPECT_NEAR(transform.position.y, p.y, 0.01f) << what;
}

// Start, rest and end of each effect and position kind on the 1024 x 768
// screen, where the window waits when its show begins, and how long the show
// and the hide take.
TEST_F(WindowBaseTest, ShowAndHideOffsetsAndTimingsForEachEffectAndPositionKind) {
  struct Case {
    const char* attributes;
    Point start, rest, end;
    Point atOpen;  // where the window stands right after Open
    float showSeconds, hideSeconds;
  };
  const std::vector<Case> cases = {
      {"_typeOpen='SH_MOMENTAL' _typeClose='SH_MOMENTAL' _delayShow='0.2'", {512, 384}, {512, 384}, {512, 384},
       {-1000, -1000}, 0.2f, 0.0f},
      {"_typeOpen='SH_FADE' _typeClose='SH_FADE' _timeShow='0.3'", {512, 384}, {512, 384}, {512, 384},
       {512, 384}, 0.3f, 0.3f},
      {"_typeOpen='SH_MOVE_UP' _typeClose='SH_MOVE_UP'", {512, 1152}, {512, 384}, {512, -384}, {512, 1152}, 0.5f,
       0.5f},
      {"_typeOpen='SH_MOVE_DOWN' _typeClose='SH_MOVE_DOWN' _delayHide='0.1'", {512, -384}, {512, 384},
       {512, 1152}, {512, -384}, 0.5f, 0.6f},
      {"_typeOpen='SH_MOVE_LEFT' _typeClose='SH_MOVE_LEFT' _timeShow='0.2' _timeHide='0.4'", {1536, 384},
       {512, 384}, {-512, 384}, {1536, 384}, 0.2f, 0.4f},
      {"_typeOpen='SH_MOVE_RIGHT' _typeClose='SH_MOVE_RIGHT'", {-512, 384}, {512, 384}, {1536, 384}, {-512, 384},
       0.5f, 0.5f},
      {"_typeOpen='SH_SPIN' _typeClose='sh_fade'", {512, 384}, {512, 384}, {512, 384}, {512, 384}, 0.5f, 0.5f},
      // In pixels: a fade stands at the window's own place; moves count from the origin.
      {"_typeOpen='SH_FADE' _typeClose='SH_FADE' _typePos='POS_IN_PIX' _position='100 200'", {100, 200},
       {100, 200}, {100, 200}, {100, 200}, 0.5f, 0.5f},
      {"_typeOpen='SH_MOVE_UP' _typeClose='SH_MOVE_LEFT' _typePos='POS_IN_PIX' _position='100 200'", {0, 0},
       {100, 200}, {0, 0}, {0, 0}, 0.5f, 0.5f},
      {"_typeOpen='SH_MOVE_LEFT' _typeClose='SH_MOVE_DOWN' _typePos='FRACTIONS' _position='0.25 0.75'",
       {768, 576}, {256, 576}, {256, 1728}, {768, 576}, 0.5f, 0.5f},
      {"_typeOpen='SH_FADE' _typePos='POS_MIDDLE_SCREEN' _position='10 10'", {512, 384}, {512, 384},
       {512, 1152}, {512, 384}, 0.5f, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attributes);
    auto window = Make(c.attributes);
    ExpectAt(window->GetStartTransform(), c.start, "start");
    ExpectAt(window->GetRestTransform(), c.rest, "rest");
    ExpectAt(window->GetEndTransform(), c.end, "end");
    ExpectAt(window->GetRootTransform(), c.start, "waiting");
    window->Open(false);
    ExpectAt(window->GetRootTransform(), c.atOpen, "opened");
    EXPECT_NEAR(TimeUntilSettled(*window), c.showSeconds, 0.015f);
    ExpectAt(window->GetRootTransform(), c.rest, "shown");
    EXPECT_TRUE(window->IsOpen());
    window->Close(false);
    EXPECT_NEAR(TimeUntilSettled(*window), c.hideSeconds, 0.015f);
    EXPECT_TRUE(window->IsHidden());
    EXPECT_FALSE(window->IsOpen());
    ExpectAt(window->GetRootTransform(), c.start, "hidden, ready for the next show");
  }
}

// Regression: a window placed in pixels that fades in stood at the origin,
// because it waited at the start's screen fractions (0, 0) and a fade never moves it.
TEST_F(WindowBaseTest, PixelPlacedWindowFadesInAtItsOwnPlace) {
  auto window = Make("_typeOpen='SH_FADE' _typePos='POS_IN_PIX' _position='300 250'");
  window->Open(false);
  FrameTime = 0.05f;
  window->Update();
  window->Update();
  EXPECT_LT(window->GetGuiTree().GetRoot()->GetAlpha(), 1.0f);
  const JS_TRANSFORM3 world = window->GetGuiTree().GetRoot()->GetTransform()->GetWorld();
  EXPECT_FLOAT_EQ(world.position.x, 300.0f);
  EXPECT_FLOAT_EQ(world.position.y, 250.0f);
}

TEST_F(WindowBaseTest, DescriptionAttributesAndTheirDefaults) {
  struct Case {
    const char* attributes;
    float show, hide;
    bool modal;
    uint32_t layer;
  };
  const std::vector<Case> cases = {
      {"", 0.5f, 0.5f, false, 0},
      {"_timeShow='0.8'", 0.8f, 0.8f, false, 0},
      {"_timeShow='0.8' _timeHide='0.2'", 0.8f, 0.2f, false, 0},
      {"_typeOpen='SH_MOMENTAL' _timeShow='0.8'", 0.5f, 0.5f, false, 0},
      {"_typeClose='SH_MOMENTAL' _timeShow='0.8' _timeHide='0.2'", 0.8f, 0.8f, false, 0},
      {"_modal='yes' layer='3'", 0.5f, 0.5f, true, 3},
      {"_modal='0' layer='3' _layer='4000000000'", 0.5f, 0.5f, false, 4000000000u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attributes);
    auto window = Make(c.attributes);
    EXPECT_EQ(window->GetName(), "w");
    EXPECT_FLOAT_EQ(window->GetShowTime(), c.show);
    EXPECT_FLOAT_EQ(window->GetHideTime(), c.hide);
    EXPECT_EQ(window->IsModal(), c.modal);
    EXPECT_EQ(window->GetLayer(), c.layer);
  }
  JCWindow_Simple plain;
  EXPECT_EQ(plain.GetName(), "gWidnow");
  EXPECT_EQ(plain.GetOpenEffect(), kEffectMoveDown);
  EXPECT_EQ(plain.GetPositionMode(), kPosMiddleScreen);
}

TEST_F(WindowBaseTest, BotsFromTheDescriptionAreMadeAtEachOpening) {
  const std::string gui =
      "<GUI><IMAGE ID='1'><FILE>data/share/image/gui icon_star.png</FILE></IMAGE>"
      "<IMAGE ID='2'><FILE>data/share/image/gui icon_star.png</FILE></IMAGE></GUI>"
      "<bots>"
      "<bot><p key='type' value='show'/><p key='gui' value='1|2'/><p key='time' value='0.2'/></bot>"
      "<bot><p key='type' value='move'/><p key='gui' value='2'/><p key='position_begin' value='0 0'/>"
      "<p key='position_end' value='10 20'/><p key='time' value='0.1'/></bot>"
      "<bot><p key='type' value='hide'/><p key='gui' value='1|77'/></bot>"
      "<bot><p key='type' value='move'/><p key='gui' value='99'/></bot>"
      "<bot><p key='type' value='spin'/><p key='gui' value='1'/></bot>"
      "</bots>"
      "<sounds><item id='1' sound='a'/><item id='2' sound='b'/><item id='1' sound='c'/></sounds>";
  auto window = Make("_typeOpen='SH_MOMENTAL'", gui);
  EXPECT_EQ(window->GetBotDescriptions().size(), 5u);
  EXPECT_EQ(window->GetClickSound(1), "c");
  EXPECT_EQ(window->GetClickSound(2), "b");
  EXPECT_EQ(window->GetClickSound(3), "");
  for (int opening = 0; opening < 2; ++opening) {
    window->Open(false);
    // Two show bots, one move, one hide (widget 77 is missing; so is 99).
    EXPECT_EQ(window->GetGuiBots().Size(), 4u);
    FrameTime = 0.05f;
    for (int i = 0; i < 10; ++i) window->Update();
    const JS_VECTOR3& p = window->GetGuiTree().FindById(2)->GetTransform()->position;
    EXPECT_FLOAT_EQ(p.x, 10.0f);
    EXPECT_FLOAT_EQ(p.y, 20.0f);
    window->Close(true);
    window->Update();
  }
}

TEST_F(WindowBaseTest, BackgroundColourRunsFromStartToEndAndBack) {
  auto window = Make("_typeOpen='SH_FADE' _typeClose='SH_FADE' _timeShow='0.2'",
                     "<background START_COLOR='255 0 0 0' END_COLOR='0 0 0 0' SIZE='1024 768'>"
                     "data/share/image/gui black.png</background>");
  G_SPRITE* background = window->GetBackground();
  ASSERT_NE(background, nullptr);
  EXPECT_EQ(background->GetColor(), 0xFF000000u);
  EXPECT_FLOAT_EQ(background->GetWidth(), 1024.0f);
  window->Open(false);
  TimeUntilSettled(*window);
  EXPECT_EQ(background->GetColor(), 0x00000000u);
  window->Close(false);
  TimeUntilSettled(*window);
  EXPECT_EQ(background->GetColor(), 0xFF000000u);
}

// Regression: a second description read while the window was open replaced
// the backdrop that its colour effect was driving (freed under the running
// bot), left the first widgets to nobody, and showed the new ones without
// their textures.
TEST_F(WindowBaseTest, ASecondDescriptionReplacesBackdropAndWidgetsInPlace) {
  auto window = Make("_typeOpen='SH_FADE' _typeClose='SH_FADE' _timeShow='0.4'",
                     "<GUI><IMAGE ID='1'><FILE>data/share/image/gui icon_star.png</FILE></IMAGE></GUI>"
                     "<background START_COLOR='255 0 0 0' END_COLOR='0 0 0 0' SIZE='1024 768'>"
                     "data/share/image/gui black.png</background>"
                     "<bots><bot><p key='type' value='move'/><p key='gui' value='1'/>"
                     "<p key='position_begin' value='0 0'/><p key='position_end' value='10 20'/>"
                     "<p key='time' value='0.4'/></bot></bots>");
  G_SPRITE* background = window->GetBackground();
  ASSERT_NE(background, nullptr);
  window->Prepare();
  EXPECT_TRUE(Loaded(kGuiImages + "black.png"));
  window->Open(false);
  FrameTime = 0.05f;
  window->Update();
  window->Update();
  ASSERT_TRUE(window->IsInTransition());
  pugi::xml_document second;
  ASSERT_TRUE(second.load_string(
      "<window><GUI><IMAGE ID='1'><FILE>data/share/image/gui icon_coin.png</FILE></IMAGE></GUI>"
      "<background START_COLOR='255 0 0 0' END_COLOR='0 0 0 0'>data/share/image/gui card_slot.png</background>"
      "</window>"));
  window->LoadXml(second.document_element());
  // The same backdrop object, now on its new texture; the old one is given back.
  EXPECT_EQ(window->GetBackground(), background);
  EXPECT_EQ(background->GetName(), kGuiImages + "card_slot.png");
  EXPECT_TRUE(Loaded(kGuiImages + "card_slot.png"));
  EXPECT_TRUE(Loaded(kGuiImages + "icon_coin.png"));
  EXPECT_TRUE(window->GetGuiBots().Size() == 0u);
  TimeUntilSettled(*window);
  EXPECT_EQ(background->GetColor(), 0x00000000u);
  ASSERT_NE(window->GetGuiTree().FindById(1), nullptr);
  EXPECT_EQ(window->GetGuiTree().GetRoot()->GetChildren().size(), 1u);
  window->Close(true);
  TimeUntilSettled(*window);
  window->FinishHide(false);
  EXPECT_FALSE(Loaded(kGuiImages + "card_slot.png"));
  EXPECT_FALSE(Loaded(kGuiImages + "icon_coin.png"));
  window->Open(false);
  EXPECT_EQ(window->GetGuiBots().Size(), 1u);  // the first description's bots still serve
}

TEST_F(WindowBaseTest, CallbacksRunInTheirOrderAndReleaseWaitsForTheHide) {
  auto window = Make("_typeOpen='SH_FADE' _typeClose='SH_FADE' _timeShow='0.1'",
                     "<GUI><IMAGE ID='1'><FILE>data/share/image/gui icon_star.png</FILE></IMAGE></GUI>");
  static std::vector<int> order;
  order.clear();
  for (int i = 0; i < 8; ++i) {
    window->SetCallback(i, reinterpret_cast<void*>(static_cast<intptr_t>(i)),
                        [](void* index) { order.push_back(static_cast<int>(reinterpret_cast<intptr_t>(index))); });
  }
  window->Prepare();
  EXPECT_TRUE(Loaded(kGuiImages + "icon_star.png"));
  window->Open(false);
  window->Open(false);  // already open: nothing
  TimeUntilSettled(*window);
  window->Deactivate();
  window->Activate();
  window->Close(false);
  window->FinishHide(false);  // during the hide: deferred
  EXPECT_TRUE(window->IsLoaded());
  EXPECT_TRUE(window->IsReleaseDeferred());
  TimeUntilSettled(*window);
  window->Close(false);  // closed already: nothing
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 6, 7, 3, 4, 5}));
  EXPECT_FALSE(window->IsLoaded());
  EXPECT_EQ(Users(kGuiImages + "icon_star.png"), 0);
  EXPECT_FALSE(Loaded(kGuiImages + "icon_star.png"));
  // Drawable again after a new preparation.
  window->Prepare();
  EXPECT_TRUE(Loaded(kGuiImages + "icon_star.png"));
  window->FinishHide(true);
  EXPECT_FALSE(window->IsLoaded());
}

TEST_F(WindowBaseTest, PressDuringAnEffectIsTakenAndOnSecondRunsOncePerSecond) {
  struct Counting : JCWindow_Simple {
    void OnSecond() override { ++seconds; }
    int seconds = 0;
  };
  Counting window;
  ASSERT_TRUE(document.load_string("<window _typeOpen='SH_FADE' _timeShow='0.5'/>"));
  window.LoadDescription(document.document_element());
  window.Open(false);
  EXPECT_EQ(window.OnPointerDown(1), JCWindow::InputTaken());
  EXPECT_EQ(window.OnPointerUp(1), nullptr);
  EXPECT_EQ(window.OnPointerMove(), nullptr);
  FrameTime = 0.3f;
  for (int i = 0; i < 7; ++i) window.Update();  // 2.1 s: the counter reaches 1.0 at 1.2 and 2.4
  EXPECT_EQ(window.seconds, 1);
  FrameTime = 2.5f;
  window.Update();  // the remainder beyond 1.0 is dropped
  EXPECT_EQ(window.seconds, 2);
  FrameTime = 0.5f;
  window.Update();
  EXPECT_EQ(window.seconds, 2);
}

// A window opened at once, with no delay, is at its place and takes input
// before its first update (the first frame after loading can be long, and a
// press in it was lost); its "shown" still comes with that update. With a
// delay it waits as before.
TEST_F(WindowBaseTest, OpenedAtOnceItTakesInputBeforeItsFirstUpdate) {
  static int shown = 0;
  shown = 0;
  auto window = Make("_typeOpen='SH_FADE' _timeShow='0.3'");
  window->SetCallback(kCallbackShown, nullptr, [](void*) { ++shown; });
  window->Open(true);
  EXPECT_FALSE(window->IsInTransition());
  EXPECT_EQ(window->OnPointerDown(1), nullptr);
  EXPECT_FLOAT_EQ(window->GetRootTransform().position.x, window->GetRestTransform().position.x);
  EXPECT_EQ(shown, 0);
  FrameTime = 0.05f;
  window->Update();
  EXPECT_EQ(shown, 1);

  auto delayed = Make("_typeOpen='SH_FADE' _timeShow='0.3' _delayShow='0.2'");
  delayed->Open(true);
  EXPECT_TRUE(delayed->IsInTransition());
  EXPECT_EQ(delayed->OnPointerDown(1), JCWindow::InputTaken());
}

// A window closed before its show has ended hides without ever counting as
// shown: the show's end, still due, neither ends the hide's transition nor
// brings the hide's move to its end early.
TEST_F(WindowBaseTest, ClosedDuringItsShowTheWindowHidesWithoutBeingShown) {
  auto window = Make("_typeOpen='SH_MOVE_DOWN' _typeClose='SH_MOVE_LEFT' _timeShow='0.4' _timeHide='0.6'");
  static int shown = 0;
  shown = 0;
  window->SetCallback(kCallbackShown, nullptr, [](void*) { ++shown; });
  window->Open(false);
  FrameTime = 0.1f;
  window->Update();
  window->Close(false);
  for (int i = 0; i < 4; ++i) window->Update();  // past the show's end
  EXPECT_EQ(shown, 0);
  EXPECT_TRUE(window->IsInTransition());
  EXPECT_EQ(window->OnPointerDown(1), JCWindow::InputTaken());
  EXPECT_GT(window->GetRootTransform().position.x, -512.0f);  // still on its way out
  EXPECT_NEAR(TimeUntilSettled(*window), 0.2f, 0.015f);
  EXPECT_TRUE(window->IsHidden());
  EXPECT_EQ(shown, 0);
}

TEST_F(WindowBaseTest, WidgetCallbackInputLockAndEventBots) {
  struct CountingBot : JC_BASE {
    int32_t OnMessage(int32_t message, float, float, float, void* d) override {
      messages.push_back(message);
      if (message == kMsgPointerDown) code = static_cast<int32_t>(reinterpret_cast<intptr_t>(d));
      return 0;
    }
    std::vector<int32_t> messages;
    int32_t code = 0;
  };
  auto window = Make("_typeOpen='SH_MOMENTAL' _typeClose='SH_MOMENTAL'",
                     "<GUI><BUTTON5 ID='7' TEXTURE='data/share/image/gui button_teal.png'>"
                     "<POSITION>512 384</POSITION></BUTTON5></GUI>");
  static std::vector<int32_t> clicks;
  clicks.clear();
  window->SetWidgetCallback(kGuiPress, nullptr, [](void*, int32_t id) { clicks.push_back(-id); });  // refused
  window->SetWidgetCallback(kGuiClick, nullptr, [](void*, int32_t id) { clicks.push_back(id); });
  auto bot = std::make_unique<CountingBot>();
  CountingBot* events = bot.get();
  window->AddBot(std::move(bot));
  window->Prepare();
  window->Open(true);
  FrameTime = 0.05f;
  window->Update();
  ASSERT_FALSE(window->IsInTransition());
  auto click = [&] {
    JS_PLATFORM_EVENT event;
    event.kind = JS_PLATFORM_EVENT::Kind::PointerMove;
    event.x = 1024;  // the root stands at the centre: the button at 1024, 768
    event.y = 768;
    input->HandleEvent(event, nullptr);
    window->OnPointerMove();
    event.kind = JS_PLATFORM_EVENT::Kind::ButtonDown;
    event.key = 1;
    input->HandleEvent(event, nullptr);
    window->OnPointerDown(1);
    Tick();
    event.kind = JS_PLATFORM_EVENT::Kind::ButtonUp;
    input->HandleEvent(event, nullptr);
    window->OnPointerUp(1);
    Tick();
  };
  click();
  EXPECT_EQ(clicks, std::vector<int32_t>{7});
  EXPECT_EQ(events->code, 1);
  EXPECT_EQ(events->messages, (std::vector<int32_t>{kMsgLoadResources, kMsgUpdate, kMsgPointerMove, kMsgPointerDown,
                                                    kMsgPointerUp}));
  window->SetInputLocked(true);
  click();
  EXPECT_EQ(clicks, std::vector<int32_t>{7});
  EXPECT_EQ(events->messages.size(), 5u);
  EXPECT_TRUE(window->RemoveBot(events));
  EXPECT_FALSE(window->RemoveBot(events));
  std::unique_ptr<CountingBot> back(events);  // the caller owns it again
}

}  // namespace
}  // namespace QOR
