#include "engine/platform/JCImageDecoder.h"

// PNG through libpng's simplified interface and JPEG through libjpeg-turbo:
// both are fuzzed continuously by their makers, and both keep their state per
// image, so images may be decoded on any thread at once.
#include <png.h>

#include <bit>
#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE
#include <cstring>
#include <new>
#include <string>
#include <utility>

#include <jerror.h>
#include <jpeglib.h>

namespace QOR {
namespace {

// Both libraries write the bytes blue, green, red, alpha, which are ARGB words
// only on a little-endian machine.
static_assert(std::endian::native == std::endian::little, "pixels are decoded as little-endian ARGB words");

bool IsPng(const unsigned char* bytes, size_t size) {
  return size >= 8 && png_sig_cmp(bytes, 0, 8) == 0;
}

bool IsJpeg(const unsigned char* bytes, size_t size) {
  return size >= 2 && bytes[0] == 0xFF && bytes[1] == 0xD8;  // start of image
}

bool WithinLimits(int width, int height) {
  return width > 0 && height > 0 && width <= JCImageDecoder::kMaxSide && height <= JCImageDecoder::kMaxSide &&
         int64_t{width} * int64_t{height} <= JCImageDecoder::kMaxPixels;
}

std::string TooLarge(int width, int height) {
  return "image too large: " + std::to_string(width) + " by " + std::to_string(height);
}

// --- PNG -----------------------------------------------------------------------

// libpng's simplified reader catches its own errors and leaves the reason in
// message; png_image_free may be called at any time, more than once.
class PngReader {
 public:
  PngReader() {
    std::memset(&image_, 0, sizeof(image_));
    image_.version = PNG_IMAGE_VERSION;
  }
  ~PngReader() { png_image_free(&image_); }
  PngReader(const PngReader&) = delete;
  PngReader& operator=(const PngReader&) = delete;

  bool ReadHeader(const unsigned char* bytes, size_t size, std::string& error) {
    if (png_image_begin_read_from_memory(&image_, bytes, size)) return true;
    error = image_.message[0] ? image_.message : "not a PNG image";
    return false;
  }
  int Width() const { return static_cast<int>(image_.width); }
  int Height() const { return static_cast<int>(image_.height); }

  // pixels holds Width() x Height() words.
  bool ReadPixels(uint32_t* pixels, std::string& error) {
    image_.format = PNG_FORMAT_BGRA;
    // A 16-bit file without gamma information is taken as it is written (its high
    // bytes), as every other picture is, not as linear light.
    image_.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
    if (png_image_finish_read(&image_, nullptr, pixels, 0, nullptr)) return true;
    error = image_.message[0] ? image_.message : "damaged PNG image";
    return false;
  }

 private:
  png_image image_;
};

// --- JPEG ----------------------------------------------------------------------

// libjpeg reports a fatal error by calling error_exit, which must not return:
// it jumps back to the setjmp of the step that was running. The steps below
// keep no C++ object with a destructor in their own frames, and everything they
// change lives outside them, so the jump skips nothing that needs cleaning up.
struct JpegErrors {
  jpeg_error_mgr manager;  // first, so the library's pointer is one to this struct
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
  bool cutShort;
};

[[noreturn]] void OnJpegError(j_common_ptr info) {
  JpegErrors* errors = reinterpret_cast<JpegErrors*>(info->err);
  (*info->err->format_message)(info, errors->message);
  std::longjmp(errors->jump, 1);
}

// Warnings are not printed. A file that ends before its picture does is refused
// (the library would fill the rest with grey), as a cut PNG is.
void OnJpegMessage(j_common_ptr info, int level) {
  if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) reinterpret_cast<JpegErrors*>(info->err)->cutShort = true;
}

class JpegReader {
 public:
  JpegReader() {
    std::memset(&info_, 0, sizeof(info_));
    std::memset(&errors_, 0, sizeof(errors_));
    info_.err = jpeg_std_error(&errors_.manager);
    errors_.manager.error_exit = OnJpegError;
    errors_.manager.emit_message = OnJpegMessage;
  }
  // Safe on a struct that was never (or only partly) made: it frees what was allocated.
  ~JpegReader() { jpeg_destroy_decompress(&info_); }
  JpegReader(const JpegReader&) = delete;
  JpegReader& operator=(const JpegReader&) = delete;

