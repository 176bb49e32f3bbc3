#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/gameplay/gcCardRecord.h"

namespace pugi {
class xml_node;
}

namespace QOR {

// A level file: an XML document whose element "level" holds the level's
// attributes and one "card" element per tableau card.
//   <level levelNumber="1" numberOfBonusCards="1" numberOfCardsInStockPile="6"
//          numberOfReservePiles="0" deck="3 17 29">
//     <card id="0" zLayer="0" x="412" y="460" angle="0" assignedValue="-1" isSpecial="true">
//       <under>..</under> <over>3</over>
//     </card>
//   </level>
class gcLevelFile {
 public:
  static constexpr double kDegreesToRadians = 0.017453292519943295;

  // Reads a "card" element. Never fails: missing attributes read as 0 (or
  // false), missing "under"/"over" give empty lists;
  // the card is free when its "over" list is empty. The angle is converted to radians.
  static gcCardRecord ReadCardRecord(const pugi::xml_node& card);

  // Reads the "level" element. False, with GetError() naming the file and the
  // fault, when a card's "assignedValue" is neither -1 nor 0..51, when a
  // "deck" entry is not a value 0..51, or when "level" holds an element other
  // than "card"; nothing of a refused level is kept.
  bool Read(const pugi::xml_node& level, const std::string& fileName);
  // Reads the child "level" of a document (false when there is none).
  bool ReadDocument(const pugi::xml_node& document, const std::string& fileName);
  // Parses the bytes as XML, then ReadDocument.
  bool ReadBuffer(const void* bytes, std::size_t size, const std::string& fileName);

  void Clear();
  const std::string& GetError() const { return error_; }

  int32_t levelNumber = 0;               // "levelNumber"
  uint32_t numberOfBonusCards = 0;       // "numberOfBonusCards"
  int32_t numberOfCardsInStockPile = 0;  // "numberOfCardsInStockPile"
  int32_t numberOfReservePiles = 0;      // "numberOfReservePiles"
  std::vector<int32_t> deck;             // "deck": the stock's values
  std::vector<gcCardRecord> cards;       // the "card" elements in file order

 private:
  bool Fail(const std::string& fileName, const std::string& what);

  std::string error_;
};

}  // namespace QOR
