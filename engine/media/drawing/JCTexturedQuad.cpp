/*
 * Keeps a four-vertex textured quad and its mesh description in step. The mesh points at the
 * quad's own vertex array and at a transform that is either borrowed or made and owned by the
 * quad. SetFrame picks the texture, base rectangle and size. SetTexelRect then maps coordinates
 * relative to that base onto the vertices, so later texel calls depend on the last frame set.
 * Sizes are measured from vertex 0, the hot-spot calls move the transform's pivot, and drawing
 * goes through the mesh.
 */
#include "engine/media/drawing/JCTexturedQuad.h"

#include "engine/media/drawing/JCHotSpot.h"
#include "engine/media/drawing/JCRenderer.h"

namespace QOR {

// The mesh must point at this quad's own vertices. Its flag word keeps the mesh's other bits, with
// the kQuadClear bits replaced by kDefaultSet.
JCTexturedQuad::JCTexturedQuad() {
  mesh.vertices = vertices_.data();
  mesh.vertexCount = 4;
  mesh.indices = kQuadIndices;
  mesh.indexCount = 6;
  mesh.renderFlags = (mesh.renderFlags & ~RenderFlag::kQuadClear) | RenderFlag::kDefaultSet;
}

// With a null texture SetFrame refuses, so the quad keeps no texture and no transform.
JCTexturedQuad::JCTexturedQuad(JCTexture* texture, JS_TRANSFORM3* transform) : JCTexturedQuad() {
  const JCTextureFrame frame = JCTextureFrame::Whole(texture);
  SetFrame(&frame, transform);
}

JCTexturedQuad::JCTexturedQuad(const JCTexturedQuad& other) { CopyFrom(other); }

JCTexturedQuad& JCTexturedQuad::operator=(const JCTexturedQuad& other) {
  if (this != &other) CopyFrom(other);
  return *this;
}

// mesh.vertices is rebound to this copy's array; a plain copy would still point into the other
// quad's vertices. A borrowed transform pointer is shared through the mesh copy, while an owned
// one is duplicated.
void JCTexturedQuad::CopyFrom(const JCTexturedQuad& other) {
  vertices_ = other.vertices_;
  mesh = other.mesh;
  mesh.vertices = vertices_.data();
  if (other.ownTransform_) {
    ownTransform_ = std::make_unique<JS_TRANSFORM3>(*other.ownTransform_);
    mesh.transform = ownTransform_.get();
  } else {
    ownTransform_.reset();
  }
  baseLeftU_ = other.baseLeftU_;
  baseTopV_ = other.baseTopV_;
  baseRightU_ = other.baseRightU_;
  baseBottomV_ = other.baseBottomV_;
  rotated_ = other.rotated_;
}

int JCTexturedQuad::SetFrame(const JCTextureFrame* frame, JS_TRANSFORM3* transform) {
  if (!frame || !frame->texture) return -1;
  mesh.texture = frame->texture;
  rotated_ = frame->rotated != 0;
  if (transform) {
    // Passing back the quad's own transform keeps it; any other given transform drops the owned
    // one.
    if (transform != ownTransform_.get()) ownTransform_.reset();
    mesh.transform = transform;
  } else {
    // Without a transform, each call makes a fresh one, so an earlier position or pivot is lost.
    ownTransform_ = std::make_unique<JS_TRANSFORM3>();
    mesh.transform = ownTransform_.get();
  }
  baseLeftU_ = frame->baseLeftU;
  baseTopV_ = frame->baseTopV;
  baseRightU_ = frame->baseRightU;
  baseBottomV_ = frame->baseBottomV;
  // Width and height are laid out from vertex 0's position, which stays where it was.
  vertices_[1].x = vertices_[0].x + frame->width;
  vertices_[2].x = vertices_[0].x + frame->width;
  vertices_[2].y = vertices_[0].y + frame->height;
  vertices_[3].y = vertices_[0].y + frame->height;
  SetTexelRect(0.0f, 0.0f, 1.0f, 1.0f);
  // Colours return to opaque white, which also undoes any earlier SetAlpha.
  SetVertexColors(vertices_.data(), 4, 0xFFFFFFFFu);
  return 1;
}

int JCTexturedQuad::SetTexture(JCTexture* texture, JS_TRANSFORM3* transform) {
  const JCTextureFrame frame = JCTextureFrame::Whole(texture);
  // Answers 1 even when SetFrame refused a null texture and changed nothing.
  SetFrame(&frame, transform);
  return 1;
}

void JCTexturedQuad::SetTexelRect(float a, float b, float c, float d) {
  const float left = baseLeftU_;
  const float top = baseTopV_;
  const float dx = baseRightU_ - baseLeftU_;
  const float dy = baseBottomV_ - baseTopV_;
  if (!rotated_) {
    vertices_[0].SetTexCoord(left + dx * a, top + dy * b);
    vertices_[1].SetTexCoord(left + dx * c, top + dy * b);
    vertices_[2].SetTexCoord(left + dx * c, top + dy * d);
    vertices_[3].SetTexCoord(left + dx * a, top + dy * d);
  } else {
    vertices_[0].SetTexCoord(left + dx * b, top + dy * (1.0f - a));
    vertices_[1].SetTexCoord(left + dx * b, top + dy * (1.0f - c));
    vertices_[2].SetTexCoord(left + dx * d, top + dy * (1.0f - c));
    vertices_[3].SetTexCoord(left + dx * d, top + dy * (1.0f - a));
  }
}

void JCTexturedQuad::SetGridCell(int columns, int rows, int index, bool resize) {
  if (columns <= 0 || rows <= 0) return;
  const int column = index % columns;
  const int row = index / columns;
  const float fc = static_cast<float>(columns);
  const float fr = static_cast<float>(rows);
  // Example: 4 columns, 2 rows, index 5 gives column 1, row 1, so the rect is
  // (0.25,0.5)-(0.5,1.0).
  SetTexelRect(column / fc, row / fr, column / fc + 1.0f / fc, row / fr + 1.0f / fr);
  // Divides the current size, not the frame's, so each resizing call shrinks the quad again.
  if (resize) SetSizeWH(GetWidth() / fc, GetHeight() / fr);
}

void JCTexturedQuad::SetHotSpot(int id, float dx, float dy) {
  if (!mesh.transform) return;
  const float width = vertices_[1].x - vertices_[0].x;
  const float height = vertices_[3].y - vertices_[0].y;
  JS_VECTOR2 point;
  if (!JCHotSpot::Point(id, width, height, vertices_[1].x, vertices_[3].y, point)) return;
  // Only the middle-right, bottom-middle and bottom-right anchors take the
  // absolute edges; the upper-right and lower-left corners are measured extents.
  if (id == 2) point.x = width;
  // Other ids keep the point that JCHotSpot::Point computed.
  if (id == 6) point.y = height;
  mesh.transform->SetPivot(point.x + dx, point.y + dy, 0.0f);
}

void JCTexturedQuad::SetHotSpotRelative(int id, float dx, float dy) {
  if (!mesh.transform) return;
  const float width = vertices_[1].x - vertices_[0].x;
  // Here the height is taken from vertex 2, and the edges passed are the extents rather than
  // vertex positions.
  const float height = vertices_[2].y - vertices_[0].y;
  JS_VECTOR2 point;
  if (!JCHotSpot::Point(id, width, height, width, height, point)) return;
  mesh.transform->SetPivot(point.x + dx, point.y + dy, 0.0f);
}

void JCTexturedQuad::SetSizeWH(float width, float height) {
  vertices_[1].x = vertices_[0].x + width;
  vertices_[2].x = vertices_[0].x + width;
  vertices_[2].y = vertices_[0].y + height;
  vertices_[3].y = vertices_[0].y + height;
}

void JCTexturedQuad::SetWidth(float width) {
  vertices_[1].x = vertices_[0].x + width;
  vertices_[2].x = vertices_[0].x + width;
}

void JCTexturedQuad::FitTexelsToTexture() {
  if (!mesh.texture || mesh.texture->GetWidth() <= 0 || mesh.texture->GetHeight() <= 0) return;
  // The size is truncated to whole pixels, so a quad 100.7 wide on a 256-wide texture gets u up to
  // 100/256.
  const float wholeWidth = static_cast<float>(static_cast<int>(GetWidth()));
  const float wholeHeight = static_cast<float>(static_cast<int>(GetHeight()));
  SetTexelRect(0.0f, 0.0f, wholeWidth / static_cast<float>(mesh.texture->GetWidth()),
               wholeHeight / static_cast<float>(mesh.texture->GetHeight()));
}

void JCTexturedQuad::SetAlpha(float alpha) {
  uint32_t byte = 0;
  if (alpha >= 1.0f) {
    byte = 255;
  } else if (alpha > 0.0f) {
    // Rounds to the nearest value: 0.5 gives 128. Zero, negative and NaN alphas fall through to 0.
    byte = static_cast<uint32_t>(alpha * 255.0f + 0.5f);
  }
  for (JS_VERTEX& v : vertices_) v.color = (v.color & 0x00FFFFFFu) | (byte << 24);
}

void JCTexturedQuad::SetAdditiveBlend(bool additive) {
  if (additive) {
    mesh.renderFlags |= RenderFlag::kAdditive;
  } else {
    mesh.renderFlags &= ~RenderFlag::kAdditive;
  }
}

void JCTexturedQuad::DrawRect(int x, int y, float uL, float vT, float uR, float vB, int width, int height) {
  if (!mesh.transform) {
    ownTransform_ = std::make_unique<JS_TRANSFORM3>();
    mesh.transform = ownTransform_.get();
  }
  // Keeps the transform's depth and moves only x and y.
  mesh.transform->SetPosition(static_cast<float>(x), static_cast<float>(y), mesh.transform->position.z);
  SetTexelRect(uL, vT, uR, vB);
  SetSizeWH(static_cast<float>(width), static_cast<float>(height));
  // A zero pivot makes x, y the position of vertex 0. The new texel rect, size and pivot stay in
  // place after drawing.
  mesh.transform->SetPivot(0.0f, 0.0f, 0.0f);
  mesh.DrawComposed();
}

}  // namespace QOR
