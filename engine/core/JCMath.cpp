#include "engine/core/JCMath.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

namespace QOR {

float Lerp(float a, float b, float t) {
  // Written as a blend so that both ends are exact in floating point.
  return (1.0f - t) * a + t * b;
}

JS_VECTOR3 LerpVector3(const JS_VECTOR3& a, const JS_VECTOR3& b, float t) {
  if (t <= 0.0f) return a;
  if (t >= 1.0f) return b;
  return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t)};
}

float Distance(const JS_VECTOR2& a, const JS_VECTOR2& b) { return (a - b).Length(); }

float AngleBetween(const JS_VECTOR2& a, const JS_VECTOR2& b) {
  constexpr float kFullTurn = 2.0f * std::numbers::pi_v<float>;
  const float lengths = a.Length() * b.Length();
  if (lengths == 0.0f) return kFullTurn;
  // Rounding can push the cosine of parallel vectors just past 1, where acos is NaN.
  const float cosine = Clamp((a.x * b.x + a.y * b.y) / lengths, -1.0f, 1.0f);
  const float t = std::acos(cosine);
  return (b.y * a.x - b.x * a.y > 0.0f) ? t : kFullTurn - t;
}

void MapPointToTransform(float& x, float& y, const JS_TRANSFORM3& t) {
  if (t.rotation.z != 0.0f) {
    const float c = std::cos(-t.rotation.z);
    const float s = std::sin(-t.rotation.z);
    const float dx = x - t.position.x;
    const float dy = y - t.position.y;
    x = dx * c - dy * s + t.position.x;
    y = dy * c + dx * s + t.position.y;
  }
  x = (t.position.x - x + t.pivot.x) * t.scale.x;
  y = (t.position.y - y + t.pivot.y) * t.scale.y;
}

void ParseHexColor(JS_COLOR& color, const std::string& text) {
  color.argb = static_cast<uint32_t>(std::strtoul(text.c_str(), nullptr, 16));
}

}  // namespace QOR
