/*
 * Tests a device wrapper placed in front of a recording device that decides, frame by frame, what
 * reaches the device behind. A frame equal to the one shown is neither drawn nor presented. A
 * changed frame is forwarded whole, or, when the device behind takes a scissor, drawn again only
 * in regions around the differing draws. Helpers build frames of quads or scenes of boxes and
 * issue them in the order BeginScene, Clear, per-draw states, texture and transform, Draw,
 * EndScene, Present. Tests keep the pointer that JCRecordingDevice::Make sets and compare its
 * present and draw counts with counts taken once a frame settled, or with a plain recording
 * device.
 */
#include "engine/platform/JCFrameRepeatDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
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
  // With 3 the second triangle is 2,1,3; setting it to 0 changes only the index list while every
  // vertex stays equal.
  uint16_t lastIndex = 3;
};

struct Frame {
  uint32_t clear = 0xFF000000u;
  std::vector<Quad> quads;
};

// The calls of a frame between its scene's start and end.
void DrawCalls(JIGraphicsDevice& device, const Frame& frame) {
  // ASSERT_TRUE in a void function only returns from DrawCalls on failure, so the caller carries
  // on with the scene open.
  ASSERT_TRUE(device.Clear(frame.clear, 1.0f, 0));
  for (const Quad& quad : frame.quads) {
    device.SetStates(quad.states);
    device.SetTexture(quad.texture);
    // Identity except element 12, which holds the x translation, so changing translate alters the
    // transform and nothing else.
    float matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, quad.translate, 0, 0, 1};
    device.SetTransform(matrix);
    JSDeviceVertex vertices[4];
    for (int i = 0; i < 4; ++i) {
      // Vertex i sits at (x + (i%2)*8, y + (i/2)*8): for x=10, y=0 that is (10,0), (18,0), (10,8),
      // (18,8), an 8-pixel square with matching 0/1 texture coordinates.
      vertices[i].x = quad.x + static_cast<float>(i % 2) * 8.0f;
      vertices[i].y = quad.y + static_cast<float>(i / 2) * 8.0f;
      vertices[i].color = quad.color;
      vertices[i].u = static_cast<float>(i % 2);
      vertices[i].v = static_cast<float>(i / 2);
    }
    const uint16_t indices[6] = {0, 1, 2, 2, 1, quad.lastIndex};
    // Two triangles from 4 vertices and 6 indices.
    device.Draw(JEDevicePrimitive::Triangles, 2, vertices, 4, indices, 6);
  }
}

void DrawInto(JIGraphicsDevice& device, const Frame& frame) {
  ASSERT_TRUE(device.BeginScene());
  DrawCalls(device, frame);
  device.EndScene();
  device.Present();
}

// Quads at x 0, 10 and 20, all on the same texture with default states and white colour.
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

