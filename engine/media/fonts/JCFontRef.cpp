/*
 * Fills a font reference from a widget node. The colour and anchor change only when their
 * attributes are present. The font pointer is looked up in the set and stays null for a name the
 * set does not hold.
 */
#include "engine/media/fonts/JCFontRef.h"

#include <pugixml.hpp>

#include <cstdlib>

#include "engine/media/fonts/JCFontSet.h"
#include "engine/media/drawing/JCHotSpot.h"

namespace QOR {

void JCFontRef::Load(const pugi::xml_node& node, const JCFontSet& fonts) {
  const pugi::xml_attribute name = node.attribute("fntName");
  if (!name) return;
  fontName = name.as_string();
  if (const pugi::xml_attribute colour = node.attribute("fntColor")) {
    color = static_cast<uint32_t>(std::strtoul(colour.as_string(), nullptr, 16));
  }
  if (const pugi::xml_attribute hotSpot = node.attribute("fntHotSpot")) anchor = JCHotSpot::Parse(hotSpot.as_string());
  font = fonts.Find(fontName);
}

}  // namespace QOR
