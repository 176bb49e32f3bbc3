#include "engine/platform/JCFrameRepeatDevice.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/testing/JCRecordingDevice.h"

namespace QOR {
namespace {

// A frame as the renderer hands it over: a clear, then draws of quads, each
// with its states, texture and transform.
struct Quad {
  JSDeviceStates states;
  JTDeviceTexture texture = 0;
  float x = 0.0f;
  float y = 0.0f;
  uint32_t color = 0xFFFFFFFFu;
  float translate = 0.0f;  // the transform's x translation
  uint16_t lastIndex = 3;
};

struct Frame {
  uint32_t clear = 0xFF000000u;
  std::vector<Quad> quads;
};

// The calls of a frame between its scene's start and end.
void DrawCalls(JIGraphicsDevice& device, const Frame& frame) {
  ASSERT_TRUE(device.Clear(frame.clear, 1.0f, 0));
  for (const Quad& quad : frame.quads) {
    device.SetStates(quad.states);
    device.SetTexture(quad.texture);
    float matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, quad.translate, 0, 0, 1};
    device.SetTransform(matrix);
    JSDeviceVertex vertices[4];
    for (int i = 0; i < 4; ++i) {
      vertices[i].x = quad.x + static_cast<float>(i % 2) * 8.0f;
      vertices[i].y = quad.y + static_cast<float>(i / 2) * 8.0f;
      vertices[i].color = quad.color;
      vertices[i].u = static_cast<float>(i % 2);
      vertices[i].v = static_cast<float>(i / 2);
    }
    const uint16_t indices[6] = {0, 1, 2, 2, 1, quad.lastIndex};
    device.Draw(JEDevicePrimitive::Triangles, 2, vertices, 4, indices, 6);
  }
}

void DrawInto(JIGraphicsDevice& device, const Frame& frame) {
  ASSERT_TRUE(device.BeginScene());
  DrawCalls(device, frame);
  device.EndScene();
  device.Present();
}

Frame ThreeQuads(JTDeviceTexture texture) {
  Frame frame;
  for (int i = 0; i < 3; ++i) {
    Quad quad;
    quad.texture = texture;
    quad.x = 10.0f * static_cast<float>(i);
    frame.quads.push_back(quad);
  }
  return frame;
}

using RecordedDraw = decltype(JCRecordingDevice::draws)::value_type;

bool SameDraw(const RecordedDraw& a, const RecordedDraw& b) {
  if (a.primitive != b.primitive || a.primitiveCount != b.primitiveCount || !(a.states == b.states) ||
      a.texture != b.texture || std::memcmp(a.transform, b.transform, sizeof(a.transform)) != 0 ||
      a.indices != b.indices || a.vertices.size() != b.vertices.size()) {
    return false;
  }
  return a.vertices.empty() ||
         std::memcmp(a.vertices.data(), b.vertices.data(), a.vertices.size() * sizeof(JSDeviceVertex)) == 0;
}

class FrameRepeatTest : public ::testing::Test {
 protected:
  FrameRepeatTest() {
    device = std::make_unique<JCFrameRepeatDevice>(JCRecordingDevice::Make(behind));
    texture = device->CreateTexture(8, 8, nullptr);
  }
  // Draws the frame until a repeat of it is left out: the first frame starts
  // from other states than the next ones. Then counts from there.
  void Settle(const Frame& frame) {
    const uint64_t repeated = device->RepeatedFrames();
    for (int i = 0; i < 3 && device->RepeatedFrames() == repeated; ++i) DrawInto(*device, frame);
    ASSERT_EQ(device->RepeatedFrames(), repeated + 1);
    presents = behind->presents;
    draws = behind->draws.size();
  }
  JCRecordingDevice* behind = nullptr;
  std::unique_ptr<JCFrameRepeatDevice> device;
  JTDeviceTexture texture = 0;
  int presents = 0;  // counts of the device behind when the frame had settled
  size_t draws = 0;
};

TEST_F(FrameRepeatTest, AFrameEqualToTheOneShownIsNeitherDrawnNorPresented) {
  const Frame frame = ThreeQuads(texture);
  DrawInto(*device, frame);
  DrawInto(*device, frame);  // starts from the first frame's last states: kept anew
  for (int i = 0; i < 10; ++i) DrawInto(*device, frame);
  EXPECT_EQ(behind->presents, 2);
  EXPECT_EQ(behind->draws.size(), 6u);
  EXPECT_EQ(device->PresentedFrames(), 2u);
  EXPECT_EQ(device->RepeatedFrames(), 10u);
}

// Whatever differs, early or late in the frame, the frame reaches the device
// behind whole and in order, exactly as a device without the repeat check gets it.
struct ChangeCase {
  const char* name;
  std::function<void(Frame&)> change;
};

void PrintTo(const ChangeCase& change, std::ostream* out) { *out << change.name; }

class FrameChangeTest : public FrameRepeatTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(FrameChangeTest, AChangedFrameReachesTheDeviceBehindWhole) {
  const Frame shown = ThreeQuads(texture);
  Frame changed = shown;
  GetParam().change(changed);
  JCRecordingDevice plain;
  DrawInto(plain, shown);
  DrawInto(plain, shown);
  const size_t plainBefore = plain.draws.size();
  DrawInto(plain, changed);

