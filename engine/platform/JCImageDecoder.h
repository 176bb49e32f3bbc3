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

// Image files (PNG, JPEG, BMP, TGA, GIF's first frame) decoded from memory. Safe on any thread.
class JCImageDecoder {
 public:
  // False with the reason in error for data that is not a whole image.
  static bool Decode(const void* bytes, size_t size, JSImage& image, std::string& error);
  // Reads only the size from the header.
  static bool ReadSize(const void* bytes, size_t size, int& width, int& height);
};

}  // namespace QOR
