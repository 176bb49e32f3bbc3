#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/JCPropertyMap.h"
#include "engine/core/JS_TRANSFORM3.h"
#include "engine/core/JS_VECTOR2.h"
#include "engine/core/JS_VECTOR3.h"
#include "game/gameplay/gcFlightGroup.h"
#include "game/gameplay/gcFlightParams.h"

namespace pugi {
class xml_node;
}

namespace QOR {

class G_SPRITE;
class gcCard;

// A place where cards lie in a fanned row: the stock, a slot, the abyss. Its
// look comes from its properties ("position", "shift_one", "shift_first",
// "max_draw_cards", "back_sprite", "debug_name", "is_face"). Cards are owned by
// the card set; a pile only lists them, bottom to top, each with the pile it
// came from (null for a card dealt or removed into it).
class gcCardPile : public JCPropertyMap {
 public:
  // Property keys.
  static constexpr const char* kPosition = "position";
  static constexpr const char* kShiftOne = "shift_one";
  static constexpr const char* kShiftFirst = "shift_first";
  static constexpr const char* kMaxDrawCards = "max_draw_cards";
  static constexpr const char* kBackSprite = "back_sprite";
  static constexpr const char* kDebugName = "debug_name";
  static constexpr const char* kIsFace = "is_face";

  struct Entry {
    gcCard* card = nullptr;
    gcCardPile* origin = nullptr;  // the pile it came from (null: dealt or removed here)
    // The origins it had before, oldest first: ReturnTo gives the last back,
    // so that any chain of moves can be taken back one by one.
    std::vector<gcCardPile*> earlier;
  };

  explicit gcCardPile(const std::string& name = std::string());
  // A copy of the template: properties, flight parameters and back image, no
  // cards and no flights.
  gcCardPile(const gcCardPile& other);
  gcCardPile& operator=(const gcCardPile&) = delete;
  ~gcCardPile() override;

  // The property defaults.
  void Init(const std::string& name);
  // Child "fly_property" (flight parameters), child "params" ("key"/"value"
  // pairs), then the back image named by "back_sprite" (a resource key).
  void Load(const pugi::xml_node& node);

  // Instantly on top at the next place, angle 0, origin null; the card's free
  // mark becomes this pile's "is_face".
  void AddCard(gcCard* card);
  // The top card flies to the target's next place; null when empty.
  gcCard* MoveTopCardTo(gcCardPile& target);
  // The card (wherever it lies in this pile) flies to the target's next place
  // with this pile's flight parameters; the target lists it with this pile as
  // origin and its flight group carries the flight. False when the card is not here.
  bool MoveCardTo(gcCard* card, gcCardPile& target);
  // A card from outside the piles (a tableau card) flies onto this pile's top
  // from its present transform, ending at angle 0 with the given turnover.
  void FlyCardIn(gcCard* card, const JS_VECTOR3& turnover);
  // Instantly from this pile into the target (the abyss), which lists it with
  // this pile as origin. False when the card is not here.
  bool TakeCard(gcCard* card, gcCardPile& target);
  // From this pile (the abyss) back to its origin, flying; false when the card
  // is not here or has no origin.
  bool ReturnCard(gcCard* card);
  void ReturnAll();
  // The cards leave from the top down, card i delayed by i x step seconds, to
  // their places in the target (which lists them with this pile as origin);
  // (object, function) runs when all have landed. This pile is empty afterwards.
  void GatherInto(gcCardPile& target, float step, void* object, gcFlightGroup::Function function);
  // Takes a move back: the card flies from this pile to the target, which
  // lists it with the origin it had there before it came here. False when
  // the card is not here.
  bool ReturnTo(gcCard* card, gcCardPile& target);
  // Every card, bottom first, instantly onto the target (free mark = the
  // target's "is_face"), without origin.
  void MoveAllInstantly(gcCardPile& target);
  // Every card the pile holds and that is not on its way here shows the side
  // the pile shows ("is_face"), as a card laid on it does: a card set back to
  // its level record counts as free, and a stock must not show its faces.
  void LayCardsAsPile();
  // Takes the entries without origin off the pile (the tableau cards that a
  // chain removal sent here), leaving the others where they are.
  void DropDealtFromTableau();

  gcCard* TopCard() const;
  int32_t Count() const { return static_cast<int32_t>(entries_.size()); }
  gcCard* PopTop();
  // Forgets every card and flight.
  void Clear();
  // Takes the card's entry off the pile (no flight); false when absent.
  bool Remove(gcCard* card);
  bool Contains(const gcCard* card) const;
  // The card's entry, or null.
  const Entry* FindEntry(const gcCard* card) const;
  const std::vector<Entry>& GetEntries() const { return entries_; }

  // Moves the pile, its back image and every card lying in it.
  void SetPosition(const JS_VECTOR2& position);
  JS_VECTOR2 GetPosition() const;
  // Where the n-th card (from 0) lies.
  JS_VECTOR2 CardPlace(int32_t n) const;
  bool IsFace() const;

  // The top card's face is under the pointer or, when empty, the pointer lies
  // on the back image's rectangle centred on the position.
  bool IsClicked() const;
  // Each drawn card's press from the bottom up until one takes it.
  bool PressCards(int32_t button);
  // The drawn cards from the top down until one answers true.
  bool HoverCards();
  void DrawBack() const;
  // With "is_face" only the top "max_draw_cards" cards.
  void DrawCards() const;
  void Update();
  // The top card is flying.
  bool IsTopFlying() const;
  bool IsBusy() const { return group_.HasFlights(); }

  gcFlightParams& GetFlightParams() { return params_; }
  gcFlightGroup& GetFlightGroup() { return group_; }
  G_SPRITE* GetBackImage() const { return back_.get(); }
  void LoadResources();
  void ReleaseResources();

 private:
  void PlaceCard(gcCard* card, int32_t n) const;
  // The entry's card leaves this pile, flying, and arrives in the target as `arriving`.
  void Fly(const Entry& entry, gcCardPile& target, Entry arriving);
  // A card no longer in this pile flies to the target's next place and arrives as `arriving`.
  void Launch(gcCard* card, gcCardPile& target, Entry arriving);
  // The first entry drawn: with "is_face" only the top "max_draw_cards".
  size_t FirstDrawn() const;
  // A card that lands here is laid like an instant one: free mark "is_face",
  // flip angles back to 0.
  static void OnCardLanded(void* self, gcCard* card);
  void LoadBackImage();

  gcFlightParams params_;
  gcFlightGroup group_;
  std::unique_ptr<G_SPRITE> back_;
  std::unique_ptr<JS_TRANSFORM3> backTransform_;
  std::vector<Entry> entries_;
  bool resourcesLoaded_ = false;
};

}  // namespace QOR
