#!/usr/bin/python3
"""Runs plist_roundtrip_writer and reads what the engine's codec wrote with
Python's plistlib, comparing every value. Usage: plist_roundtrip_check.py WRITER"""
import datetime
import os
import plistlib
import subprocess
import sys
import tempfile

def expected_common():
    return {
        "int8": 127, "uint8": 255, "uint8_over": 256,
        "int16_min": -32768, "int16_max": 32767, "uint16_over": 65536,
        "int32_min": -2 ** 31, "int32_max": 2 ** 31 - 1,
        "int64_min": -2 ** 63, "int64_max": 2 ** 63 - 1,
        "minus_one": -1,
        "tenth": 0.1, "half_float": 0.5,
        "yes": True, "no": False,
        "data": bytes((i * 13) & 0xFF for i in range(300)),
        "empty_data": b"",
        "date": datetime.datetime(2024, 2, 29, 12, 34, 56),
        "text": "plain ascii text, longer than fifteen",
        "empty_text": "",
        "array": [1, "two", [], {"x": True}],
        "many": {"k%d" % (100 + i): i * i for i in range(20)},
        "nested": {"a": {"b": {"c": 3}}},
    }

def compare(name, got, want):
    if got != want:
        for key in sorted(set(got) | set(want)):
            if got.get(key) != want.get(key):
                print("%s: %r: got %r, want %r" % (name, key, got.get(key), want.get(key)))
        return False
    return True

def main():
    writer = sys.argv[1]
    ok = True
    with tempfile.TemporaryDirectory() as folder:
        subprocess.run([writer, folder], check=True)
        with open(os.path.join(folder, "engine.bplist"), "rb") as f:
            ok &= compare("binary", plistlib.load(f), expected_common())
        want = expected_common()
        want["unicode"] = "Привет, мир — ünïcödé ☃"
        with open(os.path.join(folder, "engine.xml"), "rb") as f:
            ok &= compare("xml", plistlib.load(f), want)
        # plistlib takes 0x5n objects as ASCII: the engine's UTF-8 text there is
        # refused by it, as its UTF-16 objects are by the engine.
        try:
            with open(os.path.join(folder, "engine_unicode.bplist"), "rb") as f:
                plistlib.load(f)
            print("plistlib read non-ASCII text under the ASCII marker")
            ok = False
        except (UnicodeDecodeError, plistlib.InvalidFileException):
            pass
    print("round trip through plistlib: " + ("ok" if ok else "FAILED"))
    return 0 if ok else 1

if __name__ == "__main__":
    sys.exit(main())
