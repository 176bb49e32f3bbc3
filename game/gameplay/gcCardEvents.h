#pragma once

#include <cstdint>

#include "engine/core/Closure.h"

namespace QOR {

class gcCard;

// The payloads of the card set's events on the event bus: a handler of a
// one-card event (22, 27, 31, 33, 34, 35) is a gcCardHandler, of a two-card
// event (28, 29, 30) a gcPairHandler:
//   SetHandler(kEventPairRemoved, gcPairHandler::Bind<&gcBoard::OnPairRemoved>(this));
using gcCardHandler = Closure<void(gcCard*)>;
using gcPairHandler = Closure<void(gcCard*, gcCard*)>;

// Send at once through the game's event bus (nothing when there is none).
void SendCardEvent(int32_t id, gcCard* card);
void SendPairEvent(int32_t id, gcCard* first, gcCard* second);
// A payload-less event, queued or at once.
void SendGameEvent(int32_t id, bool queued);

}  // namespace QOR
