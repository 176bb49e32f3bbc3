#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace QOR {

// Reads what an X display shows, for the tests that drive the game's real
// binary: its window, found by the process that owns it, and the pixels of
// its place on the screen (with whatever other window lies over it, as a
// player sees it). Each call opens its own connection to the display.

// A rectangle of the screen, three bytes (red, green, blue) a pixel, rows from
// the top; false with the reason in error (no display, a rectangle off the
// screen, a refused read).
bool GrabScreenRectangle(const std::string& display, int x, int y, int width, int height, std::vector<uint8_t>& rgb,
                         std::string& error);

// The first mapped top-level window whose _NET_WM_PID is the process; 0 when
// there is none (yet) or the display cannot be opened.
unsigned long FindProcessWindow(const std::string& display, long pid);

// The window's title (its _NET_WM_NAME, else its WM_NAME); empty when it has
// none or the window or display is gone.
std::string WindowTitle(const std::string& display, unsigned long window);

// Where the window's top-left corner lies on the screen; false when the
// window or display is gone.
bool WindowOrigin(const std::string& display, unsigned long window, int& x, int& y);

// The window's size as the X server has it; false when the window or display
// is gone.
bool WindowSize(const std::string& display, unsigned long window, int& width, int& height);

// Asks the window to close as a window manager does when its close box is
// clicked: the WM_DELETE_WINDOW message of its protocols. False when the
// display cannot be opened or the message was not sent.
bool RequestWindowClose(const std::string& display, unsigned long window);

// Writes pixels as read above to a PNG file; false with the reason in error.
bool WriteRgbPng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb, std::string& error);

}  // namespace QOR
