/*
 * Reads game-dictionary values as the HUD needs them, folding each stored numeric form into an
 * int32 or a float. HudInt tries the held types in a fixed order; unsigned, 64-bit and real values
 * go through Truncate, which turns NaN into 0 and clamps to the int32 range before casting.
 * HudFloat keeps reals and falls back to HudInt for everything else.
 */
#include "game/gameplay/gcHUDValues.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/gPlist.h"

namespace QOR {

namespace {

int32_t Truncate(double value) {
  if (!(value == value)) return 0;  // NaN
  // Clamped before the cast, because casting an out-of-range double to int is undefined; e.g. 3e9
  // gives 2147483647.
  if (value >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  if (value <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  // The cast drops the fraction towards zero: -2.7 gives -2, 2.7 gives 2.
  return static_cast<int32_t>(value);
}

}  // namespace

int32_t HudInt(const gPlist& values, const std::string& key) {
  const gAny* value = values.Find(key.c_str());
  if (!value) return 0;
  if (const auto* held = value->As<int32_t>()) return *held;
  // A uint32 above the int32 range, e.g. 4000000000, clamps to 2147483647 instead of wrapping
  // negative.
  if (const auto* held = value->As<uint32_t>()) return Truncate(static_cast<double>(*held));
  if (const auto* held = value->As<int16_t>()) return *held;
  if (const auto* held = value->As<int64_t>()) return Truncate(static_cast<double>(*held));
  if (const auto* held = value->As<bool>()) return *held ? 1 : 0;
  if (const auto* held = value->As<float>()) return Truncate(*held);
  if (const auto* held = value->As<double>()) return Truncate(*held);
  return 0;
}

float HudFloat(const gPlist& values, const std::string& key) {
  const gAny* value = values.Find(key.c_str());
  if (!value) return 0.0f;
  if (const auto* held = value->As<float>()) return *held;
  if (const auto* held = value->As<double>()) return static_cast<float>(*held);
  // Integer and bool forms go through HudInt, which looks the key up again; any other held type
  // gives 0.
  return static_cast<float>(HudInt(values, key));
}

}  // namespace QOR
