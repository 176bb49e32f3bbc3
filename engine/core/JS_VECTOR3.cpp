/*
 * Length and text parsing for a 3-D float vector. Parse uses atof, so "1 x 3" reads as (1, 0, 3).
 */
#include "engine/core/JS_VECTOR3.h"

#include <cmath>
#include <cstdlib>

#include "engine/core/JCText.h"

namespace QOR {

float JS_VECTOR3::Length() const { return std::sqrt(x * x + y * y + z * z); }

void JS_VECTOR3::Parse(const std::string& text) {
  const auto pieces = Split(text, ' ', true);
  if (pieces.size() < 3) return;
  x = static_cast<float>(std::atof(pieces[0].c_str()));
  y = static_cast<float>(std::atof(pieces[1].c_str()));
  z = static_cast<float>(std::atof(pieces[2].c_str()));
}

}  // namespace QOR
