#include "engine/core/JCPropertyValue.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <vector>

namespace QOR {
namespace {

template <typename T>
T ReadNumber(const std::string& text) {
  std::istringstream stream(text);
  T value{};
  if (!(stream >> value)) return T{};
  return value;
}

}  // namespace

void JCPropertyValue::NotifyOwner() {
  if (ownerFunction_) ownerFunction_(ownerData_, this);
}

void JCPropertyValue::SetInt(uint32_t number) {
  int_ = static_cast<int32_t>(number);
  unsigned_ = number;
  float_ = static_cast<float>(number);
  text_ = std::to_string(int_);
  vectorX_ = 0.0f;
  vectorY_ = 0.0f;
  NotifyOwner();
}

void JCPropertyValue::SetText(const std::string& text) {
  int_ = ReadNumber<int32_t>(text);
  unsigned_ = ReadNumber<uint32_t>(text);
  float_ = ReadNumber<float>(text);
  text_ = text;
  // Two or more blank-separated pieces make the vector; fewer leave it at 0, 0.
  std::vector<std::string> pieces;
  std::istringstream stream(text);
  for (std::string piece; std::getline(stream, piece, ' ');) {
    if (!piece.empty()) pieces.push_back(piece);
  }
  vectorX_ = pieces.size() >= 2 ? static_cast<float>(std::atof(pieces[0].c_str())) : 0.0f;
  vectorY_ = pieces.size() >= 2 ? static_cast<float>(std::atof(pieces[1].c_str())) : 0.0f;
  NotifyOwner();
}

void JCPropertyValue::SetBool(bool flag) {
  int_ = flag ? 1 : 0;
  unsigned_ = flag ? 1u : 0u;
  float_ = flag ? 1.0f : 0.0f;
  text_ = flag ? "1" : "0";
  vectorX_ = 0.0f;
  vectorY_ = 0.0f;
}

void JCPropertyValue::SetVector(float x, float y) {
  int_ = 0;
  unsigned_ = 0;
  float_ = 0.0f;
  char buffer[96] = {};
  std::snprintf(buffer, sizeof buffer, "%.*f %.*f", 3, static_cast<double>(x), 3, static_cast<double>(y));
  text_ = buffer;
  vectorX_ = x;
  vectorY_ = y;
  NotifyOwner();
}

}  // namespace QOR
