#pragma once

#include <cstdint>
#include <string>

namespace pugi {
class xml_node;
}

namespace QOR {

class JCFontSet;
class JCFontText;

// How widget XML names a font: "fntName", "fntColor" (hexadecimal ARGB) and
// "fntHotSpot" (an anchor name).
struct JCFontRef {
  JCFontText* font = nullptr;  // the set's, found by name
  std::string fontName;
  uint32_t color = 0xFFFFFFFFu;
  int32_t anchor = 4;

  // Nothing without "fntName".
  void Load(const pugi::xml_node& node, const JCFontSet& fonts);
  bool IsValid() const { return font != nullptr; }
};

}  // namespace QOR
