/*
 * Test helpers that read an X display. They grab a screen rectangle as packed RGB, find a
 * process's top-level window by _NET_WM_PID, read a window's title, origin and size, and ask a
 * window to close. A last helper writes RGB pixels to a PNG through libpng's simplified API. Every
 * call opens and closes its own Connection, so no X state lasts between calls. X errors are noted
 * per thread and checked with TakeError after the requests that may fail, instead of ending the
 * process.
 */
#include "engine/platform/testing/JCX11Screen.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <png.h>

#include <bit>
#include <cstdio>
#include <memory>
#include <mutex>

namespace QOR {
namespace {

// One connection for one call; X errors are noted for the thread that made
// the request instead of ending the process, as Xlib's default handler would.
// The handler is the process's from the first call on: setting it and putting
// the previous one back around each call would race between threads that read
// screens at once.
class Connection {
 public:
  explicit Connection(const std::string& display) {
    static std::once_flag installed;
    std::call_once(installed, [] { XSetErrorHandler(&Connection::Note); });
    // A failed open leaves display_ null, and each caller checks Get() before making any request.
    display_ = XOpenDisplay(display.c_str());
  }
  ~Connection() {
    if (!display_) return;
    // Waits until the server has processed every outstanding request before the connection is
    // closed.
    XSync(display_, False);
    XCloseDisplay(display_);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  ::Display* Get() const { return display_; }
  // Whether an X error came since the last call, after the requests so far.
  bool TakeError() {
    // The sync makes the server answer every earlier request, so an error from any of them has
    // reached Note before failed_ is read.
    XSync(display_, False);
    const bool had = failed_;
    failed_ = false;
    return had;
  }

 private:
  static int Note(::Display*, XErrorEvent*) {
    failed_ = true;
    return 0;
  }
  // The flag is thread_local, so an error noted for one thread's connection is not taken by
  // another thread's TakeError.
  static inline thread_local bool failed_ = false;
  ::Display* display_ = nullptr;
};

// One channel of a pixel through its mask, scaled to eight bits.
uint8_t Channel(unsigned long pixel, unsigned long mask) {
  // A zero mask has no bits to read, so the channel reads 0.
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  const int bits = std::popcount(mask);
  const unsigned long value = (pixel & mask) >> shift;
  // Masks of eight bits or more keep their top eight bits, so a 10-bit 1023 gives 255. Narrower
  // ones are scaled up: with 5-bit mask 0xF800, value 31 gives 31*255/31 = 255 and value 16 gives
  // 131.
  if (bits >= 8) return static_cast<uint8_t>(value >> (bits - 8));
  return static_cast<uint8_t>(value * 255 / ((1ul << bits) - 1));
}

// A window property as bytes; empty when absent.
std::string Property(::Display* display, Window window, Atom name, Atom type) {
  Atom actualType = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  // Asks for at most 4096 32-bit units (16384 bytes), so a longer value comes back cut short.
  if (XGetWindowProperty(display, window, name, 0, 4096, False, type, &actualType, &format, &count, &after, &data) !=
          Success ||
      !data) {
    return {};
  }
  std::string value;
  // A property of another type or format answers empty, though its data is still freed.
  if (actualType == type && format == 8) value.assign(reinterpret_cast<const char*>(data), count);
  XFree(data);
  return value;
}

}  // namespace

bool GrabScreenRectangle(const std::string& display, int x, int y, int width, int height, std::vector<uint8_t>& rgb,
                         std::string& error) {
  // Cleared first, so every failure leaves rgb empty.
  rgb.clear();
  Connection connection(display);
  ::Display* x11 = connection.Get();
  if (!x11) {
    error = "the display \"" + display + "\" cannot be opened";
    return false;
  }
  const int screen = DefaultScreen(x11);
  // The rectangle must lie wholly on the screen. On a 1280-wide screen, x 100 with width 1200
  // fails because 1300 > 1280.
  if (width <= 0 || height <= 0 || x < 0 || y < 0 || x + width > DisplayWidth(x11, screen) ||
      y + height > DisplayHeight(x11, screen)) {
    error = "the rectangle " + std::to_string(width) + "x" + std::to_string(height) + "+" + std::to_string(x) + "+" +
            std::to_string(y) + " is not inside the screen of " + display;
    return false;
  }
  XImage* image = XGetImage(x11, RootWindow(x11, screen), x, y, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), AllPlanes, ZPixmap);
  // Either an X error or a missing image counts as failure, and an image that did come back is
  // freed.
  if (connection.TakeError() || !image) {
    if (image) XDestroyImage(image);
    error = "the X server refused to give the screen's pixels";
    return false;
  }
  // Three bytes a pixel, rows top first with no padding, so a 2x2 grab is 12 bytes.
  rgb.resize(static_cast<size_t>(width) * height * 3);
  size_t at = 0;
  if (image->bits_per_pixel == 32 && image->byte_order == LSBFirst && image->red_mask == 0xff0000 &&
      image->green_mask == 0xff00 && image->blue_mask == 0xff) {
    // The usual true-colour layout (blue, green, red, pad): bytes, not pixels,
    // through plain pointers (the tests that read the screen again and again
    // run unoptimised, where each vector index is a call).
    uint8_t* out = rgb.data();
    for (int row = 0; row < height; ++row) {
      // Each row starts at its own bytes_per_line offset, which may be larger than 4*width.
      const auto* in = reinterpret_cast<const uint8_t*>(image->data) + static_cast<size_t>(row) * image->bytes_per_line;
      for (const uint8_t* end = in + 4 * static_cast<size_t>(width); in != end; in += 4, out += 3) {
        out[0] = in[2];
        out[1] = in[1];
        out[2] = in[0];
      }
    }
    XDestroyImage(image);
    return true;
  }
  // Any other layout goes through XGetPixel and the masks: slower, but correct for any depth or
  // byte order.
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) {
      const unsigned long pixel = XGetPixel(image, column, row);
      rgb[at++] = Channel(pixel, image->red_mask);
      rgb[at++] = Channel(pixel, image->green_mask);
      rgb[at++] = Channel(pixel, image->blue_mask);
    }
  }
  XDestroyImage(image);
  return true;
}

