#include "engine/gui/JC_GUI_BUTTON5.h"

#include "engine/core/JCCallback.h"
#include "engine/gui/JCGuiSupport.h"

namespace QOR {

namespace {

constexpr float kHoverPeriod = 0.1f;  // seconds between the hover tests of Update

}  // namespace

JC_GUI_BUTTON5::JC_GUI_BUTTON5(int32_t id, const std::string& textureKey)
    : JC_GUI_OBJECT(id), textureKey_(textureKey) {
  type_ = kGuiTypeButton5;
}

JC_GUI_BUTTON5::~JC_GUI_BUTTON5() { ReleaseResources(); }

void JC_GUI_BUTTON5::Show(int32_t state) {
  state_ = state;
  if (quad_) quad_->SetGridCell(GuiSupport::kGridColumns, 1, GetShownCell(), false);
}

int32_t JC_GUI_BUTTON5::GetShownCell() const { return held_ && state_ != kDisabled ? kPressed : state_; }

void JC_GUI_BUTTON5::SetHeld(bool held) {
  held_ = held;
  Show(state_);
}

bool JC_GUI_BUTTON5::PointerInside() const {
  if (!quad_) return false;
  float x = GuiSupport::PointerX();
  float y = GuiSupport::PointerY();
  GetTransform()->ScreenToLocal(x, y);
  return 0.0f < x && x < quad_->GetWidth() && 0.0f < y && y < quad_->GetHeight();
}

void JC_GUI_BUTTON5::HoverTest() {
  if (!quad_) return;
  if (PointerInside()) {
    if (state_ != kNormal) return;
    Show(kHovered);
    Run(onEnter);
    Raise(kGuiEnter);
    focus_ = true;
  } else if (state_ == kHovered || state_ == kPressed) {
    Show(kNormal);
    Run(onLeave);
    Raise(kGuiLeave);
    focus_ = false;
  }
}

JS_GUI_EVENT* JC_GUI_BUTTON5::Update() {
  ClearKind();
  hoverTimer_ += FrameTime;
  if (hoverTimer_ >= kHoverPeriod) {
    HoverTest();
    hoverTimer_ = 0.0f;
  }
  return nullptr;
}

void JC_GUI_BUTTON5::Draw() {
  if (visible_ && quad_) quad_->DrawComposed();
}

JS_GUI_EVENT* JC_GUI_BUTTON5::OnPointerMove() {
  ClearKind();
  if (!quad_) return nullptr;
  HoverTest();
  return Answer();
}

JS_GUI_EVENT* JC_GUI_BUTTON5::OnPointerDown() {
  // The press is where the pointer is now: a move another window answered
  // first never reached this one, and its hover (or its leave) is stale.
  HoverTest();
  ClearKind();
  if (!quad_ || !focus_ || state_ != kHovered || !GuiSupport::LeftPressed()) return nullptr;
  Show(kPressed);
  Run(onPress);
  Raise(kGuiPress);
  return Answer();
}

JS_GUI_EVENT* JC_GUI_BUTTON5::OnPointerUp() {
  ClearKind();
  if (!quad_ || !focus_ || state_ != kPressed || !GuiSupport::LeftReleased()) return nullptr;
  Show(PointerInside() ? kHovered : kNormal);
  Run(onRelease);
  Raise(kGuiClick);
  return Answer();
}

JCTexture* JC_GUI_BUTTON5::GetTexture() const { return quad_ ? quad_->mesh.texture : nullptr; }

void JC_GUI_BUTTON5::SetEnabled(bool enabled) {
  const bool wasEnabled = IsEnabled();
  JC_GUI_OBJECT::SetEnabled(enabled);
  // Owners re-assert the flag on every change of what it depends on (the HUD
  // does on every game value, many times a second while the multiplier runs
  // down): that is no change, and must not drop the hover that a press needs
  // nor a press waiting for its release.
  if (enabled && wasEnabled && (state_ == kHovered || state_ == kPressed)) return;
  Show(enabled ? kNormal : kDisabled);
}

void JC_GUI_BUTTON5::LoadResources() {
  if (!quad_) {
    quad_ = std::make_unique<JCTexturedQuad>(GuiSupport::Acquire(textureKey_), GetTransform());
    // One cell: a fifth of the strip's width, its whole height.
    quad_->SetGridCell(GuiSupport::kGridColumns, 1, GetShownCell(), true);
    quad_->SetHotSpot(GuiSupport::kCentre, 0.0f, 0.0f);
  } else {
    GuiSupport::Reacquire(*quad_, textureKey_);
  }
  SetAlpha(alpha_);
}

void JC_GUI_BUTTON5::ReleaseResources() {
  if (quad_) GuiSupport::Release(*quad_);
}

void JC_GUI_BUTTON5::SetAlpha(float alpha) {
  if (quad_) quad_->SetAlpha(alpha);
}

}  // namespace QOR
