#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/JS_VECTOR2.h"
#include "engine/gui/JCHitArea.h"
#include "engine/gui/JC_GUI_OBJECT.h"
#include "engine/media/drawing/JCTexturedQuad.h"

namespace QOR {

// A value between a minimum and a maximum in steps, shown by a knob on a track
// from a start point to an end point, with a minus button at the start and a
// plus button at the end. The knob can be dragged along the track.
class JC_BASESLIDER : public JC_GUI_OBJECT {
 public:
  // Parts of the slider and their states.
  enum Part { kMinus = 0, kPlus = 1, kKnob = 2 };
  enum State : int32_t { kIdle = 0, kHovered = 1, kPressed = 2 };

  // The points are where the buttons' outer edges lie; each is pulled in by half
  // the button distance, and the widget is put at their midpoint.
  JC_BASESLIDER(int32_t id, float startX, float startY, float endX, float endY, float buttonDistance, float radius,
                float scale, float min, float max, float step, float value);
  ~JC_BASESLIDER() override;

  // Holds v to the range, moves the knob, runs the value-changed callback.
  virtual void SetValue(float v);

  JS_GUI_EVENT* Update() override;
  JS_GUI_EVENT* OnPointerDown() override;
  JS_GUI_EVENT* OnPointerUp() override;
  JS_GUI_EVENT* OnPointerMove() override;

  void SetRange(float min, float max);
  // Button distance d; the offset becomes scale * d.
  void SetButtonDistance(int32_t d);
  // Owned; a callback that only names a script is run as one.
  void SetValueChangedCallback(std::unique_ptr<JCCallback> callback);
  JCCallback* GetValueChangedCallback() const { return valueChanged_.get(); }

  float GetValue() const { return value_; }
  float GetMin() const { return min_; }
  float GetMax() const { return max_; }
  float GetStep() const { return step_; }
  float GetOffset() const { return offset_; }
  float GetScale() const { return scale_; }
  float GetRadius() const { return radius_; }
  float GetUnitsPerValue() const { return unitsPerValue_; }
  float GetButtonDistance() const { return buttonDistance_; }
  bool IsDragging() const { return dragging_; }
  int32_t GetState(Part part) const { return states_[part]; }
  // Relative to the widget's position.
  const JS_VECTOR2& GetStart() const { return start_; }
  const JS_VECTOR2& GetEnd() const { return end_; }
  JS_VECTOR2 GetKnobPosition() const { return partTransforms_[kKnob].GetPosition2(); }
  const JS_TRANSFORM3& GetPartTransform(Part part) const { return partTransforms_[part]; }

 protected:
  // Construction steps: pull both points in by half of `distance` along the
  // track; place the buttons, the direction and the track bounds; the range.
  void PullIn(float distance);
  void Place();
  // The cursor lies within the thin ellipse around the track.
  bool Near(float x, float y) const;
  JS_VECTOR2 WorldOrigin() const;
  // The hover rules of one pointer move; answers whether one set a kind.
  bool Hover(float x, float y);
  void Drag(float x, float y);
  // The press and release rules.
  void Press();
  void ReleasePart();

  float offset_ = 0.0f;
  float min_ = 0.0f;
  float max_ = 100.0f;
  float step_ = 5.0f;
  float value_ = 0.0f;
  float radius_ = 20.0f;
  float unitsPerValue_ = 0.0f;
  JS_VECTOR2 start_;
  JS_VECTOR2 end_;
  std::array<int32_t, 4> trackBounds_{};  // left, top, right, bottom
  JS_VECTOR2 perUnit_;
  JS_VECTOR2 offsetVector_;
  JS_VECTOR2 direction_;
  std::array<int32_t, 3> states_{};
  bool dragging_ = false;
  std::array<JS_TRANSFORM3, 3> partTransforms_;  // children of the widget's transform
  std::array<std::unique_ptr<JCHitArea>, 3> hitAreas_;
  std::unique_ptr<JCCallback> valueChanged_;
  float scale_ = 1.5f;
  float buttonDistance_ = 0.0f;
};

// The slider drawn from one strip of thirteen equal cells: minus button (idle,
// hovered, pressed), plus button, knob, track start cap, track middle, track
// end cap and fill.
class JC_GUI_SLIDER13 : public JC_BASESLIDER {
 public:
  static constexpr int kCells = 13;

