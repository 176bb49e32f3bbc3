#include "engine/gui/JC_GUI_CHECKBOX_IOS.h"

#include "engine/gui/JCGuiSupport.h"
#include "engine/media/bots/JC_BOT_MOVE.h"

namespace QOR {

JC_GUI_CHECKBOX_IOS::JC_GUI_CHECKBOX_IOS(int32_t id, const std::string& panelKey, const std::string& knobKey)
    : JC_GUI_CHECKBOX_INTERFACE(id), panelKey_(panelKey), knobKey_(knobKey) {
  type_ = kGuiTypeCheckboxIos;
  knobTransform_.parent = GetTransform();
}

JC_GUI_CHECKBOX_IOS::~JC_GUI_CHECKBOX_IOS() {
  bots_.DeleteAll();
  ReleaseResources();
}

JS_GUI_EVENT* JC_GUI_CHECKBOX_IOS::Update() {
  ClearKind();
  bots_.Update();
  // The slide's finish callback could only carry a 32-bit argument, not this
  // switch; so the switch becomes idle once its list has let the finished
  // slide go, which happens in the same tick as the finish would have run.
  if (!idle_ && bots_.Empty()) idle_ = true;
  return nullptr;
}

void JC_GUI_CHECKBOX_IOS::Draw() {
  if (!visible_ || !panelQuad_) return;
  panelQuad_->DrawComposed();
  knobQuad_->DrawComposed();
}

JS_GUI_EVENT* JC_GUI_CHECKBOX_IOS::OnPointerDown() {
  ClearKind();
  // Any press that reaches the switch counts, whichever button or key made it.
  if (!hitArea_ || !hitArea_->Contains(GuiSupport::PointerX(), GuiSupport::PointerY())) return nullptr;
  // A press during a slide is still reported, though it changes nothing.
  SetChecked(!checked_, false);
  Raise(kGuiClick);
  return Answer();
}

JCTexture* JC_GUI_CHECKBOX_IOS::GetTexture() const { return panelQuad_ ? panelQuad_->mesh.texture : nullptr; }

void JC_GUI_CHECKBOX_IOS::LoadResources() {
  if (panelQuad_) {
    // A second load without a release in between takes no second reference.
    GuiSupport::Reacquire(*panelQuad_, panelKey_);
    GuiSupport::Reacquire(*knobQuad_, knobKey_);
  } else {
    panelQuad_ = std::make_unique<JCTexturedQuad>(GuiSupport::Acquire(panelKey_), GetTransform());
    knobQuad_ = std::make_unique<JCTexturedQuad>(GuiSupport::Acquire(knobKey_), &knobTransform_);
    const float panelWidth = panelQuad_->GetWidth();
    hitArea_ = std::make_unique<JCHitArea>(JCHitArea::kRectangle, GetTransform(), panelWidth,
                                           panelQuad_->GetHeight());
    uncheckedPosition_ = JS_VECTOR3((panelWidth - knobQuad_->GetWidth()) / 2.0f, 0.0f, 0.0f);
    checkedPosition_ = JS_VECTOR3(-uncheckedPosition_.x, 0.0f, 0.0f);
    knobTransform_.SetPosition(checked_ ? checkedPosition_ : uncheckedPosition_);
    panelQuad_->SetHotSpot(GuiSupport::kCentre, 0.0f, 0.0f);
    knobQuad_->SetHotSpot(GuiSupport::kCentre, 0.0f, 0.0f);
  }
  SetAlpha(alpha_);
}

void JC_GUI_CHECKBOX_IOS::ReleaseResources() {
  if (panelQuad_) GuiSupport::Release(*panelQuad_);
  if (knobQuad_) GuiSupport::Release(*knobQuad_);
}

void JC_GUI_CHECKBOX_IOS::SetAlpha(float alpha) {
  if (panelQuad_) panelQuad_->SetAlpha(alpha);
  if (knobQuad_) knobQuad_->SetAlpha(alpha);
}

void JC_GUI_CHECKBOX_IOS::SetChecked(bool checked, bool immediate) {
  if (!knobQuad_ || checked == checked_ || !idle_) return;
  checked_ = checked;
  const JS_VECTOR3 target = checked ? checkedPosition_ : uncheckedPosition_;
  if (immediate) {
    idle_ = true;
    knobTransform_.SetPosition(target);
    return;
  }
  idle_ = false;
  bots_.Add(std::make_unique<JC_BOT_MOVE>(&knobTransform_, kSlideSeconds, 0.0f, target.x, target.y, target.z, 0.0f));
}

}  // namespace QOR