  Settle(shown);
  DrawInto(*device, changed);
  EXPECT_EQ(behind->presents, presents + 1);
  EXPECT_EQ(behind->lastClearColor, changed.clear);
  ASSERT_EQ(behind->draws.size() - draws, plain.draws.size() - plainBefore);
  for (size_t i = 0; i < plain.draws.size() - plainBefore; ++i) {
    EXPECT_TRUE(SameDraw(behind->draws[draws + i], plain.draws[plainBefore + i])) << i;
  }
  EXPECT_EQ(behind->states, plain.states);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, FrameChangeTest,
    ::testing::Values(ChangeCase{"ClearColour", [](Frame& f) { f.clear = 0xFF102030u; }},
                      ChangeCase{"FirstVertex", [](Frame& f) { f.quads.front().x += 1.0f; }},
                      ChangeCase{"LastColour", [](Frame& f) { f.quads.back().color = 0x80FFFFFFu; }},
                      ChangeCase{"LastIndex", [](Frame& f) { f.quads.back().lastIndex = 0; }},
                      ChangeCase{"States", [](Frame& f) { f.quads[1].states.additive = true; }},
                      ChangeCase{"Filter", [](Frame& f) { f.quads[1].states.minFilter = JEDeviceFilter::Linear; }},
                      ChangeCase{"Texture", [](Frame& f) { f.quads[2].texture = 0; }},
                      ChangeCase{"Transform", [](Frame& f) { f.quads[2].translate = 0.5f; }},
                      ChangeCase{"OneDrawFewer", [](Frame& f) { f.quads.pop_back(); }},
                      ChangeCase{"NoDraws", [](Frame& f) { f.quads.clear(); }},
                      ChangeCase{"OneDrawMore", [](Frame& f) { f.quads.push_back(f.quads.back()); }}),
    [](const ::testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.name); });

// The picture can change while the calls stay the same; the next frame is drawn then.
struct EventCase {
  const char* name;
  std::function<void(JCFrameRepeatDevice&, JTDeviceTexture)> happen;
};

void PrintTo(const EventCase& event, std::ostream* out) { *out << event.name; }

class FrameEventTest : public FrameRepeatTest, public ::testing::WithParamInterface<EventCase> {};

TEST_P(FrameEventTest, TheNextEqualFrameIsDrawn) {
  const Frame frame = ThreeQuads(texture);
  Settle(frame);
  GetParam().happen(*device, texture);
  DrawInto(*device, frame);
  EXPECT_EQ(behind->presents, presents + 1);
  EXPECT_EQ(behind->draws.size(), draws + 3);
  // Then it is the one shown, and repeats of it are left out again (after one
  // more where the states it starts from changed).
  DrawInto(*device, frame);
  const int shown = behind->presents;
  EXPECT_LE(shown, presents + 2);
  DrawInto(*device, frame);
  EXPECT_EQ(behind->presents, shown);
}

