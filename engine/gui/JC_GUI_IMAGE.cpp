/*
 * An image widget that owns a G_ANIMATION built from the widget's XML node and forwards drawing,
 * sizes, texture and resource calls to it. The constructor places the animation on the widget's
 * transform and applies the node's HOT_SPOT when one is given.
 */
#include "engine/gui/JC_GUI_IMAGE.h"

#include <pugixml.hpp>

#include "engine/media/drawing/G_ANIMATION.h"
#include "engine/media/drawing/JCHotSpot.h"

namespace QOR {

JC_GUI_IMAGE::JC_GUI_IMAGE(const pugi::xml_node& node)
    : JC_GUI_OBJECT(node.attribute("ID").as_int()), animation_(std::make_unique<G_ANIMATION>(node)) {
  type_ = kGuiTypeImage;
  animation_->SetTransform(GetTransform());
  // Optional; without it the animation keeps the hot spot it set up for itself.
  if (const pugi::xml_attribute hotSpot = node.attribute("HOT_SPOT")) {
    animation_->SetHotSpot(JCHotSpot::Parse(hotSpot.as_string()), 0.0f, 0.0f);
  }
}

JC_GUI_IMAGE::~JC_GUI_IMAGE() = default;

JS_GUI_EVENT* JC_GUI_IMAGE::Update() {
  animation_->Update();
  return nullptr;
}

void JC_GUI_IMAGE::Draw() {
  if (visible_) animation_->Draw();
}

float JC_GUI_IMAGE::GetWidth() const { return animation_->GetWidth(); }
float JC_GUI_IMAGE::GetHeight() const { return animation_->GetHeight(); }
JCTexture* JC_GUI_IMAGE::GetTexture() const { return animation_->GetTexture(); }

void JC_GUI_IMAGE::LoadResources() {
  animation_->LoadResources();
  // Puts the widget's alpha onto the freshly loaded animation.
  SetAlpha(alpha_);
}

void JC_GUI_IMAGE::ReleaseResources() { animation_->ReleaseResources(); }

void JC_GUI_IMAGE::SetAlpha(float alpha) { animation_->SetAlpha(alpha); }

std::string JC_GUI_IMAGE::GetTextureName() const { return animation_->GetName(); }

void JC_GUI_IMAGE::SetTexture(const std::string& name) {
  // Read before the rename, because only a held texture is reloaded and so needs the alpha again.
  const bool held = animation_->HoldsTexture();
  animation_->SetTextureName(name);  // reloads when held
  if (held) SetAlpha(alpha_);
}

}  // namespace QOR