  bool ReadHeader(const unsigned char* bytes, size_t size, std::string& error) {
    if (!StartHeader(bytes, static_cast<unsigned long>(size))) return Fail(error);
    return true;
  }
  int Width() const { return static_cast<int>(info_.image_width); }
  int Height() const { return static_cast<int>(info_.image_height); }

  // pixels holds Width() x Height() words.
  bool ReadPixels(uint32_t* pixels, std::string& error) {
    if (!Decompress(reinterpret_cast<unsigned char*>(pixels))) return Fail(error);
    if (errors_.cutShort) {
      error = "JPEG image cut short";
      return false;
    }
    return true;
  }

 private:
  bool Fail(std::string& error) {
    error = errors_.message[0] ? errors_.message : "damaged JPEG image";
    return false;
  }

  bool StartHeader(const unsigned char* bytes, unsigned long size) {
    if (setjmp(errors_.jump)) return false;
    jpeg_create_decompress(&info_);
    jpeg_mem_src(&info_, bytes, size);
    return jpeg_read_header(&info_, TRUE) == JPEG_HEADER_OK;
  }

  bool Decompress(unsigned char* out) {
    if (setjmp(errors_.jump)) return false;
    info_.out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress(&info_);
    // The header's size is what was checked and allocated; scaling is off, so
    // the output has it, but a row is never written past what was allocated.
    if (info_.output_width != info_.image_width || info_.output_height != info_.image_height ||
        info_.output_components != 4) {
      std::strcpy(errors_.message, "unexpected JPEG output size");
      return false;
    }
    const size_t stride = static_cast<size_t>(info_.output_width) * 4;
    while (info_.output_scanline < info_.output_height) {
      JSAMPROW row = out + static_cast<size_t>(info_.output_scanline) * stride;
      jpeg_read_scanlines(&info_, &row, 1);
    }
    jpeg_finish_decompress(&info_);
    return true;
  }

  jpeg_decompress_struct info_;
  JpegErrors errors_;
};

// Reads the header, checks the size it claims, and only then allocates and decodes.
template <typename Reader>
bool DecodeWith(const unsigned char* bytes, size_t size, JSImage& image, std::string& error) {
  Reader reader;
  if (!reader.ReadHeader(bytes, size, error)) return false;
  const int width = reader.Width();
  const int height = reader.Height();
  if (!WithinLimits(width, height)) {
    error = TooLarge(width, height);
    return false;
  }
  JSImage decoded;
  decoded.width = width;
  decoded.height = height;
  decoded.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
  if (!reader.ReadPixels(decoded.pixels.data(), error)) return false;
  image = std::move(decoded);
  return true;
}

template <typename Reader>
bool ReadSizeWith(const unsigned char* bytes, size_t size, int& width, int& height) {
  Reader reader;
  std::string error;
  if (!reader.ReadHeader(bytes, size, error)) return false;
  width = reader.Width();
  height = reader.Height();
  return true;
}

}  // namespace

bool JCImageDecoder::Decode(const void* bytes, size_t size, JSImage& image, std::string& error) {
  const unsigned char* data = static_cast<const unsigned char*>(bytes);
  if (!data || size == 0) {
    error = "no image data";
    return false;
  }
  try {
    if (IsPng(data, size)) return DecodeWith<PngReader>(data, size, image, error);
    if (IsJpeg(data, size)) return DecodeWith<JpegReader>(data, size, image, error);
  } catch (const std::bad_alloc&) {
    error = "out of memory for the image";
    return false;
  }
  error = "unknown image format (PNG and JPEG are read)";
  return false;
}

bool JCImageDecoder::ReadSize(const void* bytes, size_t size, int& width, int& height) {
  const unsigned char* data = static_cast<const unsigned char*>(bytes);
  if (!data || size == 0) return false;
  if (IsPng(data, size)) return ReadSizeWith<PngReader>(data, size, width, height);
  if (IsJpeg(data, size)) return ReadSizeWith<JpegReader>(data, size, width, height);
  return false;
}

}  // namespace QOR
