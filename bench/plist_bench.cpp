// Reading and writing a binary property list of about 1 MB (a dictionary of
// 20,000 entries of mixed types), by the engine's codec and, side by side in the
// same run, by Debian's libplist doing the same work on the same document.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <plist/plist.h>

#include "engine/core/Plist.h"

using namespace QOR;

namespace {

constexpr int kEntries = 20000;

std::string Key(int i) {
  char key[32] = {};
  // The key is zero-padded to five digits, so "entry_00042" for 42; every index below 20,000 keeps
  // the same width, and keys sort in the same order as their numbers.
  std::snprintf(key, sizeof key, "entry_%05d", i);
  return key;
}

std::string Text(int i) { return "text value number " + std::to_string(i) + " of the benchmark"; }

gData Bytes(int i) {
  gData bytes(24);
  // Each byte is the entry's index plus seven times the byte's position, wrapped to a char, so
  // each entry's data differs. For example, i = 4 gives 4, 11, 18 and so on.
  for (std::size_t b = 0; b < bytes.size(); ++b) bytes[b] = static_cast<char>(i + b * 7);
  return bytes;
}

// Seven kinds of entry in turn: int, real, bool, text, data, array, dictionary.
const gAny& EngineDocument() {
  // The document is built only once, on the first call, and is shared by DocumentBytes and
  // EngineWrite, so building it is never part of a timed loop.
  static const gAny document = [] {
    gDict dictionary;
    for (int i = 0; i < kEntries; ++i) {
      gAny value;
      switch (i % 7) {
        case 0: value = gAny(int32_t{i * 1000}); break;
        case 1: value = gAny(i * 0.25); break;
        case 2: value = gAny(i % 2 == 0); break;
        case 3: value = gAny(Text(i)); break;
        case 4: value = gAny(Bytes(i)); break;
        case 5: value = gAny(gArray{gAny(int32_t{i}), gAny(int32_t{i + 1}), gAny(Text(i))}); break;
        default: value = gAny(gDict{{"name", gAny(Text(i))}, {"score", gAny(int32_t{i})}}); break;
      }
      dictionary.emplace(Key(i), std::move(value));
    }
    return gAny(std::move(dictionary));
  }();
  return document;
}

// This builds the same entries as EngineDocument, in the same order with the same keys, except
// that integers go in through plist_new_uint where the engine uses int32_t; the values are never
// negative. The caller releases the tree with plist_free.
plist_t LibplistDocument() {
  plist_t dictionary = plist_new_dict();
  for (int i = 0; i < kEntries; ++i) {
    plist_t value = nullptr;
    switch (i % 7) {
      case 0: value = plist_new_uint(static_cast<uint64_t>(i) * 1000); break;
      case 1: value = plist_new_real(i * 0.25); break;
      case 2: value = plist_new_bool(i % 2 == 0); break;
      case 3: value = plist_new_string(Text(i).c_str()); break;
      case 4: {
        // Holding Bytes(i) in a local keeps its buffer alive for the whole plist_new_data call.
        const gData bytes = Bytes(i);
        value = plist_new_data(bytes.data(), bytes.size());
        break;
      }
      case 5:
        value = plist_new_array();
        plist_array_append_item(value, plist_new_uint(i));
        plist_array_append_item(value, plist_new_uint(i + 1));
        plist_array_append_item(value, plist_new_string(Text(i).c_str()));
        break;
      default:
        value = plist_new_dict();
        plist_dict_set_item(value, "name", plist_new_string(Text(i).c_str()));
        plist_dict_set_item(value, "score", plist_new_uint(i));
        break;
    }
    plist_dict_set_item(dictionary, Key(i).c_str(), value);
  }
  return dictionary;
}

const std::vector<uint8_t>& DocumentBytes() {
  // Both read benchmarks parse these same engine-written bytes, so LibplistRead also shows whether
  // libplist accepts the engine's output.
  static const std::vector<uint8_t> bytes = Plist::WriteBinaryDocument(EngineDocument());
  return bytes;
}

void EngineRead(benchmark::State& state) {
  const std::vector<uint8_t>& bytes = DocumentBytes();
  for (auto _ : state) {
    // A fresh dictionary each iteration means every read fills an empty one, and its release is
    // timed too.
    gDict dictionary;
    Plist::ReadFromBytes(bytes.data(), bytes.size(), dictionary);
    benchmark::DoNotOptimize(dictionary.size());
  }
  // Multiplying iterations by the document's size makes the reported rate document bytes per
  // second, comparable with LibplistRead.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
  state.counters["document_bytes"] = static_cast<double>(bytes.size());
}

void LibplistRead(benchmark::State& state) {
  const std::vector<uint8_t>& bytes = DocumentBytes();
  for (auto _ : state) {
    plist_t document = nullptr;
    plist_from_bin(reinterpret_cast<const char*>(bytes.data()), static_cast<uint32_t>(bytes.size()), &document);
    if (!document) state.SkipWithError("libplist could not read the document");
    benchmark::DoNotOptimize(document);
    plist_free(document);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

void EngineWrite(benchmark::State& state) {
  const gAny& document = EngineDocument();
  std::size_t size = 0;
  for (auto _ : state) {
    // The vector is made and freed inside the loop, so allocation counts in the write's cost, as
    // plist_to_bin's buffer does on the other side.
    std::vector<uint8_t> bytes = Plist::WriteBinaryDocument(document);
    size = bytes.size();
    benchmark::DoNotOptimize(bytes.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
  state.counters["document_bytes"] = static_cast<double>(size);
}

void LibplistWrite(benchmark::State& state) {
  // The tree is built before the loop, so only serialising and freeing the output are timed.
  plist_t document = LibplistDocument();
  uint32_t size = 0;
  for (auto _ : state) {
    char* bytes = nullptr;
    plist_to_bin(document, &bytes, &size);
    benchmark::DoNotOptimize(bytes);
    plist_to_bin_free(bytes);
  }
  plist_free(document);
  // The size comes from the last pass, and every pass writes the same document.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
  state.counters["document_bytes"] = static_cast<double>(size);
}

}  // namespace

BENCHMARK(EngineRead)->Unit(benchmark::kMillisecond);
BENCHMARK(LibplistRead)->Unit(benchmark::kMillisecond);
BENCHMARK(EngineWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(LibplistWrite)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
