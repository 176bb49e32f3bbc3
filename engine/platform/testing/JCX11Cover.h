#pragma once

#include <chrono>
#include <string>

namespace QOR {

// Maps a plain white window over a rectangle of an X display's screen, keeps it
// there for a while and takes it away, as another program's window passing
// over the game's would: without a compositor, the window under it has its
// content back only if it draws it again. Blocks for the whole time; false when
// the display cannot be opened.
bool CoverScreenRectangle(const std::string& display, int x, int y, int width, int height,
                          std::chrono::milliseconds duration);

}  // namespace QOR
