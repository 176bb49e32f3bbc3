#pragma once

#include <cstdint>

#include "engine/core/gListener.h"

namespace QOR {

// The base of everything that hears the option events of the event bus
// (kEventSoundsChanged to kEventCardFacesChanged of gcGameEvents.h: the game
// controller, the card set). The base versions do nothing.
class gOptionsListener : public gListener {
 public:
  // Binds the six events to the slots below, each id only when it has no
  // handler yet.
  gOptionsListener();
  virtual ~gOptionsListener() = default;

  virtual void OnSoundsChanged() {}
  virtual void OnMusicChanged() {}
  virtual void OnFullscreenChanged() {}
  virtual void OnCursorChanged() {}
  virtual void OnCardFacesChanged() {}
  virtual void OnCardBackChanged() {}

 private:
  // The slots are reached through these, so that a derived class's override
  // is the one called.
  void CallSounds() { OnSoundsChanged(); }
  void CallMusic() { OnMusicChanged(); }
  void CallFullscreen() { OnFullscreenChanged(); }
  void CallCursor() { OnCursorChanged(); }
  void CallCardFaces() { OnCardFacesChanged(); }
  void CallCardBack() { OnCardBackChanged(); }
};

}  // namespace QOR
