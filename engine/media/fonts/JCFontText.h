#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/JS_COLORf.h"
#include "engine/core/JS_TRANSFORM3.h"
#include "engine/media/fonts/JCFontGlyph.h"
#include "engine/media/drawing/JCTexture.h"
#include "engine/media/drawing/JS_VERTEX.h"

namespace pugi {
class xml_document;
class xml_node;
}  // namespace pugi

namespace QOR {

// The main font: a BMFont XML description over one texture page. A whole text
// (new lines, kerning, each line aligned by itself to the hot spot) is laid out
// into one vertex buffer and queued as a single batch.
class JCFontText {
 public:
  // Quads of one text are drawn as one mesh, so a text can never exceed the
  // renderer's batch; a larger capacity is cut to this.
  static constexpr int kMaxCapacity = 2047;

  JCFontText();
  ~JCFontText();
  JCFontText(const JCFontText&) = delete;
  JCFontText& operator=(const JCFontText&) = delete;

  // False (nothing changes) for a null document or texture. Otherwise forgets
  // what was loaded (colour white, alignment 4), reads "info", "common", "chars"
  // and "kernings" (a pair whose second character has no glyph is ignored) and
  // sets the capacity to `capacity` characters.
  bool Load(const pugi::xml_document* document, JCTexture* texture, int capacity);
  bool Load(const pugi::xml_node& font, JCTexture* texture, int capacity);
  // The longest text drawn from now on, in characters (cut to kMaxCapacity);
  // forgets the last layout. The vertices are made as texts need them.
  void Reserve(int capacity);

  // Formats the text (QOR::FormatWideV) and draws it with its top-left pen
  // position at (x, y) shifted by the alignment. Nothing is drawn when the
  // result is empty or longer than the capacity.
  void DrawFormat(float x, float y, const wchar_t* format, ...);
  // Draws the text as it stands, never reading it as a format: for texts typed
  // by the player and texts that hold numbers already.
  void DrawText(float x, float y, const wchar_t* text);
  void DrawText(float x, float y, const std::wstring& text) { DrawText(x, y, text.c_str()); }

  // Lays the text out into the vertex buffer without drawing; answers the
  // number of quads (0 when not loaded, empty or too long).
  int Layout(const wchar_t* text);

  // Sum of the advances of the characters with a glyph, up to the first new line.
  int TextWidth(const wchar_t* text) const;
  float AlignOffsetX(const wchar_t* text) const;
  float AlignOffsetY(const wchar_t* text) const;

  void SetColor(uint32_t argb) { color_ = argb; }
  void SetColorF(const JS_COLORf& color) { color_ = color.ToInt(); }
  uint32_t GetColor() const { return color_; }
  void SetTexture(JCTexture* texture) { texture_ = texture; }
  JCTexture* GetTexture() const { return texture_; }
  void SetParentTransform(const JS_TRANSFORM3* parent) { transform_.parent = parent; }
  JS_TRANSFORM3& GetTransform() { return transform_; }
  void SetAlignment(int hotSpot) { alignment_ = hotSpot; }
  int GetAlignment() const { return alignment_; }

  const std::string& GetName() const { return name_; }
  int GetLineHeight() const { return lineHeight_; }
  // Replaces the font's own line height (pixels) until the next Load.
  void SetLineHeight(int lineHeight) { lineHeight_ = lineHeight; }
  int GetBase() const { return base_; }
  int GetScaleWidth() const { return scaleWidth_; }
  int GetScaleHeight() const { return scaleHeight_; }
  int GetCapacity() const { return capacity_; }
  bool IsLoaded() const { return loaded_; }
  uint32_t GetRenderFlags() const { return renderFlags_; }
  const JCFontGlyph* FindGlyph(int32_t character) const;
  // The text with "?" in place of every character (but a new line) that the
  // font has no glyph for, as the line and list boxes show such a character;
  // drawing it as it stands would silently leave the character out.
  std::wstring ShownAs(const std::wstring& text) const;
  const JS_VERTEX* GetVertices() const { return vertices_.data(); }

 private:
  void Clear();
  void Queue(float x, float y, int quads);
  // Vertices and indices for at least `quads` characters (never more than the capacity asks).
  void EnsureQuads(size_t quads);

  std::string name_;
  int32_t lineHeight_ = 0;
  int32_t base_ = 0;
  int32_t scaleWidth_ = 0;
  int32_t scaleHeight_ = 0;
  JCTexture* texture_ = nullptr;  // the repository's or the renderer's, not owned
  // Character code -> glyph; shared by every text loaded from an equal description.
  std::shared_ptr<const std::map<int32_t, JCFontGlyph>> glyphs_;
  bool loaded_ = false;
  uint32_t color_ = 0xFFFFFFFFu;
  int32_t alignment_ = 4;
  uint32_t renderFlags_ = 0;
  JS_TRANSFORM3 transform_;
  int capacity_ = 0;
  std::vector<JS_VERTEX> vertices_;
  std::vector<uint16_t> indices_;
  std::vector<wchar_t> text_;
  // The last text laid out, so an unchanged text is not laid out again.
  std::wstring laidOutText_;
  int32_t laidOutAlignment_ = -1;
  int laidOutQuads_ = 0;
};

}  // namespace QOR
