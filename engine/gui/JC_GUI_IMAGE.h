#pragma once

#include <memory>
#include <string>

#include "engine/gui/JC_GUI_OBJECT.h"

namespace pugi {
class xml_node;
}

namespace QOR {

class G_ANIMATION;

// An animated sprite, described by the widget's own node.
class JC_GUI_IMAGE : public JC_GUI_OBJECT {
 public:
  explicit JC_GUI_IMAGE(const pugi::xml_node& node);
  ~JC_GUI_IMAGE() override;

  JS_GUI_EVENT* Update() override;
  void Draw() override;
  JS_GUI_EVENT* OnPointerUp() override { return Answer(); }
  JS_GUI_EVENT* OnPointerDown() override { return Answer(); }
  float GetWidth() const override;
  float GetHeight() const override;
  JCTexture* GetTexture() const override;
  void LoadResources() override;
  void ReleaseResources() override;
  void SetAlpha(float alpha) override;

  std::string GetTextureName() const;
  G_ANIMATION* GetAnimation() const { return animation_.get(); }
  // Renames the texture; reloads it when one is held.
  void SetTexture(const std::string& name);

 private:
  std::unique_ptr<G_ANIMATION> animation_;
};

}  // namespace QOR
