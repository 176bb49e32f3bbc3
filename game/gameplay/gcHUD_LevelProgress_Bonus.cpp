/*
 * Keeps a per-level bonus gauge that gains one point for each card or pair removed and loses one
 * for each restored, driven by the handlers the constructor registers. Points since the last deal
 * form the run. At a deal, a run no larger than save_point is subtracted from the total, and every
 * run is pushed on a stack so that taking the deal back can restore it. Reaching max_point freezes
 * the four gauge operations until the next level loads, and sends kEventMoneyBonus, whose handler
 * starts the win effect. Each change calls RefreshGauge, which queues a lerp that OnUpdate
 * advances frame by frame.
 */
#include "game/gameplay/gcHUD_LevelProgress_Bonus.h"

#include <memory>
#include <string>

#include <pugixml.hpp>

#include "engine/core/JCEventBus.h"
#include "engine/gui/JC_GUI_IMAGE.h"
#include "engine/gui/JC_GUI_PROGRESS_BAR.h"
#include "engine/gui/JC_GUI_WLABEL.h"
#include "engine/media/drawing/G_ANIMATION.h"
#include "engine/media/bots/JCBot_LerpTick.h"
#include "engine/media/particles/JCFxLibrary.h"
#include "game/gameplay/gcCardEvents.h"
#include "game/shell/gcGameEvents.h"
#include "game/shell/gcGlobals.h"

