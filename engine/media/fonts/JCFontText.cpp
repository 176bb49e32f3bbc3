/*
 * Loads a BMFont-style XML description into a glyph table, which texts with equal tables share. It
 * then draws text as indexed quads held in vertex and index buffers of its own. Load must succeed
 * first: every draw and measure does nothing until then. DrawText and DrawFormat call Layout,
 * which writes one quad per drawable character relative to the hot spot and caches the last text
 * and alignment. They then call Queue, which colours the vertices and hands them to the renderer
 * at (x, y).
 */
#include "engine/media/fonts/JCFontText.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstdarg>
#include <cwchar>
#include <limits>
#include <mutex>

#include "engine/core/JCFormatWide.h"
#include "engine/media/drawing/JCRenderer.h"

namespace QOR {

namespace {

constexpr uint32_t kFlagsClear = RenderFlag::kQuadClear;
constexpr uint32_t kFlagsSet = RenderFlag::kDefaultSet;
constexpr wchar_t kNewLine = 10;

using GlyphTable = std::map<int32_t, JCFontGlyph>;

// Every label loads its font anew, most of them from the same few
// descriptions: a table equal to one still in use is dropped for that one, so
// each font's glyphs are held once however many texts draw with it.
std::shared_ptr<const GlyphTable> ShareGlyphs(std::shared_ptr<const GlyphTable> glyphs) {
  static std::mutex lock;  // labels load on the loader thread too
  static std::vector<std::weak_ptr<const GlyphTable>> tables;
  std::lock_guard<std::mutex> guard(lock);
  // Expired tables are pruned during the scan. A match compares whole tables by value, kerning
  // included, so two texts share a table only when every glyph is equal.
  for (auto it = tables.begin(); it != tables.end();) {
    std::shared_ptr<const GlyphTable> table = it->lock();
    if (!table) {
      it = tables.erase(it);
      continue;
    }
    if (*table == *glyphs) return table;
    ++it;
  }
  // A new table is kept only weakly here, so the texts holding it decide how long it lives.
  tables.push_back(glyphs);
  return glyphs;
}

int CountLines(const wchar_t* text) {
  int lines = 1;
  for (const wchar_t* c = text; *c; ++c) {
    if (*c == kNewLine) ++lines;
  }
  return lines;
}

}  // namespace

// The render flags lose the kQuadClear bits and gain kDefaultSet before any draw.
JCFontText::JCFontText() { renderFlags_ = (renderFlags_ & ~kFlagsClear) | kFlagsSet; }

JCFontText::~JCFontText() = default;

void JCFontText::Clear() {
  glyphs_.reset();
  color_ = 0xFFFFFFFFu;
  alignment_ = 4;
  loaded_ = false;
  laidOutText_.clear();
  laidOutAlignment_ = -1;
  laidOutQuads_ = 0;
}

bool JCFontText::Load(const pugi::xml_document* document, JCTexture* texture, int capacity) {
  if (!document) return false;
  return Load(document->document_element(), texture, capacity);
}

bool JCFontText::Load(const pugi::xml_node& font, JCTexture* texture, int capacity) {
  // These checks come before Clear, so a failed load leaves an earlier font in place.
  if (!font || !texture) return false;
  Clear();
  texture_ = texture;
  name_ = font.child("info").attribute("face").as_string();
  const pugi::xml_node common = font.child("common");
  lineHeight_ = common.attribute("lineHeight").as_int();
  base_ = common.attribute("base").as_int();
  scaleWidth_ = common.attribute("scaleW").as_int();
  scaleHeight_ = common.attribute("scaleH").as_int();
  // A font without a page size would divide by zero; its texture's size stands in.
  const float scaleW = static_cast<float>(scaleWidth_ > 0 ? scaleWidth_ : std::max(1, texture->GetWidth()));
  const float scaleH = static_cast<float>(scaleHeight_ > 0 ? scaleHeight_ : std::max(1, texture->GetHeight()));

  auto glyphs = std::make_shared<GlyphTable>();
  for (const pugi::xml_node entry : font.child("chars").children()) {
    JCFontGlyph* glyph = &(*glyphs)[entry.attribute("id").as_int()];
    *glyph = JCFontGlyph{};
    const int32_t x = entry.attribute("x").as_int();
    const int32_t y = entry.attribute("y").as_int();
    glyph->width = entry.attribute("width").as_int();
    glyph->height = entry.attribute("height").as_int();
    glyph->xoffset = entry.attribute("xoffset").as_int();
    glyph->yoffset = entry.attribute("yoffset").as_int();
    glyph->xadvance = entry.attribute("xadvance").as_int();
    // The file's numbers are data: the far edges are summed in floating point,
    // where no place and size can overflow.
    glyph->leftU = static_cast<float>(x) / scaleW;
    glyph->topV = static_cast<float>(y) / scaleH;
    glyph->rightU = (static_cast<float>(x) + static_cast<float>(glyph->width)) / scaleW;
    // Example: x 64, width 16 and a page width of 256 give u from 0.25 to 0.3125.
    glyph->bottomV = (static_cast<float>(y) + static_cast<float>(glyph->height)) / scaleH;
  }
  for (const pugi::xml_node pair : font.child("kernings").children()) {
    const auto second = glyphs->find(pair.attribute("second").as_int());
    if (second == glyphs->end()) continue;
    // A pair is stored on its second glyph, keyed by the first character's code, which is how
    // EmitQuad looks it up. Pairs naming an unknown second glyph are dropped, and a repeated pair
    // keeps its last amount.
    second->second.kerning[pair.attribute("first").as_int()] = pair.attribute("amount").as_int();
  }
  glyphs_ = ShareGlyphs(std::move(glyphs));
  Reserve(capacity);
  loaded_ = true;
  return true;
}

void JCFontText::Reserve(int capacity) {
  capacity_ = std::clamp(capacity, 0, kMaxCapacity);
  // The quads are made as texts need them (EnsureQuads): most labels are given
  // room for far more than they ever show, and a few hundred of them each held
  // their whole capacity's vertices.
  std::vector<JS_VERTEX>().swap(vertices_);
  std::vector<uint16_t>().swap(indices_);
  // One extra slot holds the terminator, so a text may be capacity characters long.
  text_.assign(static_cast<size_t>(capacity_) + 1, L'\0');
  laidOutText_.clear();
  laidOutAlignment_ = -1;
  laidOutQuads_ = 0;
}

void JCFontText::EnsureQuads(size_t quads) {
  // The quad count only grows, so earlier quads and their indices are kept.
  const size_t had = indices_.size() / 6;
  if (quads <= had) return;
  vertices_.resize(quads * 4, JS_VERTEX{});
  indices_.resize(quads * 6);
  for (size_t q = had; q < quads; ++q) {
    // Quad q uses vertices 4q to 4q+3. Example: quad 2 gets indices 8, 9, 10, 8, 10, 11.
    const uint16_t base = static_cast<uint16_t>(q * 4);
    uint16_t* index = &indices_[q * 6];
    index[0] = base;
    index[1] = static_cast<uint16_t>(base + 1);
    index[2] = static_cast<uint16_t>(base + 2);
    index[3] = base;
    index[4] = static_cast<uint16_t>(base + 2);
    index[5] = static_cast<uint16_t>(base + 3);
  }
}

const JCFontGlyph* JCFontText::FindGlyph(int32_t character) const {
  if (!glyphs_) return nullptr;
  const auto found = glyphs_->find(character);
  return found == glyphs_->end() ? nullptr : &found->second;
}

std::wstring JCFontText::ShownAs(const std::wstring& text) const {
  std::wstring shown = text;
  for (wchar_t& c : shown) {
    // Newlines are kept, and every other character without a glyph becomes "?".
    if (c != L'\n' && !FindGlyph(static_cast<int32_t>(c))) c = L'?';
  }
  return shown;
}

int JCFontText::TextWidth(const wchar_t* text) const {
  if (!loaded_ || !text) return 0;
  // Summed wide and held to the int range, so huge advances of a font file cannot overflow.
  int64_t width = 0;
  // Only the first line is measured, and characters without a glyph add nothing.
  for (const wchar_t* c = text; *c && *c != kNewLine; ++c) {
    if (const JCFontGlyph* glyph = FindGlyph(static_cast<int32_t>(*c))) {
      width = std::clamp<int64_t>(width + glyph->xadvance, std::numeric_limits<int>::min(),
                                  std::numeric_limits<int>::max());
    }
  }
  return static_cast<int>(width);
}

float JCFontText::AlignOffsetX(const wchar_t* text) const {
  const float width = static_cast<float>(TextWidth(text));
  switch (alignment_) {
    // Values 1, 4 and 7 centre each line on x, and 2, 5 and 8 end it there. Example: a 120-pixel
    // line at alignment 4 starts at -60.
    case 1: case 4: case 7: return -width / 2.0f;
    case 2: case 5: case 8: return -width;
    default: return 0.0f;
  }
}

float JCFontText::AlignOffsetY(const wchar_t* text) const {
  if (!loaded_ || !text) return 0.0f;
  const float height = static_cast<float>(lineHeight_) * static_cast<float>(CountLines(text));
  switch (alignment_) {
    // Example: line height 20 over 3 lines gives -30 for rows 3 to 5 and -60 for rows 6 to 8.
    case 3: case 4: case 5: return -height / 2.0f;
    case 6: case 7: case 8: return -height;
    default: return 0.0f;
  }
}

int JCFontText::Layout(const wchar_t* text) {
  if (!loaded_ || !text || !*text) return 0;
  const size_t length = std::wcslen(text);
  if (length > static_cast<size_t>(capacity_)) return 0;
  // With the same text and alignment as last time, the vertices still hold that layout and are
  // reused. Colour is applied in Queue, so a colour change needs no new layout.
  if (laidOutAlignment_ == alignment_ && laidOutText_ == text) return laidOutQuads_;

  // Room is made for one quad per character; newlines and missing glyphs only lower the number
  // drawn.
  EnsureQuads(length);
  float penX = AlignOffsetX(text);
  float penY = AlignOffsetY(text);
  int quads = static_cast<int>(length);
  int32_t previous = 0;
  JS_VERTEX* cursor = vertices_.data();
  for (const wchar_t* c = text; *c; ++c) {
    if (*c == kNewLine) {
      penY += static_cast<float>(lineHeight_);
      penX = AlignOffsetX(c + 1);  // each line is aligned by itself
      // Newlines and characters without a glyph fill no quad, so the count shrinks. Quads are
      // written from the start of the buffer, and Queue draws only those first quads.
      --quads;
      continue;
    }
    const JCFontGlyph* glyph = FindGlyph(static_cast<int32_t>(*c));
    if (!glyph) {
      --quads;
      continue;
    }
    cursor = glyph->EmitQuad(cursor, penX, penY, previous);
    penX += static_cast<float>(glyph->xadvance);
    previous = static_cast<int32_t>(*c);
  }
  laidOutText_.assign(text, length);
  laidOutAlignment_ = alignment_;
  laidOutQuads_ = quads;
  return quads;
}

void JCFontText::Queue(float x, float y, int quads) {
  if (quads <= 0) return;
  // The colour is written over every drawn vertex on each call, even when no renderer exists yet.
  SetVertexColors(vertices_.data(), quads * 4, color_);
  if (!Renderer) return;
  // The quads are laid out relative to the hot spot, and the transform's world matrix carries them
  // to (x, y).
  transform_.SetPosition(x, y, 0.0f);
  Renderer->SetWorldMatrix(transform_.GetWorld());
  Renderer->Queue(vertices_.data(), texture_, renderFlags_, quads * 4, indices_.data(), quads * 6);
}

void JCFontText::DrawFormat(float x, float y, const wchar_t* format, ...) {
  if (!loaded_ || !format || text_.empty()) return;
  va_list args;
  va_start(args, format);
  const int written = FormatWideV(text_.data(), text_.size(), format, args);
  va_end(args);
  if (written <= 0) return;  // empty, or cut at the capacity
  Queue(x, y, Layout(text_.data()));
}

void JCFontText::DrawText(float x, float y, const wchar_t* text) {
  if (!loaded_ || !text) return;
  Queue(x, y, Layout(text));
}

}  // namespace QOR
