#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/gui/JCHitArea.h"
#include "engine/gui/JC_GUI_OBJECT.h"
#include "engine/media/drawing/JCTexturedQuad.h"

namespace QOR {

// What both panels share: hover, press and release over a rectangular hit
// area, and dragging when movable.
class JC_GUI_PANEL_BASE : public JC_GUI_OBJECT {
 public:
  JS_GUI_EVENT* OnPointerMove() override;
  JS_GUI_EVENT* OnPointerDown() override;
  JS_GUI_EVENT* OnPointerUp() override;

  void SetMovable(bool movable) { movable_ = movable; }
  bool IsMovable() const { return movable_; }
  // Takes ownership; run on every drag step.
  void SetDragCallback(std::unique_ptr<JCCallback> callback);
  JCCallback* GetDragCallback() const { return dragCallback_.get(); }
  bool IsHovered() const { return hovered_; }
  bool IsDragging() const { return dragging_; }
  const JCHitArea* GetHitArea() const { return hitArea_.get(); }

 protected:
  JC_GUI_PANEL_BASE(int32_t id, bool movable);
  ~JC_GUI_PANEL_BASE() override;

  std::unique_ptr<JCHitArea> hitArea_;
  bool movable_ = true;
  bool hovered_ = false;
  bool dragging_ = false;
  int32_t grabX_ = 0;
  int32_t grabY_ = 0;
  std::unique_ptr<JCCallback> dragCallback_;
};

// One textured quad, anchored at its centre; movable unless told otherwise.
class JC_GUI_PANEL : public JC_GUI_PANEL_BASE {
 public:
  JC_GUI_PANEL(int32_t id, const std::string& textureKey);
  ~JC_GUI_PANEL() override;

  void Draw() override;
  float GetWidth() const override { return width_; }
  float GetHeight() const override { return height_; }
  JCTexture* GetTexture() const override;
  // Kept when the panel has not loaded yet and applied at its first load.
  void SetSize(int32_t width, int32_t height) override;
  void LoadResources() override;
  void ReleaseResources() override;
  void SetAlpha(float alpha) override;

  const JCTexturedQuad* GetQuad() const { return quad_.get(); }

 private:
  void ApplySize();

  std::string textureKey_;
  float width_ = 0.0f;
  float height_ = 0.0f;
  bool sizeSet_ = false;  // a size was given before the first load
  std::unique_ptr<JCTexturedQuad> quad_;
};

// Nine textured quads stretched to any size not below the corners; fixed
// unless told otherwise.
class JC_GUI_PANEL9 : public JC_GUI_PANEL_BASE {
 public:
  // Keys row by row from the top left ("TX_1_1" to "TX_3_3").
  JC_GUI_PANEL9(int32_t id, const std::array<std::string, 9>& textureKeys);
  ~JC_GUI_PANEL9() override;

  void Draw() override;
  float GetWidth() const override { return width_; }
  float GetHeight() const override { return height_; }
  JCTexture* GetTexture() const override;
  // Never below the corners; before the first load the size is kept and
  // clamped when the corners are known.
  void SetSize(int32_t width, int32_t height) override;
  void LoadResources() override;
  void ReleaseResources() override;
  void SetAlpha(float alpha) override;

  float GetMinimumWidth() const { return minWidth_; }
  float GetMinimumHeight() const { return minHeight_; }
  const JCTexturedQuad* GetQuad(int index) const { return created_ ? &quads_[index] : nullptr; }

 private:
  void Layout();

  std::array<std::string, 9> keys_;
  std::array<JCTexturedQuad, 9> quads_;
  std::array<JS_TRANSFORM3, 9> quadTransforms_;
  // The hit area's own transform: at the widget's position, its pivot at the
  // block's top-left corner, so the area covers the block centred on the widget.
  JS_TRANSFORM3 hitTransform_;
  std::array<float, 9> baseWidth_{};
  std::array<float, 9> baseHeight_{};
  float width_ = 0.0f;
  float height_ = 0.0f;
  float minWidth_ = 0.0f;
  float minHeight_ = 0.0f;
  bool created_ = false;
};

}  // namespace QOR
