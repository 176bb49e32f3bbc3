#pragma once

#include <memory>
#include <string>

#include "engine/core/JS_TRANSFORM3.h"
#include "engine/media/particles/JCParticles.h"
#include "engine/media/drawing/JCTexturedQuad.h"
#include "engine/media/particles/JC_APARTICLE_SYSTEM_S.h"

namespace QOR {

// An effect whose particles are sprite frames ("sprite"): a child "texture"
// names the image ("image"), optionally a frame of it ("texX1".."texY2",
// "tex_rotate"), and additive blending ("multyply").
class JCParticlesSprite : public JCParticles {
 public:
  static constexpr const char* kTypeName = "sprite";

  JCParticlesSprite();
  ~JCParticlesSprite() override;
  static std::unique_ptr<JCParticles> CreateInstance();

  const char* GetTypeName() const override { return kTypeName; }
  void SetParentTransform(const JS_TRANSFORM3* parent) override { transform_.parent = parent; }
  JS_TRANSFORM3* GetTransform() override { return &transform_; }
  JCTexturedQuad& GetQuad() { return quad_; }
  const std::string& GetImageKey() const { return imageKey_; }

 protected:
  bool LoadKind(const pugi::xml_node& effect) override;
  void LoadResourcesKind() override;
  void ReleaseResourcesKind() override;

 private:
  JC_APARTICLE_SYSTEM_S& Renderer() { return static_cast<JC_APARTICLE_SYSTEM_S&>(*system_); }

  JS_TRANSFORM3 transform_;  // the quad's
  JCTexturedQuad quad_;
  std::string imageKey_;
};

}  // namespace QOR
