#include "engine/core/JCFormatWide.h"

#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <string>
#include <utility>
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

// Collects a text of at most `capacity` - 1 characters, with WideOutput's
// calls, and notices when it reaches its limit.
class StringOutput {
 public:
  explicit StringOutput(size_t capacity) : limit_(capacity == 0 ? 0 : capacity - 1) {}

  bool Put(wchar_t c) {
    if (text_.size() >= limit_) return false;
    text_ += c;
    return true;
  }
  bool Repeat(wchar_t c, size_t times) {
    for (size_t i = 0; i < times; ++i) {
      if (!Put(c)) return false;
    }
    return true;
  }
  std::wstring Take() { return std::move(text_); }

 private:
  std::wstring text_;
  size_t limit_ = 0;
};

template <typename Output>
bool PutText(Output& out, const wchar_t* text, size_t length, size_t width) {
  if (width > length && !out.Repeat(L' ', width - length)) return false;
  for (size_t i = 0; i < length; ++i) {
    if (!out.Put(text[i])) return false;
  }
  return true;
}

// Digits of a number, padded as printf pads them: zeros go between the sign and
// the digits, blanks before the sign.
template <typename Output>
bool PutNumber(Output& out, bool negative, uint64_t magnitude, size_t width, bool zeroFlag) {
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

// One conversion of a format, as the formatter reads it.
struct Conversion {
  const wchar_t* start = nullptr;  // its "%"
  const wchar_t* end = nullptr;    // just past its letter
  bool zeroFlag = false;
  size_t width = 0;
  wchar_t letter = L'\0';
};

enum class Step { kOn, kCut, kStop };

// Reads the format from `p` to `end`: plain characters and "%%" go to the
// output, and so does the letter of a conversion the formatter does not know;
// each conversion of s, d, i, u or f goes to `convert`, which answers how to
// go on. A conversion cut off by the end writes nothing. kCut when the output
// reached its limit, kStop when `convert` stopped it.
template <typename Output, typename Convert>
Step ReadFormat(Output& out, const wchar_t* p, const wchar_t* end, Convert convert) {
  const auto at = [end](const wchar_t* q) { return q < end ? *q : L'\0'; };
  while (p < end) {
    if (*p != L'%') {
      if (!out.Put(*p++)) return Step::kCut;
      continue;
    }
    Conversion conversion;
    conversion.start = p++;
    if (at(p) == L'%') {
      if (!out.Put(L'%')) return Step::kCut;
      ++p;
      continue;
    }
    conversion.zeroFlag = at(p) == L'0';
    if (conversion.zeroFlag) ++p;
    while (at(p) >= L'0' && at(p) <= L'9') {
      // Widths past what any screen shows are kept from overflowing.
      if (conversion.width < 100000) conversion.width = conversion.width * 10 + static_cast<size_t>(*p - L'0');
      ++p;
    }
    if (at(p) == L'.') {
      ++p;
      while (at(p) >= L'0' && at(p) <= L'9') ++p;
    }
    if (at(p) == L'l') ++p;
    conversion.letter = at(p);
    if (conversion.letter == L'\0') break;
    conversion.end = ++p;
    switch (conversion.letter) {
      case L's': case L'd': case L'i': case L'u': case L'f': {
        const Step step = convert(conversion);
        if (step != Step::kOn) return step;
        break;
      }
      default:
        if (!out.Put(conversion.letter)) return Step::kCut;
        break;
    }
  }
  return Step::kOn;
}

// The one value of FormatWideInt and FormatWideText: a number or a text.
struct OneValue {
  bool isNumber = false;
  int64_t number = 0;
  const std::wstring* text = nullptr;
};

std::wstring FormatOneValue(const std::wstring& format, const OneValue& value, size_t capacity) {
  StringOutput out(capacity);
  bool filled = false;
  ReadFormat(out, format.data(), format.data() + format.size(), [&](const Conversion& conversion) {
    bool fits = true;
    if (filled) {
      // There is no second value to read: the conversion stays as written.
      fits = PutText(out, conversion.start, static_cast<size_t>(conversion.end - conversion.start), 0);
    } else if (value.isNumber) {
      const bool negative = value.number < 0;
      const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value.number) : static_cast<uint64_t>(value.number);
      // A number in a text's place is padded as a text is: with blanks.
      fits = PutNumber(out, negative, magnitude, conversion.width, conversion.zeroFlag && conversion.letter != L's');
    } else {
      fits = PutText(out, value.text->data(), value.text->size(), conversion.width);
    }
    filled = true;
    return fits ? Step::kOn : Step::kCut;
  });
  return out.Take();
}

}  // namespace

int FormatWideV(wchar_t* buffer, size_t capacity, const wchar_t* format, va_list args) {
  if (!buffer || capacity == 0 || !format) return 0;
  WideOutput out(buffer, capacity);
  const Step step = ReadFormat(out, format, format + std::wcslen(format), [&](const Conversion& conversion) {
    bool fits = true;
    switch (conversion.letter) {
      case L's': {
        const wchar_t* text = va_arg(args, const wchar_t*);
        if (!text) return Step::kStop;
        fits = PutText(out, text, std::wcslen(text), conversion.width);
        break;
      }
      case L'd':
      case L'i': {
        const int32_t value = va_arg(args, int32_t);
        const bool negative = value < 0;
        const uint64_t magnitude = negative ? static_cast<uint64_t>(-static_cast<int64_t>(value))
                                            : static_cast<uint64_t>(value);
        fits = PutNumber(out, negative, magnitude, conversion.width, conversion.zeroFlag);
        break;
      }
      case L'u':
        fits = PutNumber(out, false, va_arg(args, uint32_t), conversion.width, conversion.zeroFlag);
        break;
      default:  // f
        fits = PutFloat(out, conversion.start, conversion.end - 1, va_arg(args, double));
        break;
    }
    return fits ? Step::kOn : Step::kCut;
  });
  out.Terminate();
  if (step == Step::kStop) return 0;
  return step == Step::kCut ? -1 : static_cast<int>(out.Count());
}

std::wstring FormatWideInt(const std::wstring& format, int64_t value, size_t capacity) {
  OneValue one;
  one.isNumber = true;
  one.number = value;
  return FormatOneValue(format, one, capacity);
}

std::wstring FormatWideText(const std::wstring& format, const std::wstring& value, size_t capacity) {
  OneValue one;
  one.text = &value;
  return FormatOneValue(format, one, capacity);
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
