#!/usr/bin/env python3
"""The layer checker must refuse each broken tree below and accept the clean one."""
import subprocess
import sys
import tempfile
from pathlib import Path

CHECKER = Path(__file__).with_name("check_layers.py")

# (name, {file: text}, should pass)
CASES = [
    ("clean", {
        "engine/core/A.cpp": '#include "engine/core/A.h"\n#include "engine/platform/P.h"\n#include <vector>\n',
        "engine/media/B.cpp": '#include "engine/core/A.h"\n',
        "game/main.cpp": '#include "game/app/G.h"\n',
        "tests/core/A_test.cpp": '#include "engine/platform/testing/T.h"\n#include "tests/core/F.h"\n',
        "tests/game/shell/S_test.cpp": '#include "game/shell/S.h"\n',
        "engine/platform/W.cpp": '#include <SDL.h>\n#include <unistd.h>\n',
        "game/testing/W.cpp": '#include "game/app/G.h"\n#include "engine/platform/testing/T.h"\n#include <unistd.h>\n',
        "tests/game/shell/W_test.cpp": '#include "game/testing/W.h"\n',
        "engine/media/testing/R.cpp": '#include "engine/media/drawing/D.h"\n#include "engine/platform/testing/T.h"\n',
        "tests/gui/R_test.cpp": '#include "engine/media/testing/R.h"\n',
        "bench/B_bench.cpp": '#include "game/testing/W.h"\n',
        "bench/S.cpp": '#include "tests/GameProcess.h"\n',
        "fuzz/F_fuzz.cpp": '#include "game/testing/W.h"\n',
        "engine/media/sound/S.cpp": "#include <AL/al.h>\n#include <vorbis/vorbisfile.h>\n",
        "engine/core/Z.cpp": "#include <zlib.h>\n#include <minizip/unzip.h>\n#include <lzo/lzo1x.h>\n",
        "engine/platform/testing/G.cpp": "#include <epoxy/gl.h>\n",
        "tests/media/S_test.cpp": "#include <AL/alext.h>\n",
    }, True),
    ("a header of the media layer includes OpenAL", {"engine/media/sound/S.h": "#include <AL/alc.h>\n"}, False),
    ("the gui includes OpenAL", {"engine/gui/W.cpp": "#include <AL/al.h>\n"}, False),
    ("a header of the core includes zlib", {"engine/core/Z.h": "#include <zlib.h>\n"}, False),
    ("the game includes minizip", {"game/shell/S.cpp": "#include <minizip/unzip.h>\n"}, False),
    ("a header of the platform includes SDL", {"engine/platform/W.h": "#include <SDL.h>\n"}, False),
    ("core includes media", {"engine/core/A.cpp": '#include "engine/media/drawing/JCRenderer.h"\n'}, False),
    ("header of the gui includes the shell", {"engine/gui/W.h": '  #  include "game/shell/S.h"\n'}, False),
    ("core includes SDL", {"engine/core/A.cpp": "#include <SDL.h>\n"}, False),
    ("media includes a POSIX header", {"engine/media/A.cpp": "#include <sys/stat.h>\n"}, False),
    ("game includes test support", {"game/main.cpp": '#include "engine/platform/testing/JCTestPlatform.h"\n'}, False),
    ("game includes the game's test support", {"game/app/G.cpp": '#include "game/testing/W.h"\n'}, False),
    ("engine includes the game's test support", {"engine/core/A.cpp": '#include "game/testing/W.h"\n'}, False),
    ("game includes the media's test support", {"game/app/G.cpp": '#include "engine/media/testing/R.h"\n'}, False),
    ("media test support includes the gui", {"engine/media/testing/R.cpp": '#include "engine/gui/W.h"\n'}, False),
    ("core test includes the media's test support",
     {"tests/core/A_test.cpp": '#include "engine/media/testing/R.h"\n'}, False),
    ("platform test support includes the game's", {"engine/platform/testing/T.cpp": '#include "game/testing/W.h"\n'},
     False),
    ("engine includes a test fixture", {"engine/core/A.cpp": '#include "tests/core/ResourceFixture.h"\n'}, False),
    ("game test support includes a test fixture", {"game/testing/W.cpp": '#include "tests/GameProcess.h"\n'}, False),
    ("core test includes media", {"tests/core/A_test.cpp": '#include "engine/media/sound/JCSound.h"\n'}, False),
    ("shell test includes gameplay", {"tests/game/shell/S_test.cpp": '#include "game/gameplay/C.h"\n'}, False),
    ("sub-folders of a layer include one way", {
        "engine/media/sound/S.cpp": '#include "engine/media/sound/S.h"\n#include "engine/media/drawing/D.h"\n',
        "engine/media/R.cpp": '#include "engine/media/sound/S.h"\n#include "engine/media/drawing/D.h"\n',
    }, True),
    ("two sub-folders of a layer include each other", {
        "engine/media/sound/S.cpp": '#include "engine/media/drawing/D.h"\n',
        "engine/media/drawing/D.h": '#include "engine/media/sound/S.h"\n',
    }, False),
    ("a layer's top folder and its sub-folder include each other", {
        "engine/media/R.cpp": '#include "engine/media/sound/S.h"\n',
        "engine/media/sound/S.cpp": '#include "engine/media/R.h"\n',
    }, False),
]


def main():
    failures = 0
    for name, files, should_pass in CASES:
        with tempfile.TemporaryDirectory() as folder:
            root = Path(folder)
            for rel, text in files.items():
                (root / rel).parent.mkdir(parents=True, exist_ok=True)
                (root / rel).write_text(text)
            result = subprocess.run([sys.executable, str(CHECKER), str(root)], capture_output=True, text=True)
            passed = result.returncode == 0
            if passed != should_pass:
                failures += 1
                print(f"FAIL {name}: checker {'accepted' if passed else 'refused'} it\n{result.stdout}")
    print(f"{len(CASES) - failures} of {len(CASES)} trees judged right")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
