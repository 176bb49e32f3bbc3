/*
 * Opens a connection of its own and maps an override-redirect white window over the rectangle on
 * the default screen. It waits for the duration, then unmaps and destroys the window before
 * closing the connection.
 */
#include "engine/platform/testing/JCX11Cover.h"

#include <X11/Xlib.h>

#include <thread>

namespace QOR {

bool CoverScreenRectangle(const std::string& display, int x, int y, int width, int height,
                          std::chrono::milliseconds duration) {
  Display* connection = XOpenDisplay(display.c_str());
  if (!connection) return false;
  const int screen = DefaultScreen(connection);
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;  // no window manager places or decorates it
  attributes.background_pixel = WhitePixel(connection, screen);
  const Window cover = XCreateWindow(connection, RootWindow(connection, screen), x, y, static_cast<unsigned>(width),
                                     static_cast<unsigned>(height), 0, CopyFromParent, InputOutput, CopyFromParent,
                                     CWOverrideRedirect | CWBackPixel, &attributes);
  XMapRaised(connection, cover);
  // The sync makes the server map the window before the sleep starts, so the cover is on screen
  // for the whole duration.
  XSync(connection, False);
  std::this_thread::sleep_for(duration);
  XUnmapWindow(connection, cover);
  XDestroyWindow(connection, cover);
  // The second sync has the unmap and destroy carried out, so the area is uncovered by the time
  // the call returns.
  XSync(connection, False);
  XCloseDisplay(connection);
  return true;
}

}  // namespace QOR
