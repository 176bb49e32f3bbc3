// The image decoder (PNG, JPEG, BMP, TGA, GIF), whose bytes come from the data tree.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/platform/JCImageDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int width = 0;
  int height = 0;
  const bool sized = QOR::JCImageDecoder::ReadSize(data, size, width, height);

  QOR::JSImage image;
  std::string error;
  if (QOR::JCImageDecoder::Decode(data, size, image, error)) {
    // A decoded picture is never larger than the decoder promises, and holds
    // exactly its pixels.
    if (image.width <= 0 || image.height <= 0 || image.width > QOR::JCImageDecoder::kMaxSide ||
        image.height > QOR::JCImageDecoder::kMaxSide ||
        int64_t{image.width} * image.height > QOR::JCImageDecoder::kMaxPixels ||
        image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height)) {
      std::abort();
    }
    if (sized && (width != image.width || height != image.height)) std::abort();
  }
  return 0;
}
