#!/usr/bin/env python3
"""Records the invoking user's save folder of the game before the tests and
compares it after them: no test may write, add or remove a player's saves.

  check_user_saves.py record <state file>
  check_user_saves.py compare <state file>

The save folder is $XDG_DATA_HOME/Tarnisk (by default ~/.local/share/Tarnisk),
every edition's saves below it. Each file is noted with its size and its time
of change; a folder that does not exist is noted as such and must still not
exist after.
"""
import json
import os
import sys


def save_folder():
    data = os.environ.get("XDG_DATA_HOME") or ""
    if not os.path.isabs(data):
        data = os.path.join(os.path.expanduser("~"), ".local", "share")
    return os.path.join(data, "Tarnisk")


def snapshot(folder):
    if not os.path.lexists(folder):
        return None
    entries = {}
    for base, folders, files in os.walk(folder):
        for name in sorted(folders + files):
            path = os.path.join(base, name)
            info = os.lstat(path)
            entries[os.path.relpath(path, folder)] = [info.st_size, info.st_mtime_ns, oct(info.st_mode)]
    return entries


def main(argv):
    if len(argv) != 3 or argv[1] not in ("record", "compare"):
        print(__doc__, file=sys.stderr)
        return 2
    folder = save_folder()
    now = snapshot(folder)
    if argv[1] == "record":
        with open(argv[2], "w", encoding="utf-8") as out:
            json.dump({"folder": folder, "entries": now}, out)
        print(f"{folder}: {'absent' if now is None else str(len(now)) + ' entries'} recorded")
        return 0
    with open(argv[2], encoding="utf-8") as state:
        before = json.load(state)
    if before["folder"] != folder:
        print(f"the save folder was {before['folder']} when recorded, now {folder}", file=sys.stderr)
        return 1
    was = before["entries"]
    if was == now:
        print(f"{folder}: untouched by the tests")
        return 0
    print(f"{folder}: changed while the tests ran", file=sys.stderr)
    if was is None or now is None:
        print(f"  it {'appeared' if was is None else 'went away'}", file=sys.stderr)
        for name in sorted((now or was or {}).keys()):
            print(f"  {name}", file=sys.stderr)
        return 1
    for name in sorted(set(was) | set(now)):
        if name not in now:
            print(f"  removed: {name}", file=sys.stderr)
        elif name not in was:
            print(f"  added: {name} ({now[name][0]} bytes)", file=sys.stderr)
        elif was[name] != now[name]:
            print(f"  changed: {name} (size {was[name][0]} -> {now[name][0]})", file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
