#include "engine/core/JCFormatWide.h"

#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <vector>

namespace QOR {

namespace {

// Writes characters into the caller's buffer and notices when it is full.
class WideOutput {
 public:
  WideOutput(wchar_t* buffer, size_t capacity) : buffer_(buffer), limit_(capacity - 1) {}

  // False when there was no room: the output is cut.
  bool Put(wchar_t c) {
    if (count_ >= limit_) return false;
    buffer_[count_++] = c;
    return true;
  }
  bool Repeat(wchar_t c, size_t times) {
    for (size_t i = 0; i < times; ++i) {
      if (!Put(c)) return false;
    }
    return true;
  }
  size_t Room() const { return limit_ - count_; }
  size_t Count() const { return count_; }
  void Terminate() { buffer_[count_] = L'\0'; }

 private:
  wchar_t* buffer_ = nullptr;
  size_t limit_ = 0;
  size_t count_ = 0;
};

// Digits of a number, padded as printf pads them: zeros go between the sign and
// the digits, blanks before the sign.
bool PutNumber(WideOutput& out, bool negative, uint64_t magnitude, size_t width, bool zeroFlag) {
  wchar_t digits[24] = {};
  size_t length = 0;
  do {
    digits[length++] = static_cast<wchar_t>(L'0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  const size_t used = length + (negative ? 1 : 0);
  const size_t pad = width > used ? width - used : 0;
  if (!zeroFlag && !out.Repeat(L' ', pad)) return false;
  if (negative && !out.Put(L'-')) return false;
  if (zeroFlag && !out.Repeat(L'0', pad)) return false;
  while (length > 0) {
    if (!out.Put(digits[--length])) return false;
  }
  return true;
}

// A %f conversion, from its "%" to its "f". Its text is plain ASCII and so is
// what it produces, so it is formatted narrow into a bounded buffer no larger
// than what can still be shown; a wide sprintf cannot say how much room it
// needs. False when the output was cut.
bool PutFloat(WideOutput& out, const wchar_t* from, const wchar_t* to, double value) {
  constexpr size_t kMaxConversion = 31;
  const size_t length = static_cast<size_t>(to - from) + 1;
  if (length > kMaxConversion) return true;  // longer than any sane conversion: dropped
  char conversion[kMaxConversion + 1] = {};
  for (size_t i = 0; i < length; ++i) conversion[i] = static_cast<char>(from[i]);

  char small[128] = {};
  const int needed = std::snprintf(small, sizeof small, conversion, value);
  if (needed < 0) return true;  // e.g. a width past INT_MAX
  const char* text = small;
  std::vector<char> large;
  size_t available = static_cast<size_t>(needed);
  if (available >= sizeof small) {
    // Only what fits can be shown; anything more would be cut anyway.
    const size_t keep = available < out.Room() + 1 ? available : out.Room() + 1;
    large.resize(keep + 1);
    std::snprintf(large.data(), large.size(), conversion, value);
    text = large.data();
    available = keep;
  }
  for (size_t i = 0; i < available; ++i) {
    if (!out.Put(static_cast<wchar_t>(static_cast<unsigned char>(text[i])))) return false;
  }
  return true;
}

}  // namespace

int FormatWideV(wchar_t* buffer, size_t capacity, const wchar_t* format, va_list args) {
  if (!buffer || capacity == 0 || !format) return 0;
  WideOutput out(buffer, capacity);
  bool cut = false;

  const wchar_t* p = format;
  while (*p != L'\0' && !cut) {
    if (*p != L'%') {
      cut = !out.Put(*p++);
      continue;
    }
    const wchar_t* start = p++;
    if (*p == L'%') {
      cut = !out.Put(L'%');
      ++p;
      continue;
    }
    const bool zeroFlag = *p == L'0';
    if (zeroFlag) ++p;
    size_t width = 0;
    while (*p >= L'0' && *p <= L'9') {
      // Widths past what any screen shows are kept from overflowing.
      if (width < 100000) width = width * 10 + static_cast<size_t>(*p - L'0');
      ++p;
    }
    if (*p == L'.') {
      ++p;
      while (*p >= L'0' && *p <= L'9') ++p;
    }
    if (*p == L'l') ++p;
    const wchar_t conversion = *p;
    if (conversion == L'\0') break;
    ++p;

    switch (conversion) {
      case L's': {
        const wchar_t* text = va_arg(args, const wchar_t*);
        if (!text) {
          out.Terminate();
          return 0;
        }
        const size_t length = std::wcslen(text);
        if (width > length) cut = !out.Repeat(L' ', width - length);
        for (size_t i = 0; i < length && !cut; ++i) cut = !out.Put(text[i]);
        break;
      }
      case L'd':
      case L'i': {
        const int32_t value = va_arg(args, int32_t);
        const bool negative = value < 0;
        const uint64_t magnitude = negative ? static_cast<uint64_t>(-static_cast<int64_t>(value))
                                            : static_cast<uint64_t>(value);
        cut = !PutNumber(out, negative, magnitude, width, zeroFlag);
        break;
      }
      case L'u': {
        const uint32_t value = va_arg(args, uint32_t);
        cut = !PutNumber(out, false, value, width, zeroFlag);
        break;
      }
      case L'f': {
        const double value = va_arg(args, double);
        cut = !PutFloat(out, start, p - 1, value);
        break;
      }
      default:
        cut = !out.Put(conversion);
        break;
    }
  }

  out.Terminate();
  return cut ? -1 : static_cast<int>(out.Count());
}

int FormatWide(wchar_t* buffer, size_t capacity, const wchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  const int result = FormatWideV(buffer, capacity, format, args);
  va_end(args);
  return result;
}

void FormatWString(std::wstring& out, const wchar_t* format, ...) {
  // A text longer than this is kept cut rather than grown without end.
  constexpr size_t kLargest = 1 << 20;
  std::vector<wchar_t> buffer(64, L'\0');
  for (;;) {
    va_list args;
    va_start(args, format);
    const int result = FormatWideV(buffer.data(), buffer.size(), format, args);
    va_end(args);
    if (result != -1 || buffer.size() >= kLargest) break;
    buffer.assign(buffer.size() + 256, L'\0');
  }
  out.assign(buffer.data());
}

int FormatWideCrt(wchar_t* buffer, size_t capacity, const wchar_t* format, ...) {
  if (!buffer || capacity == 0 || !format) return -1;
  va_list args;
  va_start(args, format);
  const int result = std::vswprintf(buffer, capacity, format, args);
  va_end(args);
  return result;
}

}  // namespace QOR
