#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/gui/JCHitArea.h"
#include "engine/gui/JC_GUI_CHECKBOX_INTERFACE.h"
#include "engine/media/drawing/JCTexturedQuad.h"

namespace QOR {

// A check box over a strip of five cells (unchecked, hovered, pressed, check
// mark, unused); a checked box draws the mark over the cell of its hover look.
class JC_GUI_CHECKBOX5 : public JC_GUI_CHECKBOX_INTERFACE {
 public:
  enum State : int32_t { kUnchecked = 0, kHovered = 1, kPressed = 2, kChecked = 3 };

  JC_GUI_CHECKBOX5(int32_t id, const std::string& textureKey);
  ~JC_GUI_CHECKBOX5() override;

  void Draw() override;
  JS_GUI_EVENT* OnPointerUp() override;
  JS_GUI_EVENT* OnPointerDown() override;
  JS_GUI_EVENT* OnPointerMove() override;
  JCTexture* GetTexture() const override;
  // Before the first load there is nothing to resize.
  void SetSize(int32_t width, int32_t height) override;
  void LoadResources() override;
  void ReleaseResources() override;
  void SetAlpha(float alpha) override;

  bool IsChecked() const override { return state_ == kChecked; }
  // Checked or unchecked at once; the box has no animation.
  void SetChecked(bool checked, bool immediate) override;

  // While held, a release does not uncheck a checked box and checking reports
  // no click; the box itself only ever clears it, an owner may set it.
  void SetHold(bool hold) { hold_ = hold; }
  bool IsHeld() const { return hold_; }
  int32_t GetState() const { return state_; }
  bool IsPressed() const { return pressed_; }
  bool IsHoverOverChecked() const { return hoverOverChecked_; }
  const JCTexturedQuad* GetQuad() const { return quad_.get(); }
  const JCHitArea* GetHitArea() const { return hitArea_.get(); }

 private:
  void ShowCell(int32_t cell);

  std::unique_ptr<JCHitArea> hitArea_;  // made at the first load
  bool hoverOverChecked_ = false;
  bool pressed_ = false;
  bool hold_ = false;
  std::string textureKey_;
  int32_t state_ = kUnchecked;
  std::unique_ptr<JCTexturedQuad> quad_;  // made at the first load
};

}  // namespace QOR
