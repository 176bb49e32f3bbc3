#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/JS_VECTOR2.h"
#include "engine/gui/JC_GUI_OBJECT.h"
#include "engine/media/drawing/G_SPRITE.h"

namespace pugi {
class xml_node;
}

namespace QOR {

// A value between a minimum and a maximum, set as a percentage.
class JC_BASEPROGRESS : public JC_GUI_OBJECT {
 public:
  // The fraction is p / 100 held to 0..1; then OnValueChanged.
  void SetPercent(float p);
  float GetPercent() const { return fraction_ * 100.0f; }
  virtual void OnValueChanged() = 0;

  bool IsFull() const { return full_; }
  float GetValue() const { return value_; }
  float GetFraction() const { return fraction_; }
  float GetMin() const { return min_; }
  float GetMax() const { return max_; }

 protected:
  explicit JC_BASEPROGRESS(int32_t id) : JC_GUI_OBJECT(id) {}

  bool full_ = false;
  float min_ = 0.0f;
  float max_ = 100.0f;
  float value_ = 0.0f;
  float fraction_ = 0.0f;
};

// A bar that grows from the left over its background. Its texture holds two
// cells side by side: the background on the left, the bar on the right.
class JC_GUI_PROGRESS_BAR : public JC_BASEPROGRESS {
 public:
  explicit JC_GUI_PROGRESS_BAR(int32_t id);
  ~JC_GUI_PROGRESS_BAR() override;

  // Both sprites read the node; a node without "ID" is refused (false).
  bool Load(const pugi::xml_node& node);
  void Draw() override;
  JCTexture* GetTexture() const override { return background_.GetTexture(); }
  void LoadResources() override;
  void ReleaseResources() override;
  void SetAlpha(float alpha) override;
  void OnValueChanged() override;

  // Runs once each time the bar becomes full; owned.
  void SetFullCallback(std::unique_ptr<JCCallback> callback);

  const JS_VECTOR2& GetSize() const { return size_; }
  const G_SPRITE& GetBackground() const { return background_; }
  const G_SPRITE& GetBar() const { return bar_; }

 private:
  std::unique_ptr<JCCallback> fullCallback_;
  bool armed_ = false;
  JS_VECTOR2 size_{-1.0f, -1.0f};  // until the first load
  G_SPRITE background_;            // on the widget's transform
  G_SPRITE bar_;                   // on barTransform_
  // The bar's own anchor: its middle-left point on the background's left edge.
  JS_TRANSFORM3 barTransform_;
};

}  // namespace QOR
