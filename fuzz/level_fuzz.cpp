// Level files: the bytes read as the board reads a level, then the cards made
// as the board makes them, dealt, shuffled, and taken off and put back in
// file order, so that every cover list, id and value of the file is used.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "game/gameplay/gcCard.h"
#include "game/gameplay/gcCardSheet.h"
#include "game/gameplay/gcDeck.h"
#include "game/shell/gcEditionRules.h"
#include "game/gameplay/gcLevelFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text = qorfuzz::AsText(data, size);
  QOR::gcLevelFile level;
  if (!level.ReadBuffer(text.data(), text.size(), "fuzz.xml")) return 0;
  if (level.cards.size() > 512) return 0;
  QOR::gcCardSheet sheet;
  QOR::gcDeck deck(&sheet, QOR::gcEditionRules::Pair());
  for (const QOR::gcCardRecord& record : level.cards) deck.NewCard()->SetRecord(record);
  for (const int32_t value : level.deck) {
    QOR::gcCardRecord record;
    record.value = value;
    deck.NewCard()->SetRecord(record);
  }
  deck.ShuffleValues(nullptr);
  const std::vector<QOR::gcCard*> cards = deck.GetCards();
  for (std::size_t i = 0; i + 1 < cards.size(); i += 2) {
    deck.IsMatch(cards[i], cards[i + 1]);
    deck.RemovePair(cards[i], cards[i + 1]);
  }
  for (std::size_t i = 0; i + 1 < cards.size(); i += 2) {
    deck.RestorePair(cards[i], cards[i + 1]);
    deck.OnCardRestored(cards[i]);
    deck.OnCardRestored(cards[i + 1]);
  }
  deck.ResetCards();
  for (QOR::gcCard* card : cards) {
    card->Draw();
    card->Update();
  }
  return 0;
}
