#pragma once

#include <memory>
#include <string>

#include "engine/core/JS_VECTOR2.h"
#include "engine/media/drawing/JC_MESH.h"

namespace pugi {
class xml_node;
}

namespace QOR {

// A textured rectangle read from XML. Its texture is named in the data and held
// from the repository only between LoadResources and ReleaseResources; the rest
// of the time it draws the renderer's default texture.
//
// Vertices: 0 top-left (0, 0), 1 top-right (width, 0), 2 bottom-right, 3
// bottom-left; the texel rectangle (uL, vT, uR, vB) is the texture coordinates
// of vertex 0 and vertex 2.
class G_SPRITE {
 public:
  // XML keys, all child elements whose text is the value but for the attribute "TEXTURE".
  static constexpr const char* kKeyFile = "FILE";
  static constexpr const char* kKeyTexture = "TEXTURE";
  static constexpr const char* kKeyHotSpot = "HOT_SPOT";
  static constexpr const char* kKeyPos = "POS";
  static constexpr const char* kKeyTransform = "TRANSFORM";
  static constexpr const char* kKeySize = "SIZE";
  static constexpr const char* kKeyColor = "COLOR";
  static constexpr const char* kKeyTexel = "TEXEL";

  G_SPRITE();
  explicit G_SPRITE(const std::string& textureName);
  explicit G_SPRITE(const pugi::xml_node& node);
  // A copy owns its own vertices and its own reference to the texture.
  G_SPRITE(const G_SPRITE& other);
  G_SPRITE& operator=(const G_SPRITE& other);
  virtual ~G_SPRITE();

  // Reads the sprite's keys in their order; false for an empty node.
  virtual bool Load(const pugi::xml_node& node);
  virtual void LoadResources();
  virtual void ReleaseResources();

  void BindTexture(JCTexture* texture);
  void SetHotSpot(int id, float dx, float dy);
  int GetHotSpot() const { return hotSpot_; }
  void SetSize(const JS_VECTOR2& size) { SetSizeWH(size.x, size.y); }
  void SetSizeWH(float width, float height);
  void SetWidth(float width);
  void SetTexelRect(float uL, float vT, float uR, float vB);
  void SetTexelRectFrom(const float rect[4]) { SetTexelRect(rect[0], rect[1], rect[2], rect[3]); }
  void GetTexelRect(float rect[4]) const;
  void SetGridCell(int columns, int rows, int index);
  void FitTexelsToTexture();
  void SetAlpha(float alpha);
  void SetColor(uint32_t argb) { mesh.SetColor(argb); }
  uint32_t GetColor() const { return GetFirstVertexColor(mesh.vertices, mesh.vertexCount); }
  void SetTextureName(const std::string& name);
  // Uses a transform the caller keeps alive (not owned); drops an owned one.
  void SetTransform(JS_TRANSFORM3* transform);
  JS_TRANSFORM3* GetTransform() const { return mesh.transform; }
  // Composes the transform with its parents, sets the world matrix, queues.
  void Draw() const { mesh.DrawComposed(); }

  const std::string& GetName() const { return name_; }
  float GetWidth() const { return width_; }
  float GetHeight() const { return height_; }
  JS_VECTOR2 GetSize() const { return {width_, height_}; }
  JCTexture* GetTexture() const { return mesh.texture; }
  // True while the sprite holds a texture other than the default one.
  bool HoldsTexture() const;

  JC_MESH mesh;

 protected:
  // Moves the right edge to width and the bottom edge to height.
  void ApplySizeToVertices();
  void CopyFrom(const G_SPRITE& other);
  void ReleaseHeldTexture();

  std::unique_ptr<JS_VERTEX[]> ownVertices_;
  std::string name_;
  float width_ = -1.0f;
  float height_ = -1.0f;
  int32_t hotSpot_ = 4;
  std::unique_ptr<JS_TRANSFORM3> ownTransform_;  // set when the sprite made its transform
};

// The renderer's default texture, or null without a renderer.
JCTexture* DefaultTexture();

// Four blank-separated numbers into out; fewer than four give 0, 0, 0, 0.
void ParseFloat4(const std::string& text, float out[4]);

}  // namespace QOR
