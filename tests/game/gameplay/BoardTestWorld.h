#pragma once

// The game's test world (with the hand-made Pack01 and Pack02 of
// FixturePacks.h) for the board: one edition selected, a player with three
// slots, five jokers and five reshuffles, the card sheet on the real card
// faces, the recording render device and the recording game controller.
// Flights run on an injected frame time.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/core/JCCallback.h"
#include "engine/core/JCEventBus.h"
#include "engine/core/JCInput.h"
#include "engine/platform/testing/JCRecordingDevice.h"
#include "engine/platform/testing/JCTestPlatform.h"
#include "game/gameplay/gcBoard.h"
#include "game/gameplay/gcCard.h"
#include "game/gameplay/gcCardSheet.h"
#include "game/gameplay/gcDeck.h"
#include "game/gameplay/gcDeckPanel.h"
#include "game/shell/gcEditionRules.h"
#include "game/shell/gPlayer_Solitaire.h"
#include "game/shell/gcGameEvents.h"
#include "game/shell/gcGlobals.h"
#include "game/testing/gcTestWorld.h"

namespace qor_test {

class BoardTestWorld {
 public:
  // With `recordingDevice` false the renderer published by the caller (a
  // real GL one) is used.
  explicit BoardTestWorld(const std::string& edition, bool recordingDevice = true)
      : world_([&](QOR::gcTestWorldOptions& o) {
          o.edition = edition;
          o.recording = recordingDevice;
          o.groups = {"data/share/main/other",
                      "data/share/image/gui",
                      "data/share/image/cards",
                      "data/share/image/title",
                      "data/share/font",
                      "data/en",
                      "Pack01",
                      "Pack02"};
          o.strings = false;
          o.packs = false;
        }) {
    EXPECT_TRUE(world_.Ok()) << world_.Error();
    rules = QOR::gcGlobals::Instance().GetRules();
    device = world_.Device();
    game = world_.Game();
    player = &world_.Player();
    player->SetCounter("player_slots_amount", 3);
    player->SetCounter("player_joker_amount", 5);
    player->SetCounter("player_shuffle_amount", 5);
    input = std::make_unique<QOR::JCInput>();
    QOR::gcDeck::ShuffleRandom().SetSeed(QOR::gcDeck::kShuffleStartState);
    QOR::JCRandom::Instance().SetSeed(0);
    QOR::FrameTime = 0.0f;
  }

  QOR::JCEventBus& Bus() { return *QOR::gcGlobals::Instance().GetEventBus(); }

  // Runs frames of `seconds` until nothing flies and no event waits.
  static void Settle(QOR::gcBoard& board, float seconds = 0.05f) {
    QOR::JCEventBus* bus = QOR::gcGlobals::Instance().GetEventBus();
    for (int frame = 0; frame < 5000; ++frame) {
      QOR::FrameTime = seconds;
      board.Update();
      bus->FlushQueued();
      if (!board.IsBusy() && bus->QueuedCount() == 0) {
        QOR::FrameTime = 0.0f;
        return;
      }
    }
    QOR::FrameTime = 0.0f;
    ADD_FAILURE() << "the board never came to rest";
  }

  // Moves the pointer to (x, y) in design pixels.
  void PointAt(float x, float y) {
    QOR::JS_PLATFORM_EVENT event;
    event.kind = QOR::JS_PLATFORM_EVENT::Kind::PointerMove;
    event.x = static_cast<int32_t>(x);
    event.y = static_cast<int32_t>(y);
    input->HandleEvent(event, nullptr);
  }

  QOR::JCTestPlatform platform;
  // The rules of the world's edition, as the gameplay would choose them.
  QOR::gcEditionRules rules;

 private:
  QOR::gcTestWorld world_;  // the card sheet's faces are its player's (the classic ones)

