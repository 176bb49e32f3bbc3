#pragma once

#include <cstdint>
#include <map>

#include <boost/any.hpp>

#include "engine/core/Closure.h"

namespace QOR {

class JCEventBus;

// The base of every event-bus listener, embedded in the listening class: per
// event id one bound callback, held type-erased. A listener leaves every bus it
// joined when it is destroyed, so a deleted listener is never called.
class gListener {
 public:
  gListener() = default;
  // Handlers are bound to this very object and bus membership is per object:
  // neither can be copied.
  gListener(const gListener&) = delete;
  gListener& operator=(const gListener&) = delete;
  ~gListener();

  // Stores the handler for an id, replacing one there.
  template <class Signature>
  void SetHandler(int32_t id, Closure<Signature> closure) {
    handlers[id] = closure;
  }

  // Calls the handler of no arguments registered under the id, if any. A handler
  // of another signature raises boost::bad_any_cast.
  void Fire(int32_t id);

  // Event id -> Closure<...>; at most one handler per id.
  std::map<int32_t, boost::any> handlers;

 private:
  friend class JCEventBus;
  JCEventBus* bus_ = nullptr;  // the bus this listener is registered with
};

}  // namespace QOR