namespace QOR {

namespace {

constexpr const char* kMaxPoint = "max_point";
constexpr const char* kSavePoint = "save_point";
constexpr const char* kFillTime = "fill_time";
constexpr const char* kParticleWin = "particle_win";
constexpr const char* kBonus = "bonus";

}  // namespace

gcHUD_LevelProgress_Bonus::gcHUD_LevelProgress_Bonus() {
  using Self = gcHUD_LevelProgress_Bonus;
  gListener& listener = GetListener();
  listener.SetHandler(kEventLevelLoaded, Closure<void()>::Bind<&Self::OnLevelLoaded>(this));
  listener.SetHandler(kEventChainCardRemoved, gcCardHandler::Bind<&Self::OnCardRemoved>(this));
  listener.SetHandler(kEventPairRemoved, gcPairHandler::Bind<&Self::OnPairRemoved>(this));
  listener.SetHandler(kEventChainCardRestored, gcCardHandler::Bind<&Self::OnCardRestored>(this));
  listener.SetHandler(kEventPairRestored, gcPairHandler::Bind<&Self::OnPairRestored>(this));
  listener.SetHandler(kEventDealBegins, Closure<void()>::Bind<&Self::SaveRun>(this));
  listener.SetHandler(kEventDealTakenBack, Closure<void()>::Bind<&Self::UnsaveRun>(this));
  listener.SetHandler(kEventLevelCleared, Closure<void()>::Bind<&Self::OnLevelCleared>(this));
  // OnBonus answers any kEventMoneyBonus this listener hears, including the one AddPoint sends.
  listener.SetHandler(kEventMoneyBonus, Closure<void(unsigned int)>::Bind<&Self::OnBonus>(this));
}

// The fill bots go with the window; their setter never outlives it.
gcHUD_LevelProgress_Bonus::~gcHUD_LevelProgress_Bonus() = default;

void gcHUD_LevelProgress_Bonus::OnGuiLoaded(const pugi::xml_node& /*guiNode*/) {
  const JCGuiTree& tree = GetGuiTree();
  gauge_ = dynamic_cast<JC_GUI_PROGRESS_BAR*>(tree.FindById(kGaugeId));
  runLabel_ = dynamic_cast<JC_GUI_WLABEL*>(tree.FindById(kRunLabelId));
  winImage_ = dynamic_cast<JC_GUI_IMAGE*>(tree.FindById(kWinImageId));
}

void gcHUD_LevelProgress_Bonus::LoadSettings(const pugi::xml_node& settings) {
  settings_.LoadFromXml(settings);
  // The bonus label is optional: without widget 1 the configured text is simply not shown.
  if (auto* label = dynamic_cast<JC_GUI_WLABEL*>(GetGuiTree().FindById(kBonusLabelId))) {
    label->SetText(settings_.Get(kBonus).GetText());
  }
}

void gcHUD_LevelProgress_Bonus::OnUpdate() { fillBots_.Run(); }

// This is an equality test with max_point. With max_point 0, a fresh gauge is already full, so no
// point is ever added. The early returns on IsFull keep total_ from passing the maximum once it is
// reached.
bool gcHUD_LevelProgress_Bonus::IsFull() const { return total_ == settings_.Get(kMaxPoint).GetUInt(); }

void gcHUD_LevelProgress_Bonus::AddPoint() {
  if (IsFull()) return;
  ++run_;
  ++total_;
  // The test is repeated after the increment so that the bonus is sent once, on the point that
  // reaches the maximum.
  if (IsFull()) {
    // The game's bus as it is now: the one this window joined may be gone.
    if (JCEventBus* bus = gcGlobals::Instance().GetEventBus()) {
      bus->SendUInt(kEventMoneyBonus, false, settings_.Get(kBonus).GetUInt());
    }
  }
  RefreshGauge();
}

void gcHUD_LevelProgress_Bonus::TakePointBack() {
  // There is nothing to take back from an empty gauge, and a full gauge has already sent its bonus
  // and stays full.
  if (total_ == 0 || IsFull()) return;
  // The run never wraps: points of a kept run are not the current run's.
  if (run_ > 0) --run_;
  --total_;
  RefreshGauge();
}

void gcHUD_LevelProgress_Bonus::SaveRun() {
  if (IsFull()) return;
  // The lost run is clamped to the total. Example: with save_point 3, a run of 2 on a total of 10
  // gives 8, while a run of 5 leaves 10. In both cases the run is pushed so that UnsaveRun can
  // reverse it.
  if (run_ <= settings_.Get(kSavePoint).GetUInt()) total_ -= run_ < total_ ? run_ : total_;
  savedRuns_.push_back(run_);
  run_ = 0;
  RefreshGauge();
}

void gcHUD_LevelProgress_Bonus::UnsaveRun() {
  // A deal undone that this gauge never saw (before its level loaded) has no run.
  if (IsFull() || savedRuns_.empty()) return;
  const uint32_t saved = savedRuns_.back();
  savedRuns_.pop_back();
  // A lost run is given back point by point through AddPoint, so it rebuilds run_ and can reach
  // the maximum and send the bonus. A kept run only becomes the current run again, since its
  // points never left the total.
  if (saved <= settings_.Get(kSavePoint).GetUInt()) {
    for (uint32_t i = 0; i < saved; ++i) AddPoint();
  } else {
    run_ = saved;
    RefreshGauge();
  }
}

void gcHUD_LevelProgress_Bonus::RefreshGauge() {
  const uint32_t max = settings_.Get(kMaxPoint).GetUInt();
  const float from = gauge_ ? gauge_->GetPercent() : 0.0f;
  // Example: max_point 20 and total 5 give 25 percent.
  const float to = max > 0 ? static_cast<float>(static_cast<double>(total_) / max * 100.0) : 0.0f;
  float fillTime = settings_.Get(kFillTime).GetFloat();
  // The negated test also catches NaN, so a negative or NaN fill_time becomes an instant fill of 0
  // seconds.
  if (!(fillTime >= 0.0f)) fillTime = 0.0f;
  // Only one fill runs at a time. A new one starts from the percent the bar shows mid-fill, so
  // quick successive points continue from where the bar is.
  fillBots_.DeleteAll();
  fillBots_.Push(std::make_unique<JCBot_LerpTick<float>>(from, to, fillTime, this, &SetGaugePercent));
  if (runLabel_) runLabel_->SetText(std::to_string(run_));
}

// This is the lerp bot's callback: it receives this window as an untyped pointer along with each
// interpolated percent.
void gcHUD_LevelProgress_Bonus::SetGaugePercent(void* window, const float& percent) {
  auto* self = static_cast<gcHUD_LevelProgress_Bonus*>(window);
  if (self->gauge_) self->gauge_->SetPercent(percent);
}

void gcHUD_LevelProgress_Bonus::OnLevelLoaded() {
  // A new level drops the previous level's runs, so taking back a deal cannot restore one. It also
  // re-shows the run label and hides the win image that OnBonus showed.
  savedRuns_.clear();
  if (runLabel_) runLabel_->SetVisible(true);
  total_ = 0;
  run_ = 0;
  RefreshGauge();
  if (winImage_) {
    winImage_->SetVisible(false);
    if (G_ANIMATION* animation = winImage_->GetAnimation()) animation->Stop();
  }
}

void gcHUD_LevelProgress_Bonus::OnCardRemoved(gcCard* /*card*/) { AddPoint(); }
void gcHUD_LevelProgress_Bonus::OnPairRemoved(gcCard* /*first*/, gcCard* /*second*/) { AddPoint(); }
void gcHUD_LevelProgress_Bonus::OnCardRestored(gcCard* /*card*/) { TakePointBack(); }
void gcHUD_LevelProgress_Bonus::OnPairRestored(gcCard* /*first*/, gcCard* /*second*/) { TakePointBack(); }

void gcHUD_LevelProgress_Bonus::OnLevelCleared() {
  const std::string effect = settings_.Get(kParticleWin).GetText();
  JCFxLibrary* fx = gcGlobals::Instance().GetFxLibrary();
  // With an empty effect name or no effects library there is nothing to stop.
  if (!effect.empty() && fx) fx->Stop(effect);
}

void gcHUD_LevelProgress_Bonus::OnBonus(unsigned int /*amount*/) {
  const std::string effect = settings_.Get(kParticleWin).GetText();
  JCFxLibrary* fx = gcGlobals::Instance().GetFxLibrary();
  if (!effect.empty() && fx) fx->Start(effect);
  if (winImage_) {
    winImage_->SetVisible(true);
    if (G_ANIMATION* animation = winImage_->GetAnimation()) {
      animation->SetFrame(0);
      animation->Play();
    }
  }
  if (runLabel_) runLabel_->SetVisible(false);
}

}  // namespace QOR
