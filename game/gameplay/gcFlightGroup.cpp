#include "game/gameplay/gcFlightGroup.h"

#include <algorithm>

#include "game/gameplay/gcCard.h"
#include "game/gameplay/gcFlightParams.h"

namespace QOR {

gcFlightGroup::~gcFlightGroup() {
  // A card still in the air would call back into a group that is gone.
  for (gcCard* card : cards_) card->ClearFlights();
}

void gcFlightGroup::AddFlight(gcCard* card, gcFlightParams& params) {
  if (!card) return;
  card->StartFlight(params, nullptr, nullptr, this, &gcFlightGroup::OnLanded);
  cards_.push_back(card);
}

void gcFlightGroup::SetCompletion(void* object, Function function) {
  completionObject_ = object;
  completion_ = function;
}

void gcFlightGroup::QueueCardCallback(void* object, CardFunction function) {
  cardCallbacks_.push_back({object, function});
}

void gcFlightGroup::SetCallback(void* object, Function function, void* cardObject, CardFunction cardFunction) {
  SetCompletion(object, function);
  QueueCardCallback(cardObject, cardFunction);
}

bool gcFlightGroup::IsIdle() {
  if (!cards_.empty()) return false;
  if (!cardCallbacks_.empty()) cardCallbacks_.pop_front();
  RunCompletion();
  return cards_.empty();
}

bool gcFlightGroup::Contains(const gcCard* card) const {
  return std::find(cards_.begin(), cards_.end(), card) != cards_.end();
}

void gcFlightGroup::Clear() {
  std::vector<gcCard*> cards;
  cards.swap(cards_);
  for (gcCard* card : cards) card->ClearFlights();
  cardCallbacks_.clear();
  completion_ = nullptr;
  completionObject_ = nullptr;
}

void gcFlightGroup::Forget(gcCard* card) {
  auto found = std::find(cards_.begin(), cards_.end(), card);
  if (found == cards_.end()) return;
  // Every flight of the card is cut, so every entry of it goes.
  cards_.erase(std::remove(cards_.begin(), cards_.end(), card), cards_.end());
  card->ClearFlights();
  if (cards_.empty()) {
    if (!cardCallbacks_.empty()) cardCallbacks_.pop_front();
    RunCompletion();
  }
}

void gcFlightGroup::OnLanded(void* self, gcCard* card) { static_cast<gcFlightGroup*>(self)->Landed(card); }

void gcFlightGroup::Landed(gcCard* card) {
  auto found = std::find(cards_.begin(), cards_.end(), card);
  // A card this group has forgotten: nothing of it is this group's business.
  if (found == cards_.end()) return;
  card->RecomputeFree();
  if (hook_.function) hook_.function(hook_.object, card);
  cards_.erase(found);
  if (!cardCallbacks_.empty()) {
    const CardCallback callback = cardCallbacks_.front();
    if (callback.function) callback.function(callback.object, card);
  }
  if (cards_.empty()) {
    if (!cardCallbacks_.empty()) cardCallbacks_.pop_front();
    RunCompletion();
  }
}

void gcFlightGroup::RunCompletion() {
  // One shot, taken before it runs: the completion may start new flights here
  // and set a new completion.
  const Function function = completion_;
  void* object = completionObject_;
  completion_ = nullptr;
  completionObject_ = nullptr;
  if (function) function(object);
}

}  // namespace QOR
