#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace QOR {

// A decoded image: 32-bit ARGB words (bytes blue, green, red, alpha), rows top first.
struct JSImage {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
};

// PNG and JPEG files decoded from memory by libpng and libjpeg-turbo; any other
// format is refused. Safe on any thread, and on any bytes: a damaged or hostile
// file is refused with a reason, never read past its end.
class JCImageDecoder {
 public:
  // Image files come from data that anyone can edit; a few bytes of header can
  // claim a picture of gigabytes. Anything larger than these is refused from its
  // header, before any pixel memory is taken (the shipped pictures are at most
  // 1024 by 768).
  static constexpr int kMaxSide = 8192;                        // pixels, either way
  static constexpr int64_t kMaxPixels = int64_t{4096} * 4096;  // width x height

  // False with the reason in error for data that is not a whole image, or one too large.
  static bool Decode(const void* bytes, size_t size, JSImage& image, std::string& error);
  // Reads only the size from the header.
  static bool ReadSize(const void* bytes, size_t size, int& width, int& height);
};

}  // namespace QOR
