#pragma once

#include <cstdint>

namespace QOR {

// The game's event ids on the event bus: the one list that every sender and
// listener of the game uses. "At once" events are dispatched immediately,
// "queued" ones wait for the game controller's next flush.
enum gcGameEvent : int32_t {
  // 0 to 5: an option changed (see gOptionsListener), at once, no payload.
  kEventSoundsChanged = 0,
  kEventMusicChanged = 1,
  kEventFullscreenChanged = 2,
  kEventCursorChanged = 3,
  kEventCardBackChanged = 4,
  kEventCardFacesChanged = 5,
  kEventTutorialStepStarted = 6,    // tutorial object, at once, payload the step
  kEventTutorialStepHidden = 7,     // tutorial object, at once, payload the step
  kEventTutorialStepCompleted = 8,  // tutorial object, at once, payload the step
  kEventTutorialFinished = 9,       // tutorial object, at once
  kEventPurchaseSucceeded = 10,     // game controller, queued
  kEventLevelLoaded = 11,           // board: loaded or re-dealt, queued
  kEventCardsFlownInFirst = 12,     // board: flown in after load/restart/rethrow, queued (before 13)
  kEventCardsFlownIn = 13,          // board: flown in (also after a reshuffle), queued
  kEventChainCardMarkedRemoved = 14,  // card set, chain only, queued
  kEventLevelCleared = 15,          // board, queued
  kEventDealTakenBack = 16,         // take command's undo, at once
  kEventDealFromEmptyStock = 17,    // deck panel, at once
  kEventValueChanged = 18,          // game controller, gameplay: payload key and dictionary, at once
  kEventNextLevel = 19,             // gameplay, queued
  kEventClickHitNothing = 20,       // board, at once
  kEventMoneyBonus = 21,            // bonus HUD, at once, payload unsigned amount
  kEventRestoredCardLanded = 22,    // board, at once, payload card
  kEventReshuffle = 23,             // shuffle command (or its undo with the saved values), at once
  kEventJokerUsed = 24,             // joker command, queued
  kEventDealBegins = 25,            // deck panel, at once
  kEventDealEnded = 26,             // deck panel, queued
  kEventCardSelected = 27,          // card set (pair), at once, payload card
  kEventPairFound = 28,             // card set, at once, two cards
  kEventPairRemoved = 29,           // card set, at once, two cards
  kEventPairRestored = 30,          // card set, at once, two cards
  kEventChainCardRestored = 31,     // card set, at once, card
  // 32 is not used.
  kEventCardCompared = 33,          // card set, at once, card
  kEventChainMatch = 34,            // card set, at once, card
  kEventChainCardRemoved = 35,      // card set, at once, card
  // board: the undo of a reserve pass took its throw back, at once, no payload;
  // the bowling display drops its last throw with it
  kEventThrowTakenBack = 36,
};

}  // namespace QOR
