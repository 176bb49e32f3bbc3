// The window manager over the shipped window list: opening and closing by
// name, layer order, modal windows, the queue, the listener texts, the
// registry, and the hazards of opening and closing from inside its walks.
#include "engine/gui/JCWindowManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/EnsureXmlLoaded.h"
#include "engine/gui/JCWindow_Confirm.h"
#include "engine/gui/JCWindow_Simple.h"
#include "tests/gui/WindowTestSupport.h"

namespace QOR {
namespace {

class WindowManagerTest : public WindowTest {
 protected:
  // A window of the given name and layer, immediate effects, added to the manager.
  JCWindow* Add(const std::string& name, uint32_t layer, bool modal = false) {
    pugi::xml_document document;
    const std::string xml = "<window _name='" + name + "' layer='" + std::to_string(layer) + "' _modal='" +
                            (modal ? "1" : "0") + "' _typeOpen='SH_MOMENTAL' _typeClose='SH_MOMENTAL'/>";
    EXPECT_TRUE(document.load_string(xml.c_str()));
    auto window = std::make_unique<JCWindow_Simple>();
    window->LoadDescription(document.document_element());
    return manager->AddWindow(std::move(window));
  }
};

TEST_F(WindowManagerTest, TheShippedListMakesEveryWindowItNames) {
  manager->LoadWindows(kWindowList);
  ASSERT_NE(manager->FindWindow("simple"), nullptr);
  ASSERT_NE(manager->FindWindow("confirm"), nullptr);
  EXPECT_NE(dynamic_cast<JCWindow_Confirm*>(manager->FindWindow("confirm")), nullptr);
  EXPECT_EQ(manager->FindWindow("simple")->GetManager(), manager.get());
  EXPECT_EQ(manager->FindWindow("nothing"), nullptr);
  EXPECT_EQ(manager->OpenWindow("nothing", false), nullptr);
  EXPECT_EQ(manager->CloseWindow("simple", false), nullptr);
  // Without a default creator no list loads.
  JCWindowManager bare(nullptr, nullptr);
  bare.LoadWindows(kWindowList);
  EXPECT_EQ(bare.GetWindowCount(), 0u);
}

TEST_F(WindowManagerTest, RegistryMakesRegisteredTypesOnly) {
  EXPECT_NE(dynamic_cast<JCWindow_Confirm*>(FindWindowCreator("G_WINDOW_CONFIRM").get()), nullptr);
  EXPECT_EQ(FindWindowCreator("g_window_confirm"), nullptr);
  EXPECT_EQ(FindWindowCreator("G_WINDOW_SIMPLE"), nullptr);
  RegisterWindowType("TEST_SIMPLE", [] { return std::unique_ptr<JCWindow>(new JCWindow_Simple); });
  EXPECT_NE(FindWindowCreator("TEST_SIMPLE"), nullptr);
}

TEST_F(WindowManagerTest, LayerOrderStaysStableWhenWindowsOfOneLayerOpenAndClose) {
  Add("a", 5);
  Add("b", 5);
  Add("low", 1);
  Add("top", 9);
  Add("c", 5);
  for (const char* name : {"a", "low", "b", "top", "c"}) manager->OpenWindow(name, false);
  EXPECT_EQ(Names(), (std::vector<std::string>{"top", "c", "b", "a", "low"}));
  manager->CloseWindow("b", false);
  Run(0.2f);
  EXPECT_EQ(Names(), (std::vector<std::string>{"top", "c", "a", "low"}));
  manager->OpenWindow("b", false);
  EXPECT_EQ(Names(), (std::vector<std::string>{"top", "b", "c", "a", "low"}));
  manager->CloseWindow("c", false);
  manager->CloseWindow("top", false);
  Step();  // at most one window leaves per frame
  EXPECT_EQ(Names().size(), 4u);
  Step();
  EXPECT_EQ(Names(), (std::vector<std::string>{"b", "a", "low"}));
}

// A window on top that is still coming in or going away takes the press
// without acting on it, modal or not: the shown windows behind it get nothing
// (the press is not meant for what the window will cover). A window opened at
// once, with no delay, stands at once and takes input at once: a press it
// does not take goes on to the windows behind.
TEST_F(WindowManagerTest, AWindowComingInOrGoingAwayTakesThePressFromTheWindowsBehind) {
  struct Counting : JCWindow_Simple {
    JS_GUI_EVENT* OnPointerDown(int32_t code) override {
      ++presses;
      return JCWindow_Simple::OnPointerDown(code);
    }
    int presses = 0;
  };
  const auto add = [&](const std::string& name, uint32_t layer, bool modal, const std::string& effect) {
    pugi::xml_document document;
    const std::string xml = "<window _name='" + name + "' layer='" + std::to_string(layer) + "' _modal='" +
                            (modal ? "1" : "0") + "' _typeOpen='" + effect + "' _typeClose='" + effect +
                            "' _timeShow='0.4'/>";
    EXPECT_TRUE(document.load_string(xml.c_str()));
    auto window = std::make_unique<Counting>();
    window->LoadDescription(document.document_element());
    return static_cast<Counting*>(manager->AddWindow(std::move(window)));
  };
  Counting* menu = add("menu", 1, false, "SH_FADE");
  Counting* bar = add("bar", 2, false, "SH_MOVE_DOWN");
  Counting* logo = add("logo", 2, false, "SH_FADE");
  Counting* flash = add("flash", 2, false, "SH_MOMENTAL");
  Counting* dialog = add("dialog", 3, true, "SH_FADE");
  manager->OpenWindow("menu", true);
  Run(0.1f);
  ASSERT_FALSE(menu->IsInTransition());

  struct Row {
    const char* name;
    const char* opening;  // the window coming in over the menu, if any
    const char* closing;  // the window going away over the menu, if any
    bool menuPressed;
  };
  const Row rows[] = {
      {"a bar moving in", "bar", nullptr, false},
      {"a logo fading in", "logo", nullptr, false},
      {"a modal dialog coming in", "dialog", nullptr, false},
      {"a bar going away", nullptr, "bar", false},
      {"a window shown at once", "flash", nullptr, true},
      {"nothing over the menu", nullptr, nullptr, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    if (row.closing) {
      manager->OpenWindow(row.closing, true);
      Run(0.1f);
      manager->CloseWindow(row.closing, false);
      Step();
    }
    if (row.opening) {
      manager->OpenWindow(row.opening, false);
      Step();
    }
    const int before = menu->presses;
    EXPECT_EQ(manager->OnPointerDown(1), !row.menuPressed);
    EXPECT_EQ(menu->presses - before, row.menuPressed ? 1 : 0);
    manager->CloseAll(true);
    Run(1.0f);
    manager->OpenWindow("menu", true);
    Run(0.1f);
  }
  EXPECT_EQ(bar->presses, 2);
  EXPECT_EQ(logo->presses, 1);
  EXPECT_EQ(flash->presses, 1);
  EXPECT_EQ(dialog->presses, 1);
  // Once the bar has come in, a press it does not take reaches the menu.
  manager->OpenWindow("bar", false);
  Run(0.5f);
  ASSERT_FALSE(bar->IsInTransition());
  const int before = menu->presses;
  EXPECT_FALSE(manager->OnPointerDown(1));
  EXPECT_EQ(menu->presses - before, 1);
}

TEST_F(WindowManagerTest, AModalWindowTakesThePointer) {
  manager->LoadWindows(kWindowList);
  manager->OpenWindow("simple", true);
  Run(0.1f);
  manager->OpenWindow("confirm", false);
  // A press during its show is taken, and reaches nothing behind.
  EXPECT_TRUE(Down());
  Tick();
  Run(0.5f);
  JCWindow* simple = manager->FindWindow("simple");
  JCWindow* confirm = manager->FindWindow("confirm");
  EXPECT_TRUE(confirm->IsActive());
  EXPECT_FALSE(simple->IsActive());
  // Empty space: the modal window takes it all the same.
  EXPECT_TRUE(Move(20, 20));
  EXPECT_TRUE(Down());
  Tick();
  EXPECT_TRUE(Up());
  Tick();
  EXPECT_EQ(simple->GetGuiTree().GetLastEvent(), nullptr);
  manager->CloseWindow("confirm", true);
  Run(0.1f);
  EXPECT_EQ(Names(), std::vector<std::string>{"simple"});
  EXPECT_TRUE(simple->IsActive());
  // Without a modal window, empty space is nobody's.
  EXPECT_FALSE(Move(20, 20));
  EXPECT_FALSE(Down());
}

// A window on top that is going away takes a press and lets it reach nothing
// behind it, modal or not (so does one coming in: see the table above).
TEST_F(WindowManagerTest, APressWhileTheTopWindowHidesReachesNothingBehindIt) {
  manager->LoadWindows(kWindowList);
  manager->OpenWindow("confirm", true);
  Run(0.5f);
  pugi::xml_document document;
  ASSERT_TRUE(document.load_string("<window _name='top' layer='1000' _modal='0' _typeOpen='SH_MOMENTAL' "
                                   "_typeClose='SH_FADE' _timeHide='1'/>"));
  auto window = std::make_unique<JCWindow_Simple>();
  window->LoadDescription(document.document_element());
  JCWindow* top = manager->AddWindow(std::move(window));
  ASSERT_FALSE(top->IsModal());
  manager->OpenWindow("top", true);
  Run(0.2f);
  manager->CloseWindow("top", false);
  Step();
  texts.clear();
  Click(512 - 120, 384 + 40);  // the confirm window's yes, behind the hiding window
  Step();
  EXPECT_EQ(texts, std::vector<std::string>{}) << "the press reached the window behind";
  EXPECT_NE(manager->FindOpenWindow("confirm"), nullptr);
  // Gone, the window lets the press through.
  Run(1.5f);
  texts.clear();
  Click(512 - 120, 384 + 40);
  Run(0.5f);
  EXPECT_EQ(texts, (std::vector<std::string>{"click.confirm.3", "close.confirm"}));
}

TEST_F(WindowManagerTest, ThreeWindowsQueuedInOneFrameOpenInOrder) {
  Add("one", 1);
  Add("two", 1);
  Add("three", 1);
  manager->QueueWindow("one", false);
  manager->QueueWindow("two", false);
  manager->QueueWindow("three", false);
  EXPECT_EQ(Names(), std::vector<std::string>{"one"});
  Run(0.1f);
  EXPECT_EQ(Names(), std::vector<std::string>{"one"});
  manager->CloseWindow("one", false);
  Run(0.1f);
  EXPECT_EQ(Names(), std::vector<std::string>{"two"});
  manager->CloseWindow("two", false);
  Run(0.1f);
  EXPECT_EQ(Names(), std::vector<std::string>{"three"});
  manager->CloseWindow("three", false);
  Run(0.1f);
  EXPECT_TRUE(Names().empty());
  EXPECT_TRUE(manager->GetQueue().empty());
  EXPECT_EQ(texts, (std::vector<std::string>{"open.one", "close.one", "open.two", "close.two", "open.three",
                                             "close.three"}));
}

TEST_F(WindowManagerTest, ListenerTextsAreExact) {
  manager->LoadWindows(kWindowList);
  manager->OpenWindow("simple", true);
  manager->OpenWindow("simple", true);  // open already: no second text
  manager->OpenWindow("confirm", true);
  Run(0.1f);
  Click(512 - 120, 384 + 40);  // the confirm window's yes
  Run(0.5f);
  EXPECT_EQ(texts, (std::vector<std::string>{"open.simple", "open.confirm", "click.confirm.3", "close.confirm"}));
}

TEST_F(WindowManagerTest, ConfirmWindowAnswersYesNoAndClose) {
  manager->LoadWindows(kWindowList);
  struct Case {
    int32_t x, y;
    bool yes;
    int32_t result;
  };
  const std::vector<Case> cases = {{512 - 120, 384 + 40, true, 1}, {512 + 120, 384 + 40, false, -1},
                                   {512 + 236, 384 - 146, false, 0}};
  struct Answers {
    std::vector<int32_t> results;
    std::vector<bool> yes;
  } answers;
  for (const Case& c : cases) {
    answers = {};
    JCWindow_Confirm* confirm = manager->OpenConfirm(
        "confirm", &answers, [](void* a, int32_t r) { static_cast<Answers*>(a)->results.push_back(r); }, false);
    ASSERT_NE(confirm, nullptr);
    ASSERT_NE(confirm->GetMessageLabel(), nullptr);
    manager->OpenConfirmYesNo(
        "confirm", &answers, [](void* a, bool y) { static_cast<Answers*>(a)->yes.push_back(y); }, false);
    Run(0.5f);
    Click(c.x, c.y);
    EXPECT_EQ(answers.results, std::vector<int32_t>{c.result});
    EXPECT_EQ(answers.yes, std::vector<bool>{c.yes});
    Run(0.5f);
    EXPECT_TRUE(Names().empty());
  }
  // Another kind of window opens, but takes no callback.
  EXPECT_EQ(manager->OpenConfirm("simple", nullptr, nullptr, false), nullptr);
  EXPECT_TRUE(manager->FindWindow("simple")->IsOpen());
  EXPECT_EQ(manager->OpenConfirm("nothing", nullptr, nullptr, false), nullptr);
}

TEST_F(WindowManagerTest, ConfirmWithoutAMessageLabelStillAnswers) {
  pugi::xml_document document;
  ASSERT_TRUE(document.load_string("<window _type='G_WINDOW_CONFIRM' _name='bare'/>"));
  JCWindow* window = manager->AddWindow(manager->CreateWindowByType(document));
  auto* confirm = dynamic_cast<JCWindow_Confirm*>(window);
  ASSERT_NE(confirm, nullptr);
  EXPECT_EQ(confirm->GetMessageLabel(), nullptr);
  int32_t result = 7;
  manager->OpenConfirm("bare", &result, [](void* r, int32_t v) { *static_cast<int32_t*>(r) = v; }, true);
  confirm->OnButton(9);  // no answer: stays open
  EXPECT_EQ(result, 7);
  confirm->OnButton(5);
  EXPECT_EQ(result, 0);
}

TEST_F(WindowManagerTest, ClickSoundsGoThroughTheManagersClickCallback) {
  std::vector<std::string> sounds;
  manager->SetClickCallback(&sounds, [](void* s, const std::string& name) {
    static_cast<std::vector<std::string>*>(s)->push_back(name);
  });
  manager->LoadWindows(kWindowList);
  manager->OpenWindow("confirm", true);
  Run(0.1f);
  Click(512 + 120, 384 + 40);
  EXPECT_EQ(sounds, std::vector<std::string>{"button_click"});
}

// Regression: a window whose hide-finished step opened it again was still in
// the open list and was inserted a second time after the walk.
TEST_F(WindowManagerTest, ReopeningAHiddenWindowNotYetRemovedKeepsOneEntry) {
  JCWindow* a = Add("a", 1);
  a->SetCallback(kCallbackHidden, manager.get(),
                 [](void* m) { static_cast<JCWindowManager*>(m)->OpenWindow("a", true); });
  manager->OpenWindow("a", true);
  Run(0.1f);
  manager->CloseWindow("a", true);
  Run(0.1f);
  EXPECT_EQ(Names(), std::vector<std::string>{"a"});
  EXPECT_TRUE(a->IsOpen());
}

// Regression: closing a window whose open still waited for the walk to end
// did nothing, and the window opened after the walk.
TEST_F(WindowManagerTest, ClosingAWindowWhoseOpenIsPendingClosesIt) {
  Add("a", 1);
  JCWindow* b = Add("b", 1);
  JCWindow* a = manager->FindWindow("a");
  a->SetCallback(kCallbackShown, manager.get(), [](void* m) {
    auto* manager = static_cast<JCWindowManager*>(m);
    manager->OpenWindow("b", true);
    EXPECT_NE(manager->CloseWindow("b", true), nullptr);
  });
  manager->OpenWindow("a", true);
  Run(0.3f);
  EXPECT_FALSE(b->IsOpen());
  EXPECT_EQ(Names(), std::vector<std::string>{"a"});
  EXPECT_EQ(texts, (std::vector<std::string>{"open.a", "open.b", "close.b"}));
}

// A bot's callback (the effect's end) that opens and closes windows while the
// window's bot list runs: the walk and the lists stay sound.
TEST_F(WindowManagerTest, BotCallbacksThatOpenAndCloseWindowsWhileTheBotListRuns) {
  JCWindow* a = Add("a", 1);
  Add("b", 2);
  a->SetCallback(kCallbackShown, manager.get(), [](void* m) {
    auto* manager = static_cast<JCWindowManager*>(m);
    manager->CloseWindow("a", false);  // closes itself from its own show's end
    manager->OpenWindow("b", false);
    manager->OpenWindow("a", false);   // open still: nothing
  });
  a->SetCallback(kCallbackHidden, manager.get(),
                 [](void* m) { static_cast<JCWindowManager*>(m)->CloseWindow("b", false); });
  manager->OpenWindow("a", false);
  Run(0.5f);
  EXPECT_TRUE(Names().empty());
  // a hides within the pass of its show's end and leaves first; b, opened
  // then, joins after the walk and leaves closed by a's hide.
  EXPECT_EQ(texts, (std::vector<std::string>{"open.a", "close.a", "open.b", "close.b"}));
}

// A window that runs a hook from its draw step and counts its destruction.
class HookWindow : public JCWindow_Simple {
 public:
  HookWindow(std::function<void()> onDraw, int* destroyed) : onDraw_(std::move(onDraw)), destroyed_(destroyed) {}
  ~HookWindow() override { ++*destroyed_; }
  void OnDraw() override {
    if (onDraw_) onDraw_();
  }

 private:
  std::function<void()> onDraw_;
  int* destroyed_ = nullptr;
};

// Regression: DeleteAll asked for from a window's own code (a click, its show
// or hide step, its draw hook) freed that window while its code still ran and
// while the manager walked its lists. The manager is emptied at once; the
// windows are destroyed once the walk has returned.
TEST_F(WindowManagerTest, DeleteAllFromAWindowsOwnCodeWaitsForTheWalkToEnd) {
  struct Case {
    const char* name;
    std::function<void(JCWindow& window)> setUp;
    std::function<void()> drive;
  };
  static const auto deleteAll = [](void* m) { static_cast<JCWindowManager*>(m)->DeleteAll(); };
  const Case cases[] = {
      {"its click sound, in the pointer walk",
       [this](JCWindow&) {
         manager->SetClickCallback(manager.get(), [](void* m, const std::string&) { deleteAll(m); });
         manager->LoadWindows(kWindowList);
         manager->OpenWindow("confirm", true);
         Run(0.1f);
       },
       [this] { Click(512 + 120, 384 + 40); }},
      {"its shown step, in the update",
       [this](JCWindow& w) {
         w.SetCallback(kCallbackShown, manager.get(), deleteAll);
         manager->OpenWindow("hook", false);
       },
       [this] { Run(1.0f); }},
      {"its hidden step, in the update",
       [this](JCWindow& w) {
         w.SetCallback(kCallbackHidden, manager.get(), deleteAll);
         manager->OpenWindow("hook", true);
         Run(0.1f);
         manager->CloseWindow("hook", false);
       },
       [this] { Run(1.0f); }},
      {"its draw hook, in the draw walk",
       [this](JCWindow&) {
         manager->OpenWindow("other", true);
         manager->OpenWindow("hook", true);
         Run(0.1f);
       },
       [this] { Frame([&] { manager->Draw(); }); }},
      {"its open step, in a queued opening",
       [this](JCWindow& w) { w.SetCallback(kCallbackOpenStarted, manager.get(), deleteAll); },
       [this] {
         EXPECT_EQ(manager->QueueWindow("hook", false), nullptr);
         EXPECT_TRUE(manager->GetQueue().empty());
         Run(0.1f);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    manager = std::make_unique<JCWindowManager>(&TestDefaultCreator, nullptr);
    int destroyed = 0;
    JCWindowManager* m = manager.get();
    const bool fromDraw = std::string(c.name).find("draw") != std::string::npos;
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string("<window _name='hook' layer='3' _typeOpen='SH_FADE' _typeClose='SH_FADE'/>"));
    auto hook = std::make_unique<HookWindow>(
        [m, fromDraw] {
          if (fromDraw) m->DeleteAll();
        },
        &destroyed);
    hook->LoadDescription(document.document_element());
    JCWindow* window = manager->AddWindow(std::move(hook));
    Add("other", 1);
    c.setUp(*window);
    c.drive();
    EXPECT_EQ(manager->GetWindowCount(), 0u);
    EXPECT_TRUE(manager->GetOpenWindows().empty());
    EXPECT_TRUE(manager->GetPendingOpens().empty());
    // Destroyed by the end of the walk (or of the next one, after a call that
    // answers a window), never during it.
    Step();
    EXPECT_EQ(manager->GetRetiredCount(), 0u);
    EXPECT_EQ(destroyed, 1);
    // The emptied manager still works.
    EXPECT_EQ(manager->OpenWindow("hook", false), nullptr);
    Step();
    Frame([&] { manager->Draw(); });
  }
}

// Regression: the draw walk ran without the busy flag, so a window opened from
// a draw hook went into the open list while the walk ran over it.
TEST_F(WindowManagerTest, AWindowOpenedFromADrawHookJoinsAfterTheDrawWalk) {
  int destroyed = 0;
  std::vector<std::string> seen;
  JCWindowManager* m = manager.get();
  pugi::xml_document document;
  ASSERT_TRUE(document.load_string("<window _name='hook' layer='1' _typeOpen='SH_MOMENTAL' _typeClose='SH_MOMENTAL'/>"));
  auto hook = std::make_unique<HookWindow>(
      [m, &seen] {
        for (const char* name : {"a", "b", "c", "d", "e", "f", "g", "h", "i"}) m->OpenWindow(name, true);
        seen.push_back(std::to_string(m->GetOpenWindows().size()) + (m->IsBusy() ? " busy" : " idle"));
      },
      &destroyed);
  hook->LoadDescription(document.document_element());
  manager->AddWindow(std::move(hook));
  for (const char* name : {"a", "b", "c", "d", "e", "f", "g", "h", "i"}) Add(name, 2);
  manager->OpenWindow("hook", true);
  Run(0.1f);
  Frame([&] { manager->Draw(); });
  // During the walk the list held the hook alone; the nine joined after it.
  EXPECT_EQ(seen, std::vector<std::string>{"1 busy"});
  EXPECT_EQ(Names(), (std::vector<std::string>{"i", "h", "g", "f", "e", "d", "c", "b", "a", "hook"}));
  EXPECT_FALSE(manager->IsBusy());
}

TEST(WindowManagerDeathTest, AMissingWindowDescriptionEndsWithTheGuardsMessage) {
  struct Case {
    const char* key;
    bool list;
  };
  for (const Case c : {Case{"data/share/main/other window_missing.xml", false},
                       Case{"data/share/main/other windows_missing.xml", true}}) {
    EXPECT_EXIT(
        {
          JCFileSystem::Instance().Init(QOR_TEST_SOURCE_DIR);
          JCResourceRepository repository;
          Repository = &repository;
          repository.AddGroup("data/share/main/other");
          JCWindowManager manager(&TestDefaultCreator, nullptr);
          if (c.list) {
            manager.LoadWindows(c.key);
          } else {
            manager.CreateWindowFromFile(c.key);
          }
        },
        ::testing::ExitedWithCode(255), XmlLoadErrorText(c.key).substr(0, 40));
  }
}

}  // namespace
}  // namespace QOR
