/*
 * Checks the engine's value types and math helpers against hand-worked numbers. It covers the
 * seeded generator's linear congruential steps and the ends of its float range, and the parsing of
 * points, vectors, colours and transforms, where too few pieces leave the value unchanged. It also
 * checks how a child transform is composed with its parent, screen-to-local mapping, the order of
 * matrix products, the default camera, and the lerp, clamp, angle and mapping helpers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "engine/core/JCCamera.h"
#include "engine/core/JCMath.h"
#include "engine/core/JCRandom.h"
#include "engine/core/JS_COLOR.h"
#include "engine/core/JS_COLORf.h"
#include "engine/core/JS_MATRIX4.h"
#include "engine/core/JS_POINT.h"
#include "engine/core/JS_TRANSFORM3.h"
#include "engine/core/JS_VECTOR2.h"
#include "engine/core/JS_VECTOR3.h"

namespace {

using namespace QOR;
constexpr float kPi = std::numbers::pi_v<float>;

TEST(JCRandomTest, GivenValues) {
  JCRandom random(0);
  // Seed 0 steps to 0 x 1664525 + 1013904223 = 1013904223, and 1013904223 mod 10, the width of 0
  // to 10, is 3.
  EXPECT_EQ(random.NextInt(0, 10), 3);  // state 1013904223
  EXPECT_EQ(random.GetState(), 1013904223u);

  const uint32_t before = random.GetState();
  // An empty range returns its bound without stepping the state.
  EXPECT_EQ(random.NextInt(5, 5), 5);
  EXPECT_EQ(random.GetState(), before);

  // The sequence from seed 0: each state is the last times 1664525 plus 1013904223.
  random.SetSeed(0);
  uint32_t state = 0;
  for (int i = 0; i < 5; ++i) {
    state = state * 1664525u + 1013904223u;
    // The expected value is the low end plus state mod 7, the width 4 - (-3), so 4 itself never
    // comes out; the sum is done unsigned and cast back, so -3 wraps instead of overflowing.
    EXPECT_EQ(random.NextInt(-3, 4), static_cast<int32_t>(static_cast<uint32_t>(-3) + state % 7u));
  }

  random.SetSeed(0);
  // The fraction is the state's high 16 bits over 65535, so it runs from 0 to 1 with both ends
  // included.
  EXPECT_FLOAT_EQ(random.NextFloat(0.0f, 1.0f), static_cast<float>(1013904223u >> 16) / 65535.0f);
  EXPECT_EQ(JCRandom::Instance().GetState(), 0u);  // nothing seeds the shared generator
}

TEST(JCRandomTest, NextFloatReachesBothEnds) {
  // Choose seeds whose next state has a high half of 0 and of 65535.
  const uint32_t inverse = 4276115653u;  // 1664525 x inverse = 1 (mod 2^32)
  ASSERT_EQ(1664525u * inverse, 1u);
  // Undoes one step, (next - 1013904223) x inverse mod 2^32, so the first draw after seeding lands
  // on exactly the chosen state.
  const auto seedFor = [&](uint32_t next) { return (next - 1013904223u) * inverse; };
  JCRandom random(seedFor(0x0000ABCDu));
  // A high half of 0 gives fraction 0, so the low end 2 comes back exactly.
  EXPECT_EQ(random.NextFloat(2.0f, 5.0f), 2.0f);
  random.SetSeed(seedFor(0xFFFF1234u));
  // A high half of 65535 gives fraction 1, and the test expects exactly the high end 5.
  EXPECT_EQ(random.NextFloat(2.0f, 5.0f), 5.0f);
}

TEST(ValueTypesTest, PointParseAndInside) {
  JS_POINT p(1, 2);
  p.Parse("7");  // one piece: unchanged
  EXPECT_EQ(p.x, 1);
  // A third piece is ignored.
  p.Parse("12 -5 99");
  EXPECT_EQ(p.x, 12);
  EXPECT_EQ(p.y, -5);
  EXPECT_TRUE(JS_POINT(5, 5).IsInside(0, 0, 10, 10));
  EXPECT_FALSE(JS_POINT(0, 5).IsInside(0, 0, 10, 10));  // strict
  // The far edge is excluded as well.
  EXPECT_FALSE(JS_POINT(5, 10).IsInside(0, 0, 10, 10));
  const JS_POINT d = JS_POINT(5, 7).Subtract(JS_POINT(2, 10));
  EXPECT_EQ(d.x, 3);
  EXPECT_EQ(d.y, -3);
}

TEST(ValueTypesTest, Vector2) {
  // Format gives three decimals per component, separated by a space.
  EXPECT_STREQ(JS_VECTOR2(1.0f, 2.5f).Format(), "1.000 2.500");
  JS_VECTOR2 v(3.0f, 4.0f);
  v.Parse("1");  // unchanged
  EXPECT_EQ(v.x, 3.0f);
  EXPECT_FLOAT_EQ(v.Length(), 5.0f);
  // Normalize returns the old length: (3, 4) has length 5 and becomes (0.6, 0.8).
  EXPECT_FLOAT_EQ(v.Normalize(), 5.0f);
  EXPECT_FLOAT_EQ(v.x, 0.6f);
  JS_VECTOR2 zero;
  // A zero vector is left as it is and reports length 0, with no division by zero.
  EXPECT_EQ(zero.Normalize(), 0.0f);
  EXPECT_EQ(zero.x, 0.0f);
  JS_VECTOR2 r(1.0f, 0.0f);
  r.Rotate(kPi / 2);
  EXPECT_NEAR(r.x, 0.0f, 1e-6f);
  EXPECT_NEAR(r.y, 1.0f, 1e-6f);
  JS_VECTOR2 a(-1.5f, 2.0f);
  a.Abs();
  EXPECT_EQ(a.x, 1.5f);
  // The scalar product binds first: (3, 4) x 2 = (6, 8), plus (1, 2) gives (7, 10), and plus 1 on
  // each axis gives (8, 11).
  const JS_VECTOR2 sum = JS_VECTOR2(1, 2) + JS_VECTOR2(3, 4) * 2.0f + 1.0f;
  EXPECT_EQ(sum.x, 8.0f);
  EXPECT_EQ(sum.y, 11.0f);
  EXPECT_TRUE(JS_VECTOR2(1, 2) != JS_VECTOR2(1, 3));
  EXPECT_FALSE(JS_VECTOR2(1, 2) != JS_VECTOR2(1, 2));
  EXPECT_EQ(JS_VECTOR2("2.5 -1").y, -1.0f);
}

TEST(ValueTypesTest, Vector3) {
  JS_VECTOR3 v(1, 2, 3);
  v.Parse("4 5");  // fewer than three pieces: unchanged
  EXPECT_EQ(v.z, 3.0f);
  v.Parse("4 5 6");
  EXPECT_EQ(v.z, 6.0f);
  // 4 + 9 + 36 = 49, whose root is 7.
  EXPECT_FLOAT_EQ(JS_VECTOR3(2, 3, 6).Length(), 7.0f);
  // (1, 2, 3) - (0, 0, 1) = (1, 2, 2), negated to (-1, -2, -2).
  const JS_VECTOR3 n = -(JS_VECTOR3(1, 2, 3) - JS_VECTOR3(0, 0, 1));
  EXPECT_EQ(n.x, -1.0f);
  EXPECT_EQ(n.z, -2.0f);
}

TEST(ValueTypesTest, Colours) {
  JS_COLOR c(0x12345678u);
  c.Parse("255 255 0 0");
  EXPECT_EQ(c.ToInt(), 0xFFFF0000u);
  c.Parse("128 0 0");  // three pieces: unchanged
  EXPECT_EQ(c.ToInt(), 0xFFFF0000u);
  // ToInt puts the first constructor argument in the highest byte: (0x80, 1, 2, 3) gives
  // 0x80010203.
  EXPECT_EQ(JS_COLOR(0x80, 1, 2, 3).ToInt(), 0x80010203u);
  ParseHexColor(c, "ff00ff00");
  EXPECT_EQ(c.ToInt(), 0xFF00FF00u);

  // Float channels are held to 0..1 before being scaled to bytes: 1.2 gives FF, 0.5 rounds to 80
  // and -1 gives 00.
  EXPECT_EQ(JS_COLORf(1.2f, 0.5f, -1.0f, 1.0f).ToInt(), 0xFFFF8000u);
  const JS_COLORf f(0xFF336699u);
  EXPECT_FLOAT_EQ(f.r, 0x33 / 255.0f);
  EXPECT_FLOAT_EQ(f.a, 1.0f);
  EXPECT_EQ(f.ToInt(), 0xFF336699u);
  // f - f zeroes all four channels; adding 0.5 x 2 then sets red to 1 with alpha left at 0, so g
  // differs from f.
  JS_COLORf g = f - f;
  g += JS_COLORf(0.5f, 0, 0, 0) * 2.0f;
  EXPECT_EQ(g.r, 1.0f);
  EXPECT_TRUE(g != f);
}

TEST(ValueTypesTest, TransformWorldAndLocal) {
  JS_TRANSFORM3 parent;
  parent.SetPosition(100, 100, 0);
  parent.SetScale(2, 2, 1);
  parent.SetAngle(kPi / 2);
  JS_TRANSFORM3 child;
  child.SetPosition(10, 0, 5);
  child.parent = &parent;

  // The child's offset (10, 0) is scaled to (20, 0), turned to (0, 20) and added to the parent's
  // (100, 100), giving (100, 120).
  const JS_TRANSFORM3 world = child.GetWorld();
  EXPECT_NEAR(world.position.x, 100.0f, 1e-4f);
  EXPECT_NEAR(world.position.y, 120.0f, 1e-4f);
  EXPECT_EQ(world.position.z, 5.0f);  // never changed by a parent
  EXPECT_FLOAT_EQ(world.rotation.z, kPi / 2);
  EXPECT_EQ(world.scale.x, 2.0f);

  const JS_TRANSFORM3 noRotation = child.GetWorld(false, true, false);
  // Without the rotation, the scaled offset (20, 0) lands at x = 120; without scale as well it is
  // 100 + 10 = 110; without the parent's position only the scaled 20 is left.
  EXPECT_EQ(noRotation.position.x, 120.0f);
  EXPECT_EQ(noRotation.rotation.z, 0.0f);
  const JS_TRANSFORM3 noScale = child.GetWorld(false, true, true);
  EXPECT_EQ(noScale.position.x, 110.0f);
  const JS_TRANSFORM3 noPosition = child.GetWorld(true, true, false);
  EXPECT_EQ(noPosition.position.x, 20.0f);

  // Screen to local undoes rotation and position, and adds the pivot; scale stays.
  JS_TRANSFORM3 button;
  button.SetPosition(50, 60, 0);
  button.SetPivot(5, 5, 0);
  float x = 52, y = 61;
  // (52, 61) minus the position (50, 60) is (2, 1), and adding the pivot (5, 5) gives (7, 6).
  button.ScreenToLocal(x, y);
  EXPECT_EQ(x, 7.0f);
  EXPECT_EQ(y, 6.0f);
  button.SetAngle(kPi / 2);
  x = 50;  // one below the position, after a quarter turn
  y = 61;
  // The offset (0, 1) turned back a quarter turn becomes (1, 0), and adding the pivot (5, 5) gives
  // (6, 5).
  button.ScreenToLocal(x, y);
  EXPECT_NEAR(x, 6.0f, 1e-5f);
  EXPECT_NEAR(y, 5.0f, 1e-5f);

  JS_TRANSFORM3 parsed;
  parsed.leadingWord = 77;
  // Twelve numbers fill position, pivot, rotation and scale, three each in that order.
  parsed.Parse("1 2 3 4 5 6 0.5 0.25 0.125 2 3 4");
  EXPECT_EQ(parsed.position.z, 3.0f);
  EXPECT_EQ(parsed.pivot.x, 4.0f);
  EXPECT_EQ(parsed.rotation.z, 0.125f);
  EXPECT_EQ(parsed.scale.y, 3.0f);
  parsed.Parse("1 2 3");  // fewer than 12: unchanged
  EXPECT_EQ(parsed.scale.z, 4.0f);
  JS_TRANSFORM3 copy;
  // The test expects Assign to copy the transform values but not leadingWord, which stays 0 in the
  // copy.
  copy.Assign(parsed);
  EXPECT_EQ(copy.leadingWord, 0u);
  EXPECT_EQ(copy.scale.z, 4.0f);
  copy.Move(1, -1);
  // Position (1, 2) moved by (1, -1) gives x = 2.
  EXPECT_EQ(copy.GetPosition2().x, 2.0f);
}

TEST(ValueTypesTest, MatrixAppliesTransformInOrder) {
  JS_TRANSFORM3 t;
  t.SetPivot(1, 1, 0);
  t.SetScale(2, 3, 1);
  t.SetAngle(kPi / 2);
  t.SetPosition(10, 20, 0);
  JS_MATRIX4 m;
  m.SetIdentity();
  m.ApplyTransform(t);
  // (2, 1): minus pivot (1, 0), scaled (2, 0), quarter turn (0, 2), moved (10, 22).
  const JS_VECTOR3 p = m.TransformPoint({2, 1, 0});
  EXPECT_NEAR(p.x, 10.0f, 1e-5f);
  EXPECT_NEAR(p.y, 22.0f, 1e-5f);

  JS_MATRIX4 shift;
  shift.SetIdentity();
  // Row 3 holds the translation, so this moves points 5 along x.
  shift.m[3][0] = 5;
  JS_MATRIX4 turn;
  turn.SetIdentity();
  turn.Rotate(0, 0, kPi / 2);
  turn.Multiply(shift);  // the shift applies first
  // (1, 0) is shifted to (6, 0), then turned a quarter turn to (0, 6).
  const JS_VECTOR3 q = turn.TransformPoint({1, 0, 0});
  EXPECT_NEAR(q.x, 0.0f, 1e-5f);
  EXPECT_NEAR(q.y, 6.0f, 1e-5f);
}

TEST(ValueTypesTest, CameraLooksAtTheScreen) {
  const JCCamera camera(1024, 768);
  // The eye stands back far enough that half the screen height, 384, fills a half angle of pi / 8.
  const float eyeZ = 384.0f / std::tan(kPi / 8);
  EXPECT_FLOAT_EQ(camera.GetEye().x, 512.0f);
  EXPECT_FLOAT_EQ(camera.GetEye().z, eyeZ);
  EXPECT_EQ(camera.GetRight().x, 1.0f);
  EXPECT_EQ(camera.GetUp().y, 1.0f);
  const JS_MATRIX4& view = camera.GetView();
  // The view moves the eye to the origin, so its translation is the eye's position negated.
  EXPECT_FLOAT_EQ(view.m[3][0], -512.0f);
  EXPECT_FLOAT_EQ(view.m[3][1], -384.0f);
  EXPECT_FLOAT_EQ(view.m[3][2], -eyeZ);
  const JS_VECTOR3 centre = view.TransformPoint({512, 384, 0});
  EXPECT_NEAR(centre.x, 0.0f, 1e-4f);
  // The screen centre ends up straight ahead of the eye, at depth -eyeZ.
  EXPECT_NEAR(centre.z, -eyeZ, 1e-3f);
}

TEST(MathTest, LerpClampDistance) {
  // The ends must come back exactly, not merely near, even when the two values are far apart.
  EXPECT_EQ(Lerp(0.1f, 1e8f, 0.0f), 0.1f);
  EXPECT_EQ(Lerp(0.1f, 1e8f, 1.0f), 1e8f);
  EXPECT_EQ(Lerp(3.0f, 0.3f, 1.0f), 0.3f);
  EXPECT_FLOAT_EQ(Lerp(2.0f, 4.0f, 0.25f), 2.5f);
  const JS_VECTOR3 a(0, 0, 0), b(10, 20, 30);
  // t is held to 0..1, so -1 gives a and 2 gives b.
  EXPECT_EQ(LerpVector3(a, b, -1.0f).x, 0.0f);
  EXPECT_EQ(LerpVector3(a, b, 2.0f).z, 30.0f);
  EXPECT_FLOAT_EQ(LerpVector3(a, b, 0.5f).y, 10.0f);
  EXPECT_EQ(Clamp(5, 0, 3), 3);
  EXPECT_EQ(Clamp(-1.0f, 0.0f, 1.0f), 0.0f);
  EXPECT_EQ(Clamp(0.5f, 0.0f, 1.0f), 0.5f);
  EXPECT_FLOAT_EQ(Distance({1, 1}, {4, 5}), 5.0f);
  int32_t handle = 7;
  // InitHandle resets a handle to -1 whatever it held.
  InitHandle(handle);
  EXPECT_EQ(handle, -1);
}

TEST(MathTest, AngleBetween) {
  EXPECT_FLOAT_EQ(AngleBetween({1, 0}, {0, 1}), kPi / 2);
  // The angle runs from the first vector to the second within 0 to 2 pi, so swapping the order
  // gives 2 pi minus pi / 2.
  EXPECT_FLOAT_EQ(AngleBetween({0, 1}, {1, 0}), 3 * kPi / 2);
  // A zero first vector yields 2 pi, as identical vectors do below.
  EXPECT_FLOAT_EQ(AngleBetween({0, 0}, {1, 0}), 2 * kPi);
}

// Rounding can make the cosine of a vector with itself come out just above 1;
// the angle must still be a number.
TEST(MathTest, AngleBetweenClampsRoundedCosine) {
  int pastOne = 0;
  for (int i = 1; i < 200; ++i) {
    for (int j = 1; j < 40; ++j) {
      const JS_VECTOR2 v(i * 0.37f, j * 1.13f);
      // Counts the grid vectors whose float ratio of dot product to squared length comes out above
      // 1, so the final check can show the clamp was reached.
      const float raw = (v.x * v.x + v.y * v.y) / (v.Length() * v.Length());
      if (raw > 1.0f) ++pastOne;
      const float angle = AngleBetween(v, v);
      ASSERT_FALSE(std::isnan(angle)) << v.x << " " << v.y;
      // Identical vectors are reported as 2 pi, not 0, in this range.
      EXPECT_NEAR(angle, 2 * kPi, 1e-3f);
    }
  }
  EXPECT_GT(pastOne, 0) << "no case exercised the clamp";
}

TEST(MathTest, MapPointToTransform) {
  JS_TRANSFORM3 t;
  t.SetPosition(10, 20, 0);
  t.SetPivot(1, 2, 0);
  t.SetScale(2, 3, 1);
  float x = 4, y = 5;
  MapPointToTransform(x, y, t);
  // Each axis gives (position - point + pivot) x scale: x = (10 - 4 + 1) x 2 = 14 and y = (20 - 5
  // + 2) x 3 = 51.
  EXPECT_EQ(x, (10 - 4 + 1) * 2.0f);
  EXPECT_EQ(y, (20 - 5 + 2) * 3.0f);
}

}  // namespace
