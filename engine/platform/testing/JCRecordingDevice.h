#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/platform/JIGraphicsDevice.h"

namespace QOR {

// A device that draws nothing and remembers everything: textures with their real
// sizes and pixels, and every draw with its states, texture, transform, vertices
// and indices. Tests script its status to walk the lost-device paths.
class JCRecordingDevice : public JIGraphicsDevice {
 public:
  struct Draw {
    JEDevicePrimitive primitive = JEDevicePrimitive::Triangles;
    int primitiveCount = 0;
    JSDeviceStates states;
    JTDeviceTexture texture = 0;
    float transform[16] = {};
    std::vector<JSDeviceVertex> vertices;
    std::vector<uint16_t> indices;
    bool scissored = false;  // drawn within `scissor` only
    JSDeviceRect scissor;
  };
  struct Texture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
  };

  // A new device for an owner (a renderer's device factory, a frame-repeat
  // device), with `seen` pointed at it so that the test reads what it recorded
  // for as long as the owner keeps it.
  static std::unique_ptr<JCRecordingDevice> Make(JCRecordingDevice*& seen);

  // Scripted behaviour.
  JEDeviceStatus status = JEDeviceStatus::Ok;
  bool failReset = false;
  bool failBeginScene = false;
  bool failClear = false;
  bool failCreateTexture = false;
  bool takesScissor = false;  // SetScissor answers this
  int maxTextureSize = 16384;  // pixels a side, as a device's capabilities say
  int desktopWidth = 1920;
  int desktopHeight = 1080;

  // What happened.
  std::vector<Draw> draws;
  int resets = 0;
  int scenesBegun = 0;
  int scenesEnded = 0;
  int presents = 0;
  JSDevicePresentation presentation;
  JSDeviceStates states;
  int stateSets = 0;

  bool Reset(const JSDevicePresentation& presentation) override;
  JEDeviceStatus GetStatus() override { return status; }
  bool GetDesktopSize(int& width, int& height) override;
  bool BeginScene() override;
  bool Clear(uint32_t argb, float depth, uint8_t stencil) override;
  void EndScene() override { ++scenesEnded; }
  void Present() override {
    ++presents;
    scissored_ = false;
  }
  JTDeviceTexture CreateTexture(int width, int height, const uint32_t* pixels) override;
  bool UpdateTexture(JTDeviceTexture texture, const uint32_t* pixels) override;
  void ReleaseTexture(JTDeviceTexture texture) override;
  // The recorded pixels stand for the device's own memory: uploaded at once, no copy waits.
  bool QueryTexture(JTDeviceTexture texture, JSDeviceTextureState& state) override;
  void SetStates(const JSDeviceStates& newStates) override;
  void SetTexture(JTDeviceTexture texture) override { boundTexture_ = texture; }
  void SetTransform(const float matrix[16]) override;
  void Draw(JEDevicePrimitive primitive, int primitiveCount, const JSDeviceVertex* vertices, int vertexCount,
            const uint16_t* indices, int indexCount) override;
  bool SetScissor(const JSDeviceRect* rect) override;
  bool ReadPixels(int x, int y, int width, int height, uint32_t* out) override;

  // A copy of a live texture; null when there is none by that id.
  bool FindTexture(JTDeviceTexture texture, Texture& out) const;
  size_t TextureCount() const;
  uint32_t lastClearColor = 0;

 private:
  mutable std::mutex texturesLock_;  // textures may be made on the loader thread
  std::map<JTDeviceTexture, Texture> textures_;
  JTDeviceTexture nextTexture_ = 1;
  JTDeviceTexture boundTexture_ = 0;
  float transform_[16] = {};
  bool scissored_ = false;
  JSDeviceRect scissor_;
};

}  // namespace QOR
