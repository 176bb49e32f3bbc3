/*
 * Implements sliders. JC_BASESLIDER keeps a value between min_ and max_ and places a knob on a
 * track between two points held relative to the widget, at start_ + offsetVector_ + perUnit_ *
 * (value_ - min_); SetRange rebuilds those vectors whenever the points or the offset change. The
 * pointer handlers and Update apply hover, press, drag and release rules to the minus, plus and
 * knob parts and raise GUI events. JC_GUI_SLIDER13 draws this slider from a thirteen-cell strip
 * and refreshes its cells and fill after any handler answers. JC_GUI_SIMPLE_SLIDER is separate: a
 * horizontal runner whose 0..1 value comes from its whole-pixel place.
 */
#include "engine/gui/JC_GUI_SLIDER13.h"

#include <algorithm>
#include <cmath>

#include "engine/core/JCCallback.h"
#include "engine/core/JCEngineGlobals.h"
#include "engine/core/JCResourceRepository.h"
#include "engine/gui/JCGuiSupport.h"
#include "engine/media/drawing/G_SPRITE.h"
#include "engine/media/drawing/JCTexture.h"

namespace QOR {

using GuiSupport::LeftPressed;
using GuiSupport::LeftReleased;

namespace {

constexpr int kMiddleLeft = 3;
constexpr float kNearSlack = 0.05f;
// Values beyond this are not cut to a whole step: they have no exact integer.
constexpr float kWholeLimit = 2147483520.0f;

float Distance(const JS_VECTOR2& a, const JS_VECTOR2& b) { return (a - b).Length(); }

}  // namespace

// Slider base -----------------------------------------------------------------

JC_BASESLIDER::JC_BASESLIDER(int32_t id, float startX, float startY, float endX, float endY, float buttonDistance,
                             float radius, float scale, float min, float max, float step, float value)
    : JC_GUI_OBJECT(id),
      min_(min),
      max_(max),
      step_(step),
      value_(value),
      radius_(radius),
      start_(startX, startY),
      end_(endX, endY),
      scale_(scale) {
  type_ = kGuiTypeSlider13;
  // The points are pulled in before the midpoint is taken, so the widget sits at the centre of the
  // inner track, and start_ and end_ become offsets from it.
  PullIn(buttonDistance);
  const JS_VECTOR2 middle = (start_ + end_) / 2.0f;
  SetPosition(middle.x, middle.y, 0.0f);
  start_ -= middle;
  end_ -= middle;
  for (size_t i = 0; i < partTransforms_.size(); ++i) {
    partTransforms_[i].parent = GetTransform();
    // Each part gets a circular hit area of the given radius on its own transform, so hovering
    // follows the part wherever Place or SetValue moves it.
    hitAreas_[i] = std::make_unique<JCHitArea>(JCHitArea::kCircle, &partTransforms_[i], radius, 0.0f);
  }
  buttonDistance_ = std::trunc(buttonDistance);
  // Example: a distance of 20.7 truncates to 20, and scale 1.5 gives an offset of 30. Place must
  // run after this so that SetRange uses the offset.
  offset_ = scale_ * buttonDistance_;
  Place();
}

JC_BASESLIDER::~JC_BASESLIDER() = default;

void JC_BASESLIDER::PullIn(float distance) {
  // Both points move toward each other by half the distance. Example: (0,0) to (100,0) pulled in
  // by 20 gives (10,0) to (90,0).
  JS_VECTOR2 d = end_ - start_;
  d.Normalize();
  start_ += d * (distance / 2.0f);
  end_ -= d * (distance / 2.0f);
}

void JC_BASESLIDER::Place() {
  partTransforms_[kMinus].SetPosition(start_);
  partTransforms_[kPlus].SetPosition(end_);
  direction_ = end_ - start_;
  direction_.Normalize();
  const float r = radius_;
  trackBounds_ = {GuiSupport::WholePixels(std::min(start_.x, end_.x) - r),
                  GuiSupport::WholePixels(std::min(start_.y, end_.y) - r),
                  GuiSupport::WholePixels(std::max(start_.x, end_.x) + r),
                  GuiSupport::WholePixels(std::max(start_.y, end_.y) + r)};
  // SetRange rebuilds the per-unit vectors from the moved points and places the knob again through
  // SetValue.
  SetRange(min_, max_);
}

void JC_BASESLIDER::SetRange(float min, float max) {
  min_ = min;
  max_ = max;
  const float length = Distance(end_, start_);
  // A range of one value has nowhere to move: no units, and the knob rests at the start.
  unitsPerValue_ = max_ != min_ ? (length - 2.0f * offset_) / std::fabs(max_ - min_) : 0.0f;
  // Example: a track 200 long with offset 30 and range 0..100 gives (200 - 60) / 100 = 1.4 per
  // value, so 0 sits 30 in from start_ and 100 sits 30 in from end_.
  offsetVector_ = direction_ * offset_;
  perUnit_ = direction_ * unitsPerValue_;
  SetValue(value_);
}

void JC_BASESLIDER::SetButtonDistance(int32_t d) {
  // Only offset_ changes here; the knob and the per-unit vectors stay as they were until Place or
  // SetRange runs.
  buttonDistance_ = static_cast<float>(d);
  offset_ = scale_ * buttonDistance_;
}

void JC_BASESLIDER::SetValueChangedCallback(std::unique_ptr<JCCallback> callback) {
  valueChanged_ = std::move(callback);
}

void JC_BASESLIDER::SetValue(float v) {
  // Taking the smaller and larger bound keeps a reversed range, where max_ < min_, within what
  // std::clamp accepts.
  const float low = std::min(min_, max_);
  const float high = std::max(min_, max_);
  value_ = std::clamp(v, low, high);
  if (!(value_ == value_)) value_ = min_;  // not a number: the start
  partTransforms_[kKnob].SetPosition(start_ + offsetVector_ + perUnit_ * (value_ - min_));
  // The callback runs on every call, even when the value did not change, as happens from SetRange
  // or from releasing the knob.
  if (valueChanged_) JCCallback::Invoke(valueChanged_.get(), static_cast<uint32_t>(GetId()));
}

JS_VECTOR2 JC_BASESLIDER::WorldOrigin() const { return GetTransform()->GetWorld().GetPosition2(); }

bool JC_BASESLIDER::Near(float x, float y) const {
  // The stored points are relative to the widget; the cursor is on the screen.
  const JS_VECTOR2 origin = WorldOrigin();
  const JS_VECTOR2 cursor(x, y);
  const JS_VECTOR2 start = origin + start_;
  const JS_VECTOR2 end = origin + end_;
  const float track = Distance(end, start);
  // The distances to both ends, less the track length, may exceed it by up to 5% of the track: an
  // ellipse with the ends as foci. Example: a 200-long track allows a sum of 210, so near the
  // middle the cursor may be about 32 off the line.
  return Distance(cursor, start) + Distance(cursor, end) - track <= kNearSlack * track;
}

bool JC_BASESLIDER::Hover(float x, float y) {
  // At most one transition happens per call: the first part that is entered or left ends the loop,
  // and the other parts wait for the next move or tick.
  for (size_t i = 0; i < states_.size(); ++i) {
    const bool inside = hitAreas_[i]->Contains(x, y);
    if (states_[i] == kIdle && inside) {
      states_[i] = kHovered;
      Raise(kGuiEnter);
      return true;
    }
    if (states_[i] == kHovered && !inside) {
      states_[i] = kIdle;
      // Leaving any hovered part drops the drag, not only leaving the knob.
      dragging_ = false;
      Raise(kGuiLeave);
      return true;
    }
  }
  return false;
}

void JC_BASESLIDER::Drag(float x, float y) {
  const JS_VECTOR2 v = JS_VECTOR2(x, y) - (WorldOrigin() + start_);
  // The cursor projected on the track, never before its start.
  const float t = std::max(0.0f, v.x * direction_.x + v.y * direction_.y);
  // The knob follows the cursor exactly and only the value is cut to steps; the knob snaps to that
  // value when it is released or leaves the track.
  partTransforms_[kKnob].SetPosition(start_ + direction_ * t);
  if (unitsPerValue_ == 0.0f) {
    // No units to divide by: a range of one value holds only its minimum.
    value_ = min_;
  } else {
    // Example: offset 30, 1.4 per value, min 0, step 5: t = 104 gives floor(74 / 1.4) = 52, then
    // 52 % 5 = 2 leaves 50.
    value_ = std::floor((t - offset_) / unitsPerValue_ + min_);
    const int32_t wholeStep = GuiSupport::WholePixels(step_);
    if (wholeStep != 0 && std::fabs(value_) < kWholeLimit) {
      // The remainder truncates toward zero, so a negative value moves up toward zero; for
      // example, -7 becomes -5.
      value_ -= static_cast<float>(static_cast<int32_t>(value_) % wholeStep);
    }
  }
  // Values within one step of either end go to that end, and the knob snaps to that end of travel;
  // this also catches a knob dragged past the end, since t has no upper bound. Example: max 100,
  // step 5: 96 becomes 100.
  if (value_ > max_ - step_) {
    value_ = max_;
    partTransforms_[kKnob].SetPosition(end_ - offsetVector_);
  } else if (value_ < min_ + step_) {
    value_ = min_;
    partTransforms_[kKnob].SetPosition(start_ + offsetVector_);
  }
  // Drag sets value_ directly, so the value-changed callback does not run here; only the event is
  // raised.
  Raise(kGuiValueChanged);
}

void JC_BASESLIDER::Press() {
  for (int32_t& state : states_) {
    // The first hovered part becomes pressed. dragging_ is set for the buttons too, but
    // OnPointerMove drags only when the knob is the pressed part.
    if (state != kHovered) continue;
    state = kPressed;
    dragging_ = true;
    Raise(kGuiPress);
    return;
  }
}

void JC_BASESLIDER::ReleasePart() {
  for (size_t i = 0; i < states_.size(); ++i) {
    if (states_[i] != kPressed) continue;
    // Minus and plus move the value by one step. Releasing the knob passes the current value
    // through SetValue, which puts the knob on the value's exact place and runs the callback.
    if (i == kMinus) {
      SetValue(value_ - step_);
    } else if (i == kPlus) {
      SetValue(value_ + step_);
    } else {
      SetValue(value_);
    }
    states_[i] = kHovered;
    dragging_ = false;
    Raise(kGuiValueChanged);
    return;
  }
}

JS_GUI_EVENT* JC_BASESLIDER::OnPointerMove() {
  ClearKind();
  const float x = GuiSupport::PointerX();
  const float y = GuiSupport::PointerY();
  // focus_ is kept for OnPointerDown, which presses only when the pointer was last seen near the
  // track.
  focus_ = Near(x, y);
  if (focus_) {
    // A hover change on the same move takes precedence over a drag.
    if (!Hover(x, y) && states_[kKnob] == kPressed && dragging_) Drag(x, y);
  } else if (states_[kKnob] == kPressed) {
    states_[kKnob] = kHovered;
    dragging_ = false;
    SetValue(value_);
    Raise(kGuiValueChanged);
  }
  return Answer();
}

JS_GUI_EVENT* JC_BASESLIDER::OnPointerDown() {
  ClearKind();
  if (focus_ && LeftPressed()) Press();
  // onPress is invoked with argument 0 on every pointer down, whether or not a part was pressed.
  JCCallback::Invoke(onPress, 0);
  return Answer();
}

JS_GUI_EVENT* JC_BASESLIDER::OnPointerUp() {
  ClearKind();
  if (LeftReleased()) ReleasePart();
  JCCallback::Invoke(onRelease, 0);
  return Answer();
}

JS_GUI_EVENT* JC_BASESLIDER::Update() {
  // The same rules once a tick, so a cursor that stands still is heard too.
  ClearKind();
  const float x = GuiSupport::PointerX();
  const float y = GuiSupport::PointerY();
  focus_ = Near(x, y);
  if (focus_) Hover(x, y);
  // Each later step runs only while Answer() is still empty, so a hover change leaves a press or
  // release for a later tick.
  if (!Answer() && focus_ && LeftPressed()) Press();
  if (!Answer() && LeftReleased()) ReleasePart();
  return Answer();
}

// Thirteen-cell slider ----------------------------------------------------------

namespace {

// The width of one cell of the default texture: the button distance before the
// slider's own texture is known.
float DefaultCellWidth() {
  const JCTexture* texture = DefaultTexture();
  // Integer division comes before the cast: a 260-pixel-wide texture gives 20, and no texture
  // gives 0.
  return texture ? static_cast<float>(texture->GetWidth() / JC_GUI_SLIDER13::kCells) : 0.0f;
}

}  // namespace

JC_GUI_SLIDER13::JC_GUI_SLIDER13(int32_t id, const std::string& textureKey, float startX, float startY, float endX,
                                 float endY, float radius, float scale, float min, float max, float step, float value)
    : JC_BASESLIDER(id, startX, startY, endX, endY, DefaultCellWidth(), radius, scale, min, max, step, value),
      textureKey_(textureKey) {
  for (JS_TRANSFORM3& transform : trackTransforms_) transform.parent = GetTransform();
}

JC_GUI_SLIDER13::~JC_GUI_SLIDER13() { ReleaseResources(); }

JCTexture* JC_GUI_SLIDER13::GetTexture() const { return created_ ? quads_[kKnobQuad].mesh.texture : nullptr; }

void JC_GUI_SLIDER13::ShowCell(Quad quad, int cell) {
  const float cells = static_cast<float>(kCells);
  // Cell i of thirteen spans u from i/13 to (i+1)/13; for example, cell 6 covers 6/13 to 7/13 over
  // the full height.
  quads_[quad].SetTexelRect(static_cast<float>(cell) / cells, 0.0f, static_cast<float>(cell + 1) / cells, 1.0f);
}

void JC_GUI_SLIDER13::ShowStates() {
  if (!created_) return;
  ShowCell(kMinusQuad, states_[kMinus]);
  // A part's state (0 idle, 1 hovered, 2 pressed) is added to its first cell: minus uses cells 0
  // to 2, plus 3 to 5 and the knob 6 to 8, so a pressed knob shows cell 8.
  ShowCell(kPlusQuad, states_[kPlus] + 3);
  ShowCell(kKnobQuad, states_[kKnob] + 6);
}

void JC_GUI_SLIDER13::LayFill() {
  if (!created_) return;
  // From the start to the knob, lying along the track.
  fillAnchor_ = start_;
  // The length is measured to the knob's place, so it includes offset_ at the start of travel. The
  // middle-left hot spot at start_, rotated by the track angle set in LoadResources, makes the
  // fill grow toward the knob.
  fillLength_ = Distance(GetKnobPosition(), start_);
  trackTransforms_[3].SetPosition(fillAnchor_);
  quads_[kFill].SetSizeWH(fillLength_, cellHeight_);
  quads_[kFill].SetHotSpot(kMiddleLeft, 0.0f, 0.0f);
}

void JC_GUI_SLIDER13::SetValue(float v) {
  JC_BASESLIDER::SetValue(v);
  LayFill();
}

JS_GUI_EVENT* JC_GUI_SLIDER13::Refresh(JS_GUI_EVENT* event) {
  // Only an answered event redraws. Drag moves the knob without SetValue, so the fill catches up
  // here through the value-changed event.
  if (event) {
    ShowStates();
    LayFill();
  }
  return event;
}

JS_GUI_EVENT* JC_GUI_SLIDER13::Update() { return Refresh(JC_BASESLIDER::Update()); }
JS_GUI_EVENT* JC_GUI_SLIDER13::OnPointerDown() { return Refresh(JC_BASESLIDER::OnPointerDown()); }
JS_GUI_EVENT* JC_GUI_SLIDER13::OnPointerUp() { return Refresh(JC_BASESLIDER::OnPointerUp()); }
JS_GUI_EVENT* JC_GUI_SLIDER13::OnPointerMove() { return Refresh(JC_BASESLIDER::OnPointerMove()); }

void JC_GUI_SLIDER13::LoadResources() {
  if (created_) {
    // A second load without a release in between takes no second reference.
    if (quads_[0].mesh.texture != DefaultTexture()) return;
    // The strip was released: every quad holds the default texture, and all seven now share the
    // one new reference.
    JCTexture* texture = GuiSupport::Acquire(textureKey_);
    for (JCTexturedQuad& quad : quads_) quad.mesh.SetTexture(texture);
    SetAlpha(alpha_);
    return;
  }
  JCTexture* texture = GuiSupport::Acquire(textureKey_);
  // Without a texture nothing is built and created_ stays false, so a later call tries again.
  if (!texture) return;
  cellWidth_ = texture->GetWidth() / kCells;
  cellHeight_ = static_cast<float>(texture->GetHeight());
  // Example: a 260-wide strip gives 20-pixel cells; with scale 1.5 the offset becomes 30, and each
  // point moves in a further 10.
  SetButtonDistance(cellWidth_);
  // The points move in by half a cell more; the widget stays where it stands.
  PullIn(static_cast<float>(cellWidth_));
  Place();
  const float cell = static_cast<float>(cellWidth_);
  std::array<JS_TRANSFORM3*, kQuadCount> transforms = {
      &partTransforms_[kMinus], &partTransforms_[kPlus], &partTransforms_[kKnob], &trackTransforms_[0],
      &trackTransforms_[1],     &trackTransforms_[2],    &trackTransforms_[3]};
  // Each quad's first cell: the buttons and knob in their idle states, then start cap 9, end cap
  // 11, middle 10 and fill 12.
  const int cells[kQuadCount] = {0, 3, 6, 9, 11, 10, 12};
  for (int i = 0; i < kQuadCount; ++i) {
    quads_[i] = JCTexturedQuad(texture, transforms[i]);
    quads_[i].SetSizeWH(cell, cellHeight_);
    ShowCell(static_cast<Quad>(i), cells[i]);
  }
  // All four track transforms take the track's angle, so the caps, middle and fill lie along a
  // slanted track.
  const float angle = std::atan2(direction_.y, direction_.x);
  trackTransforms_[0].SetPosition(start_);
  trackTransforms_[1].SetPosition(end_);
  trackTransforms_[2].SetPosition((start_ + end_) / 2.0f);
  // The middle cell is stretched over the whole distance between the points and centred at their
  // midpoint.
  quads_[kMiddle].SetSizeWH(Distance(end_, start_), cellHeight_);
  for (JS_TRANSFORM3& transform : trackTransforms_) transform.SetAngle(angle);
  // Every quad before the fill is centred on its transform; LayFill gives the fill its middle-left
  // anchor.
  for (int i = 0; i < kFill; ++i) quads_[i].SetHotSpot(GuiSupport::kCentre, 0.0f, 0.0f);
  // This must be set first, because ShowStates, LayFill and SetAlpha return early without it.
  created_ = true;
  ShowStates();
  LayFill();
  SetAlpha(alpha_);
}

void JC_GUI_SLIDER13::ReleaseResources() {
  if (!created_) return;
  // The seven quads share one reference to the strip.
  JCTexture* texture = quads_[0].mesh.texture;
  if (!texture || texture == DefaultTexture()) return;
  if (Repository) Repository->ReleaseTexture(texture);
  // Putting the default texture back marks the quads as released, which the next LoadResources
  // checks for.
  for (JCTexturedQuad& quad : quads_) quad.mesh.SetTexture(DefaultTexture());
}

void JC_GUI_SLIDER13::SetAlpha(float alpha) {
  if (!created_) return;
  for (JCTexturedQuad& quad : quads_) quad.SetAlpha(alpha);
}

void JC_GUI_SLIDER13::Draw() {
  if (!visible_ || !created_) return;
  // The track parts are drawn first, then the fill, then the buttons and knob, so the knob is
  // drawn over the fill.
  for (const Quad quad : {kStartCap, kEndCap, kMiddle, kFill, kMinusQuad, kPlusQuad, kKnobQuad}) {
    quads_[quad].DrawComposed();
  }
}

// Simple slider -------------------------------------------------------------------

JC_GUI_SIMPLE_SLIDER::JC_GUI_SIMPLE_SLIDER(int32_t id, const std::string& progressKey, const std::string& runnerKey)
    : JC_GUI_OBJECT(id), progressKey_(progressKey), runnerKey_(runnerKey) {
  trackTransform_.parent = GetTransform();
  fillTransform_.parent = &trackTransform_;
  // The fill and runner are children of the track's transform, so their positions are measured
  // from the track's centre.
  runnerTransform_.parent = &trackTransform_;
}

JC_GUI_SIMPLE_SLIDER::~JC_GUI_SIMPLE_SLIDER() { ReleaseResources(); }

JCTexture* JC_GUI_SIMPLE_SLIDER::GetTexture() const { return track_ ? track_->mesh.texture : nullptr; }

// width_ is the runner's travel, not the track width; Left is where the runner's centre sits at
// value 0.
float JC_GUI_SIMPLE_SLIDER::Left() const { return trackTransform_.GetWorld().position.x - width_ / 2.0f; }

void JC_GUI_SIMPLE_SLIDER::MoveTo(float x) {
  const float left = Left();
  // Example: left 100, travel 200, x = 175.6: truncated to 175, giving value 0.375 and a runner at
  // 0.375 * 200 - 100 = -25 from the track's centre.
  const float placed = std::trunc(std::clamp(x, left, left + std::max(0.0f, width_)));
  value_ = width_ > 0.0f ? (placed - left) / width_ : 0.0f;
  runnerTransform_.position.x = value_ * width_ - width_ / 2.0f;
}

void JC_GUI_SIMPLE_SLIDER::SetValue(float v) {
  value_ = v;
  // Before LoadResources the value is kept as given and places the runner once loaded; after that,
  // MoveTo holds it to 0..1.
  if (track_) MoveTo(Left() + width_ * v);
}

JS_GUI_EVENT* JC_GUI_SIMPLE_SLIDER::OnPointerDown() {
  ClearKind();
  // Only a press on the runner's rectangle starts a drag; a press elsewhere on the track does
  // nothing.
  if (hitArea_ && hitArea_->Contains(GuiSupport::PointerX(), GuiSupport::PointerY())) {
    dragging_ = true;
    Raise(kGuiPress);
  }
  return Answer();
}

JS_GUI_EVENT* JC_GUI_SIMPLE_SLIDER::OnPointerUp() {
  ClearKind();
  if (dragging_) {
    dragging_ = false;
    Raise(kGuiClick);
  }
  return Answer();
}

JS_GUI_EVENT* JC_GUI_SIMPLE_SLIDER::OnPointerMove() {
  ClearKind();
  if (dragging_) {
    // Only the pointer's x counts, so the runner stays on the track's line.
    MoveTo(GuiSupport::PointerX());
    Raise(kGuiDrag);
  }
  return Answer();
}

void JC_GUI_SIMPLE_SLIDER::LoadResources() {
  if (track_) {
    // A default texture marks a released quad. The track and the fill each take their own
    // reference to the same strip.
    if (track_->mesh.texture == DefaultTexture()) {
      track_->mesh.SetTexture(GuiSupport::Acquire(progressKey_));
      filled_->mesh.SetTexture(GuiSupport::Acquire(progressKey_));
    }
    if (runner_->mesh.texture == DefaultTexture()) runner_->mesh.SetTexture(GuiSupport::Acquire(runnerKey_));
    SetAlpha(alpha_);
    return;
  }
  track_ = std::make_unique<JCTexturedQuad>(GuiSupport::Acquire(progressKey_), &trackTransform_);
  filled_ = std::make_unique<JCTexturedQuad>(GuiSupport::Acquire(progressKey_), &fillTransform_);
  runner_ = std::make_unique<JCTexturedQuad>(GuiSupport::Acquire(runnerKey_), &runnerTransform_);
  // The progress texture holds the empty track in its left half and the filled track in its right
  // half, so one track is half the texture's width.
  fullWidth_ = track_->GetWidth() / 2.0f;
  const float height = track_->GetHeight();
  track_->SetSizeWH(fullWidth_, height);
  track_->SetTexelRect(0.0f, 0.0f, 0.5f, 1.0f);
  track_->SetHotSpot(GuiSupport::kCentre, 0.0f, 0.0f);
  filled_->SetSizeWH(0.0f, height);
  fillTransform_.SetPosition(-fullWidth_ / 2.0f, 0.0f, 0.0f);
  runnerSize_ = JS_VECTOR2(runner_->GetWidth(), runner_->GetHeight());
  runner_->SetHotSpot(GuiSupport::kCentre, 0.0f, 0.0f);
  hitArea_ = std::make_unique<JCHitArea>(JCHitArea::kRectangle, &runnerTransform_, runnerSize_.x, runnerSize_.y);
  // The runner's centre travels over the track less one runner width, which keeps the runner
  // inside the track. Example: a 240 track and a 40 runner give a travel of 200.
  width_ = fullWidth_ - runnerSize_.x;
  MoveTo(Left() + width_ * value_);
  SetAlpha(alpha_);
}

void JC_GUI_SIMPLE_SLIDER::ReleaseResources() {
  if (track_) GuiSupport::Release(*track_);
  if (filled_) GuiSupport::Release(*filled_);
  if (runner_) GuiSupport::Release(*runner_);
}

void JC_GUI_SIMPLE_SLIDER::SetAlpha(float alpha) {
  if (!track_) return;
  track_->SetAlpha(alpha);
  filled_->SetAlpha(alpha);
  runner_->SetAlpha(alpha);
}

void JC_GUI_SIMPLE_SLIDER::Draw() {
  if (!visible_ || !track_) return;
  track_->DrawComposed();
  // f is taken again from the runner's world place. Example: a runner 75 right of Left with travel
  // 200 gives 0.375; with a full width of 240 the fill is 90 wide and shows u from 0.5 to 0.6875.
  const float f = width_ > 0.0f ? (runnerTransform_.GetWorld().position.x - Left()) / width_ : 0.0f;
  filled_->SetTexelRect(0.5f, 0.0f, 0.5f + 0.5f * f, 1.0f);
  filled_->SetWidth(f * fullWidth_);
  filled_->SetHotSpot(kMiddleLeft, 0.0f, 0.0f);
  filled_->DrawComposed();
  runner_->DrawComposed();
}

}  // namespace QOR
