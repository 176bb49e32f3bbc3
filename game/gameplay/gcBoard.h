#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/JS_TRANSFORM3.h"
#include "engine/core/gListener.h"
#include "game/gameplay/gcCard.h"
#include "game/gameplay/gcDeck.h"
#include "game/gameplay/gcDeckPanel.h"
#include "game/gameplay/gcFlightGroup.h"
#include "game/gameplay/gcFlightParams.h"

namespace pugi {
class xml_node;
}

namespace QOR {

class gPlayer_Solitaire;
class gcCard;
class gcCardSheet;
class gcLevelFile;
class gcEditionRules;

// The playing field of one level: the card set, the deck panel, the tableau
// in drawing order, the board's card flights, the bonus choice, the win check
// and the throws of the bowling variant.
//
// The tableau is sorted again only when its order can have changed: a card
// joined it, or one of its cards changed its zLayer or started or ended a
// flight (the cards tell the board, gcCardOrderWatcher). The sort runs before
// the order is next read; a frame at rest so costs no sort, however many cards
// the level holds.
class gcBoard : public gListener, private gcCardOrderWatcher {
 public:
  // The sheet every card draws from (not owned; may be null in tests) and the
  // edition's rules the board, its card set and its deck panel play by (not
  // owned: the gameplay's, which it chooses anew when a level starts).
  gcBoard(gcCardSheet* sheet, const gcEditionRules& rules);
  ~gcBoard();
  gcBoard(const gcBoard&) = delete;
  gcBoard& operator=(const gcBoard&) = delete;

  // "cards_board" (fly_pair, fly_all) and "gameprocess" > "transform" of the
  // gameplay settings document named by the edition, and the deck panel's
  // "cards_deck"; false when the document is missing.
  bool LoadSettings();
  // The same from the document's root element.
  void LoadSettingsFrom(const pugi::xml_node& root);

  // Reads the "level" element (a null node gives an empty level), deals the
  // stock, chooses the bonus cards, shuffles the values and flies the cards
  // in. Every flight of the previous level is forgotten first. Answers
  // active: false, with no level on the board, for a level the level file
  // reader refuses.
  bool LoadLevel(const pugi::xml_node& levelElement, gPlayer_Solitaire* player);
  // Leaves the level: flights forgotten, inactive, panel without level.
  void Unload();

  // 0 inactive, -109 taken by the deck panel or a card, 1 hit nothing (event 20).
  int32_t OnPointerDown(int32_t button);
  void OnPointerMove();
  void Draw();
  void Update();

  // Refused (false) while busy.
  bool Restart();
  bool Rethrow();
  bool Hide(void* object, gcFlightGroup::Function function);
  void SetActive(bool active);
  bool IsActive() const { return active_; }
  void SetInputBlocked(bool blocked) { inputBlocked_ = blocked; }
  bool IsInputBlocked() const { return inputBlocked_; }
  // Cards are in flight (the board's own flights or the deck panel's).
  bool IsBusy() const;
  bool IsFinished() const { return finished_; }

  gcDeck& GetDeck() { return *deck_; }
  const gcEditionRules& GetRules() const { return *rules_; }
  gcDeckPanel& GetDeckPanel() { return *panel_; }
  int32_t GetSpecialCount() const { return specialCount_; }
  int32_t GetThrowTotal() const;
  const std::vector<int32_t>& GetThrows() const { return throws_; }
  int32_t GetRemovedSpecialCount() const;
  // 0 strike, 1 spare, 2 other.
  int32_t GetFrameResult() const;
  void CollectTableauValues(std::vector<int32_t>& out) const;
  gcCard* FindMatchFor(gcCard* card) const;
  void RemoveRemainingSpecials();

  // Throws: the removed specials beyond the running sum; PopThrow takes the
  // newest back (its pass was taken back).
  void RecordThrow();
  bool PopThrow();

  int32_t GetLevelNumber() const { return levelNumber_; }
  int32_t GetStockCount() const { return stockCount_; }
  uint32_t GetBonusCount() const { return bonusCount_; }
  int32_t GetReservePiles() const { return reservePiles_; }
  const std::vector<int32_t>& GetStockValues() const { return stockValues_; }
  const std::vector<gcCard*>& GetReadCards() const { return readCards_; }
  const std::vector<gcCard*>& GetTableau() const { return tableau_; }
  // Per card, how many jokers the reshuffles still standing gave back (their
  // new values took the joker off the card and returned it to the player).
  std::map<const gcCard*, int32_t> CountJokersGivenBack() const;
  const std::vector<gcCard*>& GetSpecialCards() const { return specials_; }
  gcFlightGroup& GetFlightGroup() { return group_; }
  const JS_TRANSFORM3& GetTransform() const { return transform_; }
  gPlayer_Solitaire* GetPlayer() const { return player_; }