// Compares every recorded field; vertices are compared byte by byte, and the empty check keeps
// memcmp off the data of two empty vectors.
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
    // Make sets behind to the recording device the wrapper is built over.
    device = std::make_unique<JCFrameRepeatDevice>(JCRecordingDevice::Make(behind));
    texture = device->CreateTexture(8, 8, nullptr);
  }
  // Draws the frame until a repeat of it is left out: the first frame starts
  // from other states than the next ones. Then counts from there.
  void Settle(const Frame& frame) {
    const uint64_t repeated = device->RepeatedFrames();
    // Draws at most three times and stops at the first draw counted as a repeat, e.g. presented,
    // presented, repeated.
    for (int i = 0; i < 3 && device->RepeatedFrames() == repeated; ++i) DrawInto(*device, frame);
    // Exactly one repeat: a second one would mean the loop missed the point at which the frame
    // settled.
    ASSERT_EQ(device->RepeatedFrames(), repeated + 1);
    // Later tests count presents and draws from here, so warm-up frames do not enter their
    // numbers.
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
  // Eleven equal frames: the first is presented with its 3 draws, the other 10 are counted as
  // repeats.
  for (int i = 0; i < 11; ++i) DrawInto(*device, frame);
  EXPECT_EQ(behind->presents, 1);
  EXPECT_EQ(behind->draws.size(), 3u);
  EXPECT_EQ(device->PresentedFrames(), 1u);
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
  // A device without the repeat check, given the shown frame twice like Settle, so the changed
  // frame follows the same preceding states on both devices.
  JCRecordingDevice plain;
  DrawInto(plain, shown);
  DrawInto(plain, shown);
  const size_t plainBefore = plain.draws.size();
  DrawInto(plain, changed);

  Settle(shown);
  DrawInto(*device, changed);
  EXPECT_EQ(behind->presents, presents + 1);
  EXPECT_EQ(behind->lastClearColor, changed.clear);
  // Only the draws after the settled point are compared, one by one and in order, against the
  // plain device's draws of the changed frame.
  ASSERT_EQ(behind->draws.size() - draws, plain.draws.size() - plainBefore);
  for (size_t i = 0; i < plain.draws.size() - plainBefore; ++i) {
    EXPECT_TRUE(SameDraw(behind->draws[draws + i], plain.draws[plainBefore + i])) << i;
  }
  // The states left on the device behind must match too, so a later frame starts from the same
  // states.
  EXPECT_EQ(behind->states, plain.states);
}

// Each case changes one thing at the start, the middle or the end of the frame, including the
// number of draws.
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
  // The event leaves the frame's calls unchanged, so only the wrapper's own bookkeeping can force
  // the next equal frame to be drawn.
  GetParam().happen(*device, texture);
  DrawInto(*device, frame);
  EXPECT_EQ(behind->presents, presents + 1);
  EXPECT_EQ(behind->draws.size(), draws + 3);
  // Then it is the one shown, and repeats of it are left out again.
  DrawInto(*device, frame);
  // The redrawn frame becomes the one shown, so drawing it again presents nothing more.
  EXPECT_EQ(behind->presents, presents + 1);
}

// 64 texels, one for each texel of the 8 by 8 texture made in the fixture.
const std::vector<uint32_t> kGreen(64, 0xFF00FF00u);

INSTANTIATE_TEST_SUITE_P(
    Events, FrameEventTest,
    ::testing::Values(
        EventCase{"TextureRefilled", [](JCFrameRepeatDevice& d, JTDeviceTexture t) { d.UpdateTexture(t, kGreen.data()); }},
        EventCase{"TextureRefilledOnAnotherThread",
                  [](JCFrameRepeatDevice& d, JTDeviceTexture t) {
                    // Joined before returning, so the refill happens before the next frame starts.
                    std::thread([&] { d.UpdateTexture(t, kGreen.data()); }).join();
                  }},
        EventCase{"AnotherTextureReleased",
                  [](JCFrameRepeatDevice& d, JTDeviceTexture) { d.ReleaseTexture(d.CreateTexture(4, 4, nullptr)); }},
        EventCase{"Reset", [](JCFrameRepeatDevice& d, JTDeviceTexture) { d.Reset(JSDevicePresentation{}); }},
        EventCase{"WindowContentLost", [](JCFrameRepeatDevice& d, JTDeviceTexture) { d.Invalidate(); }},
        EventCase{"AFrameNeverPresented",
                  [](JCFrameRepeatDevice& d, JTDeviceTexture) {
                    // A scene begun and cleared but never ended or presented.
                    d.BeginScene();
                    d.Clear(0xFF000000u, 1.0f, 0);
                  }}),
    [](const ::testing::TestParamInfo<EventCase>& info) { return std::string(info.param.name); });

