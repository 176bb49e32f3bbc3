#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/gListener.h"

class JCTutorialStep;  // a step of the game's tutorial; only passed through

namespace QOR {

class G_TROPHY;  // a trophy of the trophy list; only passed through
class gPlist;

// The game-wide event bus: integer event ids delivered to every registered
// listener, at once or queued until FlushQueued. Listeners added during a
// delivery join after it; a destroyed listener leaves the bus. Main thread only.
class JCEventBus {
 public:
  JCEventBus() = default;
  JCEventBus(const JCEventBus&) = delete;
  JCEventBus& operator=(const JCEventBus&) = delete;
  // Listeners are owned elsewhere; they are told the bus is gone.
  ~JCEventBus();

  // Ignored when already registered (here or on another bus); during a delivery
  // the listener waits in the pending additions.
  void AddListener(gListener* listener);
  // Called by a listener's destructor; safe during a delivery.
  void RemoveListener(gListener* listener);

  // Queued: appended to the queue. Otherwise delivered now.
  void Send(int32_t id, bool queued);
  // Delivers every queued id (also those queued meanwhile), then empties the queue.
  void FlushQueued();
  // Delivers now to every listener with a handler for the id; a handler of
  // another signature raises BadClosureCast ("bad cast").
  void SendWithTwoArgs(int32_t id, const char* text, const gPlist* dictionary);
  // The one-argument sends: delivered now whatever the queued flag says.
  void SendTrophy(int32_t id, bool queued, G_TROPHY* trophy);
  void SendStep(int32_t id, bool queued, ::JCTutorialStep* step);
  void SendUInt(int32_t id, bool queued, unsigned int value);
  void SendIntVector(int32_t id, bool queued, std::vector<int>* values);

  // The family of typed sends: delivers now (never queued) to every listener with
  // a handler under the id, which must be a Closure<void(Args...)>. The game's
  // sends with its own types are built on it.
  template <class... Args>
  void SendTyped(int32_t id, Args... args) {
    dispatching_ = true;
    ++depth_;
    try {
      for (std::size_t i = 0; i < listeners_.size(); ++i) {
        gListener* listener = listeners_[i];
        if (!listener) continue;
        auto found = listener->handlers.find(id);
        if (found == listener->handlers.end()) continue;
        const auto* closure = boost::any_cast<Closure<void(Args...)>>(&found->second);
        if (!closure) throw BadClosureCast();
        (*closure)(args...);
      }
    } catch (...) {
      EndDelivery();
      throw;
    }
    EndDelivery();
  }

  void ApplyPending();

  std::size_t ListenerCount() const;
  std::size_t QueuedCount() const { return queue_.size(); }
  bool IsDispatching() const { return dispatching_; }

 private:
  void Deliver(int32_t id, std::size_t count);
  void EndDelivery();

  std::vector<int32_t> queue_;
  std::vector<gListener*> listeners_;  // null: left during a delivery
  std::vector<gListener*> pending_;
  bool dispatching_ = false;
  int depth_ = 0;  // deliveries running, nested ones included: slots are compacted at 0
};

}  // namespace QOR