 public:
  QOR::JCRecordingDevice* device = nullptr;  // the recording device, when there is one
  QOR::gcRecordingGame* game = nullptr;
  std::unique_ptr<QOR::JCInput> input;
  QOR::gPlayer_Solitaire* player = nullptr;
  QOR::gcCardSheet& sheet = world_.Sheet();
};

// A level document built in code: `cards` rows of
// {id, zLayer, x, y, assignedValue, special, under ids, over ids}.
struct TestCard {
  int id;
  int z;
  float x, y;
  int value;
  bool special;
  std::vector<int> under, over;
};

inline std::string LevelXml(const std::vector<TestCard>& cards, int stock, int reserves, int bonus,
                            const std::string& deck, int levelNumber = 3) {
  std::ostringstream out;
  out << "<level levelNumber=\"" << levelNumber << "\" numberOfBonusCards=\"" << bonus
      << "\" numberOfCardsInStockPile=\"" << stock << "\" numberOfReservePiles=\"" << reserves << "\" deck=\"" << deck
      << "\">";
  for (const TestCard& c : cards) {
    out << "<card id=\"" << c.id << "\" zLayer=\"" << c.z << "\" x=\"" << c.x << "\" y=\"" << c.y
        << "\" angle=\"0\" assignedValue=\"" << c.value << "\" isSpecial=\"" << (c.special ? "true" : "false") << "\">";
    for (int u : c.under) out << "<under>" << u << "</under>";
    for (int o : c.over) out << "<over>" << o << "</over>";
    out << "</card>";
  }
  out << "</level>";
  return out.str();
}

// A pyramid: `base` cards in the bottom row, each row above one card fewer,
// every upper card on the two below it; the bottom row's first `specials`
// cards are special. Values dealt (-1) unless `fixed` gives them by id.
inline std::string PyramidLevel(int base, int specials, int stock, int reserves, int bonus,
                                const std::map<int, int>& fixed = {}, int levelNumber = 3) {
  std::vector<TestCard> cards;
  std::vector<std::vector<int>> rows;
  int id = 0;
  for (int r = 0; r < base; ++r) {
    rows.emplace_back();
    for (int i = 0; i < base - r; ++i) {
      const auto value = fixed.find(id);
      cards.push_back({id, r, 200.0f + 90.0f * static_cast<float>(i) + 45.0f * static_cast<float>(r),
                       480.0f - 60.0f * static_cast<float>(r), value == fixed.end() ? -1 : value->second,
                       r == 0 && i < specials, {}, {}});
      rows.back().push_back(id++);
    }
  }
  for (int r = 1; r < base; ++r) {
    for (size_t i = 0; i < rows[r].size(); ++i) {
      TestCard& upper = cards[static_cast<size_t>(rows[r][i])];
      for (int below : {rows[r - 1][i], rows[r - 1][i + 1]}) {
        upper.under.push_back(below);
        cards[static_cast<size_t>(below)].over.push_back(upper.id);
      }
    }
  }
  return LevelXml(cards, stock, reserves, bonus, "", levelNumber);
}

// Loads a level document's "level" element into the board and lets it settle.
inline bool LoadLevelText(QOR::gcBoard& board, const std::string& xml, QOR::gPlayer_Solitaire* player) {
  pugi::xml_document document;
  if (!document.load_string(xml.c_str())) return false;
  const bool active = board.LoadLevel(document.child("level"), player);
  BoardTestWorld::Settle(board);
  return active;
}

// Everything about the board that a move and its undo must leave as it was.
struct BoardState {
  struct Card {
    int id, value, zLayer;
    bool removed, joker, free, inTableau;
    std::string pile;
    bool operator==(const Card&) const = default;
  };
  std::vector<Card> cards;
  std::map<std::string, std::vector<int>> piles;  // ids bottom to top
  std::vector<int> tableau;                       // ids in drawing order
  int reservePile = 0;
  std::vector<int32_t> throws;
  std::map<std::string, int> counters;
  int currentCard = -1;
  bool operator==(const BoardState&) const = default;

  static BoardState Of(QOR::gcBoard& board, const QOR::gPlayer_Solitaire* player, bool withThrows = true) {
    BoardState state;
    QOR::gcDeckPanel& panel = board.GetDeckPanel();
    std::map<const QOR::gcCard*, std::string> where;
    auto list = [&](QOR::gcCardPile& pile, const std::string& name) {
      std::vector<int>& ids = state.piles[name];
      for (const auto& entry : pile.GetEntries()) {
        ids.push_back(entry.card->GetId());
        where[entry.card] = name;
      }
    };
    list(panel.GetStock(), "stock");
    list(panel.GetAbyss(), "abyss");
    for (int32_t i = 0; i < panel.GetSlotCount(); ++i) list(panel.GetSlot(i), "slot" + std::to_string(i));
    const auto& tableau = board.GetTableau();
    for (const QOR::gcCard* card : tableau) state.tableau.push_back(card->GetId());
    for (const QOR::gcCard* card : board.GetDeck().GetCards()) {
      const bool inTableau = std::find(tableau.begin(), tableau.end(), card) != tableau.end();
      state.cards.push_back({card->GetId(), card->GetValue(), card->GetZLayer(), card->IsRemoved(), card->IsJoker(),
                             card->IsFree(), inTableau, where.count(card) ? where[card] : std::string()});
    }
    state.reservePile = panel.GetCurrentReservePile();
    if (withThrows) state.throws = board.GetThrows();
    for (const char* key : {"player_joker_amount", "player_joker_counter", "player_shuffle_amount",
                            "player_shuffle_counter"})
      state.counters[key] = player->GetCounter(key);
    const QOR::gcCard* current = board.GetDeck().GetCurrentCard();
    state.currentCard = current ? current->GetId() : -1;
    return state;
  }

  std::string Describe() const {
    std::ostringstream out;
    for (const Card& c : cards)
      out << c.id << ":v" << c.value << " z" << c.zLayer << (c.removed ? " R" : "") << (c.joker ? " J" : "")
          << (c.free ? " F" : "") << (c.inTableau ? " T" : "") << " " << c.pile << "\n";
    for (const auto& [name, ids] : piles) {
      out << name << ":";
      for (int id : ids) out << " " << id;
      out << "\n";
    }
    out << "tableau:";
    for (int id : tableau) out << " " << id;
    out << "\npass " << reservePile << " throws";
    for (int t : throws) out << " " << t;
    for (const auto& [key, value] : counters) out << " " << key << "=" << value;
    out << " current " << currentCard << "\n";
    return out.str();
  }
};

}  // namespace qor_test
