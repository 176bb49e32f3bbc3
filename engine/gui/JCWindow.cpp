/*
 * Turns an XML window description into a widget tree, backdrop, bot descriptions and click sounds,
 * then plays the window's show and hide as bots on separate lists. LoadDescription reads the
 * description and derives the start, rest and end transforms, and Prepare acquires resources. Open
 * and Close park or move the root transform, queue tweens, and add a sleep bot whose closure calls
 * OnShowFinished or OnHideFinished once the delay plus the effect time has passed. Update ticks
 * the GUI bots, effect bots and tree each frame and reports hidden once the hide has ended. While
 * inTransition_ is set, pointer input is blocked, and a release asked for mid-transition waits in
 * releaseDeferred_ until the hide finishes.
 */
#include "engine/gui/JCWindow.h"

#include <cstdint>
#include <cstdlib>
#include <pugixml.hpp>
#include <sstream>
#include <string>
#include <utility>

#include "engine/core/Closure.h"
#include "engine/core/JCCallback.h"
#include "engine/core/JCEngineGlobals.h"
#include "engine/core/JCResourceRepository.h"
#include "engine/core/JS_COLOR.h"
#include "engine/gui/JCGuiLoader.h"
#include "engine/gui/JC_GUI_IMAGE.h"
#include "engine/gui/JT_BOT_SLEEP.h"
#include "engine/media/drawing/G_SPRITE.h"
#include "engine/media/bots/JCBotFactories.h"
#include "engine/media/bots/JCBot_LerpTick.h"

