#pragma once

#include <array>
#include <memory>

#include "engine/core/JS_VECTOR2.h"
#include "engine/media/drawing/JCTextureFrame.h"
#include "engine/media/drawing/JC_MESH.h"

namespace QOR {

// The lightweight rectangle of widgets, fonts, particles and the loading screen:
// four vertices over a frame of a texture the caller already holds. Texture
// coordinates are relative to the frame's base rectangle.
// Vertices: 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left.
class JCTexturedQuad {
 public:
  JCTexturedQuad();
  // Shows the whole texture; the transform is used, not owned, when given.
  JCTexturedQuad(JCTexture* texture, JS_TRANSFORM3* transform);
  JCTexturedQuad(const JCTexturedQuad& other);
  JCTexturedQuad& operator=(const JCTexturedQuad& other);
  ~JCTexturedQuad() = default;

  // -1 for a null frame or texture (nothing changes); else 1.
  int SetFrame(const JCTextureFrame* frame, JS_TRANSFORM3* transform);
  int SetTexture(JCTexture* texture, JS_TRANSFORM3* transform);
  // Texture coordinates relative to the base rectangle.
  void SetTexelRect(float a, float b, float c, float d);
  void SetGridCell(int columns, int rows, int index, bool resize);
  void SetHotSpot(int id, float dx, float dy);
  void SetHotSpotRelative(int id, float dx, float dy);
  void SetSize(const JS_VECTOR2& size) { SetSizeWH(size.x, size.y); }
  void SetSizeWH(float width, float height);
  void SetWidth(float width);
  void FitTexelsToTexture();
  void SetAlpha(float alpha);
  void SetAdditiveBlend(bool additive);
  void DrawRect(int x, int y, float uL, float vT, float uR, float vB, int width, int height);

  void Draw() const { mesh.Draw(); }
  void DrawComposed() const { mesh.DrawComposed(); }
  void DrawAt(float x, float y, float angle, float scaleX, float scaleY = 0.0f) { mesh.DrawAt(x, y, angle, scaleX, scaleY); }

  const JS_VERTEX* GetVertices() const { return vertices_.data(); }
  float GetWidth() const { return vertices_[1].x - vertices_[0].x; }
  float GetHeight() const { return vertices_[3].y - vertices_[0].y; }
  bool IsRotated() const { return rotated_; }

  JC_MESH mesh;

 private:
  void CopyFrom(const JCTexturedQuad& other);

  std::array<JS_VERTEX, 4> vertices_{};
  std::unique_ptr<JS_TRANSFORM3> ownTransform_;  // set when the quad made its transform
  float baseLeftU_ = 0.0f;
  float baseTopV_ = 0.0f;
  float baseRightU_ = 1.0f;
  float baseBottomV_ = 1.0f;
  bool rotated_ = false;
};

}  // namespace QOR
