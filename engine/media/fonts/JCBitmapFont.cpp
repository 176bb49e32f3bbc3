/*
 * Reads a BMFont-style XML description into a map of glyphs keyed by character code, then draws
 * text through one textured quad with one DrawRect per character. DrawText aligns each line with
 * AlignOffsetX and the whole block with AlignOffsetY. It then walks the text, moving a floating
 * pen by letter spacing plus advance, scaled by the quad's transform. DrawFormat formats into the
 * wide buffer first and then draws the same way, so the buffer's capacity also bounds plain texts.
 */
#include "engine/media/fonts/JCBitmapFont.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cwchar>
#include <limits>

#include "engine/core/JCFormatWide.h"

namespace QOR {

namespace {
constexpr wchar_t kNewLine = 10;
constexpr wchar_t kFallback = 63;  // "?"

// Font files are data: sums and products of their numbers (places, advances,
// line heights, spacings) are made in double and held to the int range, so
// none of them can overflow.
int ClampToInt(double value) {
  constexpr double kMin = static_cast<double>(std::numeric_limits<int>::min());
  constexpr double kMax = static_cast<double>(std::numeric_limits<int>::max());
  return static_cast<int>(std::clamp(value, kMin, kMax));
}
}  // namespace

JCBitmapFont::JCBitmapFont(const pugi::xml_document* document, JCTexture* texture, int capacity)
    : quad_(std::make_unique<JCTexturedQuad>(texture, nullptr)) {
  capacity_ = std::max(capacity, kMinCapacity);
  narrowText_.assign(static_cast<size_t>(capacity_), '\0');
  wideText_.assign(static_cast<size_t>(capacity_), L'\0');
  if (texture) {
    // A texture size of at least 1 keeps the texel divisions below from dividing by zero. With no
    // texture both sizes stay 1, so texels are raw pixel numbers.
    textureWidth_ = static_cast<float>(std::max(1, texture->GetWidth()));
    textureHeight_ = static_cast<float>(std::max(1, texture->GetHeight()));
  }
  if (!document) return;
  const pugi::xml_node font = document->document_element();
  lineHeight_ = font.child("common").attribute("lineHeight").as_int();
  const std::string pageFile = font.child("pages").first_child().attribute("file").as_string();  // the texture is given
  (void)pageFile;
  const pugi::xml_node chars = font.child("chars");
  for (const pugi::xml_node entry : chars.children("char")) {
    Glyph glyph;
    const float x = entry.attribute("x").as_float();
    const float y = entry.attribute("y").as_float();
    glyph.width = entry.attribute("width").as_int();
    glyph.height = entry.attribute("height").as_int();
    glyph.xoffset = entry.attribute("xoffset").as_int();
    glyph.yoffset = entry.attribute("yoffset").as_int();
    glyph.xadvance = entry.attribute("xadvance").as_int();
    // Example: x 64 and width 16 on a 256-wide texture give u from 0.25 to 0.3125.
    glyph.texel[0] = x / textureWidth_;
    glyph.texel[1] = y / textureHeight_;
    glyph.texel[2] = (x + static_cast<float>(glyph.width)) / textureWidth_;
    glyph.texel[3] = (y + static_cast<float>(glyph.height)) / textureHeight_;
    glyphs_[entry.attribute("id").as_int()] = glyph;
  }
  // The font counts as loaded only when at least one glyph was read.
  if (!glyphs_.empty()) {
    widthValue_ = 20;
    loaded_ = true;
  }
}

JCBitmapFont::~JCBitmapFont() = default;

const JCBitmapFont::Glyph* JCBitmapFont::FindGlyph(wchar_t character) const {
  const auto found = glyphs_.find(static_cast<int32_t>(character));
  return found == glyphs_.end() ? nullptr : &found->second;
}

float JCBitmapFont::ScaleX() const { return quad_->mesh.transform ? quad_->mesh.transform->scale.x : 1.0f; }
float JCBitmapFont::ScaleY() const { return quad_->mesh.transform ? quad_->mesh.transform->scale.y : 1.0f; }

int JCBitmapFont::GlyphAdvance(wchar_t character) const {
  const Glyph* glyph = FindGlyph(character);
  return glyph ? glyph->xadvance : 0;
}

int JCBitmapFont::DrawChar(wchar_t character, int x, int y) {
  const Glyph* glyph = FindGlyph(character);
  if (!glyph) glyph = FindGlyph(kFallback);
  if (!glyph) return 0;
  const int left = ClampToInt(static_cast<double>(x) + glyph->xoffset);
  // Only the vertical offset is scaled by the transform, and the sum is truncated toward zero
  // before clamping.
  const int top = ClampToInt(std::trunc(static_cast<double>(y) + static_cast<double>(glyph->yoffset) * ScaleY()));
  quad_->DrawRect(left, top, glyph->texel[0], glyph->texel[1], glyph->texel[2], glyph->texel[3],
                  glyph->width, glyph->height);
  return glyph->xadvance;
}

int JCBitmapFont::TextWidth(const wchar_t* text) const {
  if (!text) return 0;
  float width = 0.0f;
  // Only the first line is measured. A character without a glyph adds neither advance nor letter
  // spacing.
  for (const wchar_t* c = text; *c && *c != kNewLine; ++c) {
    const int advance = GlyphAdvance(*c);
    if (advance > 0) {
      // Truncating after each step differs from truncating once. With advance 10, spacing 1 and
      // scale 1.5, one character gives 16 and two give 32, not 33.
      width = std::trunc(width + (static_cast<float>(letterSpacing_) + static_cast<float>(advance)) * ScaleX());
    }
  }
  return ClampToInt(width);
}

// Offsets are worked out in 64 bits and clamped: a font whose line height or
// spacing is near the ends of int would otherwise negate the smallest int.
int JCBitmapFont::AlignOffsetX(const wchar_t* text) const {
  const int64_t width = TextWidth(text);
  switch (alignment_) {
    // The alignment is a 3 by 3 hot-spot index: 1, 4 and 7 centre the line on x, and 2, 5 and 8
    // end it there. A width of 121 gives -60, because the integer halving truncates.
    case 1: case 4: case 7: return ClampToInt(static_cast<double>(-(width / 2)));
    case 2: case 5: case 8: return ClampToInt(static_cast<double>(-width));
    default: return 0;
  }
}

// Rows of the hot-spot grid treated alike, as the x offsets treat columns alike.
int JCBitmapFont::AlignOffsetY(const wchar_t* text) const {
  if (!text) return 0;
  int64_t lines = 1;
  for (const wchar_t* c = text; *c; ++c) {
    if (*c == kNewLine) ++lines;
  }
  const int64_t height = static_cast<int64_t>(lineHeight_) * lines;
  switch (alignment_) {
    // Rows 3 to 5 centre the block on y and rows 6 to 8 end it there. Example: line height 20 over
    // 3 lines gives -30.
    case 3: case 4: case 5: return ClampToInt(static_cast<double>(-height / 2));
    case 6: case 7: case 8: return ClampToInt(static_cast<double>(-height));
    default: return 0;
  }
}

void JCBitmapFont::DrawText(int x, int y, const wchar_t* text) {
  if (!text || !*text) return;
  // The same limit as a formatted text: what the text buffer can hold before its terminator.
  if (std::wcslen(text) >= static_cast<size_t>(capacity_)) return;
  int offsetX = AlignOffsetX(text);
  const int offsetY = AlignOffsetY(text);
  int line = 0;
  float pen = 0.0f;
  for (const wchar_t* c = text; *c; ++c) {
    if (*c == kNewLine) {
      ++line;
      pen = 0.0f;
      // Each line after a newline is aligned by its own width, and the pen starts again at that
      // line's left edge.
      offsetX = AlignOffsetX(c + 1);
      continue;
    }
    const int drawX = ClampToInt(std::trunc(static_cast<float>(x) + pen + static_cast<float>(offsetX)));
    const int drawY =
        ClampToInt((static_cast<double>(lineHeight_) + lineSpacing_) * line + static_cast<double>(offsetY) + y);
    const int advance = DrawChar(*c, drawX, drawY);
    // A character for which nothing was drawn moves the pen by nothing, not even by the letter
    // spacing.
    if (advance > 0) pen += (static_cast<float>(letterSpacing_) + static_cast<float>(advance)) * ScaleX();
  }
}

void JCBitmapFont::DrawFormat(int x, int y, const wchar_t* format, ...) {
  if (!format) return;
  va_list args;
  va_start(args, format);
  const int written = FormatWideV(wideText_.data(), wideText_.size(), format, args);
  va_end(args);
  if (written <= 0) return;
  DrawText(x, y, wideText_.data());
}

}  // namespace QOR
