// Writes property lists with the engine's codec for plist_roundtrip_check.py,
// which reads them back with Python's plistlib.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <limits>
#include <string>

#include <pugixml.hpp>

#include "engine/core/Plist.h"
#include "engine/core/gPlist.h"

using namespace QOR;

namespace {

// Sample holds integers on both sides of the 1-, 2-, 4- and 8-byte ranges, a float and a double,
// empty and filled data and strings, a date, and nested arrays and dicts, so the reader sees each
// kind of value the codec writes.
gDict Sample() {
  gData bytes;
  // From i = 20 on, i * 13 passes 255 and narrows modulo 256 (260 becomes 4), so the 300 bytes
  // cycle through many values.
  for (int i = 0; i < 300; ++i) bytes.push_back(static_cast<char>(i * 13));
  gDict many;
  // Twenty keys "k100" to "k119" holding the squares 0 to 361.
  for (int i = 0; i < 20; ++i) many["k" + std::to_string(100 + i)] = gAny(int32_t{i * i});
  return gDict{
      {"int8", gAny(int32_t{127})},
      {"uint8", gAny(int32_t{255})},
      {"uint8_over", gAny(int32_t{256})},
      {"int16_min", gAny(int16_t{-32768})},
      {"int16_max", gAny(int16_t{32767})},
      {"uint16_over", gAny(int32_t{65536})},
      {"int32_min", gAny(std::numeric_limits<int32_t>::min())},
      {"int32_max", gAny(std::numeric_limits<int32_t>::max())},
      {"int64_min", gAny(std::numeric_limits<int64_t>::min())},
      {"int64_max", gAny(std::numeric_limits<int64_t>::max())},
      {"minus_one", gAny(int32_t{-1})},
      {"tenth", gAny(0.1)},
      {"half_float", gAny(0.5f)},
      {"yes", gAny(true)},
      {"no", gAny(false)},
      {"data", gAny(bytes)},
      {"empty_data", gAny(gData{})},
      {"date", gAny(PlistDate{730902896.0})},
      {"text", gAny("plain ascii text, longer than fifteen")},
      {"empty_text", gAny("")},
      {"array", gAny(gArray{gAny(int32_t{1}), gAny("two"), gAny(gArray{}), gAny(gDict{{"x", gAny(true)}})})},
      {"many", gAny(many)},
      {"nested", gAny(gDict{{"a", gAny(gDict{{"b", gAny(gDict{{"c", gAny(int32_t{3})}})}})}})},
  };
}

// False when the file cannot be opened or the write fails, since the stream's state is read after
// the write.
bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  // Exit code 2 means bad usage, 1 means a file could not be written, 0 means success.
  if (argc != 2) {
    std::cerr << "usage: plist_roundtrip_writer <folder>\n";
    return 2;
  }
  const std::string folder = argv[1];
  gDict sample = Sample();
  // Written before "unicode" is added, so engine.bplist holds only ASCII strings.
  if (!WriteFile(folder + "/engine.bplist", Plist::WriteBinaryDocument(gAny(sample)))) return 1;

  // Non-ASCII text is kept as UTF-8 bytes under the ASCII string marker in the
  // binary form; only the XML form carries it for other readers.
  sample["unicode"] = gAny("Привет, мир — ünïcödé ☃");
  gPlist plist(sample);
  pugi::xml_document document;
  pugi::xml_node declaration = document.append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "UTF-8";
  plist.SaveToXml(document.append_child("plist"));
  if (!document.save_file((folder + "/engine.xml").c_str(), "\t")) return 1;

  // A separate binary file holding only non-ASCII text, so that case is checked apart from the
  // main sample.
  const gDict unicode = {{"unicode", gAny("Привет")}};
  if (!WriteFile(folder + "/engine_unicode.bplist", Plist::WriteBinaryDocument(gAny(unicode)))) return 1;
  return 0;
}
