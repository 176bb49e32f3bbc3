/*
 * Wires the six option events of the event bus to the listener's forwarding slots at construction,
 * each through BindIfFree, so that any id that already has a handler keeps it.
 */
#include "game/shell/gOptionsListener.h"

#include "engine/core/Closure.h"
#include "game/shell/gcGameEvents.h"

namespace QOR {

namespace {

template <auto Method>
void BindIfFree(gOptionsListener* listener, int32_t id) {
  // An id already present in handlers keeps its handler; SetHandler is reached only for ids that
  // are free.
  if (listener->handlers.count(id) == 0) listener->SetHandler(id, Closure<void()>::Bind<Method>(listener));
}

}  // namespace

gOptionsListener::gOptionsListener() {
  BindIfFree<&gOptionsListener::CallSounds>(this, kEventSoundsChanged);
  BindIfFree<&gOptionsListener::CallMusic>(this, kEventMusicChanged);
  BindIfFree<&gOptionsListener::CallFullscreen>(this, kEventFullscreenChanged);
  BindIfFree<&gOptionsListener::CallCursor>(this, kEventCursorChanged);
  BindIfFree<&gOptionsListener::CallCardBack>(this, kEventCardBackChanged);
  BindIfFree<&gOptionsListener::CallCardFaces>(this, kEventCardFacesChanged);
}

}  // namespace QOR
