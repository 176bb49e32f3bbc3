#pragma once

#include <string>

#include "engine/media/particles/JC_APARTICLE_SYSTEM.h"

namespace QOR {

class JCFontText;

// Draws each particle as one text, turned, tinted and placed as the particle.
class JC_APARTICLE_SYSTEM_FONT : public JC_APARTICLE_SYSTEM {
 public:
  // Draws the text as it stands: it is never read as a format.
  int Draw() override;
  void SetFont(JCFontText* font) { font_ = font; }
  void SetText(const std::wstring& text) { text_ = text; }
  const std::wstring& GetText() const { return text_; }

 private:
  JCFontText* font_ = nullptr;  // the effect's, not owned
  std::wstring text_;
};

}  // namespace QOR
