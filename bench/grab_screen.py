#!/usr/bin/python3
"""Writes the top-left 1024 by 768 of an X display's screen to a PNG file,
read through Xlib in process (no screen grabber to install).

  grab_screen.py <output.png>      (the display is $DISPLAY)
"""
import ctypes
import ctypes.util
import sys

from PIL import Image


class XImage(ctypes.Structure):
    # The leading fields of Xlib's XImage, as far as the masks.
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int),
                ("red_mask", ctypes.c_ulong), ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong)]


def main(argv):
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x11.XGetImage.restype = ctypes.POINTER(XImage)
    x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                              ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    display = x11.XOpenDisplay(None)
    if not display:
        print("grab_screen: the display cannot be opened", file=sys.stderr)
        return 1
    width, height = 1024, 768
    image = x11.XGetImage(display, x11.XDefaultRootWindow(display), 0, 0, width, height, (1 << 64) - 1, 2)  # ZPixmap
    if not image:
        print("grab_screen: the X server gave no picture", file=sys.stderr)
        return 1
    info = image.contents
    if info.bits_per_pixel != 32 or info.red_mask != 0xFF0000 or info.blue_mask != 0xFF:
        print(f"grab_screen: a {info.bits_per_pixel}-bit screen is not read here", file=sys.stderr)
        return 1
    raw = ctypes.string_at(info.data, info.bytes_per_line * height)
    Image.frombuffer("RGB", (width, height), raw, "raw", "BGRX", info.bytes_per_line, 1).save(argv[1])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
