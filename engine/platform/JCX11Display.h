#pragma once

namespace QOR {

// Keeps the process running when the X server under SDL's X11 driver goes
// away. Xlib's own answer to a lost connection is to end the process with
// exit(), whose exit handlers then call into the dead connection and wait
// forever for events that never come. Here the loss is only recorded: the
// loop hears it as a close message and ends through the close path, and the
// backend makes no further X call.
class JCX11Display {
 public:
  // Watches the X connection of this SDL window; does nothing when SDL does
  // not run on X11. Call on the thread that made the window.
  static void Watch(void* sdlWindow);

  // True once the connection to the X server was lost. Any thread.
  static bool IsLost();
};

}  // namespace QOR
