/*
 * Keeps a textured quad in a JC_MESH: the constructor gives it its own transform and, through
 * BindTexture, four vertices on the default texture. Load only reads the name, placement, size,
 * colour and texels from XML; LoadResources then acquires the named texture from the repository
 * and ReleaseResources hands it back, the default texture standing for none held. Size and
 * hot-spot setters rewrite vertex positions and the transform's pivot, the texel setters the
 * vertex texture coordinates.
 */
#include "engine/media/drawing/G_SPRITE.h"

#include <pugixml.hpp>

#include <cstdlib>
#include <sstream>

#include "engine/core/JCEngineGlobals.h"
#include "engine/core/JCResourceRepository.h"
#include "engine/core/JS_COLOR.h"
#include "engine/media/drawing/JCHotSpot.h"
#include "engine/media/drawing/JCRenderer.h"

namespace QOR {

void ParseFloat4(const std::string& text, float out[4]) {
  std::istringstream in(text);
  float values[4] = {};
  int count = 0;
  std::string piece;
  while (count < 4 && in >> piece) values[count++] = std::strtof(piece.c_str(), nullptr);
  for (int i = 0; i < 4; ++i) out[i] = count == 4 ? values[i] : 0.0f;
}

namespace {

uint8_t AlphaByte(float alpha) {
  if (alpha >= 1.0f) return 255;
  if (alpha <= 0.0f) return 0;
  // Rounded to the nearest byte: 0.5 gives 128.
  return static_cast<uint8_t>(alpha * 255.0f + 0.5f);
}

}  // namespace

JCTexture* DefaultTexture() { return Renderer ? Renderer->GetDefaultTexture() : nullptr; }

G_SPRITE::G_SPRITE() {
  // Made first: BindTexture ends in SetHotSpot, which places nothing without a transform.
  ownTransform_ = std::make_unique<JS_TRANSFORM3>();
  mesh.transform = ownTransform_.get();
  mesh.renderFlags = (mesh.renderFlags & ~RenderFlag::kSpriteClear) | RenderFlag::kDefaultSet;
  mesh.indices = kQuadIndices;
  mesh.indexCount = 6;
  BindTexture(DefaultTexture());
}

// Only the name is kept; the texture is acquired later by LoadResources.
G_SPRITE::G_SPRITE(const std::string& textureName) : G_SPRITE() { name_ = textureName; }

G_SPRITE::G_SPRITE(const pugi::xml_node& node) : G_SPRITE() { G_SPRITE::Load(node); }

G_SPRITE::G_SPRITE(const G_SPRITE& other) { CopyFrom(other); }

G_SPRITE& G_SPRITE::operator=(const G_SPRITE& other) {
  // Without this check the held texture would be released before it is copied.
  if (this == &other) return *this;
  ReleaseHeldTexture();
  CopyFrom(other);
  return *this;
}

G_SPRITE::~G_SPRITE() { ReleaseHeldTexture(); }

void G_SPRITE::CopyFrom(const G_SPRITE& other) {
  name_ = other.name_;
  width_ = other.width_;
  height_ = other.height_;
  hotSpot_ = other.hotSpot_;
  mesh = other.mesh;
  // Own vertices: two sprites never free one array.
  if (other.mesh.vertices && other.mesh.vertexCount > 0) {
    ownVertices_ = std::make_unique<JS_VERTEX[]>(static_cast<size_t>(other.mesh.vertexCount));
    for (int i = 0; i < other.mesh.vertexCount; ++i) ownVertices_[i] = other.mesh.vertices[i];
    mesh.vertices = ownVertices_.get();
  } else {
    ownVertices_.reset();
    mesh.vertices = nullptr;
    mesh.vertexCount = 0;
  }
  // Own reference: the copy takes one more user of its texture by its name, so
  // each sprite releases exactly the reference it took. When the name does not
  // give the source's texture (one bound by hand), the copy holds what the name
  // gave, or the default texture, never a texture it took no reference to.
  if (other.HoldsTexture()) {
    JCTexture* acquired = (Repository && !name_.empty()) ? Repository->AcquireTexture(name_) : nullptr;
    mesh.texture = acquired ? acquired : DefaultTexture();
  }
  // An owned transform is duplicated; a borrowed one is shared with the source.
  if (other.ownTransform_) {
    ownTransform_ = std::make_unique<JS_TRANSFORM3>(*other.ownTransform_);
    mesh.transform = ownTransform_.get();
  } else {
    ownTransform_.reset();
    mesh.transform = other.mesh.transform;
  }
}

// The default texture counts as not held, so it is never handed back to the repository.
bool G_SPRITE::HoldsTexture() const { return mesh.texture && mesh.texture != DefaultTexture(); }

void G_SPRITE::ReleaseHeldTexture() {
  if (!HoldsTexture()) return;
  if (Repository) Repository->ReleaseTexture(mesh.texture);
  // Rebound to the default even without a repository.
  mesh.texture = DefaultTexture();
}

bool G_SPRITE::Load(const pugi::xml_node& node) {
  if (node.empty()) return false;
  const pugi::xml_node file = node.child(kKeyFile);
  // The FILE child wins over the TEXTURE attribute; with neither, the name is empty and
  // LoadResources acquires nothing.
  name_ = file ? file.child_value() : node.attribute(kKeyTexture).value();
  if (const pugi::xml_node hotSpot = node.child(kKeyHotSpot)) {
    // Read before the size so that SetSizeWH below places the pivot by it.
    SetHotSpot(JCHotSpot::Parse(hotSpot.child_value()), 0.0f, 0.0f);
  }
  if (const pugi::xml_node pos = node.child(kKeyPos)) {
    JS_VECTOR2 position(mesh.transform ? mesh.transform->position.x : 0.0f,
                        mesh.transform ? mesh.transform->position.y : 0.0f);
    position.Parse(pos.child_value());
    mesh.SetPosition(position.x, position.y, 0.0f);
  }
  if (const pugi::xml_node transform = node.child(kKeyTransform)) {
    if (mesh.transform) mesh.transform->Parse(transform.child_value());
  }
  if (const pugi::xml_node size = node.child(kKeySize)) {
    JS_VECTOR2 value(width_, height_);
    value.Parse(size.child_value());
    SetSizeWH(value.x, value.y);
  }
  if (const pugi::xml_node color = node.child(kKeyColor)) {
    JS_COLOR value(GetColor());
    value.Parse(color.child_value());
    SetColor(value.ToInt());
  }
  if (const pugi::xml_node texel = node.child(kKeyTexel)) {
    float rect[4] = {};
    ParseFloat4(texel.child_value(), rect);
    SetTexelRectFrom(rect);
  }
  return true;
}

void G_SPRITE::LoadResources() {
  // Nothing happens when a texture is already held, no name is set or there is no repository; a
  // failed acquire binds the default.
  if (HoldsTexture() || name_.empty() || !Repository) return;
  JCTexture* texture = Repository->AcquireTexture(name_);
  BindTexture(texture ? texture : DefaultTexture());
}

void G_SPRITE::ReleaseResources() {
  if (!HoldsTexture()) return;
  // Returned before the default is bound, since HoldsTexture tests the bound pointer.
  if (Repository) Repository->ReleaseTexture(mesh.texture);
  BindTexture(DefaultTexture());
}

void G_SPRITE::BindTexture(JCTexture* texture) {
  mesh.texture = texture;
  // Vertices are made only on the first bind; later binds keep their positions and texel
  // rectangle.
  if (!mesh.vertices) {
    ownVertices_ = std::make_unique<JS_VERTEX[]>(4);
    JS_VERTEX* v = ownVertices_.get();
    v[0].SetPosition(0.0f, 0.0f, 0.0f);
    v[1].SetPosition(width_, 0.0f, 0.0f);
    v[2].SetPosition(width_, height_, 0.0f);
    v[3].SetPosition(0.0f, height_, 0.0f);
    v[0].SetTexCoord(0.0f, 0.0f);
    v[1].SetTexCoord(1.0f, 0.0f);
    v[2].SetTexCoord(1.0f, 1.0f);
    v[3].SetTexCoord(0.0f, 1.0f);
    SetVertexColors(v, 4, 0xFFFFFFFFu);
    mesh.vertices = v;
    mesh.vertexCount = 4;
  }
  // An unsized sprite, width or height still -1, takes a real texture's size: a 128 by 64 texture
  // gives 128 by 64.
  if (texture && texture != DefaultTexture() && (width_ == -1.0f || height_ == -1.0f)) {
    width_ = static_cast<float>(texture->GetWidth());
    height_ = static_cast<float>(texture->GetHeight());
    ApplySizeToVertices();
  }
  SetHotSpot(hotSpot_, 0.0f, 0.0f);
}

void G_SPRITE::SetHotSpot(int id, float dx, float dy) {
  hotSpot_ = id;
  // The id is stored even when nothing can be placed, so later resizes apply it.
  if (!mesh.transform || !mesh.vertices) return;
  const JS_VERTEX* v = mesh.vertices;
  JS_VECTOR2 point;
  // Width and height come from the vertex extents, right and bottom from vertices 1 and 3: hot
  // spot 4 on a 100 by 50 quad at the origin puts the pivot at (50, 25) before dx and dy are
  // added.
  if (!JCHotSpot::Point(id, v[1].x - v[0].x, v[3].y - v[0].y, v[1].x, v[3].y, point)) return;
  mesh.transform->SetPivot(point.x + dx, point.y + dy, 0.0f);
}

void G_SPRITE::ApplySizeToVertices() {
  if (!mesh.vertices) return;
  JS_VERTEX* v = mesh.vertices;
  // Vertex 0 stays where it is; only the right and bottom edges move.
  v[1].x = v[0].x + width_;
  v[2].x = v[0].x + width_;
  v[2].y = v[0].y + height_;
  v[3].y = v[0].y + height_;
}

void G_SPRITE::SetSizeWH(float width, float height) {
  width_ = width;
  height_ = height;
  ApplySizeToVertices();
  SetHotSpot(hotSpot_, 0.0f, 0.0f);
}

void G_SPRITE::SetWidth(float width) {
  // Only the right edge moves; the height is left as it is.
  width_ = width;
  if (mesh.vertices) {
    mesh.vertices[1].x = mesh.vertices[0].x + width;
    mesh.vertices[2].x = mesh.vertices[0].x + width;
  }
  SetHotSpot(hotSpot_, 0.0f, 0.0f);
}

void G_SPRITE::SetTexelRect(float uL, float vT, float uR, float vB) {
  if (!mesh.vertices) return;
  JS_VERTEX* v = mesh.vertices;
  v[0].SetTexCoord(uL, vT);
  v[1].SetTexCoord(uR, vT);
  v[2].SetTexCoord(uR, vB);
  v[3].SetTexCoord(uL, vB);
}

void G_SPRITE::GetTexelRect(float rect[4]) const {
  if (!mesh.vertices) {
    rect[0] = rect[1] = rect[2] = rect[3] = 0.0f;
    return;
  }
  rect[0] = mesh.vertices[0].u;
  rect[1] = mesh.vertices[0].v;
  // Taken from vertex 2, so after a flip the left u is greater than the right.
  rect[2] = mesh.vertices[2].u;
  rect[3] = mesh.vertices[2].v;
}

void G_SPRITE::SetGridCell(int columns, int rows, int index) {
  if (columns <= 0 || rows <= 0) return;
  // Cell 5 of a 4 by 2 grid is column 1, row 1, giving (0.25, 0.5, 0.5, 1.0).
  const int column = index % columns;
  const int row = index / columns;
  const float uL = static_cast<float>(column) / static_cast<float>(columns);
  const float vT = static_cast<float>(row) / static_cast<float>(rows);
  SetTexelRect(uL, vT, uL + 1.0f / static_cast<float>(columns), vT + 1.0f / static_cast<float>(rows));
}

void G_SPRITE::FitTexelsToTexture() {
  if (!mesh.texture || mesh.texture->GetWidth() <= 0 || mesh.texture->GetHeight() <= 0) return;
  // The size is cut to whole pixels: width 100.7 on a texture 256 wide gives a right u of 100/256.
  const float wholeWidth = static_cast<float>(static_cast<int>(width_));
  const float wholeHeight = static_cast<float>(static_cast<int>(height_));
  SetTexelRect(0.0f, 0.0f, wholeWidth / static_cast<float>(mesh.texture->GetWidth()),
               wholeHeight / static_cast<float>(mesh.texture->GetHeight()));
}

void G_SPRITE::SetAlpha(float alpha) {
  if (!mesh.vertices) return;
  const uint32_t byte = AlphaByte(alpha);
  for (int i = 0; i < mesh.vertexCount; ++i) {
    // The top byte is replaced; the lower 24 bits of each vertex colour are kept.
    mesh.vertices[i].color = (mesh.vertices[i].color & 0x00FFFFFFu) | (byte << 24);
  }
}

void G_SPRITE::SetTextureName(const std::string& name) {
  // Without a held texture only the name changes; the next LoadResources acquires it.
  if (!HoldsTexture()) {
    name_ = name;
    return;
  }
  ReleaseResources();
  name_ = name;
  LoadResources();
}

void G_SPRITE::SetTransform(JS_TRANSFORM3* transform) {
  // Passing the owned transform back is ignored; resetting it would leave the mesh pointing at
  // freed memory.
  if (transform == ownTransform_.get()) return;
  ownTransform_.reset();
  mesh.transform = transform;
}

}  // namespace QOR
