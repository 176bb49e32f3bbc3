// The globals' window switch through the black screen, and their sounds: the
// group "sounds" played by name, from game code and from a window's click.
#include "game/shell/gcGlobals.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <pugixml.hpp>

#include "engine/core/JCCallback.h"
#include "engine/gui/JCWindowManager.h"
#include "engine/gui/JCWindow_Simple.h"
#include "engine/media/sound/JCSound.h"
#include "engine/media/sound/JCSoundBank.h"
#include "engine/media/sound/JCSoundBankSet.h"
#include "tests/game/shell/GlobalsFolder.h"
#include "tests/media/SoundTestSupport.h"

namespace {

using QOR::gcGlobals;
using qor_test::GlobalsFolder;

std::unique_ptr<QOR::JCWindow> SimpleCreator(const pugi::xml_document& description) {
  auto window = std::make_unique<QOR::JCWindow_Simple>();
  window->LoadDescription(description.document_element());
  return window;
}

QOR::JCWindow* AddWindow(QOR::JCWindowManager& windows, const std::string& xml) {
  pugi::xml_document description;
  EXPECT_TRUE(description.load_string(xml.c_str()));
  return windows.AddWindow(SimpleCreator(description));
}

// Globals started on the folder's tree, their windows made as simple ones.
bool InitWithSimpleWindows(gcGlobals& globals) {
  globals.SetDefaultWindowCreator(&SimpleCreator);
  globals.SetDesktopSize([](int32_t& w, int32_t& h) { w = 1280, h = 1024; });
  globals.SetScreenModeSetter([](int32_t, int32_t, bool, bool) {});
  return globals.Init("game.plist");
}

void Frames(QOR::JCWindowManager& windows, int count) {
  QOR::FrameTime = 0.05f;
  for (int i = 0; i < count; ++i) windows.Update();
  QOR::FrameTime = 0.0f;
}

TEST(gcGlobalsWindows, FadeSwitchWindowCoversTheCloseWithTheBlackScreen) {
  GlobalsFolder folder("pair");
  gcGlobals globals;
  ASSERT_TRUE(InitWithSimpleWindows(globals));
  QOR::JCWindowManager& windows = *globals.GetWindowManager();
  AddWindow(windows,
            R"(<window _type="G_WINDOW_SIMPLE" _name="window_black_screen" _typeOpen="SH_FADE" _typeClose="SH_FADE"
                 _typePos="POS_MIDDLE_SCREEN" _timeShow="0.25" _timeHide="0.25" _modal="1" layer="100"><GUI/></window>)");
  AddWindow(windows, R"(<window _type="G_WINDOW_SIMPLE" _name="screen" _typeOpen="SH_FADE" _typeClose="SH_FADE"
                          _typePos="POS_MIDDLE_SCREEN" _timeShow="0.25" _timeHide="0.25" layer="1"><GUI/></window>)");
  windows.OpenWindow("screen", true);
  Frames(windows, 2);
  ASSERT_NE(windows.FindOpenWindow("screen"), nullptr);

  int shown = 0;
  globals.FadeSwitchWindow("screen", &shown, [](void* count) { ++*static_cast<int*>(count); });
  EXPECT_EQ(shown, 0);  // not before the black screen has shown
  Frames(windows, 20);
  EXPECT_EQ(shown, 1);
  EXPECT_NE(windows.FindOpenWindow("window_black_screen"), nullptr);
  EXPECT_EQ(windows.FindOpenWindow("screen"), nullptr);

  // A name the manager lacks still brings the black screen; nothing fails.
  windows.CloseAll(false);
  Frames(windows, 20);
  ASSERT_EQ(windows.FindOpenWindow("window_black_screen"), nullptr);
  globals.FadeSwitchWindow("no_such_window", &shown, [](void* count) { ++*static_cast<int*>(count); });
  Frames(windows, 20);
  EXPECT_EQ(shown, 2);
  globals.Shutdown();
  // Without a window manager it does nothing.
  globals.FadeSwitchWindow("screen", &shown, [](void* count) { ++*static_cast<int*>(count); });
  EXPECT_EQ(shown, 2);
}

// A data tree without the black screen: the switch still happens, at once and
// without the fade, so the player is never left on an empty screen.
TEST(gcGlobalsWindows, FadeSwitchWindowWithoutTheBlackScreenSwitchesAtOnce) {
  GlobalsFolder folder("pair");
  gcGlobals globals;
  ASSERT_TRUE(InitWithSimpleWindows(globals));
  QOR::JCWindowManager& windows = *globals.GetWindowManager();
  AddWindow(windows, R"(<window _type="G_WINDOW_SIMPLE" _name="window_black_screem" _typeOpen="SH_FADE"
                          _typeClose="SH_FADE" _typePos="POS_MIDDLE_SCREEN" _timeShow="0.25" _timeHide="0.25"
                          _modal="1" layer="100"><GUI/></window>)");
  AddWindow(windows, R"(<window _type="G_WINDOW_SIMPLE" _name="screen" _typeOpen="SH_FADE" _typeClose="SH_FADE"
                          _typePos="POS_MIDDLE_SCREEN" _timeShow="0.25" _timeHide="0.25" layer="1"><GUI/></window>)");
  AddWindow(windows, R"(<window _type="G_WINDOW_SIMPLE" _name="next" _typeOpen="SH_FADE" _typeClose="SH_FADE"
                          _typePos="POS_MIDDLE_SCREEN" _timeShow="0.25" _timeHide="0.25" layer="1"><GUI/></window>)");
  windows.OpenWindow("screen", true);
  Frames(windows, 2);

  struct Switch {
    QOR::JCWindowManager* windows;
    int calls = 0;
  } opened{&windows};
  globals.FadeSwitchWindow("screen", &opened, [](void* context) {
    auto* self = static_cast<Switch*>(context);
    ++self->calls;
    self->windows->OpenWindow("next", false);
  });
  EXPECT_EQ(opened.calls, 1);  // at once: no black screen will ever call it
  Frames(windows, 20);
  EXPECT_EQ(opened.calls, 1);
  EXPECT_EQ(windows.FindOpenWindow("screen"), nullptr);
  EXPECT_NE(windows.FindOpenWindow("next"), nullptr);
  EXPECT_EQ(windows.FindOpenWindow("window_black_screem"), nullptr);
  // Without a function there is nothing to call; the window still closes.
  globals.FadeSwitchWindow("next", nullptr, nullptr);
  Frames(windows, 20);
  EXPECT_EQ(windows.FindOpenWindow("next"), nullptr);
  globals.Shutdown();
}

TEST(gcGlobalsSounds, PlaySoundAndTheWindowClickPlayTheGroupSounds) {
  soundtest::LoopbackSound audio;
  GlobalsFolder folder("pair");
  gcGlobals globals;
  globals.SetDesktopSize([](int32_t& w, int32_t& h) { w = 1280, h = 1024; });
  globals.SetScreenModeSetter([](int32_t, int32_t, bool, bool) {});
  ASSERT_TRUE(globals.Init("game.plist"));
  pugi::xml_document document;
  ASSERT_TRUE(document.load_string(R"(<sound>
      <group name="sounds"><item name="click" path="x click.ogg"/><item name="pop" path="x pop.ogg"/></group>
      <group name="music"><item name="click" path="x click.ogg"/></group></sound>)"));
  QOR::JCSoundBankSet& banks = *globals.GetSoundBanks();
  banks.Load(document.document_element());
  QOR::JCSoundRecord* click = banks.FindBank("sounds")->FindRecord("click");
  QOR::JCSoundRecord* pop = banks.FindBank("sounds")->FindRecord("pop");
  QOR::JCSoundRecord* music = banks.FindBank("music")->FindRecord("click");
  click->sound = audio.Make("click.ogg", true);
  pop->sound = audio.Make("click.ogg", true);
  music->sound = audio.Make("click.ogg", true);

  globals.PlaySound("click");
  EXPECT_TRUE(click->sound->IsPlaying());
  EXPECT_FALSE(music->sound->IsPlaying());  // only the group "sounds"
  globals.PlaySound("no_such_sound");       // nothing, no failure
  // The window manager's click callback, with its installer as the owner.
  PlayWindowSound(&globals, "pop");
  EXPECT_TRUE(pop->sound->IsPlaying());
  EXPECT_FALSE(music->sound->IsPlaying());
  PlayWindowSound(&globals, "");

  // Without sound banks both do nothing.
  for (QOR::JCSoundRecord* record : {click, pop, music}) record->sound = nullptr;
  globals.Shutdown();
  globals.PlaySound("click");
  PlayWindowSound(&globals, "click");
}

}  // namespace
