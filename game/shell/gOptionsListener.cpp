#include "game/shell/gOptionsListener.h"

#include "engine/core/Closure.h"

namespace QOR {

namespace {

template <auto Method>
void BindIfFree(gOptionsListener* listener, int32_t id) {
  if (listener->handlers.count(id) == 0) listener->SetHandler(id, Closure<void()>::Bind<Method>(listener));
}

}  // namespace

gOptionsListener::gOptionsListener() {
  BindIfFree<&gOptionsListener::CallSounds>(this, kSoundsChanged);
  BindIfFree<&gOptionsListener::CallMusic>(this, kMusicChanged);
  BindIfFree<&gOptionsListener::CallFullscreen>(this, kFullscreenChanged);
  BindIfFree<&gOptionsListener::CallCursor>(this, kCursorChanged);
  BindIfFree<&gOptionsListener::CallCardBack>(this, kCardBackChanged);
  BindIfFree<&gOptionsListener::CallCardFaces>(this, kCardFacesChanged);
}

}  // namespace QOR
