#include "game/screens/SG_WINDOW_OPTIONS.h"

#include <pugixml.hpp>

#include "engine/core/JCEventBus.h"
#include "engine/core/JCSystem.h"
#include "engine/gui/JCWindowManager.h"
#include "engine/gui/JC_GUI_CHECKBOX5.h"
#include "engine/gui/JC_GUI_SLIDER13.h"
#include "game/screens/gOptionsPages.h"
#include "game/shell/JCPlayerManager.h"
#include "game/shell/gCounterNames.h"
#include "game/shell/gPlayer_Solitaire.h"
#include "game/shell/gcGameEvents.h"
#include "game/shell/gcGlobals.h"

namespace QOR {

namespace {

constexpr const char* kPagesNode = "gPages";
constexpr const char* kFile = "file";

void SendOptionEvent(int32_t event) {
  if (JCEventBus* bus = gcGlobals::Instance().GetEventBus()) bus->Send(event, false);
}

// A choice set from a "gPages" node, on the window's transform.
std::unique_ptr<gOptionsPages> MakeChoices(const pugi::xml_node& node, const JS_TRANSFORM3* parent) {
  auto pages = std::make_unique<gOptionsPages>();
  // Item texts are not localised: the choices are check boxes only.
  pages->LoadLayoutFile(node.attribute(kFile).as_string());
  pages->SetParent(parent);
  if (node.attribute("pos_x") && node.attribute("pos_y")) {
    pages->SetPosition(node.attribute("pos_x").as_float(), node.attribute("pos_y").as_float());
  }
  pages->SelectIndex(0);
  return pages;
}

template <class T>
T* Find(const JCGuiTree& tree, int32_t id) {
  return dynamic_cast<T*>(tree.FindById(id));
}

}  // namespace

SG_WINDOW_OPTIONS::SG_WINDOW_OPTIONS() = default;
SG_WINDOW_OPTIONS::~SG_WINDOW_OPTIONS() = default;

gPlayer_Solitaire* SG_WINDOW_OPTIONS::Player() const {
  // A player removed or replaced since the opening is no longer ours to change.
  return player_ && player_ == gcGlobals::Instance().GetPlayer() ? player_ : nullptr;
}

void SG_WINDOW_OPTIONS::OnLoadXml(const pugi::xml_node& node) {
  const pugi::xml_node faces = node.child(kPagesNode);
  if (!faces || !faces.attribute(kFile)) return;
  faces_ = MakeChoices(faces, &GetRootTransform());
  const pugi::xml_node backs = faces.next_sibling();
  if (backs && std::string(backs.name()) == kPagesNode && backs.attribute(kFile)) {
    backs_ = MakeChoices(backs, &GetRootTransform());
  }
}

void SG_WINDOW_OPTIONS::OnGuiLoaded(const pugi::xml_node&) {}

void SG_WINDOW_OPTIONS::Draw() {
  JCWindow::Draw();
  if (faces_) faces_->Draw();
  if (backs_) backs_->Draw();
}

JS_GUI_EVENT* SG_WINDOW_OPTIONS::OnPointerDown(int32_t code) {
  JS_GUI_EVENT* event = JCWindow::OnPointerDown(code);
  if (event == InputTaken() || IsInTransition() || !IsOpen()) return event;
  if (faces_) faces_->OnPointerDown(code);
  if (backs_) backs_->OnPointerDown(code);
  return event;
}

JS_GUI_EVENT* SG_WINDOW_OPTIONS::OnPointerUp(int32_t code) {
  JS_GUI_EVENT* event = JCWindow::OnPointerUp(code);
  // The sliders report a new value rather than a click.
  if (event && event->kind == kGuiValueChanged && (event->id == kSound || event->id == kMusic)) Apply(event->id);
  if (IsInTransition() || !IsOpen()) return event;
  if (faces_) {
    faces_->OnPointerUp(code);
    gPlayer_Solitaire* player = Player();
    if (faces_->WasItemClicked() && player) {
      player->SetCounter(counter::kFacesId, faces_->GetSelectedIndex());
      player->LoadCardFaces();
      // A choice the card-face list lacks is shown as the classic faces: the
      // tick goes where the faces in use are.
      faces_->SelectIndex(player->GetCounter(counter::kFacesId));
      SendOptionEvent(kEventCardFacesChanged);
    }
  }
  if (backs_) {
    backs_->OnPointerUp(code);
    gPlayer_Solitaire* player = Player();
    if (backs_->WasItemClicked() && player) {
      player->SetCounter(counter::kBackId, backs_->GetSelectedIndex());
      SendOptionEvent(kEventCardBackChanged);
    }
  }
  return event;
}

JS_GUI_EVENT* SG_WINDOW_OPTIONS::OnPointerMove() {
  JS_GUI_EVENT* event = JCWindow::OnPointerMove();
  // A knob dragged off its track lets go with a new value.
  if (event && event->kind == kGuiValueChanged && (event->id == kSound || event->id == kMusic)) Apply(event->id);
  if (IsInTransition() || !IsOpen()) return event;
  if (faces_) faces_->OnPointerMove();
  if (backs_) backs_->OnPointerMove();
  return event;
}

void SG_WINDOW_OPTIONS::OnUpdate() {
  if (faces_) faces_->Update();
  if (backs_) backs_->Update();
}

void SG_WINDOW_OPTIONS::OnLoadResources() {
  if (faces_) faces_->LoadResources();
  if (backs_) backs_->LoadResources();
}

void SG_WINDOW_OPTIONS::OnReleaseResources() {
  if (faces_) faces_->ReleaseResources();
  if (backs_) backs_->ReleaseResources();
}

void SG_WINDOW_OPTIONS::OnOpen() {
  gcGlobals& globals = gcGlobals::Instance();
  JCPlayerManager* players = globals.GetPlayerManager();
  player_ = players ? dynamic_cast<gPlayer_Solitaire*>(players->GetCurrentPlayer()) : nullptr;
  // Back from help or credits it is the same visit: Cancel must still put
  // back what the player had before the options first opened, not what was
  // chosen before stepping aside.
  const bool sameVisit = returning_ && backup_ && player_ == backedUp_;
  returning_ = false;
  if (!sameVisit) {
    backup_.reset();
    backedUp_ = nullptr;
    if (!player_) return;
    backup_ = std::make_unique<gPlayer_Solitaire>(*player_);
    backedUp_ = player_;
    fullscreenAtOpen_ = globals.IsFullscreen();
  }
  const JCGuiTree& tree = GetGuiTree();
  if (auto* music = Find<JC_BASESLIDER>(tree, kMusic)) music->SetValue(player_->GetMusicVolume());
  if (auto* sound = Find<JC_BASESLIDER>(tree, kSound)) sound->SetValue(player_->GetSoundVolume());
  if (faces_) faces_->SelectIndex(player_->GetCounter(counter::kFacesId));
  if (backs_) backs_->SelectIndex(player_->GetCounter(counter::kBackId));
  if (globals.IsMobilePlatform()) return;
  if (auto* cursor = Find<JC_GUI_CHECKBOX5>(tree, kCursor)) cursor->SetChecked(player_->IsGameCursor(), true);
  auto* fullscreen = Find<JC_GUI_CHECKBOX5>(tree, kFullscreen);
  const JS_POINT screen = GetScreenSizePoint();
  if (screen.x >= gcGlobals::kDesignWidth && screen.y >= gcGlobals::kDesignHeight) {
    if (JC_GUI_OBJECT* label = tree.FindById(kFullscreenLabel)) label->SetVisible(true);
    if (fullscreen) {
      fullscreen->SetVisible(true);
      fullscreen->SetChecked(globals.IsFullscreen(), true);
    }
  } else {
    // A screen smaller than the game always plays fullscreen: nothing to offer.
    if (JC_GUI_OBJECT* label = tree.FindById(kFullscreenLabel)) label->SetVisible(false);
    if (fullscreen) {
      fullscreen->SetVisible(false);
      fullscreen->SetChecked(false, true);
    }
  }
}

void SG_WINDOW_OPTIONS::OnHidden() {
  // Stepping aside for help or credits is no close: the options come back.
  if (SteppedAside()) return;
  RunCloseListeners();
}

void SG_WINDOW_OPTIONS::OnButton(int32_t widgetId) {
  switch (widgetId) {
    case kSave:
      gcGlobals::Instance().SaveAll();
      if (GetManager()) GetManager()->CloseWindow(GetName(), false);
      break;
    case kCancel: {
      // Without a player nothing was changed and nothing was kept to put back.
      gPlayer_Solitaire* player = Player();
      if (player && backup_) {
        player->SetGameCursor(backup_->IsGameCursor());
        gcGlobals::Instance().SetFullscreenSetting(fullscreenAtOpen_);
        player->SetMusicVolume(backup_->GetMusicVolume());
        player->SetSoundVolume(backup_->GetSoundVolume());
        player->SetCounter(counter::kFacesId, backup_->GetCounter(counter::kFacesId));
        player->SetCounter(counter::kBackId, backup_->GetCounter(counter::kBackId));
        if (gcIGame* game = gcGlobals::Instance().GetGame()) game->SetCurrentPlayer(player);
      }
      if (GetManager()) GetManager()->CloseWindow(GetName(), false);
      break;
    }
    case kHelp: LeaveFor("help"); break;
    case kCredits: LeaveFor("credits"); break;
    case kFullscreen:
    case kCursor:
    case kSound:
    case kMusic: Apply(widgetId); break;
    default: break;
  }
}

void SG_WINDOW_OPTIONS::Apply(int32_t widgetId) {
  gPlayer_Solitaire* player = Player();
  if (!player) return;
  const JCGuiTree& tree = GetGuiTree();
  switch (widgetId) {
    case kFullscreen:
      if (auto* box = Find<JC_GUI_CHECKBOX5>(tree, kFullscreen)) {
        gcGlobals::Instance().SetFullscreenSetting(box->IsChecked());
        SendOptionEvent(kEventFullscreenChanged);
      }
      break;
    case kCursor:
      if (auto* box = Find<JC_GUI_CHECKBOX5>(tree, kCursor)) {
        player->SetGameCursor(box->IsChecked());
        SendOptionEvent(kEventCursorChanged);
      }
      break;
    case kSound:
      if (auto* slider = Find<JC_BASESLIDER>(tree, kSound)) {
        player->SetSoundVolume(slider->GetValue());
        SendOptionEvent(kEventSoundsChanged);
      }
      break;
    case kMusic:
      if (auto* slider = Find<JC_BASESLIDER>(tree, kMusic)) {
        player->SetMusicVolume(slider->GetValue());
        SendOptionEvent(kEventMusicChanged);
      }
      break;
    default: break;
  }
}

void SG_WINDOW_OPTIONS::LeaveFor(const char* windowName) {
  JCWindowManager* manager = GetManager();
  if (!manager) return;
  // Without that window the options simply close, and their opener hears it.
  if (!manager->FindWindow(windowName)) {
    manager->CloseWindow(GetName(), false);
    return;
  }
  // Whoever opened the options hears nothing yet, since the options come
  // back when the other window closes.
  StepAside();
  manager->CloseWindow(GetName(), false);
  if (JCWindow* other = manager->OpenWindow(windowName, false)) {
    if (returnFrom_ && returnFrom_ != other) returnFrom_->SetCallback(kCallbackHidden, nullptr, nullptr);
    returnFrom_ = other;
    other->SetCallback(kCallbackHidden, this, &ReopenOptions);
  }
}

void SG_WINDOW_OPTIONS::ReopenOptions(void* options) {
  auto* self = static_cast<SG_WINDOW_OPTIONS*>(options);
  // Used once: help or credits opened later from elsewhere must not bring the options back.
  if (self->returnFrom_) self->returnFrom_->SetCallback(kCallbackHidden, nullptr, nullptr);
  self->returnFrom_ = nullptr;
  JCWindowManager* manager = self->GetManager();
  self->returning_ = manager != nullptr;
  if (manager && !manager->OpenWindow(self->GetName(), false)) self->returning_ = false;
}

}  // namespace QOR