  // scale: the buttons' distance from the track's ends in cells ("BTN_DISTANCE").
  JC_GUI_SLIDER13(int32_t id, const std::string& textureKey, float startX, float startY, float endX, float endY,
                  float radius, float scale, float min, float max, float step, float value);
  ~JC_GUI_SLIDER13() override;

  void SetValue(float v) override;
  JS_GUI_EVENT* Update() override;
  JS_GUI_EVENT* OnPointerDown() override;
  JS_GUI_EVENT* OnPointerUp() override;
  JS_GUI_EVENT* OnPointerMove() override;
  void Draw() override;
  JCTexture* GetTexture() const override;
  void LoadResources() override;
  void ReleaseResources() override;
  void SetAlpha(float alpha) override;

  bool IsCreated() const { return created_; }
  int32_t GetCellWidth() const { return cellWidth_; }
  float GetFillLength() const { return fillLength_; }

 private:
  enum Quad { kMinusQuad, kPlusQuad, kKnobQuad, kStartCap, kEndCap, kMiddle, kFill, kQuadCount };

  void ShowCell(Quad quad, int cell);
  void ShowStates();
  void LayFill();
  JS_GUI_EVENT* Refresh(JS_GUI_EVENT* event);

  std::string textureKey_;
  int32_t cellWidth_ = 0;
  std::array<JCTexturedQuad, kQuadCount> quads_;
  std::array<JS_TRANSFORM3, 4> trackTransforms_;  // start cap, end cap, middle, fill
  JS_VECTOR2 fillAnchor_;
  float fillLength_ = 0.0f;
  float cellHeight_ = 0.0f;
  bool created_ = false;
};

// A horizontal slider: a runner on a track whose right half shows it filled.
class JC_GUI_SIMPLE_SLIDER : public JC_GUI_OBJECT {
 public:
  JC_GUI_SIMPLE_SLIDER(int32_t id, const std::string& progressKey, const std::string& runnerKey);
  ~JC_GUI_SIMPLE_SLIDER() override;

  // 0..1; recomputed from the runner's whole-pixel place.
  void SetValue(float v);
  float GetValue() const { return value_; }

  JS_GUI_EVENT* OnPointerDown() override;
  JS_GUI_EVENT* OnPointerUp() override;
  JS_GUI_EVENT* OnPointerMove() override;
  void Draw() override;
  JCTexture* GetTexture() const override;
  void LoadResources() override;
  void ReleaseResources() override;
  void SetAlpha(float alpha) override;

  bool IsDragging() const { return dragging_; }
  float GetTravel() const { return width_; }
  float GetFullWidth() const { return fullWidth_; }
  const JS_TRANSFORM3& GetRunnerTransform() const { return runnerTransform_; }

 private:
  void MoveTo(float x);
  float Left() const;

  std::string progressKey_;
  std::string runnerKey_;
  float fullWidth_ = 0.0f;
  std::unique_ptr<JCTexturedQuad> track_;   // empty track, on trackTransform_
  std::unique_ptr<JCTexturedQuad> filled_;  // filled part, on fillTransform_
  std::unique_ptr<JCTexturedQuad> runner_;  // on runnerTransform_
  JS_TRANSFORM3 trackTransform_;            // child of the widget's
  JS_TRANSFORM3 fillTransform_;             // child of the track's, at its left edge
  JS_TRANSFORM3 runnerTransform_;           // child of the track's
  JS_VECTOR2 runnerSize_;
  std::unique_ptr<JCHitArea> hitArea_;
  float width_ = 0.0f;
  float value_ = 0.0f;
  bool dragging_ = false;
};

}  // namespace QOR
