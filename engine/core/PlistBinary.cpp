// The binary property-list form: header "bplist00", objects, offset table and a
// 32-byte trailer, every number big-endian.
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/core/Plist.h"

namespace QOR::Plist {

namespace {

[[noreturn]] void Fail(const char* text) { throw std::runtime_error(text); }

uint64_t ReadBigEndian(const uint8_t* bytes, std::size_t count) {
  uint64_t value = 0;
  for (std::size_t i = 0; i < count; ++i) value = (value << 8) | bytes[i];
  return value;
}

double ReadDouble(const uint8_t* bytes) {
  const uint64_t bits = ReadBigEndian(bytes, 8);
  double value = 0.0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// What one document may produce, so that what a read holds stays proportional to
// the bytes it read. Written without sharing, a document gives at most one value
// per three of its bytes (each value takes a marker, an offset entry and a
// reference) and at most one byte of text or data per byte of its own; writers
// that share equal texts and numbers, or one container under many keys,
// multiply that. A read may produce 4 values and 4 bytes of text and data per
// byte of the document: twelve times the densest unshared document, yet, as a
// value costs some 70 to 100 bytes of memory, a hostile document cannot make a
// read hold more than about 400 bytes per byte it has. The fixed allowance lets
// a small document (settings, editions: a few kilobytes) share freely within a
// few megabytes.
constexpr uint64_t kOutputPerInputByte = 4;
constexpr uint64_t kValueAllowance = 64 * 1024;
constexpr uint64_t kByteAllowance = 1024 * 1024;

uint64_t Budget(std::size_t size, uint64_t allowance) {
  const uint64_t limit = std::numeric_limits<uint64_t>::max();
  return size > (limit - allowance) / kOutputPerInputByte ? limit : size * kOutputPerInputByte + allowance;
}

// A slice of the document that reads are checked against.
struct Area {
  const uint8_t* begin = nullptr;
  std::size_t size = 0;

  // The bytes [position, position + count), or the codec's error.
  const uint8_t* Range(uint64_t position, uint64_t count) const {
    if (size == 0) Fail("Plist::vecData trying to get pointer to empty std::vector");
    if (position > size || count > size - position) Fail("Out of bounds getRange");
    return begin + position;
  }
};

class BinaryReader {
 public:
  BinaryReader(const uint8_t* bytes, std::size_t size) {
    const Area file{bytes, size};
    const uint8_t* trailer = file.Range(size < 32 ? size + 1 : size - 32, 32);
    offsetSize_ = trailer[6];
    referenceSize_ = trailer[7];
    objectCount_ = ReadBigEndian(trailer + 12, 4);
    const uint64_t tableOffset = ReadBigEndian(trailer + 24, 8);
    // Sizes outside 1..8 cannot be read as numbers; 0 would also cut the
    // offset table into no entries at all.
    if (offsetSize_ < 1 || offsetSize_ > 8 || referenceSize_ < 1 || referenceSize_ > 8)
      Fail("Plist: offset or reference size out of range");
    const std::size_t tableEnd = size - 32;
    if (tableOffset > tableEnd) Fail("Out of bounds getRange");
    objects_ = Area{bytes, static_cast<std::size_t>(tableOffset)};
    table_ = Area{bytes + tableOffset, tableEnd - static_cast<std::size_t>(tableOffset)};
    tableEntries_ = table_.size / offsetSize_;
    valuesLeft_ = Budget(size, kValueAllowance);
    bytesLeft_ = Budget(size, kByteAllowance);
  }

  gAny ReadTop() { return ReadObject(0, 0); }

 private:
  const uint8_t* Marker(uint64_t index, int depth) {
    if (index >= objectCount_ || index >= tableEntries_) Fail("Plist: object reference out of range");
    if (depth > kMaxDepth) Fail("Plist: objects nested too deeply");
    if (valuesLeft_ == 0) Fail("Plist: too many object references");
    --valuesLeft_;
    const uint64_t offset = ReadBigEndian(table_.Range(index * offsetSize_, offsetSize_), offsetSize_);
    position_ = offset;
    return objects_.Range(offset, 1);
  }

  // The element count of a data, text, array or dictionary object whose marker
  // is at position_; leaves position_ on the first byte of the body.
  uint64_t Count(uint8_t marker) {
    const uint64_t low = marker & 0x0F;
    if (low != 0x0F) {
      position_ += 1;
      return low;
    }
    const uint8_t countMarker = *objects_.Range(position_ + 1, 1);
    if ((countMarker >> 4) != 0x1 || (countMarker & 0x0F) > 3) Fail("This type is not supported");
    const uint64_t width = uint64_t{1} << (countMarker & 0x0F);
    const uint64_t count = ReadBigEndian(objects_.Range(position_ + 2, width), width);
    position_ += 2 + width;
    return count;
  }

  // The body of a text or data object at position_, counted against the budget.
  const char* Body(uint64_t count) {
    const auto* body = reinterpret_cast<const char*>(objects_.Range(position_, count));
    if (count > bytesLeft_) Fail("Plist: too much text and data for the document's size");
    bytesLeft_ -= count;
    return body;
  }

  uint64_t Reference(const uint8_t* references, uint64_t i) const {
    return ReadBigEndian(references + i * referenceSize_, referenceSize_);
  }

  // The references of a container: count x perEntry of them at position_.
  const uint8_t* References(uint64_t count, uint64_t perEntry) {
    if (count > objects_.size) Fail("Out of bounds getRange");
    return objects_.Range(position_, count * perEntry * referenceSize_);
  }

  // The key object is read as any object first (so a broken or unsupported one
  // gives its own error) and must then be a text.
  std::string ReadKey(uint64_t index, int depth) {
    // Keys are almost always plain texts: read those straight into the key,
    // without a variant in between.
    const uint8_t marker = *Marker(index, depth);
    if ((marker >> 4) == 0x5) {
      const uint64_t count = Count(marker);
      return std::string(Body(count), count);
    }
    gAny key = ReadObject(index, depth);
    std::string* text = key.As<std::string>();
    if (!text) Fail("Error parsing dictionary.  Key can't be parsed as a string");
    return std::move(*text);
  }

  gAny ReadObject(uint64_t index, int depth) {
    const uint8_t marker = *Marker(index, depth);
    switch (marker >> 4) {
      case 0x0:
        if (marker == 0x09) return gAny(true);
        if (marker == 0x08) return gAny(false);
        if (marker == 0x00) Fail("Plist: null byte encountered, unsure how to parse");
        if (marker == 0x0F) Fail("Plist: fill byte encountered, unsure how to parse");
        throw std::runtime_error(std::string("Plist: unknown header ") + static_cast<char>(marker));
      case 0x1: {
        // Kept as a 32-bit int: narrow integers are zero-extended, wide ones keep
        // their low 32 bits.
        const uint64_t width = uint64_t{1} << (marker & 0x0F);
        const uint8_t* bytes = objects_.Range(position_ + 1, width);
        const uint64_t kept = width < 4 ? width : 4;
        const auto low = static_cast<uint32_t>(ReadBigEndian(bytes + (width - kept), kept));
        return gAny(static_cast<int32_t>(low), TextOfInt);
      }
      case 0x2: {
        const uint8_t width = marker & 0x0F;
        if (width == 3) return gAny(ReadDouble(objects_.Range(position_ + 1, 8)));
        if (width == 2) {
          const auto bits = static_cast<uint32_t>(ReadBigEndian(objects_.Range(position_ + 1, 4), 4));
          float value = 0.0f;
          std::memcpy(&value, &bits, sizeof value);
          return gAny(static_cast<double>(value));
        }
        Fail("This type is not supported");
      }
      case 0x3:
        return gAny(PlistDate{ReadDouble(objects_.Range(position_ + 1, 8))});
      case 0x4: {
        const uint64_t count = Count(marker);
        const char* bytes = Body(count);
        return gAny(gData(bytes, bytes + count));
      }
      case 0x5: {
        const uint64_t count = Count(marker);
        return gAny(std::string(Body(count), count), TextOfString);
      }
      case 0xA: {
        const uint64_t count = Count(marker);
        const uint8_t* references = References(count, 1);
        // No room is reserved for the count: an array that holds itself would
        // reserve it again at every level of nesting before any element is read.
        gArray array;
        for (uint64_t i = 0; i < count; ++i) array.push_back(ReadObject(Reference(references, i), depth + 1));
        return gAny(std::move(array));
      }
      case 0xD: {
        const uint64_t count = Count(marker);
        const uint8_t* references = References(count, 2);
        gDict dictionary;
        for (uint64_t i = 0; i < count; ++i) {
          std::string key = ReadKey(Reference(references, i), depth + 1);
          gAny value = ReadObject(Reference(references, count + i), depth + 1);
          // A later pair with an equal key replaces the earlier one.
          dictionary.insert_or_assign(dictionary.end(), std::move(key), std::move(value));
        }
        return gAny(std::move(dictionary));
      }
      default:
        Fail("This type is not supported");
    }
  }

  Area objects_;
  Area table_;
  uint64_t tableEntries_ = 0;
  uint64_t objectCount_ = 0;
  uint8_t offsetSize_ = 0;
  uint8_t referenceSize_ = 0;
  uint64_t position_ = 0;  // the marker of the object being read
  uint64_t valuesLeft_ = 0;  // values (keys included) the read may still produce
  uint64_t bytesLeft_ = 0;   // bytes of text and data it may still produce
};

// Bytes needed for a value with its high zero bytes removed, at least 1.
uint8_t BytesNeeded(uint64_t value) {
  uint8_t bytes = 1;
  while (bytes < 8 && (value >> (8 * bytes)) != 0) ++bytes;
  return bytes;
}

uint64_t CountObjects(const gAny& value) {
  if (const gDict* dictionary = value.As<gDict>()) {
    uint64_t count = 1;
    for (const auto& [key, entry] : *dictionary) count += 1 + CountObjects(entry);
    return count;
  }
  if (const gArray* array = value.As<gArray>()) {
    uint64_t count = 1;
    for (const gAny& element : *array) count += CountObjects(element);
    return count;
  }
  return 1;
}

// Writes the objects in their final order: each container directly followed by
// its children, the top object first with index 0. A dictionary's entries follow
// it as key, value, key, value... in key order.
class BinaryWriter {
 public:
  explicit BinaryWriter(uint64_t objectCount) : referenceSize_(BytesNeeded(objectCount - 1)) {
    offsets_.reserve(objectCount);
  }

  std::vector<uint8_t> Finish(const gAny& top) {
    out_.reserve(64 + offsets_.capacity() * 12);
    out_.insert(out_.end(), {'b', 'p', 'l', 'i', 's', 't', '0', '0'});
    Write(top);
    const uint64_t tableOffset = out_.size();
    const uint8_t offsetSize = BytesNeeded(offsets_.empty() ? 0 : offsets_.back());
    for (uint64_t offset : offsets_) PutBigEndian(offset, offsetSize);
    out_.insert(out_.end(), 6, 0);
    out_.push_back(offsetSize);
    out_.push_back(referenceSize_);
    PutBigEndian(offsets_.size(), 8);
    PutBigEndian(0, 8);
    PutBigEndian(tableOffset, 8);
    return std::move(out_);
  }

 private:
  void PutBigEndian(uint64_t value, uint8_t bytes) {
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8) out_.push_back(static_cast<uint8_t>(value >> shift));
  }

  void PutInteger(int64_t value) {
    const auto bits = static_cast<uint64_t>(value);
    const uint8_t needed = BytesNeeded(bits);
    const uint8_t width = needed <= 1 ? 1 : needed <= 2 ? 2 : needed <= 4 ? 4 : 8;
    const uint8_t log2 = width == 1 ? 0 : width == 2 ? 1 : width == 4 ? 2 : 3;
    out_.push_back(static_cast<uint8_t>(0x10 + log2));
    PutBigEndian(bits, width);
  }

  void PutDouble(uint8_t marker, double value) {
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    out_.push_back(marker);
    PutBigEndian(bits, 8);
  }

  void PutHead(uint8_t kind, uint64_t count) {
    if (count < 15) {
      out_.push_back(static_cast<uint8_t>(kind | count));
    } else {
      out_.push_back(static_cast<uint8_t>(kind | 0x0F));
      PutInteger(static_cast<int64_t>(count));
    }
  }

  void PutBytes(uint8_t kind, const char* bytes, std::size_t count) {
    PutHead(kind, count);
    out_.insert(out_.end(), bytes, bytes + count);
  }

  void PatchReference(std::size_t at, uint64_t index) {
    for (int i = referenceSize_ - 1; i >= 0; --i, index >>= 8) out_[at + i] = static_cast<uint8_t>(index);
  }

  uint64_t Begin() {
    const uint64_t index = offsets_.size();
    offsets_.push_back(out_.size());
    return index;
  }

  uint64_t WriteKey(const std::string& key) {
    const uint64_t index = Begin();
    PutBytes(0x50, key.data(), key.size());
    return index;
  }

  uint64_t Write(const gAny& value) {
    const uint64_t index = Begin();
    if (const std::string* text = value.As<std::string>()) {
      PutBytes(0x50, text->data(), text->size());
    } else if (const int32_t* i32 = value.As<int32_t>()) {
      PutInteger(*i32);
    } else if (const bool* flag = value.As<bool>()) {
      out_.push_back(*flag ? 0x09 : 0x08);
    } else if (const double* real = value.As<double>()) {
      PutDouble(0x23, *real);
    } else if (const gDict* dictionary = value.As<gDict>()) {
      const uint64_t count = dictionary->size();
      PutHead(0xD0, count);
      const std::size_t references = out_.size();
      out_.resize(out_.size() + 2 * count * referenceSize_);
      uint64_t i = 0;
      for (const auto& [key, entry] : *dictionary) {
        PatchReference(references + i * referenceSize_, WriteKey(key));
        PatchReference(references + (count + i) * referenceSize_, Write(entry));
        ++i;
      }
    } else if (const gArray* array = value.As<gArray>()) {
      const uint64_t count = array->size();
      PutHead(0xA0, count);
      const std::size_t references = out_.size();
      out_.resize(out_.size() + count * referenceSize_);
      for (uint64_t i = 0; i < count; ++i) PatchReference(references + i * referenceSize_, Write((*array)[i]));
    } else if (const gData* data = value.As<gData>()) {
      PutBytes(0x40, data->data(), data->size());
    } else if (const int16_t* i16 = value.As<int16_t>()) {
      PutInteger(*i16);
    } else if (const int64_t* i64 = value.As<int64_t>()) {
      PutInteger(*i64);
    } else if (const float* real32 = value.As<float>()) {
      PutDouble(0x23, *real32);
    } else if (const PlistDate* date = value.As<PlistDate>()) {
      PutDouble(0x33, date->secondsSince2001);
    } else {
      throw std::runtime_error("Plist Error: Can't serialize type " + HeldTypeName(value));
    }
    return index;
  }

  std::vector<uint8_t> out_;
  std::vector<uint64_t> offsets_;
  uint8_t referenceSize_ = 1;
};

}  // namespace

void ReadBinary(const uint8_t* bytes, std::size_t size, gDict& dictionary) {
  BinaryReader reader(bytes, size);
  gAny top = reader.ReadTop();
  gDict* parsed = top.As<gDict>();
  if (!parsed) Fail("Plist: top object is not a dictionary");
  dictionary.swap(*parsed);
}

std::vector<uint8_t> WriteBinaryDocument(const gAny& value) {
  BinaryWriter writer(CountObjects(value));
  return writer.Finish(value);
}

}  // namespace QOR::Plist
