#!/usr/bin/env python3
"""Every program the tests and benchmarks start is installed by
scripts/install-deps.sh, so that the test command passes on a fresh machine
and not only where a tool was once installed by hand.

It lists the programs started by:
  - the child processes of the C++ tests and benchmarks (the first argument of
    each ChildProcess run or start, a command of a shell they run with -c),
  - the shell and Python scripts under tests/ and bench/ (each command, each
    subprocess run, the interpreter of the first line),
  - the commands of the tests that CMake adds in tests/ and bench/,
maps each through tests/structure/test_programs.txt (program, Debian package)
and fails when a program is not in that table or its package is neither one
of Debian's essential packages nor named in install-deps.sh.

  check_test_programs.py <source root>
"""
import os
import re
import shlex
import sys

# Debian's essential packages, and those of priority "required" (mawk), are on
# every installation.
ESSENTIAL = {
    "mawk", "base-files", "base-passwd", "bash", "bsdutils", "coreutils", "dash", "debianutils", "diffutils",
    "findutils", "grep", "gzip", "hostname", "init-system-helpers", "libc-bin", "login", "ncurses-bin",
    "perl-base", "sed", "sysvinit-utils", "tar", "util-linux",
}

SHELL_WORDS = {
    "if", "then", "else", "elif", "fi", "for", "while", "until", "do", "done", "case", "esac", "in", "function",
    "return", "local", "export", "set", "unset", "trap", "cd", "exit", "echo", "printf", "read", "shift", "wait",
    "true", "false", "test", "[", "[[", "]]", "]", "source", ".", "eval", "exec", "declare", "break", "continue",
    "!", "{", "}", "(", ")", "time", "command", "kill", "pwd", "type", "let", ":", "readonly", "select",
}


def cpp_programs(text):
    found = []
    # A ChildProcess run or start, or a list of arguments named for one.
    for match in re.finditer(r'(?:\bRun|\bStart)\(\s*\{\s*"([^"]+)"((?:\s*,\s*"(?:[^"\\]|\\.)*")*)', text):
        found.append(match.group(1))
        if os.path.basename(match.group(1)) in ("sh", "bash"):
            rest = re.findall(r'"((?:[^"\\]|\\.)*)"', match.group(2))
            if len(rest) >= 2 and rest[0] == "-c":
                found.extend(shell_commands(rest[1].replace('\\"', '"')))
    for match in re.finditer(r'std::vector<std::string>\s+(?:arguments|command|argv|args)\s*=\s*\{\s*"([^"]+)"', text):
        found.append(match.group(1))
    # Options handed to a helper that starts a known program (Xvfb's own).
    return [program for program in found if not program.startswith("-")]


def shell_commands(text, functions=()):
    """The first word of each simple command of a shell text (heredocs skipped)."""
    found = []
    lines = text.split("\n")
    heredoc = None
    for line in lines:
        if heredoc is not None:
            if line.strip() == heredoc:
                heredoc = None
            continue
        marker = re.search(r"<<-?\s*['\"]?(\w+)['\"]?", line)
        if marker:
            heredoc = marker.group(1)
            line = line[: marker.start()]
        line = re.sub(r"\$\(\(.*?\)\)", "0", line)  # arithmetic, no command
        line = re.sub(r"\d*>&?\s*\S+|\d*<\s*\S+", " ", line)  # redirections
        try:
            words = shlex.split(line, comments=True, posix=True)
        except ValueError:
            words = line.split()
        # Command positions: the start of the line and after an operator.
        expect = True
        for word in words:
            for piece in re.split(r"(\$\(|\(|\)|\||;|&&|\|\||&)", word):
                if piece in ("", None):
                    continue
                if piece in ("$(", "(", "|", ";", "&&", "||", "&"):
                    expect = True
                    continue
                if piece == ")":
                    continue
                if expect:
                    if re.match(r"^\w+=", piece) or piece in SHELL_WORDS:
                        expect = piece in ("if", "then", "else", "elif", "do", "while", "until", "!", "{", "time",
                                           "command", "exec") or bool(re.match(r"^\w+=", piece))
                        continue
                    if piece.startswith("$") or piece.startswith("-") or piece in functions:
                        expect = False
                        continue
                    if re.match(r"^[\w./+-]+$", piece) and not piece.isdigit():
                        found.append(piece)
                    expect = False
    return found


