#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/JS_TRANSFORM3.h"
#include "engine/core/JS_VECTOR2.h"
#include "engine/core/gListener.h"
#include "game/gameplay/gcCardPile.h"

namespace pugi {
class xml_node;
}

namespace QOR {

class JC_GUI_OBJECT;
class JC_GUI_WLABEL;
class gPlist;
class gcBoard;
class gcCard;
class gcDeck;
class gcEditionRules;

// The piles below the tableau: the stock ("deck") the player deals from, the
// slots cards are dealt into (copies of the "add" template), the abyss that
// removed slot cards go to, the reserve passes of pair mode, a counter label
// and the two hints drawn on an empty stock.
class gcDeckPanel : public gListener {
 public:
  explicit gcDeckPanel(gcDeck* deck);
  ~gcDeckPanel();
  gcDeckPanel(const gcDeckPanel&) = delete;
  gcDeckPanel& operator=(const gcDeckPanel&) = delete;

  // The board that owns the panel: told when a reserve pass is taken back.
  void SetBoard(gcBoard* board) { board_ = board; }
  gcBoard* GetBoard() const { return board_; }
  gcDeck* GetDeck() const { return deck_; }

  // "cards_deck" of the gameplay settings document named by the edition's
  // "gameplay_settings"; false when there is none.
  bool LoadSettings();
  // The same from a "cards_deck" node.
  void LoadSettingsFrom(const pugi::xml_node& cardsDeck);

  // Level load: stockCount cards with ids 10000 + k, valued from `values`
  // (front first, then dealt), the first listed on top.
  void Deal(int32_t stockCount, const std::vector<int32_t>& values, int32_t reservePiles);
  // The number of slots: 1 in the chain edition, else the player's
  // "player_slots_amount" (at least 1). Cards of slots that go are put back on the stock.
  void SetupSlots();
  // One card from the stock into each slot, in slot order; answers the moved
  // cards (empty, after event 17, when the stock was empty during a level).
  std::vector<gcCard*> TakeFromAddDeck();
  // Takes back exactly the cards a deal moved, newest first, onto the stock.
  void UndoTake(const std::vector<gcCard*>& moved);
  // Pair mode: opens the next reserve pass (the slots gathered onto the stock).
  bool NextReservePile();
  // Takes the last reserve pass back: the gathered cards fly to their slots.
  void UndoNextReservePile();
  // The first slot holding cards sends them to the stock; the next follows
  // when they have landed. False when no slot held cards.
  bool GatherSlots();
  // Before a restart or rethrow.
  void ResetPiles();
  // The slots' cards in the order GatherSlots sends them (each slot from the
  // top down, slots in order): what a gather will have moved.
  std::vector<gcCard*> PlanGather() const;
  // Takes a gather back: of the listed cards, those on the stock fly back to
  // the slots they came from, the last gathered first.
  void ReturnGathered(const std::vector<gcCard*>& gathered);

  bool OnPointerDown(int32_t button);
  void OnHover();
  void Draw();
  void Update();
  void SetBlocked(bool blocked) { blocked_ = blocked; }
  bool IsBlocked() const { return blocked_; }
  // A level is on the board (an empty stock then means a throw).
  void SetLevelLoaded(bool loaded) { levelLoaded_ = loaded; }
  bool IsLevelLoaded() const { return levelLoaded_; }

  int32_t GetCurrentReservePile() const { return currentReservePile_; }
  int32_t GetReservePileCount() const { return reservePileCount_; }
  gcCard* GetFirstSlotTopCard() const;
  void CollectSlotTopCards(std::vector<gcCard*>& out) const;

  gcCardPile& GetStock() { return stock_; }
  gcCardPile& GetAbyss() { return abyss_; }
  gcCardPile& GetSlotTemplate() { return slotTemplate_; }
  int32_t GetSlotCount() const { return static_cast<int32_t>(slots_.size()); }
  gcCardPile& GetSlot(int32_t i) { return *slots_[static_cast<size_t>(i)]; }
  // The pile that lists the card, or null.
  gcCardPile* FindPileOf(const gcCard* card);
  const std::vector<gcCardPile*>& GetDrawOrder() const { return drawOrder_; }
  // Any pile has a card in flight.
  bool IsBusy() const;
  // Every pile forgets its flights (before the cards are destroyed).
  void ClearFlights();
  // Every pile forgets its cards.
  void ClearPiles();
  // The counter text: chain, the stock's count; pair, the passes left.
  std::wstring GetLabelText() const;
  JC_GUI_WLABEL* GetLabel() const { return label_; }
  JC_GUI_OBJECT* GetFinishWidget() const { return finish_; }
  JC_GUI_OBJECT* GetShuffleWidget() const { return shuffle_; }
  const JS_VECTOR2& GetCentre() const { return pos_; }

  void LoadResources();
  void ReleaseResources();

 private:
  // The rules of the card set's edition (pairs without a card set).
  const gcEditionRules& Rules() const;
  void OnPairRemoved(gcCard* a, gcCard* b);
  void OnPairRestored(gcCard* a, gcCard* b);
  void OnChainCardRemoved(gcCard* card);
  void OnChainCardRestored(gcCard* card);
  void OnValueChanged(const char* key, const gPlist* dictionary);
  static void OnGatherLanded(void* self);
  void LayoutSlots();
  void RenewDrawOrder();
  void RenewLabel();
  void PlaceWidgets();

  gcDeck* deck_ = nullptr;
  gcBoard* board_ = nullptr;
  bool blocked_ = false;
  bool levelLoaded_ = false;
  int32_t reservePileCount_ = 1;
  int32_t currentReservePile_ = 1;
  JS_VECTOR2 offsetSlots_;
  JS_VECTOR2 offsetBetweenSlots_;
  JS_VECTOR2 pos_;
  gcCardPile stock_;
  gcCardPile abyss_;
  gcCardPile slotTemplate_;
  std::vector<std::unique_ptr<gcCardPile>> slots_;
  std::vector<gcCardPile*> drawOrder_;
  // The widgets hang on this transform, which lies at the stock's place.
  std::unique_ptr<JS_TRANSFORM3> anchor_;
  std::unique_ptr<JC_GUI_OBJECT> finishWidget_;
  std::unique_ptr<JC_GUI_OBJECT> shuffleWidget_;
  std::unique_ptr<JC_GUI_OBJECT> labelWidget_;
  JC_GUI_OBJECT* finish_ = nullptr;
  JC_GUI_OBJECT* shuffle_ = nullptr;
  JC_GUI_WLABEL* label_ = nullptr;  // labelWidget_ when it is a label
  std::vector<int32_t> stockValues_;
  // Per open reserve pass, the cards it gathered onto the stock.
  std::vector<std::vector<gcCard*>> passes_;
  bool resourcesLoaded_ = false;
};

}  // namespace QOR
