#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/gui/JC_GUI_OBJECT.h"
#include "engine/media/drawing/JCTexturedQuad.h"

namespace QOR {

// A push button over a strip of five cells (normal, hovered, pressed, unused,
// disabled) side by side; it shows the cell of its state.
class JC_GUI_BUTTON5 : public JC_GUI_OBJECT {
 public:
  // States, which are also the cells shown.
  enum State : int32_t { kNormal = 0, kHovered = 1, kPressed = 2, kDisabled = 4 };

  JC_GUI_BUTTON5(int32_t id, const std::string& textureKey);
  ~JC_GUI_BUTTON5() override;

  // Repeats the hover test every 0.1 s so the hover look follows a pointer
  // that stands still while the window under it moves; answers no event.
  JS_GUI_EVENT* Update() override;
  void Draw() override;
  JS_GUI_EVENT* OnPointerUp() override;
  JS_GUI_EVENT* OnPointerDown() override;
  JS_GUI_EVENT* OnPointerMove() override;
  JCTexture* GetTexture() const override;
  // Also shows the normal cell when enabled, the disabled cell when not; a
  // button enabled again while it is enabled keeps its hover and its press.
  void SetEnabled(bool enabled) override;
  void LoadResources() override;
  void ReleaseResources() override;
  void SetAlpha(float alpha) override;

  // The disabled look without touching the enabled flag: a button in it
  // neither hovers nor presses, since only the normal state enters hover.
  void ShowDisabledFrame() { Show(kDisabled); }
  void ShowNormalFrame() { Show(kNormal); }
  // A held look: the pressed cell stays shown while the button is enabled,
  // whatever the pointer does (a tool that waits for its target). Hover,
  // press and click go on as ever underneath.
  void SetHeld(bool held);
  bool IsHeld() const { return held_; }
  // The cell shown: the state's, or the pressed one while held.
  int32_t GetShownCell() const;

  int32_t GetState() const { return state_; }
  const std::string& GetTextureKey() const { return textureKey_; }
  const JCTexturedQuad* GetQuad() const { return quad_.get(); }
  float GetHoverTimer() const { return hoverTimer_; }

 private:
  void Show(int32_t state);
  // Whether the input's pointer lies on the quad.
  bool PointerInside() const;
  // Enter from the normal state, leave from hovered or pressed; sets the kind.
  void HoverTest();

  int32_t state_ = kNormal;
  bool held_ = false;
  std::unique_ptr<JCTexturedQuad> quad_;  // made at the first load
  std::string textureKey_;
  float hoverTimer_ = 0.0f;  // seconds since the last hover test of Update
};

}  // namespace QOR