unsigned long FindProcessWindow(const std::string& display, long pid) {
  Connection connection(display);
  ::Display* x11 = connection.Get();
  if (!x11) return 0;
  // With only_if_exists False the atom is created if the server lacks it, so the lookup yields an
  // atom either way.
  const Atom pidAtom = XInternAtom(x11, "_NET_WM_PID", False);
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  // Only the root's direct children are examined, not their descendants.
  if (!XQueryTree(x11, DefaultRootWindow(x11), &root, &parent, &children, &count)) return 0;
  unsigned long found = 0;
  // Stops at the first match, in the stacking order XQueryTree gives, bottom-most first.
  for (unsigned i = 0; i < count && !found; ++i) {
    XWindowAttributes attributes;
    // Windows that are not viewable are skipped.
    if (!XGetWindowAttributes(x11, children[i], &attributes) || attributes.map_state != IsViewable) continue;
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(x11, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after,
                           &data) == Success &&
        data) {
      // Xlib hands back format-32 property data as an array of long, so it is read as a long even
      // where long is 64 bits.
      if (type == XA_CARDINAL && format == 32 && items == 1 && *reinterpret_cast<const long*>(data) == pid) {
        found = children[i];
      }
      XFree(data);
    }
  }
  if (children) XFree(children);
  connection.TakeError();  // a window that went away meanwhile is simply not it
  return found;
}

std::string WindowTitle(const std::string& display, unsigned long window) {
  Connection connection(display);
  ::Display* x11 = connection.Get();
  if (!x11 || !window) return {};
  // Prefers the UTF-8 _NET_WM_NAME and falls back to the Latin-1 WM_NAME when that is empty or
  // absent.
  std::string title = Property(x11, window, XInternAtom(x11, "_NET_WM_NAME", False), XInternAtom(x11, "UTF8_STRING", False));
  if (title.empty()) title = Property(x11, window, XA_WM_NAME, XA_STRING);
  // Any X error, such as a window id no longer valid, makes the title empty.
  if (connection.TakeError()) return {};
  return title;
}

bool WindowOrigin(const std::string& display, unsigned long window, int& x, int& y) {
  Connection connection(display);
  ::Display* x11 = connection.Get();
  if (!x11 || !window) return false;
  Window child = 0;
  // Translates the window's own 0,0 into root coordinates, which gives the top-left of its client
  // area on screen.
  const Bool done = XTranslateCoordinates(x11, window, DefaultRootWindow(x11), 0, 0, &x, &y, &child);
  return !connection.TakeError() && done;
}

bool WindowSize(const std::string& display, unsigned long window, int& width, int& height) {
  Connection connection(display);
  ::Display* x11 = connection.Get();
  if (!x11 || !window) return false;
  XWindowAttributes attributes{};
  // The size is the window's own inside area, without its border or any frame a window manager
  // adds.
  const Status done = XGetWindowAttributes(x11, window, &attributes);
  if (connection.TakeError() || !done) return false;
  width = attributes.width;
  height = attributes.height;
  return true;
}

bool RequestWindowClose(const std::string& display, unsigned long window) {
  Connection connection(display);
  ::Display* x11 = connection.Get();
  if (!x11 || !window) return false;
  // Builds the ICCCM WM_DELETE_WINDOW client message, the one a window manager sends when the user
  // asks to close a window.
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = static_cast<Window>(window);
  event.xclient.message_type = XInternAtom(x11, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(x11, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With no event mask the event goes to the client that created the window.
  const Status sent = XSendEvent(x11, event.xclient.window, False, NoEventMask, &event);
  // A nonzero status only means the event was converted and sent, not that the program closed.
  return !connection.TakeError() && sent != 0;
}

bool WriteRgbPng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb, std::string& error) {
  // The buffer must hold exactly width*height*3 bytes, so 4x2 needs 24.
  if (width <= 0 || height <= 0 || rgb.size() != static_cast<size_t>(width) * height * 3) {
    error = "no picture to write";
    return false;
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB;
  // Rows are width*3 bytes apart with no padding, and a zero convert_to_8bit has no effect on
  // 8-bit input.
  if (!png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), width * 3, nullptr)) {
    error = path + ": " + image.message;
    // The message is copied into error before png_image_free releases what libpng held for the
    // failed write.
    png_image_free(&image);
    return false;
  }
  return true;
}

}  // namespace QOR
