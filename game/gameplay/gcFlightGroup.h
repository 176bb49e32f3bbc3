#pragma once

#include <cstddef>
#include <deque>
#include <vector>

namespace QOR {

class gcCard;
class gcFlightParams;

// A set of card flights that finish together: the board and every card pile
// keep one. Each landing recomputes the card's free mark and calls the front
// queued card callback; when the last card has landed the completion runs
// (once) and the front queued card callback is dropped.
class gcFlightGroup {
 public:
  using Function = void (*)(void* object);
  using CardFunction = void (*)(void* object, gcCard* card);

  gcFlightGroup() = default;
  gcFlightGroup(const gcFlightGroup&) = delete;
  gcFlightGroup& operator=(const gcFlightGroup&) = delete;
  // Stops the flights of the cards still in the air: their hooks point here.
  ~gcFlightGroup();

  // Starts the card's flight from the parameters' start and end transforms
  // (already set by the caller) with this group's landing as its end callback.
  void AddFlight(gcCard* card, gcFlightParams& params);

  // The completion runs once, when the group has no card in flight (at once
  // through IsIdle when it has none); setting it replaces a pending one.
  void SetCompletion(void* object, Function function);
  // Queues a callback that hears every card landing until the group is empty.
  void QueueCardCallback(void* object, CardFunction function);
  // A hook that hears every landing, after the free mark was recomputed and
  // before the queued callback; it stays until replaced.
  void SetLandingHook(void* object, CardFunction function) { hook_ = {object, function}; }
  // Both of the above.
  void SetCallback(void* object, Function function, void* cardObject, CardFunction cardFunction);

  // True when no card is in flight; then also runs a pending completion and
  // drops the front queued card callback.
  bool IsIdle();
  bool HasFlights() const { return !cards_.empty(); }
  bool Contains(const gcCard* card) const;
  const std::vector<gcCard*>& GetCards() const { return cards_; }

  // Forgets every flight, callback and completion; the cards in flight have
  // their flights cleared, so none of their hooks reaches this group again.
  // Called before the cards of a level are destroyed.
  void Clear();
  // Forgets one card (its flights cleared), e.g. before it starts a new flight
  // in another group. The completion runs when that empties the group.
  void Forget(gcCard* card);

 private:
  static void OnLanded(void* self, gcCard* card);
  void Landed(gcCard* card);
  void RunCompletion();

  struct CardCallback {
    void* object = nullptr;
    CardFunction function = nullptr;
  };
  void* completionObject_ = nullptr;
  Function completion_ = nullptr;
  std::deque<CardCallback> cardCallbacks_;
  CardCallback hook_;
  std::vector<gcCard*> cards_;  // not owned
};

}  // namespace QOR
