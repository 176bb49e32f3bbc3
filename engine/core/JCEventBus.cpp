#include "engine/core/JCEventBus.h"

#include <algorithm>

#include "engine/core/gPlist.h"

namespace QOR {

JCEventBus::~JCEventBus() {
  for (gListener* listener : listeners_)
    if (listener) listener->bus_ = nullptr;
  for (gListener* listener : pending_) listener->bus_ = nullptr;
}

void JCEventBus::AddListener(gListener* listener) {
  // A listener belongs to one bus at a time; being there already is no error.
  if (!listener || listener->bus_) return;
  listener->bus_ = this;
  if (dispatching_) {
    pending_.push_back(listener);
  } else {
    listeners_.push_back(listener);
  }
}

void JCEventBus::RemoveListener(gListener* listener) {
  if (!listener || listener->bus_ != this) return;
  listener->bus_ = nullptr;
  pending_.erase(std::remove(pending_.begin(), pending_.end(), listener), pending_.end());
  auto found = std::find(listeners_.begin(), listeners_.end(), listener);
  if (found == listeners_.end()) return;
  // A running walk goes by index: leave the slot empty until no delivery runs.
  if (depth_ > 0) {
    *found = nullptr;
  } else {
    listeners_.erase(found);
  }
}

void JCEventBus::Send(int32_t id, bool queued) {
  if (queued) {
    queue_.push_back(id);
    return;
  }
  dispatching_ = true;
  ++depth_;
  try {
    // The count is read again before each step: listeners appended meanwhile
    // (by an inner delivery's ApplyPending) are reached in this delivery.
    for (std::size_t i = 0; i < listeners_.size(); ++i)
      if (gListener* listener = listeners_[i]) listener->Fire(id);
  } catch (...) {
    EndDelivery();
    throw;
  }
  EndDelivery();
}

void JCEventBus::Deliver(int32_t id, std::size_t count) {
  for (std::size_t i = 0; i < count && i < listeners_.size(); ++i)
    if (gListener* listener = listeners_[i]) listener->Fire(id);
}

void JCEventBus::FlushQueued() {
  if (queue_.empty()) return;
  dispatching_ = true;
  ++depth_;
  try {
    // By index: ids queued by a handler are delivered in this same flush. Each id
    // goes to the listeners registered when its walk begins.
    for (std::size_t q = 0; q < queue_.size(); ++q) Deliver(queue_[q], listeners_.size());
  } catch (...) {
    queue_.clear();
    EndDelivery();
    throw;
  }
  EndDelivery();
  queue_.clear();
}

void JCEventBus::SendWithTwoArgs(int32_t id, const char* text, const gPlist* dictionary) {
  SendTyped<const char*, const gPlist*>(id, text, dictionary);
}

void JCEventBus::SendTrophy(int32_t id, bool /*queued*/, G_TROPHY* trophy) { SendTyped<G_TROPHY*>(id, trophy); }

void JCEventBus::SendStep(int32_t id, bool /*queued*/, ::JCTutorialStep* step) {
  SendTyped<::JCTutorialStep*>(id, step);
}

void JCEventBus::SendUInt(int32_t id, bool /*queued*/, unsigned int value) { SendTyped<unsigned int>(id, value); }

void JCEventBus::SendIntVector(int32_t id, bool /*queued*/, std::vector<int>* values) {
  SendTyped<std::vector<int>*>(id, values);
}

void JCEventBus::ApplyPending() {
  listeners_.insert(listeners_.end(), pending_.begin(), pending_.end());
  pending_.clear();
}

void JCEventBus::EndDelivery() {
  ApplyPending();
  dispatching_ = false;
  if (--depth_ == 0) listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), nullptr), listeners_.end());
}

std::size_t JCEventBus::ListenerCount() const {
  return static_cast<std::size_t>(std::count_if(listeners_.begin(), listeners_.end(), [](gListener* l) { return l; }));
}

}  // namespace QOR