def sourced_functions(path, text, root):
    """The functions of the files a shell script sources ('. "$root/bench/x.sh"'),
    found under the tree's root or beside the script."""
    functions = set()
    for match in re.finditer(r'^\s*(?:\.|source)\s+"?\$\{?\w+\}?/([\w./-]+)"?', text, re.M):
        for candidate in (os.path.join(root, match.group(1)),
                          os.path.join(os.path.dirname(path), os.path.basename(match.group(1)))):
            if os.path.isfile(candidate):
                sourced = open(candidate, encoding="utf-8").read()
                functions.update(re.findall(r"^\s*(\w+)\s*\(\)\s*\{", sourced, re.M))
                break
    return functions


def script_programs(path, text, root="."):
    found = []
    first = text.split("\n", 1)[0]
    if first.startswith("#!"):
        words = first[2:].split()
        if words:
            found.append(words[1] if os.path.basename(words[0]) == "env" and len(words) > 1 else words[0])
    if path.endswith(".sh"):
        functions = set(re.findall(r"^\s*(\w+)\s*\(\)\s*\{", text, re.M)) | sourced_functions(path, text, root)
        found.extend(shell_commands(text, functions))
        # Variables that name a program by its path ("py=/usr/bin/python3").
        found.extend(re.findall(r"^\s*\w+=(/usr/bin/[\w.+-]+|/bin/[\w.+-]+)\b", text, re.M))
    elif path.endswith(".py"):
        for match in re.finditer(r"subprocess\.\w+\(\s*\[\s*([^,\]]+)", text):
            argument = match.group(1).strip()
            if argument == "sys.executable":
                found.append("python3")
            elif argument[:1] in "'\"":
                found.append(argument.strip("'\""))
    return found


def cmake_programs(text):
    found = []
    for match in re.finditer(r"add_test\s*\(.*?COMMAND\s+(\S+)", text, re.S):
        command = match.group(1)
        if "$" not in command:
            found.append(command)
    return found


def install_deps_packages(root):
    text = open(os.path.join(root, "scripts", "install-deps.sh"), encoding="utf-8").read()
    block = re.search(r"packages=\((.*?)\n\)", text, re.S)
    words = set()
    for line in (block.group(1) if block else "").split("\n"):
        words.update(line.split("#", 1)[0].split())
    return words


def read_table(path):
    table = {}
    for number, line in enumerate(open(path, encoding="utf-8"), 1):
        line = line.split("#", 1)[0].strip()
        if not line:
            continue
        parts = line.split()
        if len(parts) not in (2, 3) or (len(parts) == 3 and parts[2] != "by-hand"):
            raise SystemExit(f"{path}:{number}: expected 'program package [by-hand]'")
        table[parts[0]] = (parts[1], len(parts) == 3)
    return table


def main(argv):
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    root = argv[1]
    uses = {}  # program -> the first file that starts it
    for folder in ("tests", "bench"):
        for base, folders, files in os.walk(os.path.join(root, folder)):
            folders[:] = [f for f in folders if f not in ("__pycache__",) and not f.startswith(".")]
            for name in sorted(files):
                path = os.path.join(base, name)
                rel = os.path.relpath(path, root)
                if "/fixtures/" in "/" + rel and name.endswith((".cpp", ".h")):
                    continue  # the checkers' own samples of broken trees
                try:
                    text = open(path, encoding="utf-8").read()
                except (UnicodeDecodeError, OSError):
                    continue
                if name.endswith((".cpp", ".h")):
                    programs = cpp_programs(text)
                elif name.endswith((".sh", ".py")):
                    programs = script_programs(path, text, root)
                elif name in ("tests.cmake", "CMakeLists.txt"):
                    programs = cmake_programs(text)
                else:
                    continue
                for program in programs:
                    uses.setdefault(os.path.basename(program), rel)
    table = read_table(os.path.join(root, "tests", "structure", "test_programs.txt"))
    installed = install_deps_packages(root)
    failures = []
    by_hand = []
    for program in sorted(uses):
        package, manual = table.get(program, (None, False))
        if package is None:
            failures.append(f"{program} (started in {uses[program]}) is not in tests/structure/test_programs.txt")
        elif manual:
            by_hand.append(f"{program} ({package}, {uses[program]})")
        elif package not in ESSENTIAL and package not in installed:
            failures.append(f"{program} (started in {uses[program]}) comes with {package}, "
                            "which scripts/install-deps.sh does not install")
    for failure in failures:
        print(failure, file=sys.stderr)
    if failures:
        return 1
    installed_ones = sorted(program for program in uses if not table[program][1])
    print(f"{len(installed_ones)} programs started by the tests and benchmarks, each installed: "
          f"{', '.join(installed_ones)}")
    if by_hand:
        print(f"installed by hand, to remake a fixture or to compare with: {', '.join(by_hand)}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
