#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/JCPropertyMap.h"
#include "engine/core/JC_BASE.h"
#include "engine/gui/JC_GUI_OBJECT.h"
#include "engine/media/bots/JCBotList.h"
#include "engine/media/drawing/JS_TRANSFORM3_AUTO.h"

namespace pugi {
class xml_node;
}

namespace QOR {

class G_SPRITE;
class JCWindowManager;

// How a window comes onto the screen and leaves it ("_typeOpen", "_typeClose").
enum JC_WINDOW_EFFECT : int32_t {
  kEffectMomental = 0,   // "SH_MOMENTAL"
  kEffectFade = 1,       // "SH_FADE"
  kEffectMoveUp = 2,     // "SH_MOVE_UP"
  kEffectMoveDown = 3,   // "SH_MOVE_DOWN"
  kEffectMoveLeft = 4,   // "SH_MOVE_LEFT"
  kEffectMoveRight = 5,  // "SH_MOVE_RIGHT"
  kEffectInPlace = 6,    // any other text: a move that starts and ends at the rest position
};

// Where the window stands while shown ("_typePos").
enum JC_WINDOW_POSITION : int32_t {
  kPosMiddleScreen = 0,  // "POS_MIDDLE_SCREEN"
  kPosInPixels = 1,      // "POS_IN_PIX"
  kPosFraction = 2,      // any other text: "_position" holds screen fractions
};

// The nine window callbacks by index.
enum JC_WINDOW_CALLBACK : int32_t {
  kCallbackOpenStarted = 0,
  kCallbackOpenEnded = 1,
  kCallbackShown = 2,
  kCallbackCloseStarted = 3,
  kCallbackCloseEnded = 4,
  kCallbackHidden = 5,
  kCallbackDeactivated = 6,
  kCallbackActivated = 7,
  kCallbackClick = 8,  // gets the clicked widget's click sound name as well
  kCallbackCount = 9,
};

// The base of every screen, dialog and HUD panel: a widget tree described in
// XML, show and hide effects, a layer, an optional background, animation bots
// for its widgets and click sounds. Its window manager opens, closes, updates,
// draws it and hands it the pointer. Subclasses answer clicks in OnButton.
class JCWindow {
 public:
  using Callback = void (*)(void* context);
  using ClickCallback = void (*)(void* context, const std::string& soundName);
  using WidgetCallback = void (*)(void* context, int32_t widgetId);

  // Update answers.
  static constexpr int32_t kUpdateHidden = 0;
  static constexpr int32_t kUpdateStop = 1;
  static constexpr int32_t kUpdateShown = 2;

  JCWindow();
  virtual ~JCWindow();
  JCWindow(const JCWindow&) = delete;
  JCWindow& operator=(const JCWindow&) = delete;

  // The record a press answers while a show or hide runs: the press is taken
  // (status -109) and reaches no window behind this one.
  static JS_GUI_EVENT* InputTaken();

  virtual void Draw();
  // The record of the tree, null, or InputTaken() while in transition.
  virtual JS_GUI_EVENT* OnPointerDown(int32_t code);
  virtual JS_GUI_EVENT* OnPointerUp(int32_t code);
  virtual JS_GUI_EVENT* OnPointerMove();

  // Hooks; empty in the base.
  virtual void OnLoadXml(const pugi::xml_node& /*node*/) {}
  virtual void OnGuiLoaded(const pugi::xml_node& /*guiNode*/) {}
  virtual void LoadSettings(const pugi::xml_node& /*settings*/) {}
  virtual void OnOpen() {}
  virtual void OnShowStarted() {}
  virtual void OnShown() {}
  virtual void OnClose() {}
  virtual void OnHideStarted() {}
  virtual void OnHidden() {}
  virtual void OnDeactivate() {}
  virtual void OnActivate() {}
  virtual void Refresh() {}
  virtual void OnLoadResources() {}
  virtual void OnReleaseResources() {}
  virtual void OnDraw() {}
  virtual void OnUpdate() {}
  virtual void OnSecond() {}
  // A named command addressed to the window; the engine itself never sends one.
  virtual void OnCommand(const std::string& /*command*/, const std::string& /*argument*/) {}
  // A widget of the window was clicked (or pressed, see OnPointerDown).
  virtual void OnButton(int32_t widgetId) = 0;
  // Per frame: 0 hidden, 2 shown (the manager goes on with the next window).
  virtual int32_t Update();

  // Reads the description (LoadXml) and sets the effect offsets; once, right
  // after the window was created.
  void LoadDescription(const pugi::xml_node& node);
  void LoadXml(const pugi::xml_node& node);
  void SetupEffectOffset();

  // Acquires the resources once. It may run on the loader thread: widgets and
  // sprites only take textures from the repository, whose texture store
  // decodes there and uploads on the main thread before first use.
  void Prepare();
  void Open(bool immediate);
  void Close(bool immediate);
  // Releases the resources; during a transition without force, when the hide ends.
  void FinishHide(bool force);
  void Activate();
  void Deactivate();

  // The window owns the bot; RemoveBot gives it back (true when found).
  void AddBot(std::unique_ptr<JC_BASE> bot);
  bool RemoveBot(JC_BASE* bot);

