/*
 * Floats a text over the counter window each time the linked value rises, and drives the
 * multiplier gauge. LoadSettings captures the label's start and end positions and the effect's
 * time, colours and text format. OnValueChanged queues one formatted text per rise and starts the
 * front one when the queue was empty. Two bots added to the window run the front text, a colour
 * lerp and a 0-to-1 flight lerp; the flight's end hides the label, drops the front text and starts
 * the next. OnGuiLoaded must find the label before LoadSettings, or the effect settings are never
 * read.
 */
#include "game/gameplay/gcHUD_Counter.h"

#include <cmath>
#include <memory>

#include <pugixml.hpp>

#include "engine/core/JCStringTable.h"
#include "engine/core/JS_COLOR.h"
#include "engine/core/JS_VECTOR2.h"
#include "engine/core/gPlist.h"
#include "engine/gui/JC_GUI_IMAGE.h"
#include "engine/gui/JC_GUI_WLABEL.h"
#include "engine/media/drawing/G_ANIMATION.h"
#include "engine/media/bots/JCBot_LerpTick.h"
#include "game/gameplay/gcHUDValues.h"
#include "game/gameplay/gcScoreText.h"
#include "game/shell/gcGlobals.h"

namespace QOR {

namespace {

constexpr const char* kEffectLink = "effect_link";
constexpr const char* kEffectTime = "effect_time";
constexpr const char* kEffectColorStart = "effect_color_start";
constexpr const char* kEffectColorEnd = "effect_color_end";
constexpr const char* kEffectText = "effect_text";
constexpr const char* kEffectShift = "effect_shift";
constexpr const char* kMultiplerPercent = "multipler_percent";

// A colour text "a r g b" (0 to 255 each); `fallback` when the text has fewer parts.
JS_COLORf ColorOf(const std::string& text, const JS_COLORf& fallback) {
  JS_COLOR color(fallback.ToInt());
  color.Parse(text);
  return JS_COLORf(color.ToInt());
}

}  // namespace

gcHUD_Counter::~gcHUD_Counter() = default;

void gcHUD_Counter::OnGuiLoaded(const pugi::xml_node& /*guiNode*/) {
  // Found once; when the tree has no label of that id, the counter's effects stay off.
  label_ = dynamic_cast<JC_GUI_WLABEL*>(GetGuiTree().FindById(kLabelId));
}

void gcHUD_Counter::LoadSettings(const pugi::xml_node& settings) {
  gcHUD_Base::LoadSettings(settings);
  // Without a label the effect settings are not read and their defaults stay.
  if (!label_) return;
  const JCPropertyMap& properties = GetProperties();
  // The end starts equal to the start, so without "effect_shift" the text flies nowhere.
  startPosition_ = endPosition_ = label_->GetTransform()->GetPosition();
  if (properties.Has(kEffectTime)) effectTime_ = properties.Get(kEffectTime).GetFloat();
  if (!(effectTime_ >= 0.0f)) effectTime_ = 0.0f;  // a negative or NaN time ends at once
  // The start and end colours each fall back to their current values, opaque white by default.
  startColor_ = ColorOf(properties.Get(kEffectColorStart).GetText(), startColor_);
  endColor_ = ColorOf(properties.Get(kEffectColorEnd).GetText(), endColor_);
  const std::string textKey = properties.Get(kEffectText).GetText();
  const JCStringTable* strings = gcGlobals::Instance().GetStringTable();
  // Without a string table the format is empty.
  textFormat_ = strings ? strings->GetWide(textKey) : std::wstring();
  if (properties.Has(kEffectShift)) {
    const JS_VECTOR2& shift = properties.Get(kEffectShift).GetVector();
    endPosition_.x += shift.x;
    endPosition_.y += shift.y;
  }
  // Hidden until the first rise shows it.
  label_->SetVisible(false);
}

void gcHUD_Counter::OnOpen() {
  // Opening drops the running flight and the waiting texts; lastValue_ is kept, so the next change
  // is measured against the value seen before.
  StopFlight();
  if (label_) label_->SetVisible(false);
  queue_.clear();
}

void gcHUD_Counter::OnValueChanged(const std::string& key, const gPlist& values) {
  // Only while open and only for the key named by "effect_link".
  if (!IsOpen() || !GetProperties().Has(kEffectLink)) return;
  if (key != GetProperties().Get(kEffectLink).GetText()) return;
  const int32_t value = HudInt(values, key);
  // Widened to 64 bits so that a jump from INT32_MIN to INT32_MAX (4294967295) does not overflow;
  // the clamp below caps what is shown.
  const int64_t delta = static_cast<int64_t>(value) - lastValue_;
  // No text for a fall or when either side is 0: 0 to 50 is silent, 50 to 80 shows 30, 80 to 70
  // shows nothing.
  if (delta >= 1 && label_ && lastValue_ != 0 && value != 0) {
    const int32_t shown = delta > INT32_MAX ? INT32_MAX : static_cast<int32_t>(delta);
    queue_.push_back(FormatCountText(textFormat_, shown));
    // A text queued behind another waits for OnFlightEnded to start it.
    if (queue_.size() == 1) ShowFront();
  }
  lastValue_ = value;
}

void gcHUD_Counter::ShowFront() {
  if (!label_ || queue_.empty()) return;
  label_->SetVisible(true);
  label_->SetFontColor(startColor_.ToInt());
  label_->SetTextW(queue_.front());
  label_->SetPosition(startPosition_.x, startPosition_.y, startPosition_.z);
  // The colour runs first in each frame, so that when both end together the
  // next text's colour is not overwritten by this one's last step.
  auto color = std::make_unique<JCBot_LerpTick<JS_COLORf>>(startColor_, endColor_, effectTime_, this, &SetColor);
  // Clearing colorBot_ on finish keeps StopFlight from removing a bot that has already ended.
  color->SetFinishCallback(this, [](void* counter) { static_cast<gcHUD_Counter*>(counter)->colorBot_ = nullptr; });
  colorBot_ = color.get();
  AddBot(std::move(color));
  auto move = std::make_unique<JCBot_LerpTick<float>>(0.0f, 1.0f, effectTime_, this, &SetFlight);
  move->SetFinishCallback(this, &OnFlightEnded);
  // Raw pointers are kept only to stop the flight early; AddBot takes ownership.
  moveBot_ = move.get();
  AddBot(std::move(move));
}

void gcHUD_Counter::StopFlight() {
  for (JC_BASE** bot : {&moveBot_, &colorBot_}) {
    // A bot is deleted only when RemoveBot reports it was still in the list; both pointers are
    // cleared either way.
    if (*bot && RemoveBot(*bot)) delete *bot;
    *bot = nullptr;
  }
}

void gcHUD_Counter::SetFlight(void* counter, const float& t) {
  auto* self = static_cast<gcHUD_Counter*>(counter);
  if (!self->label_) return;
  const JS_VECTOR3& a = self->startPosition_;
  const JS_VECTOR3& b = self->endPosition_;
  // Linear between start and end: start x 100, end x 140, t 0.25 gives x 110.
  self->label_->SetPosition(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t);
}

void gcHUD_Counter::SetColor(void* counter, const JS_COLORf& color) {
  auto* self = static_cast<gcHUD_Counter*>(counter);
  if (self->label_) self->label_->SetFontColor(color.ToInt());
}

void gcHUD_Counter::OnFlightEnded(void* counter) {
  auto* self = static_cast<gcHUD_Counter*>(counter);
  self->moveBot_ = nullptr;
  if (self->label_) self->label_->SetVisible(false);
  // Drops the text that just flew; the next one, if any, starts at once.
  if (!self->queue_.empty()) self->queue_.pop_front();
  if (!self->queue_.empty()) self->ShowFront();
}

void gcHUD_Multipler::OnLoadResources() {
  auto* image = dynamic_cast<JC_GUI_IMAGE*>(GetGuiTree().FindById(kGaugeId));
  // The gauge starts on its first frame.
  gauge_ = image ? image->GetAnimation() : nullptr;
  if (gauge_) gauge_->SetFrame(0);
}

void gcHUD_Multipler::OnValueChanged(const std::string& key, const gPlist& values) {
  // The counter effect runs first, for whatever key it links.
  gcHUD_Counter::OnValueChanged(key, values);
  if (key != kMultiplerPercent || !gauge_) return;
  const double percent = HudFloat(values, key);
  const int count = gauge_->GetFrameCount();
  // E.g. 10 frames and percent 0.37: 3.7 truncates to frame 3; a negative percent gives a frame
  // below 0 and is ignored.
  const double frame = std::trunc(count * percent);
  // p = 1 (or more, or NaN) leaves the frame shown before.
  if (frame >= 0.0 && frame < count) gauge_->SetFrame(static_cast<int>(frame));
}

}  // namespace QOR