  // Fly the tableau out to the deal corners, or in from them to the level
  // places; (object, function) runs when all have landed.
  void FlyOut(bool skipRemoved, void* object, gcFlightGroup::Function function);
  void FlyIn(bool skipRemoved, void* object, gcFlightGroup::Function function);
  // The win check (pair flights' completion, event 14 in chain).
  void CheckWin();

  void LoadResources();
  void ReleaseResources();

 private:
  void ReadLevelAttributes(const gcLevelFile& file);
  void ReadCards(const gcLevelFile& file);
  bool PressCard(int32_t button);
  void ChooseBonusCards();
  void SortTableau();
  // Every reader of the drawing order (update, draw, hover, press) asks first.
  void SortTableauIfChanged();
  void OnCardOrderChanged() override { orderChanged_ = true; }
  // A restored card flies from where it is to its place in the level (back:
  // along the flight back of an undone chain removal).
  void FlyToLevelPlace(gcCard* card, bool back);
  // The tableau in play in the order of the level file: the list that values
  // are collected from and given back to, whatever the drawing order is meanwhile.
  std::vector<gcCard*> TableauInPlay() const;
  void Redeal();
  void FinishRedeal();
  void SendCheckWinWhenIdle();
  void ForgetAllFlights();
  // The card set's cards and every list that points at them (after the flights went).
  void ForgetLevelCards();

  void OnPairRemoved(gcCard* a, gcCard* b);
  void OnPairRestored(gcCard* a, gcCard* b);
  void OnChainCardRemoved(gcCard* card);
  void OnChainCardRestored(gcCard* card);
  void OnChainCardMarkedRemoved();
  void OnDealFromEmptyStock();
  void OnRedeal(std::vector<int>* values);

  static void CompletionFlownIn(void* self);
  static void CompletionFlownInAgain(void* self);
  static void CompletionRedeal(void* self);
  static void CompletionFinishRedeal(void* self);
  static void CompletionCheckWin(void* self);
  static void SendRestoredLanded(void* self, gcCard* card);

  JS_TRANSFORM3 transform_;
  std::vector<int32_t> throws_;
  int32_t throwSum_ = 0;
  const gcEditionRules* rules_;  // not owned
  std::unique_ptr<gcDeck> deck_;
  std::unique_ptr<gcDeckPanel> panel_;
  gPlayer_Solitaire* player_ = nullptr;
  bool active_ = false;
  bool finished_ = false;
  bool inputBlocked_ = false;
  bool winPending_ = false;  // cleared, but waiting for the flights to land
  bool wasBusy_ = false;     // cards flew at the end of the last update
  int32_t levelNumber_ = 0;
  int32_t stockCount_ = 0;
  uint32_t bonusCount_ = 0;
  int32_t specialCount_ = 0;
  int32_t reservePiles_ = 0;
  std::vector<int32_t> stockValues_;
  gcFlightParams flyPair_;
  gcFlightParams flyAll_;
  std::vector<gcCard*> readCards_;  // not owned: the card set owns them
  std::vector<gcCard*> tableau_;
  // A card's zLayer or flight changed since the tableau was last sorted.
  bool orderChanged_ = false;
  std::vector<gcCard*> specials_;
  gcFlightGroup group_;
  std::vector<int32_t> savedValues_;
  // The z layer each removed pair card had before it was raised for its flight.
  std::map<gcCard*, int32_t> raisedZ_;
  // Per reshuffle in pair mode, the slot cards it gathered onto the stock, so
  // that its undo can lay them back.
  std::vector<std::vector<gcCard*>> gatheredByRedeal_;
  // Per reshuffle, the jokers its new values gave back to the player, so that
  // its undo lays them on their cards again (and charges them again).
  std::vector<std::vector<gcCard*>> jokersByRedeal_;
  bool resourcesLoaded_ = false;
};

}  // namespace QOR
