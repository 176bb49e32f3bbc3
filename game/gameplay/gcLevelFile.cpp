/*
 * Reads one level from XML into the public fields: the level attributes, the "deck" list of card
 * values, and one gcCardRecord per "card" element with its "under" and "over" id lists. ReadBuffer
 * parses the bytes, ReadDocument finds the "level" child, and Read fills the fields; each step
 * passes any failure on. Every failure goes through Fail, which clears every field and stores a
 * message naming the file. A failed read therefore leaves an empty level with error_ set, never a
 * partly filled one.
 */
#include "game/gameplay/gcLevelFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <pugixml.hpp>

#include "game/gameplay/gcCardSheet.h"

namespace QOR {

namespace {

// An id in an "under" or "over" element: converted like atoi (leading blanks,
// a sign, digits; anything else ends it), without atoi's undefined overflow.
int32_t ReadId(const char* text) {
  errno = 0;
  char* end = nullptr;
  // Examples: "  12x" gives 12, "abc" gives 0, and "99999999999" is clamped to the largest
  // int32_t.
  const long long value = std::strtoll(text, &end, 10);
  if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

// One whole integer of a "deck" list; false for anything else.
bool ReadDeckValue(const std::string& word, int32_t& value) {
  if (word.empty()) return false;
  char* end = nullptr;
  errno = 0;
  const long long read = std::strtoll(word.c_str(), &end, 10);
  // Rejects a word with trailing characters ("12a"), one strtoll reports out of range through
  // errno, and one beyond int32_t. A leading sign is accepted, so "-1" is read here and left to
  // the card value check.
  if (errno != 0 || *end != '\0' || read < std::numeric_limits<int32_t>::min() ||
      read > std::numeric_limits<int32_t>::max()) {
    return false;
  }
  value = static_cast<int32_t>(read);
  return true;
}

}  // namespace

gcCardRecord gcLevelFile::ReadCardRecord(const pugi::xml_node& card) {
  gcCardRecord record;
  // Missing attributes read as 0 (or false for isSpecial), so a card without assignedValue gets
  // value 0, not -1.
  record.id = card.attribute("id").as_int(0);
  record.zLayer = card.attribute("zLayer").as_int(0);
  record.position.Set(card.attribute("x").as_float(0.0f), card.attribute("y").as_float(0.0f));
  // The file gives the angle in degrees; it is stored in radians.
  record.angle = static_cast<float>(card.attribute("angle").as_double(0.0) * kDegreesToRadians);
  record.value = card.attribute("assignedValue").as_int(0);
  record.special = card.attribute("isSpecial").as_bool(false);
  // Child elements other than "under" and "over" are ignored here, as are text and comment nodes.
  for (const pugi::xml_node child : card.children()) {
    if (child.type() != pugi::node_element) continue;
    if (std::strcmp(child.name(), "under") == 0) record.under.push_back(ReadId(child.child_value()));
    if (std::strcmp(child.name(), "over") == 0) record.over.push_back(ReadId(child.child_value()));
  }
  // A card is free exactly when no "over" id is listed for it.
  record.free = record.over.empty();
  return record;
}

void gcLevelFile::Clear() {
  levelNumber = 0;
  numberOfBonusCards = 0;
  numberOfCardsInStockPile = 0;
  numberOfReservePiles = 0;
  deck.clear();
  cards.clear();
}

bool gcLevelFile::Fail(const std::string& fileName, const std::string& what) {
  // Clearing first ensures that a failed read leaves no partial data behind.
  Clear();
  error_ = "Level file \"" + fileName + "\": " + what;
  return false;
}

bool gcLevelFile::Read(const pugi::xml_node& level, const std::string& fileName) {
  Clear();
  // error_ is cleared so that a successful read carries no earlier message.
  error_.clear();
  if (!level || std::strcmp(level.name(), "level") != 0) return Fail(fileName, "no \"level\" element");

  levelNumber = level.attribute("levelNumber").as_int(0);
  numberOfBonusCards = level.attribute("numberOfBonusCards").as_uint(0);
  numberOfCardsInStockPile = level.attribute("numberOfCardsInStockPile").as_int(0);
  numberOfReservePiles = level.attribute("numberOfReservePiles").as_int(0);

  // "deck": integers separated by single blanks.
  const std::string deckText = level.attribute("deck").as_string();
  std::size_t start = 0;
  // Example: "3 14  7 " yields 3, 14 and 7; the doubled and trailing blanks produce empty words,
  // which are skipped. Only ' ' separates words, so any other character stays in a word and fails
  // ReadDeckValue.
  while (start < deckText.size()) {
    std::size_t blank = deckText.find(' ', start);
    if (blank == std::string::npos) blank = deckText.size();
    const std::string word = deckText.substr(start, blank - start);
    start = blank + 1;
    if (word.empty()) continue;  // a doubled or trailing blank
    int32_t value = 0;
    if (!ReadDeckValue(word, value) || !gcCardSheet::IsCardValue(value)) {
      return Fail(fileName, "\"deck\" entry \"" + word + "\" is not a card value 0..51");
    }
    deck.push_back(value);
  }

  for (const pugi::xml_node child : level.children()) {
    if (child.type() != pugi::node_element) continue;
    // Any element other than "card" fails the whole read.
    if (std::strcmp(child.name(), "card") != 0) {
      return Fail(fileName, std::string("unknown element \"") + child.name() + "\" in \"level\"");
    }
    gcCardRecord record = ReadCardRecord(child);
    // assignedValue may be -1 or a card value; anything else fails the read, with the card id and
    // value in the message.
    if (record.value != -1 && !gcCardSheet::IsCardValue(record.value)) {
      return Fail(fileName, "card " + std::to_string(record.id) + " has \"assignedValue\" " +
                                std::to_string(record.value) + " (must be -1 or 0..51)");
    }
    cards.push_back(std::move(record));
  }
  return true;
}

bool gcLevelFile::ReadDocument(const pugi::xml_node& document, const std::string& fileName) {
  const pugi::xml_node level = document.child("level");
  if (!level) {
    Clear();
    return Fail(fileName, "no \"level\" element");
  }
  return Read(level, fileName);
}

bool gcLevelFile::ReadBuffer(const void* bytes, std::size_t size, const std::string& fileName) {
  pugi::xml_document document;
  const pugi::xml_parse_result parsed = document.load_buffer(bytes, size);
  // pugixml's parse result describes the error, and that description becomes part of the message.
  if (!parsed) return Fail(fileName, std::string("not XML: ") + parsed.description());
  return ReadDocument(document, fileName);
}

}  // namespace QOR
