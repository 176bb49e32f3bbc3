/*
 * A check box drawn from one quad whose grid cell is switched to the box's state, with a
 * rectangular hit area; both are made at the first load, and until then moves are ignored and cell
 * changes do nothing. Pointer moves turn an unchecked box into a hovered one or, over a checked
 * box, set hoverOverChecked_. A press then sets pressed_, and the release turns a pressed box into
 * a checked one or a checked box back into a hovered one. Draw of a checked box draws the quad
 * twice: first the hover look under the mark, then the mark.
 */
#include "engine/gui/JC_GUI_CHECKBOX5.h"

#include "engine/core/JCCallback.h"
#include "engine/gui/JCGuiSupport.h"

namespace QOR {

JC_GUI_CHECKBOX5::JC_GUI_CHECKBOX5(int32_t id, const std::string& textureKey)
    : JC_GUI_CHECKBOX_INTERFACE(id), textureKey_(textureKey) {
  // The kind tag of this widget.
  type_ = kGuiTypeCheckbox5;
}

// Gives the texture reference back; it does nothing before the first load.
JC_GUI_CHECKBOX5::~JC_GUI_CHECKBOX5() { ReleaseResources(); }

void JC_GUI_CHECKBOX5::ShowCell(int32_t cell) {
  // One row of cells; the state number is the column, so kChecked (3) shows the mark cell.
  if (quad_) quad_->SetGridCell(GuiSupport::kGridColumns, 1, cell, false);
}

JS_GUI_EVENT* JC_GUI_CHECKBOX5::OnPointerMove() {
  ClearKind();
  // No hit area before the first load, so the state stays as it is.
  if (!hitArea_) return nullptr;
  if (hitArea_->Contains(pointerX_, pointerY_)) {
    if (state_ == kChecked) {
      // Reported on every move over a checked box, not only the first.
      hoverOverChecked_ = true;
      focus_ = true;
      Run(onEnter);
      Raise(kGuiEnter);
    } else if (state_ == kUnchecked) {
      state_ = kHovered;
      Run(onEnter);
      Raise(kGuiEnter);
      focus_ = true;
    }
  } else if (state_ == kChecked) {
    // Leaving keeps the box checked but drops any press and the hold.
    hoverOverChecked_ = false;
    pressed_ = false;
    hold_ = false;
  } else if (state_ == kHovered) {
    state_ = kUnchecked;
    pressed_ = false;
    hold_ = false;
    Run(onLeave);
    Raise(kGuiLeave);
    focus_ = false;
  }
  // Once each move, so the cell always follows the state, even after a leave.
  ShowCell(state_);
  return Answer();
}

JS_GUI_EVENT* JC_GUI_CHECKBOX5::OnPointerDown() {
  ClearKind();
  // Any press that reaches the box counts, whichever button or key made it.
  if (state_ == kHovered && focus_) {
    state_ = kPressed;
  } else if (state_ != kChecked || !hoverOverChecked_) {
    return nullptr;
  }
  pressed_ = true;
  Run(onPress);
  Raise(kGuiPress);
  return Answer();
}

JS_GUI_EVENT* JC_GUI_CHECKBOX5::OnPointerUp() {
  ClearKind();
  // Only a press that OnPointerDown took leads to a release.
  if (!pressed_) return nullptr;
  // The release unchecks: the box returns to hovered, since the pointer is still over it.
  if (state_ == kChecked && !hold_) {
    pressed_ = false;
    state_ = kHovered;
    ShowCell(state_);
    Run(onRelease);
    Raise(kGuiClick);
  } else if (state_ == kPressed) {
    pressed_ = false;
    state_ = kChecked;
    ShowCell(state_);
    // A held box still becomes checked and drops the press, but it reports no click.
    if (!hold_) {
      Run(onRelease);
      Raise(kGuiClick);
    }
  }
  return Answer();
}

void JC_GUI_CHECKBOX5::Draw() {
  if (!visible_ || !quad_) return;
  if (state_ == kChecked) {
    // The mark goes over the look of the box under it.
    int32_t background = kUnchecked;
    // For example, checked, hovered and pressed gives cell 2 under cell 3.
    if (hoverOverChecked_) background = (pressed_ || hold_) ? kPressed : kHovered;
    ShowCell(background);
    quad_->DrawComposed();
  }
  ShowCell(state_);
  quad_->DrawComposed();
}

JCTexture* JC_GUI_CHECKBOX5::GetTexture() const { return quad_ ? quad_->mesh.texture : nullptr; }

void JC_GUI_CHECKBOX5::SetSize(int32_t width, int32_t height) {
  // The hit area is made together with the quad, so it exists here too.
  if (!quad_) return;
  quad_->SetSizeWH(static_cast<float>(width), static_cast<float>(height));
  quad_->SetHotSpot(GuiSupport::kCentre, 0.0f, 0.0f);
  hitArea_->SetWidth(static_cast<float>(width));
  hitArea_->SetHeight(static_cast<float>(height));
}

void JC_GUI_CHECKBOX5::LoadResources() {
  if (quad_) {
    // A second load without a release in between takes no second reference.
    GuiSupport::Reacquire(*quad_, textureKey_);
  } else {
    quad_ = std::make_unique<JCTexturedQuad>(GuiSupport::Acquire(textureKey_), GetTransform());
    // One cell: a fifth of the strip's width, its whole height.
    quad_->SetGridCell(GuiSupport::kGridColumns, 1, state_, true);
    quad_->SetHotSpot(GuiSupport::kCentre, 0.0f, 0.0f);
    hitArea_ = std::make_unique<JCHitArea>(JCHitArea::kRectangle, GetTransform(), quad_->GetWidth(),
                                           quad_->GetHeight());
  }
  // The stored alpha goes onto the new or reacquired quad.
  SetAlpha(alpha_);
}

void JC_GUI_CHECKBOX5::ReleaseResources() {
  if (quad_) GuiSupport::Release(*quad_);
}

void JC_GUI_CHECKBOX5::SetAlpha(float alpha) {
  if (quad_) quad_->SetAlpha(alpha);
}

void JC_GUI_CHECKBOX5::SetChecked(bool checked, bool) {
  // Press and hover flags are left as they are; a box with no quad yet only records the state.
  state_ = checked ? kChecked : kUnchecked;
  ShowCell(state_);
}

}  // namespace QOR
