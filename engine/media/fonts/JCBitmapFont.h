#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/media/drawing/JCTexturedQuad.h"

namespace pugi {
class xml_document;
}

namespace QOR {

// The simpler font of the list and line boxes: draws a text glyph by glyph
// through one textured quad, with letter and line spacing; characters without a
// glyph are drawn as "?".
class JCBitmapFont {
 public:
  static constexpr int kMinCapacity = 600;

  struct Glyph {
    float texel[4] = {};  // left u, top v, right u, bottom v
    int32_t width = 0;
    int32_t height = 0;
    int32_t xoffset = 0;
    int32_t yoffset = 0;
    int32_t xadvance = 0;
  };

  // Buffers of max(capacity, 600) characters; the glyphs are read from the
  // document (none for a null one); the quad shows the given texture.
  JCBitmapFont(const pugi::xml_document* document, JCTexture* texture, int capacity);
  ~JCBitmapFont();
  JCBitmapFont(const JCBitmapFont&) = delete;
  JCBitmapFont& operator=(const JCBitmapFont&) = delete;

  // Formats (QOR::FormatWideV) and draws; nothing when the result is empty or cut.
  void DrawFormat(int x, int y, const wchar_t* format, ...);
  // Draws the text as it stands (never a format); nothing when it is longer than
  // a formatted text could be (capacity - 1 characters).
  void DrawText(int x, int y, const wchar_t* text);
  // Draws one character (or "?" in its place); answers its advance, 0 when nothing was drawn.
  int DrawChar(wchar_t character, int x, int y);
  int GlyphAdvance(wchar_t character) const;
  // The font has a glyph of its own for the character (not the "?" in its place).
  bool HasGlyph(wchar_t character) const { return FindGlyph(character) != nullptr; }
  int TextWidth(const wchar_t* text) const;
  int AlignOffsetX(const wchar_t* text) const;
  int AlignOffsetY(const wchar_t* text) const;

  void SetAlpha(float alpha) { quad_->SetAlpha(alpha); }
  void SetColor(uint32_t argb) { quad_->mesh.SetColor(argb); }
  void SetLetterSpacing(int spacing) { letterSpacing_ = spacing; }
  void SetLineSpacing(int spacing) { lineSpacing_ = spacing; }
  void SetAlignment(int hotSpot) { alignment_ = hotSpot; }
  int GetAlignment() const { return alignment_; }
  int GetLineHeight() const { return lineHeight_; }
  int GetWidthValue() const { return widthValue_; }
  int GetCapacity() const { return capacity_; }
  bool IsLoaded() const { return loaded_; }
  JCTexturedQuad& GetQuad() { return *quad_; }

 private:
  const Glyph* FindGlyph(wchar_t character) const;
  float ScaleX() const;
  float ScaleY() const;

  std::unique_ptr<JCTexturedQuad> quad_;
  int32_t letterSpacing_ = 0;
  int32_t lineSpacing_ = 0;
  int32_t lineHeight_ = 0;
  int32_t widthValue_ = 0;
  std::map<int32_t, Glyph> glyphs_;
  bool loaded_ = false;
  std::vector<char> narrowText_;
  std::vector<wchar_t> wideText_;
  float textureWidth_ = 1.0f;
  float textureHeight_ = 1.0f;
  int32_t alignment_ = 0;
  int32_t capacity_ = kMinCapacity;
};

}  // namespace QOR
