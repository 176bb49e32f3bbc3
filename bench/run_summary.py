#!/usr/bin/env python3
"""Each figure of a bench/run_all.sh sitting: its median and its range (min to
max) over the repetitions, per benchmark and counter, and the one-minute load
averages logged around each program.

    bench/run_summary.py OUTPUT_FOLDER

The renderer's comparison with SDL, run three times in the sitting, is also
given over all its runs together ("renderer_vs_sdl, all runs")."""
import json
import re
import statistics
import sys
from collections import defaultdict
from pathlib import Path

SKIP = {"name", "family_index", "per_family_instance_index", "run_name", "run_type", "repetitions",
        "repetition_index", "threads", "iterations", "time_unit", "label", "aggregate_name",
        "aggregate_unit", "error_occurred", "error_message"}


def runs(path):
    try:
        data = json.loads(path.read_text())
    except json.JSONDecodeError:
        print(f"## {path.stem}: no complete results (still running, or ended early)")
        return {}
    groups = defaultdict(list)
    for entry in data.get("benchmarks", []):
        if entry.get("run_type") != "iteration":
            continue
        if entry.get("error_occurred"):
            groups[entry["run_name"]].append({"error": entry.get("error_message", "")})
            continue
        groups[entry["run_name"]].append(entry)
    return groups


def show(title, groups):
    print(f"## {title}")
    for name, entries in groups.items():
        errors = [e["error"] for e in entries if "error" in e]
        good = [e for e in entries if "error" not in e]
        unit = good[0].get("time_unit", "") if good else ""
        print(f"{name} (n={len(good)}{', errors: ' + '; '.join(errors) if errors else ''})")
        if not good:
            continue
        for key in good[0]:
            if key in SKIP or not isinstance(good[0][key], (int, float)):
                continue
            values = [e[key] for e in good if isinstance(e.get(key), (int, float))]
            suffix = f" {unit}" if key in ("real_time", "cpu_time") else ""
            print(f"    {key}: {statistics.median(values):.4g}{suffix} "
                  f"({min(values):.4g} to {max(values):.4g})")


def sessions(out):
    """The session program's logs: each session's peak and time, and the
    resident memory after each kind of step over all sessions and rounds."""
    logs = sorted(out.glob("session_*.log"))
    if not logs:
        return
    print("## sessions of play")
    peaks, times, steps = [], [], defaultdict(list)
    for path in logs:
        text = path.read_text()
        peak = re.search(r"peak resident memory: ([0-9.]+)", text)
        took = re.search(r"session: ([0-9.]+) s", text)
        print(f"    {path.stem}: peak {peak.group(1) if peak else '?'} MB, {took.group(1) if took else '?'} s")
        if peak:
            peaks.append(float(peak.group(1)))
        if took:
            times.append(float(took.group(1)))
        for line in text.splitlines():
            found = re.match(r"^\s*\d+\s+([0-9.]+) s\s+rss\s+([0-9.]+) MB\s+peak\s+([0-9.]+) MB\s+(.*)$", line)
            if found:
                steps[found.group(4).strip()].append((float(found.group(2)), float(found.group(3)), path.stem))
    if peaks:
        print(f"    peak: median {statistics.median(peaks)} MB ({min(peaks)} to {max(peaks)})")
    if times:
        print(f"    time: median {statistics.median(times)} s ({min(times)} to {max(times)})")
    for label, values in steps.items():
        rss = [v[0] for v in values]
        print(f"    rss after '{label}': {min(rss)} to {max(rss)} MB (n={len(rss)}), peak then {min(v[1] for v in values)} to {max(v[1] for v in values)} MB")


def main():
    out = Path(sys.argv[1])
    combined = defaultdict(list)
    for path in sorted(out.glob("*.json")):
        groups = runs(path)
        if groups:
            show(path.stem, groups)
        if path.stem.startswith("renderer_vs_sdl_"):
            for name, entries in groups.items():
                combined[name].extend(entries)
    if combined:
        show("renderer_vs_sdl, all runs", combined)
    sessions(out)
    log = out / "uptime.log"
    if log.exists():
        print("## load (one-minute average, before and after each program)")
        loads = []
        for line in log.read_text().splitlines():
            found = re.search(r"^(\S+) (\S+) (start|end) .*load average: ([0-9.]+)", line)
            if found:
                loads.append(float(found.group(4)))
                print(f"    {found.group(1)} {found.group(2)} {found.group(3)}: {found.group(4)}")
            else:
                print(f"    {line}")
        if loads:
            print(f"    over the sitting: {min(loads)} to {max(loads)}, median {statistics.median(loads)}")


if __name__ == "__main__":
    main()
