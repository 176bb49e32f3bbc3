/*
 * Shows a progress bar. A percentage sets a fraction in 0..1, and each change resizes a bar sprite
 * drawn over a background sprite and may fire a callback once when the bar fills. The background
 * uses the widget's transform; after Load, the bar uses its own child transform anchored at the
 * background's left edge. The size stays at -1 until LoadResources takes it from the texture, and
 * drawing and bar layout wait until then.
 */
#include "engine/gui/JC_GUI_PROGRESS_BAR.h"

#include <algorithm>
#include <pugixml.hpp>

#include "engine/core/JCCallback.h"

namespace QOR {

namespace {
constexpr int kMiddleLeft = 3;
}  // namespace

void JC_BASEPROGRESS::SetPercent(float p) {
  // Example: p = 150 gives 1.0 and counts as full; p = 40 with min 0 and max 50 gives fraction 0.4
  // and value 20.
  fraction_ = std::clamp(p / 100.0f, 0.0f, 1.0f);
  if (!(fraction_ == fraction_)) fraction_ = 0.0f;  // a NaN percentage is empty, not undefined
  value_ = min_ + (max_ - min_) * fraction_;
  full_ = fraction_ >= 1.0f;
  OnValueChanged();
}

JC_GUI_PROGRESS_BAR::JC_GUI_PROGRESS_BAR(int32_t id) : JC_BASEPROGRESS(id) {
  type_ = kGuiTypeProgressBar;
  background_.SetTransform(GetTransform());
  bar_.SetTransform(GetTransform());
  barTransform_.parent = GetTransform();
}

JC_GUI_PROGRESS_BAR::~JC_GUI_PROGRESS_BAR() { ReleaseResources(); }

bool JC_GUI_PROGRESS_BAR::Load(const pugi::xml_node& node) {
  if (node.attribute("ID").value()[0] == '\0') return false;
  background_.Load(node);
  // The bar reads the same description on the widget's transform, then takes its own.
  bar_.Load(node);
  bar_.SetTransform(&barTransform_);
  return true;
}

void JC_GUI_PROGRESS_BAR::SetFullCallback(std::unique_ptr<JCCallback> callback) {
  fullCallback_ = std::move(callback);
}

void JC_GUI_PROGRESS_BAR::Draw() {
  if (!visible_ || size_.x < 0.0f) return;
  background_.Draw();
  bar_.Draw();
}

void JC_GUI_PROGRESS_BAR::LoadResources() {
  background_.LoadResources();
  bar_.LoadResources();
  if (size_.x == -1.0f && size_.y == -1.0f) {
    size_ = JS_VECTOR2(background_.GetWidth() / 2.0f, background_.GetHeight());
  }
  background_.SetSize(size_);
  background_.SetGridCell(2, 1, 0);
  OnValueChanged();
  SetAlpha(alpha_);
}

void JC_GUI_PROGRESS_BAR::ReleaseResources() {
  background_.ReleaseResources();
  bar_.ReleaseResources();
}

void JC_GUI_PROGRESS_BAR::SetAlpha(float alpha) {
  background_.SetAlpha(alpha);
  bar_.SetAlpha(alpha);
}

void JC_GUI_PROGRESS_BAR::OnValueChanged() {
  if (size_.x >= 0.0f) {
    bar_.SetSizeWH(size_.x * fraction_, size_.y);
    bar_.SetTexelRect(0.5f, 0.0f, 0.5f + 0.5f * fraction_, 1.0f);
    bar_.SetHotSpot(kMiddleLeft, 0.0f, 0.0f);
    barTransform_.SetPosition(-size_.x / 2.0f, 0.0f, 0.0f);
  }
  // Any value below full sets armed_, so the callback fires only when the bar goes from not full
  // to full, and once only until the value drops again.
  if (!full_) {
    armed_ = true;
  } else if (armed_) {
    armed_ = false;
    JCCallback::Invoke(fullCallback_.get(), static_cast<uint32_t>(GetId()));
  }
}

}  // namespace QOR
