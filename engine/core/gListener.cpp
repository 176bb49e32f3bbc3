#include "engine/core/gListener.h"

#include "engine/core/JCEventBus.h"

namespace QOR {

gListener::~gListener() {
  if (bus_) bus_->RemoveListener(this);
}

void gListener::Fire(int32_t id) {
  auto found = handlers.find(id);
  if (found == handlers.end()) return;
  // Throws boost::bad_any_cast when the handler takes arguments.
  const auto closure = boost::any_cast<Closure<void()>>(found->second);
  closure();
}

}  // namespace QOR
