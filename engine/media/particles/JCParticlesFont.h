/*
 * Declares the text effect: a JCFontText member that its font renderer draws through, and the
 * image key kept so the texture can be acquired later.
 */
#pragma once

#include <memory>
#include <string>

#include "engine/media/fonts/JCFontText.h"
#include "engine/media/particles/JCParticles.h"
#include "engine/media/particles/JC_APARTICLE_SYSTEM_FONT.h"

namespace QOR {

// An effect whose particles are texts ("font"): a child "font" names the BMFont
// file ("xml") and its image ("image").
class JCParticlesFont : public JCParticles {
 public:
  static constexpr const char* kTypeName = "font";
  // Characters per text, passed to JCFontText::Load; it is below that class's kMaxCapacity, so it
  // is not cut.
  static constexpr int kCapacity = 600;

  JCParticlesFont();
  ~JCParticlesFont() override;
  static std::unique_ptr<JCParticles> CreateInstance();

  const char* GetTypeName() const override { return kTypeName; }
  void SetParentTransform(const JS_TRANSFORM3* parent) override { font_.SetParentTransform(parent); }
  JS_TRANSFORM3* GetTransform() override { return &font_.GetTransform(); }
  void SetText(const std::string& text) override;
  JCFontText& GetFont() { return font_; }
  const std::string& GetImageKey() const { return imageKey_; }

 protected:
  bool LoadKind(const pugi::xml_node& effect) override;
  void LoadResourcesKind() override;
  void ReleaseResourcesKind() override;

 private:
  // The cast holds because the constructor always hands the base a JC_APARTICLE_SYSTEM_FONT.
  JC_APARTICLE_SYSTEM_FONT& Renderer() { return static_cast<JC_APARTICLE_SYSTEM_FONT&>(*system_); }

  JCFontText font_;
  std::string imageKey_;
};

}  // namespace QOR