const std::vector<uint32_t> kGreen(64, 0xFF00FF00u);

INSTANTIATE_TEST_SUITE_P(
    Events, FrameEventTest,
    ::testing::Values(
        EventCase{"TextureRefilled", [](JCFrameRepeatDevice& d, JTDeviceTexture t) { d.UpdateTexture(t, kGreen.data()); }},
        EventCase{"TextureRefilledOnAnotherThread",
                  [](JCFrameRepeatDevice& d, JTDeviceTexture t) {
                    std::thread([&] { d.UpdateTexture(t, kGreen.data()); }).join();
                  }},
        EventCase{"AnotherTextureReleased",
                  [](JCFrameRepeatDevice& d, JTDeviceTexture) { d.ReleaseTexture(d.CreateTexture(4, 4, nullptr)); }},
        // The frame's first draws may rely on the states it starts from.
        EventCase{"StateSetBetweenFrames", [](JCFrameRepeatDevice& d, JTDeviceTexture) { d.SetTexture(0); }},
        EventCase{"Reset", [](JCFrameRepeatDevice& d, JTDeviceTexture) { d.Reset(JSDevicePresentation{}); }},
        EventCase{"WindowContentLost", [](JCFrameRepeatDevice& d, JTDeviceTexture) { d.Invalidate(); }},
        EventCase{"AFrameNeverPresented",
                  [](JCFrameRepeatDevice& d, JTDeviceTexture) {
                    d.BeginScene();
                    d.Clear(0xFF000000u, 1.0f, 0);
                  }}),
    [](const ::testing::TestParamInfo<EventCase>& info) { return std::string(info.param.name); });

TEST_F(FrameRepeatTest, ATextureRefilledWhileAFrameIsHeldBackGetsThatFrameDrawn) {
  const Frame frame = ThreeQuads(texture);
  Settle(frame);
  ASSERT_TRUE(device->BeginScene());
  DrawCalls(*device, frame);
  std::thread([&] { device->UpdateTexture(texture, kGreen.data()); }).join();
  device->EndScene();
  device->Present();
  EXPECT_EQ(behind->presents, presents + 1);
  EXPECT_EQ(behind->draws.size(), draws + 3);
}

TEST_F(FrameRepeatTest, WhileFramesChangeEachIsShownAndAScreenAtRestIsFoundWithinAFewFrames) {
  Frame frame = ThreeQuads(texture);
  for (int i = 0; i < 40; ++i) {
    frame.quads[1].x = static_cast<float>(i);
    DrawInto(*device, frame);
  }
  EXPECT_EQ(behind->presents, 40);
  EXPECT_EQ(behind->draws.size(), 120u);
  // At rest: presented until a kept frame has been compared with its repeat.
  for (int i = 0; i < 40; ++i) DrawInto(*device, frame);
  EXPECT_LE(behind->presents, 40 + JCFrameRepeatDevice::kFramesBetweenKeeps + 1);
  EXPECT_EQ(device->PresentedFrames() + device->RepeatedFrames(), 80u);
  const int atRest = behind->presents;
  DrawInto(*device, frame);
  EXPECT_EQ(behind->presents, atRest);
}

TEST_F(FrameRepeatTest, ReadingMidFrameSendsTheHeldCallsFirst) {
  const Frame frame = ThreeQuads(texture);
  Settle(frame);
  // The first quad of the same frame: held back.
  Frame first = frame;
  first.quads.resize(1);
  ASSERT_TRUE(device->BeginScene());
  DrawCalls(*device, first);
  EXPECT_EQ(behind->draws.size(), draws);
  uint32_t pixel = 0;
  device->ReadPixels(0, 0, 1, 1, &pixel);
  EXPECT_EQ(behind->draws.size(), draws + 1);
  // A frame that ends early is not the one shown: it is presented.
  device->EndScene();
  device->Present();
  EXPECT_EQ(behind->presents, presents + 1);
  EXPECT_EQ(behind->draws.size(), draws + 1);
}

}  // namespace
}  // namespace QOR
