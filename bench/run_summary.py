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
    data = json.loads(path.read_text())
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


def main():
    out = Path(sys.argv[1])
    combined = defaultdict(list)
    for path in sorted(out.glob("*.json")):
        groups = runs(path)
        show(path.stem, groups)
        if path.stem.startswith("renderer_vs_sdl_"):
            for name, entries in groups.items():
                combined[name].extend(entries)
    if combined:
        show("renderer_vs_sdl, all runs", combined)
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
