#!/usr/bin/env python3
"""Builds the Release preset and prints the edge-list throughput table.

For int and string values at 10^6 edges: prepares one edge list, then runs
every case of io_bench in a fresh process, the cases in a rotating order,
--runs times, and prints median wall time, MB/s and edges/s beside the
floors: reading the same file into a vector of lines, writing the same bytes
with one fwrite, and (the container's own floor for writing) one walk of the
edge map.

Usage: bench/io_run.py [--runs N] [--edges N]
"""

import os
import statistics
import subprocess
import tempfile

from bench_common import arguments, build, ROOT

BENCH = os.path.join(ROOT, "build", "gcc-release", "bench", "io_bench")
CASES = ["read", "read_floor", "write_loaded", "write_random", "write_floor", "walk_loaded",
         "walk_random"]


def main():
    args = arguments(__doc__, runs=9, edges=1000000)
    build("io_bench")

    print(f"{args.edges:,} edges, median of {args.runs} runs, each a fresh process; "
          "MB/s and edges/s from wall time.\n")
    print("| node type | case | wall ms | CPU ms | MB/s | edges/s | / floor |")
    print("|---|---|---:|---:|---:|---:|---:|")
    for node_type in ("int", "string"):
        with tempfile.TemporaryDirectory() as work:
            path = os.path.join(work, "edges.txt")
            base = [BENCH, "--type", node_type, "--edges", str(args.edges), "--file", path]
            subprocess.run(base + ["--case", "prepare"], check=True)
            wall = {c: [] for c in CASES}
            cpu = {c: [] for c in CASES}
            size = 0
            for r in range(args.runs):
                for i in range(len(CASES)):
                    case = CASES[(i + r) % len(CASES)]
                    out = subprocess.run(base + ["--case", case], check=True, capture_output=True,
                                         text=True).stdout.split()
                    wall[case].append(float(out[1]))
                    cpu[case].append(float(out[2]))
                    size = int(out[3])
        med = {c: statistics.median(wall[c]) for c in CASES}
        floors = {"read": "read_floor", "write_loaded": "write_floor",
                  "write_random": "write_floor"}
        for case in CASES:
            ms = med[case]
            ratio = f"{ms / med[floors[case]]:.2f}" if case in floors else ""
            print(f"| {node_type} | {case} | {ms:.1f} | {statistics.median(cpu[case]):.1f} | "
                  f"{size / 1e6 / (ms / 1e3):.0f} | {args.edges / (ms / 1e3) / 1e6:.1f} M | "
                  f"{ratio} |")


if __name__ == "__main__":
    main()
