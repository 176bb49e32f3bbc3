/*
 * Hands card, card-pair and payload-less events to the event bus held by gcGlobals; each call does
 * nothing when no bus is set.
 */
#include "game/gameplay/gcCardEvents.h"

#include "engine/core/JCEventBus.h"
#include "game/shell/gcGlobals.h"

namespace QOR {

void SendCardEvent(int32_t id, gcCard* card) {
  if (JCEventBus* bus = gcGlobals::Instance().GetEventBus()) bus->SendTyped<gcCard*>(id, card);
}

void SendPairEvent(int32_t id, gcCard* first, gcCard* second) {
  if (JCEventBus* bus = gcGlobals::Instance().GetEventBus()) bus->SendTyped<gcCard*, gcCard*>(id, first, second);
}

void SendGameEvent(int32_t id, bool queued) {
  if (JCEventBus* bus = gcGlobals::Instance().GetEventBus()) bus->Send(id, queued);
}

}  // namespace QOR
