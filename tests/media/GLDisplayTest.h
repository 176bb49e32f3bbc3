#pragma once

// A renderer on the real GL device in a hidden 1024 by 768 window (Mesa under
// xvfb-run), cleared to opaque black, and the frame read back.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/JCErrorReport.h"
#include "engine/media/JCMediaRegistration.h"
#include "engine/media/drawing/JCRenderer.h"
#include "engine/platform/testing/JCHiddenGLWindow.h"

namespace QOR {

class GLDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(window.Create(1024, 768, error)) << error;
    renderer = std::make_unique<JCRenderer>();
    ASSERT_EQ(renderer->Init(window.GetHandle(), 0.1f, 0.0f), 1) << LastError;
    PublishRenderer(renderer.get());
    renderer->SetClearColor(0xFF000000u);
  }
  void TearDown() override {
    PublishRenderer(nullptr);
    renderer.reset();
  }

  // The pixels of the frame in a rectangle, packed ARGB.
  std::vector<uint32_t> Read(int x, int y, int w, int h) {
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
    EXPECT_TRUE(renderer->GetDevice()->ReadPixels(x, y, w, h, pixels.data()));
    return pixels;
  }
  uint32_t Pixel(int x, int y) { return Read(x, y, 1, 1)[0]; }

  JCHiddenGLWindow window;
  std::unique_ptr<JCRenderer> renderer;
};

}  // namespace QOR