TEST_F(FrameRepeatTest, ATextureRefilledWhileAFrameIsHeldBackGetsThatFrameDrawn) {
  const Frame frame = ThreeQuads(texture);
  Settle(frame);
  ASSERT_TRUE(device->BeginScene());
  DrawCalls(*device, frame);
  // The refill lands after the frame's calls matched the shown frame but before Present, so the
  // held frame must still be drawn.
  std::thread([&] { device->UpdateTexture(texture, kGreen.data()); }).join();
  device->EndScene();
  device->Present();
  EXPECT_EQ(behind->presents, presents + 1);
  EXPECT_EQ(behind->draws.size(), draws + 3);
}

TEST_F(FrameRepeatTest, WhileFramesChangeEachIsShownAndAScreenAtRestIsFoundAtOnce) {
  Frame frame = ThreeQuads(texture);
  for (int i = 0; i < 40; ++i) {
    frame.quads[1].x = static_cast<float>(i);
    DrawInto(*device, frame);
  }
  // Forty different frames: each presented, 3 draws each, 120 in all.
  EXPECT_EQ(behind->presents, 40);
  EXPECT_EQ(behind->draws.size(), 120u);
  // At rest: the first repeat is left out.
  for (int i = 0; i < 40; ++i) DrawInto(*device, frame);
  // The first equal frame after the changes already counts as a repeat, so presents stay at 40.
  EXPECT_EQ(behind->presents, 40);
  // Every one of the 80 frames is counted either as presented or as repeated.
  EXPECT_EQ(device->PresentedFrames() + device->RepeatedFrames(), 80u);
}

TEST_F(FrameRepeatTest, ReadingMidFrameSendsTheHeldCallsFirst) {
  const Frame frame = ThreeQuads(texture);
  Settle(frame);
  // The first quad of the same frame: held back.
  Frame first = frame;
  // Only the first quad, which matches the start of the shown frame, so the wrapper holds it back.
  first.quads.resize(1);
  ASSERT_TRUE(device->BeginScene());
  DrawCalls(*device, first);
  EXPECT_EQ(behind->draws.size(), draws);
  uint32_t pixel = 0;
  // Reading pixels needs the device behind to hold what was drawn so far, so the held draw is sent
  // first.
  device->ReadPixels(0, 0, 1, 1, &pixel);
  EXPECT_EQ(behind->draws.size(), draws + 1);
  // A frame that ends early is not the one shown: it is presented.
  device->EndScene();
  device->Present();
  EXPECT_EQ(behind->presents, presents + 1);
  // The one quad was already sent by the read; the frame is presented without sending it again.
  EXPECT_EQ(behind->draws.size(), draws + 1);
}

}  // namespace
}  // namespace QOR

