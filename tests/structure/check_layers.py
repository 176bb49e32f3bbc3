#!/usr/bin/env python3
"""Checks that every source file includes only headers of its own layer or lower.

The layers, lowest first, are the folders below; a file may include a header of
its own folder or of any folder of a lower layer. Within a layer, its top folder
and its sub-folders (say engine/media and engine/media/sound) never include each
other both ways, so each sub-folder can be read on its own. Shipped code never
includes the test-support folders (engine/platform/testing, which sees only the
platform layer, engine/media/testing, which sees up to the media layer, and
game/testing, which sees every layer), and only the platform
layer and the test support include SDL, OpenGL or POSIX headers. A library a
layer keeps to itself (its build links it privately: OpenAL and vorbisfile in
the media layer, zlib, minizip and lzo in the core, SDL, OpenGL, X11 and the
image decoders in the platform) is included by that layer's source files only,
never by a header, so no layer above reaches it. Tests follow the
layer they test (tests/core sees up to the core,
tests/game/shell up to the shell); benchmarks may see everything, the tests'
headers too.

Usage: check_layers.py <repository root>   (exit status 1 and one line per fault)
"""
import re
import sys
from pathlib import Path

LAYERS = [
    "engine/platform",
    "engine/core",
    "engine/media",
    "engine/gui",
    "engine/services",
    "game/shell",
    "game/gameplay",
    "game/screens",
    "game/app",
]
TEST_SUPPORT = "engine/platform/testing"
MEDIA_TEST_SUPPORT = "engine/media/testing"
GAME_TEST_SUPPORT = "game/testing"
ALL_TEST_SUPPORT = (TEST_SUPPORT, MEDIA_TEST_SUPPORT, GAME_TEST_SUPPORT)
TOP = len(LAYERS)  # game/main.cpp and anything else in game/ sees every layer

# Headers of the operating system and the window/graphics libraries.
PLATFORM_HEADER = re.compile(
    r"^(SDL[^/]*\.h|SDL2/|GL/|epoxy/|X11/|unistd\.h|sys/|pthread\.h|dirent\.h|fcntl\.h|"
    r"dlfcn\.h|spawn\.h|pwd\.h|signal\.h|poll\.h|termios\.h)")
# Libraries a layer links privately, and that layer (with its test support).
PRIVATE_LIBRARIES = [
    (re.compile(r"^(AL/|vorbis/|ogg/)"), "engine/media"),
    (re.compile(r"^(zlib\.h|minizip/|lzo/)"), "engine/core"),
    (re.compile(r"^(SDL[^/]*\.h|SDL2/|GL/|epoxy/|X11/|png\.h|jpeglib\.h)"), "engine/platform"),
]
HEADER_SUFFIXES = {".h", ".hpp", ".inl"}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc", ".inl"}


def layer_of_header(path):
    """Layer index of an included project path, or None when it is not one."""
    for index, folder in enumerate(LAYERS):
        if path.startswith(folder + "/"):
            return index
    return None


def folder_in_layer(path):
    """(layer index, the layer's top folder or the sub-folder of it holding path), or None."""
    for index, folder in enumerate(LAYERS):
        if path.startswith(folder + "/"):
            below = path[len(folder) + 1:]
            return index, folder + ("/" + below.split("/")[0] if "/" in below else "")
    return None


def rules_for(rel):
    """(highest layer it may include, may it include test support, may it include platform headers)."""
    if rel.startswith(TEST_SUPPORT + "/"):
        return 0, True, True
    if rel.startswith(MEDIA_TEST_SUPPORT + "/"):
        return LAYERS.index("engine/media"), True, True
    if rel.startswith(GAME_TEST_SUPPORT + "/"):
        return TOP, True, True
    for index, folder in enumerate(LAYERS):
        if rel.startswith(folder + "/"):
            return index, False, index == 0
    if rel.startswith("game/"):
        return TOP, False, False
    parts = rel.split("/")
    if parts[0] == "tests":
        name = parts[2] if len(parts) > 2 and parts[1] == "game" else parts[1]
        for index, folder in enumerate(LAYERS):
            if folder.endswith("/" + name):
                return index, True, True
        return TOP, True, True
    if parts[0] in ("bench", "fuzz"):
        return TOP, True, True
    return None


def check(root):
    faults = []
    # (including folder, included folder) of one layer -> the first include that links them
    folder_links = {}
    for top in ("engine", "game", "tests", "bench", "fuzz"):
        base = root / top
        if not base.is_dir():
            continue
        for file in sorted(base.rglob("*")):
            if file.suffix not in SOURCE_SUFFIXES or not file.is_file():
                continue
            rel = file.relative_to(root).as_posix()
            if "/fixtures/" in rel:
                continue
            rules = rules_for(rel)
            if rules is None:
                continue
            highest, test_support_ok, platform_ok = rules
            for number, line in enumerate(file.read_text(errors="replace").splitlines(), 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                bracket, path = match.groups()
                where = f"{rel}:{number}: "
                if bracket == "<":
                    if not platform_ok and PLATFORM_HEADER.match(path):
                        faults.append(where + f"<{path}> is a platform header; only engine/platform may include it")
                        continue
                    if rel.startswith(("engine/", "game/")):
                        for library, owner in PRIVATE_LIBRARIES:
                            if not library.match(path):
                                continue
                            if not rel.startswith(owner + "/"):
                                faults.append(where + f"<{path}> is private to {owner}; only its sources include it")
                            elif file.suffix in HEADER_SUFFIXES:
                                faults.append(where + f"<{path}> is private to {owner}; no header of it includes it")
                    continue
                if any(path.startswith(folder + "/") for folder in ALL_TEST_SUPPORT) and not test_support_ok:
                    faults.append(where + f'"{path}" is test support; shipped code never includes it')
                    continue
                if path.startswith(GAME_TEST_SUPPORT + "/") and rel.startswith(TEST_SUPPORT + "/"):
                    faults.append(where + f'"{path}" is the game\'s test support, above the platform\'s')
                    continue
                # Benchmarks may drive the game through the tests' drivers.
                if path.startswith("tests/") and not rel.startswith(("tests/", "bench/")):
                    faults.append(where + f'"{path}" belongs to the tests')
                    continue
                target = layer_of_header(path)
                if target is not None and target > highest:
                    faults.append(where + f'"{path}" is in {LAYERS[target]}, a higher layer than this file\'s')
                source_folder, target_folder = folder_in_layer(rel), folder_in_layer(path)
                if source_folder and target_folder and source_folder[0] == target_folder[0] \
                        and source_folder[1] != target_folder[1]:
                    folder_links.setdefault((source_folder[1], target_folder[1]), where + f'"{path}"')
    for (source, target), first in sorted(folder_links.items()):
        if source < target and (target, source) in folder_links:
            faults.append(f"{source} and {target} include each other: {first}, and {folder_links[(target, source)]}")
    return faults


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    faults = check(Path(sys.argv[1]))
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