namespace QOR {

namespace {

// Keys of window descriptions.
constexpr const char* kName = "_name";
constexpr const char* kTypeOpen = "_typeOpen";
constexpr const char* kTypeClose = "_typeClose";
constexpr const char* kTypePos = "_typePos";
constexpr const char* kTimeShow = "_timeShow";
constexpr const char* kTimeHide = "_timeHide";
constexpr const char* kDelayHide = "_delayHide";
constexpr const char* kDelayShow = "_delayShow";
constexpr const char* kModal = "_modal";
constexpr const char* kLayer = "layer";
constexpr const char* kLayerUnderscore = "_layer";
constexpr const char* kPosition = "_position";
constexpr const char* kGui = "GUI";
constexpr const char* kBackground = "background";
constexpr const char* kBots = "bots";
constexpr const char* kSounds = "sounds";
constexpr const char* kSettings = "settings";
constexpr const char* kSettingsUpper = "SETTINGS";
constexpr const char* kStartColor = "START_COLOR";
constexpr const char* kEndColor = "END_COLOR";
constexpr const char* kSize = "SIZE";
constexpr const char* kItem = "item";
constexpr const char* kItemId = "id";
constexpr const char* kItemSound = "sound";
constexpr const char* kBotType = "type";
constexpr const char* kBotGui = "gui";

// Effect and position names, as the descriptions spell them.
struct NamedCode {
  const char* text;
  int32_t code;
};
// EffectCode compares these names exactly and case-sensitively; any text not listed gives
// kEffectInPlace.
constexpr NamedCode kEffects[] = {
    {"SH_MOMENTAL", kEffectMomental}, {"SH_FADE", kEffectFade},           {"SH_MOVE_UP", kEffectMoveUp},
    {"SH_MOVE_DOWN", kEffectMoveDown}, {"SH_MOVE_LEFT", kEffectMoveLeft}, {"SH_MOVE_RIGHT", kEffectMoveRight},
};
// Unlisted texts give kPosFraction, so "_position" is then read as screen fractions.
constexpr NamedCode kPositions[] = {{"POS_MIDDLE_SCREEN", kPosMiddleScreen}, {"POS_IN_PIX", kPosInPixels}};

// Relies on the four move codes being consecutive, 2 to 5; momental, fade and in-place fall
// outside the range.
bool IsMoveEffect(int32_t code) { return code >= kEffectMoveUp && code <= kEffectMoveRight; }

// Where a move effect starts (show) or ends (hide), in screen fractions, from
// the rest fractions.
void ShowStart(int32_t code, float fx, float fy, float& x, float& y) {
  x = fx;
  y = fy;
  switch (code) {
    case kEffectMoveUp: y = 3.0f * fy; break;
    case kEffectMoveDown: y = -fy; break;
    case kEffectMoveLeft: x = 3.0f * fx; break;
    case kEffectMoveRight: x = -fx; break;
    default: break;
  }
}
// Mirror of ShowStart, so a window shown and hidden with the same move keeps travelling one way:
// MOVE_UP enters from 3*fy and leaves toward -fy, and MOVE_RIGHT at fx 0.25 ends at 0.75.
void HideEnd(int32_t code, float fx, float fy, float& x, float& y) {
  x = fx;
  y = fy;
  switch (code) {
    case kEffectMoveUp: y = -fy; break;
    case kEffectMoveDown: y = 3.0f * fy; break;
    case kEffectMoveLeft: x = -fx; break;
    case kEffectMoveRight: x = 3.0f * fx; break;
    default: break;
  }
}

// A transform with its screen fractions.
void CopyTransform(JS_TRANSFORM3_AUTO& to, const JS_TRANSFORM3_AUTO& from) {
  // fx and fy are copied explicitly after Assign so the copy carries the screen fractions that
  // SetupEffectOffset reads back from rest_.
  to.Assign(from);
  to.fx = from.fx;
  to.fy = from.fy;
}

uint32_t ParseColor(const char* text) {
  JS_COLOR color;
  color.Parse(text);
  return color.ToInt();
}

// Splits "a|b|c" into whole numbers.
std::vector<int32_t> WidgetIds(const std::string& text) {
  std::vector<int32_t> ids;
  std::stringstream stream(text);
  std::string piece;
  while (std::getline(stream, piece, '|')) {
    if (!piece.empty()) ids.push_back(static_cast<int32_t>(std::strtol(piece.c_str(), nullptr, 10)));
  }
  return ids;
}

// Packs the pointer code into the void* slot of a bot message; a receiver gets it back through
// intptr_t.
void* CodeArgument(int32_t code) { return reinterpret_cast<void*>(static_cast<intptr_t>(code)); }

}  // namespace

// The tree's root widget takes root_ as its parent transform, so moving root_ moves every widget;
// the backdrop keeps its own transform.
JCWindow::JCWindow() : gui_(std::make_unique<JCGuiTree>()), root_(std::make_unique<JS_TRANSFORM3_AUTO>()) {
  gui_->GetRoot()->GetTransform()->parent = root_.get();
}

// Bots go first: they point into the tree and the transforms.
JCWindow::~JCWindow() {
  effectBots_.DeleteAll();
  guiBots_.DeleteAll();
  eventBots_.DeleteAll();
}

JS_GUI_EVENT* JCWindow::InputTaken() {
  // One static record shared by every window and every call; its address stays the same for the
  // whole run.
  static JS_GUI_EVENT taken{0, -109};
  return &taken;
}

int32_t JCWindow::EffectCode(const char* text) {
  for (const NamedCode& effect : kEffects) {
    if (std::string(effect.text) == text) return effect.code;
  }
  return kEffectInPlace;
}

int32_t JCWindow::PositionCode(const char* text) {
  for (const NamedCode& position : kPositions) {
    if (std::string(position.text) == text) return position.code;
  }
  return kPosFraction;
}

void JCWindow::LoadDescription(const pugi::xml_node& node) {
  LoadXml(node);
  SetupEffectOffset();
}

// Every attribute is optional: a missing one keeps the field's previous or default value, so a
// second description overrides only what it names.
void JCWindow::LoadXml(const pugi::xml_node& node) {
  if (!node) return;
  if (pugi::xml_attribute a = node.attribute(kName)) name_ = a.as_string();
  // Read before the time checks below, which depend on it: a momental open ignores _timeShow.
  if (pugi::xml_attribute a = node.attribute(kTypeOpen)) openEffect_ = EffectCode(a.as_string());
  if (pugi::xml_attribute a = node.attribute(kTypeClose)) closeEffect_ = EffectCode(a.as_string());
  if (pugi::xml_attribute a = node.attribute(kTypePos)) positionMode_ = PositionCode(a.as_string());
  if (pugi::xml_attribute a = node.attribute(kTimeShow); a && openEffect_ != kEffectMomental) {
    // _timeShow sets both times, and _timeHide, read after it, overrides only the hide:
    // "_timeShow=1 _timeHide=0.2" gives 1 and 0.2, while _timeShow alone gives 1 and 1.
    showTime_ = hideTime_ = a.as_float();
  }
  if (pugi::xml_attribute a = node.attribute(kTimeHide); a && closeEffect_ != kEffectMomental) {
    hideTime_ = a.as_float();
  }
  if (pugi::xml_attribute a = node.attribute(kDelayHide)) hideDelay_ = a.as_float();
  if (pugi::xml_attribute a = node.attribute(kDelayShow)) showDelay_ = a.as_float();
  if (pugi::xml_attribute a = node.attribute(kModal)) modal_ = a.as_bool();
  if (pugi::xml_attribute a = node.attribute(kLayer)) layer_ = a.as_uint();
  // Read second, so when a node has both keys, "_layer" wins.
  if (pugi::xml_attribute a = node.attribute(kLayerUnderscore)) layer_ = a.as_uint();
  // Read after _typePos: pixels set the position and fractions set screen fractions, while
  // middle-screen ignores _position because SetupEffectOffset forces 0.5, 0.5.
  if (pugi::xml_attribute a = node.attribute(kPosition)) {
    JS_VECTOR2 position(a.as_string());
    if (positionMode_ == kPosInPixels) {
      rest_.SetPosition(position.x, position.y, 0.0f);
    } else if (positionMode_ == kPosFraction) {
      rest_.SetScreenFraction(position.x, position.y);
    }
  }
  // The subclass hook sees the node before the GUI, background, bots and sounds are read.
  OnLoadXml(node);
  if (pugi::xml_node gui = node.child(kGui)) {
    // A second description replaces the widgets of the first (the loader
    // deletes them): the bots made for them go, and the resources held for
    // them are given back and taken for the new ones.
    guiBots_.DeleteAll();
    lastEvent_ = nullptr;
    if (loaded_) gui_->ReleaseResources();
    LoadGuiFromXml(*gui_, gui);
    if (loaded_) gui_->LoadResources();
    OnGuiLoaded(gui);
  }
  if (pugi::xml_node background = node.child(kBackground)) LoadBackground(background);
  if (pugi::xml_node bots = node.child(kBots)) LoadBots(bots);
  if (pugi::xml_node sounds = node.child(kSounds)) LoadSounds(sounds);
  pugi::xml_node settings = node.child(kSettings);
  // SETTINGS is only a fallback: when both nodes exist, the lowercase one is used.
  if (!settings) settings = node.child(kSettingsUpper);
  if (settings) LoadSettings(settings);
}

void JCWindow::LoadBackground(const pugi::xml_node& node) {
  const G_SPRITE sprite{std::string(node.text().as_string())};
  if (background_) {
    // A running colour effect holds the backdrop's mesh: the new backdrop takes
    // the old one's place in the same object (its texture is given back).
    *background_ = sprite;
    if (loaded_) background_->LoadResources();
  } else {
    background_ = std::make_unique<G_SPRITE>(sprite);
  }
  if (pugi::xml_attribute a = node.attribute(kStartColor)) startColor_ = ParseColor(a.as_string());
  if (pugi::xml_attribute a = node.attribute(kEndColor)) endColor_ = ParseColor(a.as_string());
  if (pugi::xml_attribute a = node.attribute(kSize)) background_->SetSize(JS_VECTOR2(a.as_string()));
  // The backdrop starts in startColor_; Open and Close set its colour again before each colour
  // tween.
  background_->SetColor(startColor_);
  background_->SetHotSpot(4, 0.0f, 0.0f);
  // Its own transform: the backdrop does not move with the window.
  background_->GetTransform()->SetPosition(JS_TRANSFORM3_AUTO::ScreenWidth() / 2.0f,
                                           JS_TRANSFORM3_AUTO::ScreenHeight() / 2.0f, 0.0f);
}

void JCWindow::LoadBots(const pugi::xml_node& node) {
  botDescriptions_.clear();  // a second description replaces the first one's
  for (pugi::xml_node child : node.children()) {
    // Comments and text nodes are skipped; each element becomes one property map, which CreateBots
    // reads at each opening.
    if (child.type() != pugi::node_element) continue;
    JCPropertyMap description;
    description.LoadFromXml(child);
    botDescriptions_.push_back(std::move(description));
  }
}

void JCWindow::LoadSounds(const pugi::xml_node& node) {
  for (pugi::xml_node item : node.children(kItem)) {
    // A repeated id overwrites the earlier sound; a missing id attribute reads as 0 and a missing
    // sound as an empty name.
    clickSounds_[item.attribute(kItemId).as_int()] = item.attribute(kItemSound).as_string();
  }
}

std::string JCWindow::GetClickSound(int32_t widgetId) const {
  auto found = clickSounds_.find(widgetId);
  return found == clickSounds_.end() ? std::string() : found->second;
}

void JCWindow::SetupEffectOffset() {
  // Middle-screen overrides any _position, and it must do so before start_ and end_ are derived
  // from rest_.
  if (positionMode_ == kPosMiddleScreen) rest_.SetScreenFraction(0.5f, 0.5f);
  float x = 0.0f;
  float y = 0.0f;
  if (IsMoveEffect(openEffect_)) {
    // Example: MOVE_LEFT with rest 0.5, 0.3 gives start 1.5, 0.3.
    ShowStart(openEffect_, rest_.fx, rest_.fy, x, y);
    start_.SetScreenFraction(x, y);
  } else {
    // Fade, momental and in-place start and end at rest, so the effect changes only alpha or
    // timing.
    CopyTransform(start_, rest_);
  }
  if (IsMoveEffect(closeEffect_)) {
    HideEnd(closeEffect_, rest_.fx, rest_.fy, x, y);
    end_.SetScreenFraction(x, y);
  } else {
    CopyTransform(end_, rest_);
  }
  // The root waits at start_, the same place OnHideFinished parks it again, so every Open begins
  // from one point.
  ParkAtStart();
}

// The whole start transform, not only its fractions: a window placed in
// pixels has fractions 0, 0, and a fade or in-place effect must not put it at
// the screen's origin.
void JCWindow::ParkAtStart() {
  // root_'s parent is kept across the copy, so root_ stays linked the way the constructor set it.
  const JS_TRANSFORM3* parent = root_->parent;
  CopyTransform(*root_, start_);
  root_->parent = parent;
}

void JCWindow::Prepare() {
  // loaded_ is set before any loading, so a hook that calls Prepare again does nothing.
  if (loaded_) return;
  loaded_ = true;
  gui_->LoadResources();
  if (background_) background_->LoadResources();
  eventBots_.SendToMatching(kMsgLoadResources, 0.0f, 0.0f, 0.0f, nullptr, nullptr, nullptr, 0);
  OnLoadResources();
}

void JCWindow::SetGuiAlpha(void* window, const float& alpha) {
  // Static trampoline: the lerp bot holds the window as void* and calls this with each
  // interpolated alpha.
  static_cast<JCWindow*>(window)->gui_->SetAlpha(alpha);
}

void JCWindow::Open(bool immediate) {
  // open_ stays true through a hide until OnHideFinished, so opening a closing window does
  // nothing.
  if (open_) return;
  // Tweens left over from a finished or interrupted effect are dropped so they cannot fight the
  // new show.
  effectBots_.DeleteAll();
  OnOpen();
  RunCallback(kCallbackOpenStarted);
  hidden_ = false;
  open_ = true;
  closing_ = false;
  inTransition_ = true;
  // Local copy: set to 0 on the immediate path, so the colour tween and the closing sleep take no
  // time while showTime_ keeps its configured value.
  float showTime = showTime_;
  // A fade out leaves the widgets transparent; a show that does not fade them
  // in gives them back.
  if (closeEffect_ == kEffectFade && (immediate || openEffect_ != kEffectFade)) gui_->SetAlpha(1.0f);
  bool shownNow = false;
  // Immediate path: forced, momental, or a move with no time; MOVE_DOWN with _timeShow 0 takes it.
  if (immediate || openEffect_ == kEffectMomental || (IsMoveEffect(openEffect_) && showTime_ <= 0.0f)) {
    showTime = 0.0f;
    if (showDelay_ <= 0.0f && (!background_ || startColor_ == endColor_)) {
      // Nothing to wait for: at its place and taking input at once, not only
      // after the next update (a first frame can take long, and a press in it
      // was lost). Its "shown" still comes with that update.
      root_->Assign(rest_);
      shownNow = true;
    } else {
      // Parked out of sight for the delay, then at its place at once.
      root_->SetPosition(-1000.0f, -1000.0f, 0.0f);
      effectBots_.Add(std::make_unique<JT_BOT_SLEEP<JS_TRANSFORM3>>(root_.get(), rest_, showDelay_));
    }
  } else if (openEffect_ == kEffectFade) {
    ParkAtStart();
    gui_->SetAlpha(0.0f);
    effectBots_.Add(std::make_unique<JCBot_LerpTick<float>>(0.0f, 1.0f, showTime_, this, &SetGuiAlpha, showDelay_));
  } else {
    ParkAtStart();
    const JS_VECTOR3& to = rest_.GetPosition();
    // Moves root_ from start_ to rest_'s position; an in-place effect starts at rest, so only the
    // timing plays out.
    effectBots_.Add(CreateBotMove(root_.get(), showTime_, 0.0f, to.x, to.y, 0.0f, showDelay_));
  }
  if (background_ && startColor_ != endColor_) {
    background_->SetColor(startColor_);
    // Tweens the backdrop mesh from startColor_ toward endColor_ over showTime, which is 0 on the
    // immediate path.
    effectBots_.Add(CreateBotColor(&background_->mesh, showTime, endColor_, showDelay_));
  }
  // Calls OnShowFinished after the delay plus the effect time; with an immediate show and no
  // delay, that is the next update.
  effectBots_.Add(std::make_unique<JT_BOT_SLEEP<JS_TRANSFORM3>>(
      nullptr, JS_TRANSFORM3(), showDelay_ + showTime, Closure<void()>::Bind<&JCWindow::OnShowFinished>(this)));
  // GUI bots are rebuilt at each opening from the stored descriptions.
  CreateBots();
  OnShowStarted();
  // OpenEnded runs as Open returns, before the effect ends; Shown comes later, from
  // OnShowFinished.
  RunCallback(kCallbackOpenEnded);
  // Cleared last, so input is taken at once; the hooks and callbacks above still saw inTransition_
  // true.
  if (shownNow) inTransition_ = false;
}

// The effect's tweens start a tick after they were made and would arrive a
// tick late: they are brought to their ends with the effect.
void JCWindow::FinishEffectBots() {
  effectBots_.SendToMatching(kMsgFinishNow, 0.0f, 0.0f, 0.0f, nullptr, nullptr, nullptr, 0);
}

void JCWindow::OnShowFinished() {
  // Closed before its show ended: the hide's own end finishes the transition.
  if (closing_) return;
  FinishEffectBots();
  inTransition_ = false;
  OnShown();
  RunCallback(kCallbackShown);
}

void JCWindow::Close(bool immediate) {
  // A Close during a show leaves the show's bots running next to the hide's; closing_ keeps
  // OnShowFinished from ending the transition early.
  if (!open_) return;
  OnClose();
  RunCallback(kCallbackCloseStarted);
  inTransition_ = true;
  closing_ = true;
  float hideTime = hideTime_;
  if (immediate || closeEffect_ == kEffectMomental || (IsMoveEffect(closeEffect_) && hideTime_ <= 0.0f)) {
    // The root jumps to end_ after hideDelay_; for non-move effects end_ is rest_, so the window
    // stays where it stands.
    effectBots_.Add(std::make_unique<JT_BOT_SLEEP<JS_TRANSFORM3>>(root_.get(), end_, hideDelay_));
    hideTime = 0.0f;
  } else if (closeEffect_ == kEffectFade) {
    // Fades down from full alpha whatever the current alpha is; Open sets alpha 1 again when the
    // next show does not fade in.
    effectBots_.Add(std::make_unique<JCBot_LerpTick<float>>(1.0f, 0.0f, hideTime_, this, &SetGuiAlpha, hideDelay_));
  } else {
    const JS_VECTOR3& to = end_.GetPosition();
    effectBots_.Add(CreateBotMove(root_.get(), hideTime_, 0.0f, to.x, to.y, 0.0f, hideDelay_));
  }
  if (background_ && startColor_ != endColor_) {
    background_->SetColor(endColor_);
    // The reverse of Open's tween: the backdrop goes from endColor_ back toward startColor_.
    effectBots_.Add(CreateBotColor(&background_->mesh, hideTime, startColor_, hideDelay_));
  }
  // Calls OnHideFinished after hideDelay_ plus hideTime, which is 0 on the immediate path.
  effectBots_.Add(std::make_unique<JT_BOT_SLEEP<JS_TRANSFORM3>>(
      nullptr, JS_TRANSFORM3(), hideDelay_ + hideTime, Closure<void()>::Bind<&JCWindow::OnHideFinished>(this)));
  OnHideStarted();
  RunCallback(kCallbackCloseEnded);
}

void JCWindow::OnHideFinished() {
  FinishEffectBots();
  hidden_ = true;
  inTransition_ = false;
  open_ = false;
  // Parked back at start_, so the next Open begins at the show's starting point.
  ParkAtStart();
  OnHidden();
  RunCallback(kCallbackHidden);
  // Carries out a FinishHide that came during the transition; inTransition_ is checked again
  // because a hook above may have opened the window anew.
  if (releaseDeferred_ && loaded_ && !inTransition_) ReleaseNow();
}

void JCWindow::FinishHide(bool force) {
  if (!loaded_) return;
  if (inTransition_ && !force) {
    releaseDeferred_ = true;
    return;
  }
  ReleaseNow();
}

// Both flags are cleared before the release hooks, so a later Prepare loads everything again.
void JCWindow::ReleaseNow() {
  releaseDeferred_ = false;
  loaded_ = false;
  gui_->ReleaseResources();
  if (background_) background_->ReleaseResources();
  eventBots_.SendToMatching(kMsgReleaseResources, 0.0f, 0.0f, 0.0f, nullptr, nullptr, nullptr, 0);
  OnReleaseResources();
  // The repository's ReleaseUnused is called only after this window has given its resources back.
  if (Repository) Repository->ReleaseUnused();
}

void JCWindow::CreateBots() {
  // The previous opening's bots are deleted first, so each opening starts its descriptions afresh.
  guiBots_.DeleteAll();
  for (const JCPropertyMap& description : botDescriptions_) {
    const std::string type = description.Get(kBotType).GetText();
    const std::vector<int32_t> ids = WidgetIds(description.Get(kBotGui).GetText());
    // A description naming a widget the window lacks makes no bot.
    if (type == "move" || type == "move_loop" || type == "animation") {
      // Move, loop and animation use only the first id: with "4|7", only widget 4 gets a bot.
      JC_GUI_OBJECT* widget = ids.empty() ? nullptr : gui_->FindById(ids.front());
      if (!widget) continue;
      if (type == "move") {
        guiBots_.Add(CreateBotMoveFromProps(description, widget->GetTransform()));
      } else if (type == "move_loop") {
        guiBots_.Add(CreateBotMoveLoop(description, widget->GetTransform()));
      } else if (widget->GetType() == kGuiTypeImage) {
        G_ANIMATION* animation = static_cast<JC_GUI_IMAGE*>(widget)->GetAnimation();
        if (animation) guiBots_.Add(CreateBotAnimation(description, animation));
      }
    } else if (type == "show" || type == "hide") {
      // Show and hide act on every listed id, skipping missing widgets one by one; unknown types
      // make no bot at all.
      for (int32_t id : ids) {
        JC_GUI_OBJECT* widget = gui_->FindById(id);
        if (!widget) continue;
        if (type == "show") {
          guiBots_.Add(CreateBotGuiShow(description, widget));
        } else {
          guiBots_.Add(CreateBotGuiHide(description, widget));
        }
      }
    }
  }
}

int32_t JCWindow::Update() {
  // A hidden window does no work; on this answer the manager takes it off the open list.
  if (hidden_) return kUpdateHidden;
  guiBots_.Update();
  effectBots_.Update();
  gui_->Update();
  // Checked again because a tick above may have finished the hide (OnHideFinished sets hidden_);
  // the hooks below then do not run.
  if (hidden_) return kUpdateHidden;
  OnUpdate();
  eventBots_.Update();
  // Reset to 0 rather than reduced by 1: with 0.4 s frames, OnSecond fires every third frame, 1.2
  // s apart.
  secondCounter_ += FrameTime;
  if (secondCounter_ >= 1.0f) {
    secondCounter_ = 0.0f;
    OnSecond();
  }
  return kUpdateShown;
}

void JCWindow::Draw() {
  // Draw order: backdrop, widgets, event bots, then the subclass hook on top.
  if (background_) background_->Draw();
  gui_->Draw();
  eventBots_.DrawAll();
  OnDraw();
}

JS_GUI_EVENT* JCWindow::OnPointerDown(int32_t code) {
  // During a transition the press is taken, so windows behind get nothing; a locked window returns
  // null and the press goes on to the next window.
  if (inTransition_) return InputTaken();
  if (inputLocked_) return nullptr;
  lastEvent_ = gui_->OnPointerDown();
  eventBots_.SendToMatching(kMsgPointerDown, 0.0f, 0.0f, 0.0f, CodeArgument(code), nullptr, nullptr, 0);
  // OnButton also fires on a press when the tree reports a click on the way down.
  if (lastEvent_ && lastEvent_->kind == kGuiClick) OnButton(lastEvent_->id);
  return lastEvent_;
}

JS_GUI_EVENT* JCWindow::OnPointerUp(int32_t code) {
  if (inTransition_ || inputLocked_) return nullptr;
  lastEvent_ = gui_->OnPointerUp();
  eventBots_.SendToMatching(kMsgPointerUp, 0.0f, 0.0f, 0.0f, CodeArgument(code), nullptr, nullptr, 0);
  // Order on a click: the click callback gets the widget's sound name, then OnButton runs, then
  // the widget callback.
  if (lastEvent_ && lastEvent_->kind == kGuiClick) {
    const int32_t id = lastEvent_->id;
    if (clickFunction_) clickFunction_(clickContext_, GetClickSound(id));
    OnButton(id);
    if (widgetFunction_) widgetFunction_(widgetContext_, id);
  } else if (lastEvent_ && lastEvent_->kind == kGuiNothing) {
    if (clickFunction_) clickFunction_(clickContext_, GetClickSound(lastEvent_->id));
  }
  return lastEvent_;
}

JS_GUI_EVENT* JCWindow::OnPointerMove() {
  if (inTransition_ || inputLocked_) return nullptr;
  // Unlike press and release, a move reaches the event bots before the tree.
  eventBots_.SendToMatching(kMsgPointerMove, 0.0f, 0.0f, 0.0f, nullptr, nullptr, nullptr, 0);
  lastEvent_ = gui_->OnPointerMove();
  return lastEvent_;
}

void JCWindow::Activate() {
  active_ = true;
  // Runs OnPointerMove as a real move would; it does nothing during a transition or while input is
  // locked.
  OnPointerMove();
  OnActivate();
  RunCallback(kCallbackActivated);
}

void JCWindow::Deactivate() {
  active_ = false;
  OnDeactivate();
  RunCallback(kCallbackDeactivated);
}

void JCWindow::AddBot(std::unique_ptr<JC_BASE> bot) {
  // A null bot is dropped.
  if (bot) eventBots_.Add(std::move(bot));
}

bool JCWindow::RemoveBot(JC_BASE* bot) {
  std::unique_ptr<JC_BASE> taken = eventBots_.Detach(bot);
  // The caller gets its bot back: the window no longer owns it.
  return taken.release() != nullptr;
}

void JCWindow::SetCallback(int32_t index, void* context, Callback function) {
  // Only indexes 0 to 7 are taken; the click has its own setter, and any other index is ignored.
  if (index < 0 || index >= kCallbackClick) return;
  callbacks_[index] = {context, function};
}

void JCWindow::SetWidgetCallback(int32_t kind, void* context, WidgetCallback function) {
  // Any other kind is ignored, and the earlier callback stays.
  if (kind != kGuiClick) return;
  widgetContext_ = context;
  widgetFunction_ = function;
}

void JCWindow::SetClickCallback(void* context, ClickCallback function) {
  clickContext_ = context;
  clickFunction_ = function;
}

void JCWindow::RunCallback(int32_t index) {
  // Precondition: index is 0 to 7, as every call here passes; an empty slot does nothing.
  const Slot& slot = callbacks_[index];
  if (slot.function) slot.function(slot.context);
}

}  // namespace QOR
