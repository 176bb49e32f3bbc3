#include "engine/media/drawing/JCTexture.h"

#include <cstring>
#include <vector>

namespace QOR {

int JCTexture::CopyPixels(const void* pixels) {
  if (!device_ || !handle_ || !pixels) return -1;
  // The caller's bytes need not be aligned for 32-bit words.
  std::vector<uint32_t> words(static_cast<size_t>(width_) * static_cast<size_t>(height_));
  std::memcpy(words.data(), pixels, words.size() * sizeof(uint32_t));
  return device_->UpdateTexture(handle_, words.data()) ? 1 : -1;
}

}  // namespace QOR
