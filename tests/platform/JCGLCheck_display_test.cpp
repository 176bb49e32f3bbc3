// The debug build's check of the graphics device's GL calls, on a real GL
// context in a hidden window (Mesa under xvfb-run). The test programs are a
// debug build, so glCheck checks here; GLCheckRelease.cpp is built as a
// release build and shows that there it is the bare call.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/JCGLCheck.h"
#include "engine/platform/JIGraphicsDevice.h"
#include "engine/platform/testing/JCHiddenGLWindow.h"

namespace QOR {

// GLCheckRelease.cpp: glCheck(glEnable(0xFFFF)) as a release build compiles it.
void EnableNoCapabilityReleaseBuilt();

namespace {

class GLCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(window.Create(kWidth, kHeight, error)) << error;
    device = CreateGLDevice(window.GetHandle(), error);
    ASSERT_NE(device, nullptr) << error;
    ASSERT_TRUE(device->Reset(JSDevicePresentation{kWidth, kHeight, false}));
  }
  void TearDown() override { device.reset(); }

  static constexpr int kWidth = 64;
  static constexpr int kHeight = 48;
  JCHiddenGLWindow window;
  std::unique_ptr<JIGraphicsDevice> device;
};

std::string Line(int line) { return std::string(__FILE__) + ":" + std::to_string(line) + "\n"; }

TEST_F(GLCheckTest, AWrongCallIsReportedWithItsTextFileAndLine) {
  ::testing::internal::CaptureStderr();
  const int enableLine = __LINE__ + 1;
  glCheck(glEnable(0xFFFF));
  const int shaderLine = __LINE__ + 1;
  const GLuint shader = glCheck(glCreateShader(GL_TEXTURE_2D));
  const int bindLine = __LINE__ + 1;
  glCheck(glBindBuffer(GL_ARRAY_BUFFER, 0x7FFFFFFF));
  const std::string reported = ::testing::internal::GetCapturedStderr();

  EXPECT_EQ(shader, 0u);  // a call's value passes through the check
  EXPECT_NE(reported.find("GL: GL_INVALID_ENUM (0x0500) after glEnable(0xFFFF) at " + Line(enableLine)),
            std::string::npos)
      << reported;
  EXPECT_NE(reported.find("GL: GL_INVALID_ENUM (0x0500) after glCreateShader(GL_TEXTURE_2D) at " + Line(shaderLine)),
            std::string::npos)
      << reported;
  EXPECT_NE(reported.find("GL: GL_INVALID_OPERATION (0x0502) after glBindBuffer(GL_ARRAY_BUFFER, 0x7FFFFFFF) at " +
                          Line(bindLine)),
            std::string::npos)
      << reported;
  // The first error stays for whoever asks GL whether its calls failed, as
  // GL's own flag would, and is taken once.
  EXPECT_EQ(TakeGLError(), static_cast<unsigned>(GL_INVALID_ENUM));
  EXPECT_EQ(TakeGLError(), static_cast<unsigned>(GL_NO_ERROR));
}

TEST_F(GLCheckTest, AReleaseBuildMakesTheBareCallAndReportsNothing) {
  ::testing::internal::CaptureStderr();
  EnableNoCapabilityReleaseBuilt();
  const std::string reported = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(reported, "");
  // Nothing drained GL's flag either.
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_ENUM));
  EXPECT_EQ(TakeGLError(), static_cast<unsigned>(GL_NO_ERROR));
}

// Every path of the device, from opening it to destroying it, makes no call GL refuses.
TEST_F(GLCheckTest, TheDevicesOwnCallsReportNothing) {
  device.reset();
  ::testing::internal::CaptureStderr();
  std::string error;
  device = CreateGLDevice(window.GetHandle(), error);
  ASSERT_NE(device, nullptr) << ::testing::internal::GetCapturedStderr() << error;
  bool ok = device->Reset(JSDevicePresentation{kWidth, kHeight, false});

  std::vector<uint32_t> pixels(16 * 16, 0xFF20C040u);
  const JTDeviceTexture texture = device->CreateTexture(16, 16, pixels.data());
  const JTDeviceTexture transparent = device->CreateTexture(8, 8, nullptr);
  const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  std::vector<JSDeviceVertex> quad(4);
  const float corners[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
  for (int i = 0; i < 4; ++i) {
    quad[i].x = corners[i][0];
    quad[i].y = corners[i][1];
    quad[i].z = 0.5f;
    quad[i].color = i == 0 ? 0x80FF0000u : 0xFFFFFFFFu;
    quad[i].u = corners[i][0] + 0.5f;
    quad[i].v = corners[i][1] + 0.5f;
  }
  const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
  std::vector<JSDeviceVertex> sloped = quad;
  sloped[2].z = 0.25f;  // not flat: the vertex layout with z

  // Three frames: blended and textured into the window; then additive point
  // sprites, lines and a depth test, which move the frame off-screen; then a
  // new size.
  for (int frame = 0; frame < 3; ++frame) {
    if (frame == 2) ok = device->Reset(JSDevicePresentation{kWidth / 2, kHeight / 2, false}) && ok;
    ok = device->BeginScene() && ok;
    ok = device->Clear(0xFF000000u | static_cast<uint32_t>(frame), 1.0f, 0) && ok;
    device->SetTransform(identity);
    JSDeviceStates states;
    states.minFilter = frame == 0 ? JEDeviceFilter::Linear : JEDeviceFilter::Anisotropic;
    states.wrapU = frame != 1;
    device->SetStates(states);
    device->SetTexture(texture);
    device->Draw(JEDevicePrimitive::Triangles, 2, quad.data(), 4, indices, 6);
    device->SetTexture(transparent);
    device->Draw(JEDevicePrimitive::Triangles, 2, sloped.data(), 4, indices, 6);
    if (frame > 0) {
      states.additive = true;
      states.pointSprites = true;
      device->SetStates(states);
      device->SetTexture(texture);
      device->Draw(JEDevicePrimitive::PointSprites, 4, quad.data(), 4, nullptr, 0);
      device->SetTexture(0);
      device->Draw(JEDevicePrimitive::Lines, 2, sloped.data(), 4, nullptr, 0);
      states.depthTest = true;
      states.blend = false;
      device->SetStates(states);
      device->Draw(JEDevicePrimitive::Triangles, 2, sloped.data(), 4, indices, 6);
    }
    device->EndScene();
    std::vector<uint32_t> read(4);
    ok = device->ReadPixels(0, 0, 2, 2, read.data()) && ok;
    device->Present();
    pixels.assign(pixels.size(), 0xFF000000u | static_cast<uint32_t>(frame));
    ok = device->UpdateTexture(texture, pixels.data()) && ok;
  }
  device->ReleaseTexture(transparent);
  device->ReleaseTexture(texture);
  device.reset();
  const std::string reported = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(ok);
  EXPECT_EQ(reported, "");
}

}  // namespace
}  // namespace QOR