namespace QOR {
namespace {

// Rectangles of a 1024 by 768 back buffer, drawn as quads in pixels.
struct Box {
  float x, y, width, height;
  uint32_t color = 0xFFFFFFFFu;
  JEDevicePrimitive primitive = JEDevicePrimitive::Triangles;
  bool depthTest = false;
};

struct Scene {
  uint32_t clear = 0xFF000000u;
  std::vector<Box> boxes;
};

void DrawScene(JIGraphicsDevice& device, const Scene& scene) {
  ASSERT_TRUE(device.BeginScene());
  ASSERT_TRUE(device.Clear(scene.clear, 1.0f, 0));
  // Pixels to clip space, rows from the top.
  const float matrix[16] = {2.0f / 1024, 0, 0, 0, 0, -2.0f / 768, 0, 0, 0, 0, 1, 0, -1, 1, 0, 1};
  device.SetTransform(matrix);
  for (const Box& box : scene.boxes) {
    JSDeviceStates states;
    states.depthTest = box.depthTest;
    device.SetStates(states);
    JSDeviceVertex vertices[4];
    for (int i = 0; i < 4; ++i) {
      vertices[i].x = box.x + static_cast<float>(i % 2) * box.width;
      vertices[i].y = box.y + static_cast<float>(i / 2) * box.height;
      vertices[i].color = box.color;
    }
    const uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
    // Triangles use 2 primitives with the index list; any other primitive draws its 4 vertices
    // without indices.
    const int count = box.primitive == JEDevicePrimitive::Triangles ? 2 : 4;
    device.Draw(box.primitive, count, vertices, 4, box.primitive == JEDevicePrimitive::Triangles ? indices : nullptr,
                box.primitive == JEDevicePrimitive::Triangles ? 6 : 0);
  }
  device.EndScene();
  device.Present();
}

// True when the region encloses the whole box, edges included.
bool Covers(const JSDeviceRect& region, const Box& box) {
  return region.x <= box.x && region.y <= box.y && region.x + region.width >= box.x + box.width &&
         region.y + region.height >= box.y + box.height;
}

struct PartCase {
  const char* name;
  std::function<void(Scene&)> change;
  // Where the frame must be drawn again (each within a region, the regions
  // together no larger than these plus a few pixels around); none: drawn whole.
  std::vector<Box> changed;
  double spread = 1.0;  // how much larger the regions may be, where they had to be joined
};

void PrintTo(const PartCase& part, std::ostream* out) { *out << part.name; }

Scene ThreeBoxes() {
  Scene scene;
  // Three boxes far apart, so a change to one lies well away from the others.
  scene.boxes = {{100, 100, 50, 50}, {400, 300, 50, 50}, {800, 600, 40, 40}};
  return scene;
}

class FramePartTest : public ::testing::TestWithParam<PartCase> {
 protected:
  FramePartTest() {
    device = std::make_unique<JCFrameRepeatDevice>(JCRecordingDevice::Make(behind));
    // Marks the device behind as able to take a scissor; the last test leaves it unset and gets
    // whole frames.
    behind->takesScissor = true;
    EXPECT_TRUE(device->Reset(JSDevicePresentation{}));
  }
  JCRecordingDevice* behind = nullptr;
  std::unique_ptr<JCFrameRepeatDevice> device;
};

// A frame that differs from the one shown in a few draws is drawn again only
// where they lay and lie, a pass of the whole frame per region, each starting
// with its clear; anything else is drawn whole.
TEST_P(FramePartTest, OnlyWhereTheFrameDiffersIsDrawnAgain) {
  const Scene shown = ThreeBoxes();
  Scene next = shown;
  GetParam().change(next);
  DrawScene(*device, shown);
  // Counts taken after the shown scene, so only the next scene's draws are measured.
  const size_t before = behind->draws.size();
  const uint64_t parts = device->PartFrames();
  DrawScene(*device, next);
  const std::vector<Box>& changed = GetParam().changed;
  const size_t drawn = behind->draws.size() - before;
  ASSERT_GT(drawn, 0u);
  // No expected regions: the scene must arrive once, unscissored, with one draw per box and no
  // part frame counted.
  if (changed.empty()) {
    EXPECT_EQ(device->PartFrames(), parts);
    EXPECT_EQ(drawn, next.boxes.size());
    for (size_t i = before; i < behind->draws.size(); ++i) EXPECT_FALSE(behind->draws[i].scissored) << i;
    return;
  }
  EXPECT_EQ(device->PartFrames(), parts + 1);
  // Each region pass draws every box, so the count is a multiple of the box count and the first
  // draw of each pass carries its scissor.
  ASSERT_EQ(drawn % next.boxes.size(), 0u);
  std::vector<JSDeviceRect> regions;
  for (size_t i = before; i < behind->draws.size(); i += next.boxes.size()) {
    ASSERT_TRUE(behind->draws[i].scissored);
    regions.push_back(behind->draws[i].scissor);
  }
  EXPECT_LE(regions.size(), static_cast<size_t>(JCFrameRepeatDevice::kMaxRegions));
  double regionArea = 0;
  double changedArea = 0;
  for (const JSDeviceRect& region : regions) regionArea += static_cast<double>(region.width) * region.height;
  for (const Box& box : changed) {
    // Six extra pixels allow three on each side: a 51 by 50 box counts as 57*56 = 3192.
    changedArea += static_cast<double>(box.width + 6) * (box.height + 6);
    EXPECT_TRUE(std::any_of(regions.begin(), regions.end(), [&](const JSDeviceRect& r) { return Covers(r, box); }))
        << box.x << "," << box.y;
  }
  // Regions may exceed the changed area only by the case's spread, 8.0 where many regions had to
  // be joined.
  EXPECT_LE(regionArea, changedArea * GetParam().spread);
  // Presenting lifts the limit.
  device->Invalidate();
  DrawScene(*device, shown);
  EXPECT_FALSE(behind->draws.back().scissored);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, FramePartTest,
    ::testing::Values(
        PartCase{"OneMovedAPixel", [](Scene& s) { s.boxes[0].x += 1; }, {{100, 100, 51, 50}}},
        PartCase{"OneMovedFar", [](Scene& s) { s.boxes[0].x = 600; }, {{100, 100, 50, 50}, {600, 100, 50, 50}}},
        PartCase{"TwoApart", [](Scene& s) { s.boxes[0].y += 0.5f; s.boxes[2].x -= 3; },
                 {{100, 100, 50, 51}, {797, 600, 43, 40}}},
        PartCase{"Recoloured", [](Scene& s) { s.boxes[1].color = 0x80FF0000u; }, {{400, 300, 50, 50}}},
        PartCase{"OneMore", [](Scene& s) { s.boxes.push_back({10, 700, 30, 30}); }, {{10, 700, 30, 30}}},
        PartCase{"OneLess", [](Scene& s) { s.boxes.erase(s.boxes.begin() + 1); }, {{400, 300, 50, 50}}},
        PartCase{"ManyApartAreJoined",
                 [](Scene& s) {
                   // Seven 20-pixel boxes at x 10, 150, ..., 850 on one row, one per expected
                   // region; the regions may number at most kMaxRegions, so the test allows a
                   // spread of 8.0 for joined ones.
                   for (int i = 0; i < 7; ++i) s.boxes.push_back({10.0f + 140 * i, 10, 20, 20});
                 },
                 {{10, 10, 20, 20},
                  {150, 10, 20, 20},
                  {290, 10, 20, 20},
                  {430, 10, 20, 20},
                  {570, 10, 20, 20},
                  {710, 10, 20, 20},
                  {850, 10, 20, 20}},
                 8.0},
        PartCase{"ClearColour", [](Scene& s) { s.clear = 0xFF102030u; }, {}},
        PartCase{"MostOfTheScreen", [](Scene& s) { s.boxes.push_back({0, 0, 1000, 700}); }, {}},
        PartCase{"DepthTested", [](Scene& s) { s.boxes[0].depthTest = true; s.boxes[0].x += 1; }, {}},
        PartCase{"Points", [](Scene& s) { s.boxes.push_back({5, 5, 1, 1, 0xFFFFFFFFu, JEDevicePrimitive::Points}); },
                 {}}),
    [](const ::testing::TestParamInfo<PartCase>& info) { return std::string(info.param.name); });

// Without takesScissor the changed frame is drawn whole: 3 draws per frame, 6 in all, two presents
// and no part frame.
TEST(FramePart, ADeviceThatCannotKeepItsPictureGetsTheWholeFrame) {
  JCRecordingDevice* behind = nullptr;
  JCFrameRepeatDevice device(JCRecordingDevice::Make(behind));
  ASSERT_TRUE(device.Reset(JSDevicePresentation{}));
  Scene scene = ThreeBoxes();
  DrawScene(device, scene);
  scene.boxes[0].x += 1;
  DrawScene(device, scene);
  EXPECT_EQ(device.PartFrames(), 0u);
  EXPECT_EQ(behind->draws.size(), 6u);
  EXPECT_EQ(behind->presents, 2);
}

}  // namespace
}  // namespace QOR
