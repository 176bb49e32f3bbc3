#include "engine/platform/JCImageDecoder.h"

#include <climits>
#include <cstdint>
#include <string>

// The one translation unit that holds stb_image's code. Its failure reason is
// kept per thread, so images may be decoded on the loader thread.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_THREAD_LOCAL thread_local
#define STBI_NO_STDIO
// Only the formats the engine reads; and no side beyond the engine's own limit,
// so stb_image refuses such a header before it allocates for it.
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_BMP
#define STBI_ONLY_TGA
#define STBI_ONLY_GIF
#define STBI_MAX_DIMENSIONS 8192
#include <stb/stb_image.h>

namespace QOR {

bool JCImageDecoder::Decode(const void* bytes, size_t size, JSImage& image, std::string& error) {
  if (!bytes || size == 0 || size > static_cast<size_t>(INT_MAX)) {
    error = "no image data";
    return false;
  }
  static_assert(STBI_MAX_DIMENSIONS == JCImageDecoder::kMaxSide);
  int width = 0;
  int height = 0;
  int channels = 0;
  // The header first: decoding allocates for the size it claims.
  if (!stbi_info_from_memory(static_cast<const stbi_uc*>(bytes), static_cast<int>(size), &width, &height, &channels)) {
    const char* reason = stbi_failure_reason();
    error = reason ? reason : "unknown image format";
    return false;
  }
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide ||
      int64_t{width} * int64_t{height} > kMaxPixels) {
    error = "image too large: " + std::to_string(width) + " by " + std::to_string(height);
    return false;
  }
  stbi_uc* rgba = stbi_load_from_memory(static_cast<const stbi_uc*>(bytes), static_cast<int>(size), &width, &height,
                                        &channels, 4);
  if (!rgba) {
    const char* reason = stbi_failure_reason();
    error = reason ? reason : "unknown image format";
    return false;
  }
  if (width <= 0 || height <= 0 || int64_t{width} * int64_t{height} > kMaxPixels) {
    stbi_image_free(rgba);  // a decoder that read another size than its header's
    error = "image too large";
    return false;
  }
  JSImage decoded;
  decoded.width = width;
  decoded.height = height;
  const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
  decoded.pixels.resize(count);
  for (size_t i = 0; i < count; ++i) {
    const stbi_uc* p = rgba + i * 4;
    decoded.pixels[i] = (uint32_t{p[3]} << 24) | (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | uint32_t{p[2]};
  }
  stbi_image_free(rgba);
  image = std::move(decoded);
  return true;
}

bool JCImageDecoder::ReadSize(const void* bytes, size_t size, int& width, int& height) {
  if (!bytes || size == 0 || size > static_cast<size_t>(INT_MAX)) return false;
  int channels = 0;
  return stbi_info_from_memory(static_cast<const stbi_uc*>(bytes), static_cast<int>(size), &width, &height,
                               &channels) != 0;
}

}  // namespace QOR