  // Index 0 to 7; 8 is the click callback.
  void SetCallback(int32_t index, void* context, Callback function);
  // Only kind 8 (click) is accepted.
  void SetWidgetCallback(int32_t kind, void* context, WidgetCallback function);
  void SetClickCallback(void* context, ClickCallback function);
  void SetInputLocked(bool locked) { inputLocked_ = locked; }
  void SetManager(JCWindowManager* manager) { manager_ = manager; }
  void CallRefresh() { Refresh(); }

  JCGuiTree& GetGuiTree() const { return *gui_; }
  JCWindowManager* GetManager() const { return manager_; }
  const std::string& GetName() const { return name_; }
  bool IsLoaded() const { return loaded_; }
  bool IsModal() const { return modal_; }
  bool IsOpen() const { return open_; }
  bool IsHidden() const { return hidden_; }
  bool IsActive() const { return active_; }
  bool IsInTransition() const { return inTransition_; }
  bool IsReleaseDeferred() const { return releaseDeferred_; }
  uint32_t GetLayer() const { return layer_; }
  int32_t GetOpenEffect() const { return openEffect_; }
  int32_t GetCloseEffect() const { return closeEffect_; }
  int32_t GetPositionMode() const { return positionMode_; }
  float GetShowTime() const { return showTime_; }
  float GetHideTime() const { return hideTime_; }
  float GetShowDelay() const { return showDelay_; }
  float GetHideDelay() const { return hideDelay_; }
  const JS_TRANSFORM3_AUTO& GetRootTransform() const { return *root_; }
  const JS_TRANSFORM3_AUTO& GetStartTransform() const { return start_; }
  const JS_TRANSFORM3_AUTO& GetRestTransform() const { return rest_; }
  const JS_TRANSFORM3_AUTO& GetEndTransform() const { return end_; }
  G_SPRITE* GetBackground() const { return background_.get(); }
  uint32_t GetStartColor() const { return startColor_; }
  uint32_t GetEndColor() const { return endColor_; }
  const std::vector<JCPropertyMap>& GetBotDescriptions() const { return botDescriptions_; }
  const JCBotList& GetGuiBots() const { return guiBots_; }
  const JCBotList& GetEffectBots() const { return effectBots_; }
  const JCBotList& GetEventBots() const { return eventBots_; }
  // The click sound of a widget; empty when it has none.
  std::string GetClickSound(int32_t widgetId) const;

  // Effect and position codes of the description texts.
  static int32_t EffectCode(const char* text);
  static int32_t PositionCode(const char* text);

 protected:
  void LoadBackground(const pugi::xml_node& node);
  void LoadBots(const pugi::xml_node& node);
  void LoadSounds(const pugi::xml_node& node);
  // Makes the GUI bots from the descriptions (at each opening).
  void CreateBots();
  void RunCallback(int32_t index);

  std::string name_ = "gWidnow";
  JS_GUI_EVENT* lastEvent_ = nullptr;

 private:
  void FinishEffectBots();
  void OnShowFinished();
  void OnHideFinished();
  void ReleaseNow();
  // The root takes the start transform: the window waits where its show starts.
  void ParkAtStart();
  static void SetGuiAlpha(void* window, const float& alpha);

  JCWindowManager* manager_ = nullptr;
  std::unique_ptr<JCGuiTree> gui_;
  std::unique_ptr<G_SPRITE> background_;
  std::unique_ptr<JS_TRANSFORM3_AUTO> root_;
  JS_TRANSFORM3_AUTO start_;
  JS_TRANSFORM3_AUTO rest_;
  JS_TRANSFORM3_AUTO end_;
  JCBotList guiBots_;
  JCBotList eventBots_;
  int32_t openEffect_ = kEffectMoveDown;
  int32_t closeEffect_ = kEffectMoveDown;
  int32_t positionMode_ = kPosMiddleScreen;
  bool hidden_ = false;
  bool modal_ = false;
  bool open_ = false;
  bool loaded_ = false;
  bool active_ = false;
  bool inTransition_ = false;
  bool closing_ = false;  // Close ran since the last Open
  bool releaseDeferred_ = false;
  bool inputLocked_ = false;
  uint32_t layer_ = 0;
  float showTime_ = 0.5f;  // seconds
  float hideTime_ = 0.5f;
  float showDelay_ = 0.0f;
  float hideDelay_ = 0.0f;
  uint32_t startColor_ = 0xFFFFFFFFu;  // background colour when shown
  uint32_t endColor_ = 0xFFFFFFFFu;    // and when hidden
  std::vector<JCPropertyMap> botDescriptions_;
  JCBotList effectBots_;
  std::map<int32_t, std::string> clickSounds_;
  float secondCounter_ = 0.0f;  // seconds
  void* widgetContext_ = nullptr;
  WidgetCallback widgetFunction_ = nullptr;
  struct Slot {
    void* context = nullptr;
    Callback function = nullptr;
  };
  Slot callbacks_[kCallbackClick];
  void* clickContext_ = nullptr;
  ClickCallback clickFunction_ = nullptr;
};

}  // namespace QOR
