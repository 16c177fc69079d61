#!/usr/bin/env python3
"""Times examples/build_order beside coreutils' tsort on the same input.

Makes a random DAG of 10^5 edges over 3x10^4 values (one "a b" pair a line,
which both programs read), then runs the two programs alternately, each run a
fresh process under GNU time, and prints the median wall time and peak RSS of
each and their ratios. Then adds one edge that closes a cycle and reports
whether both programs say so.

Usage: bench/build_order_vs_tsort.py [--runs N] [--edges N] [--values N]
"""

import os
import random
import statistics
import subprocess
import tempfile
import time

from bench_common import arguments, build, BUILD, ROOT


def make_dag(path, edges, values, seed=12345):
    rng = random.Random(seed)
    rank = list(range(values))
    rng.shuffle(rank)  # the values' order is not a topological order
    seen = set()
    with open(path, "w") as f:
        while len(seen) < edges:
            a, b = rng.randrange(values), rng.randrange(values)
            if a == b:
                continue
            if rank[a] > rank[b]:
                a, b = b, a
            if (a, b) not in seen:
                seen.add((a, b))
                f.write(f"n{a} n{b}\n")
    # the reverse of an edge closes a cycle
    a, b = next(iter(seen))
    return f"n{b} n{a}\n"


def timed(command):
    """Wall seconds (around the whole run, GNU time's own start included, the
    same for both) and peak RSS in KiB (from GNU time) of one run."""
    with tempfile.NamedTemporaryFile(mode="r") as report:
        start = time.perf_counter()
        result = subprocess.run(["/usr/bin/time", "-f", "%M", "-o", report.name, *command],
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        wall = time.perf_counter() - start
        rss = report.read().split()[-1]
    return wall, int(rss), result.returncode, result.stderr.decode(errors="replace")


def main():
    args = arguments(__doc__, runs=21, edges=100000, values=30000)

    build("build_order")
    tool = os.path.join(BUILD, "build_order")
    with tempfile.TemporaryDirectory() as work:
        dag = os.path.join(work, "dag.txt")
        closing = make_dag(dag, args.edges, args.values)
        programs = {"build_order": [tool, dag], "tsort": ["tsort", dag]}
        runs = {name: [] for name in programs}
        for i in range(args.runs):  # alternate, starting with each in turn
            order = list(programs) if i % 2 == 0 else list(reversed(programs))
            for name in order:
                wall, rss, status, _ = timed(programs[name])
                if status != 0:
                    raise SystemExit(f"{name} failed on the DAG")
                runs[name].append((wall, rss))
        print(f"{args.edges:,} edges over {args.values:,} values, median of {args.runs} runs:\n")
        print("| program | wall ms | peak RSS KiB |")
        print("|---|---:|---:|")
        med = {}
        for name, samples in runs.items():
            med[name] = (statistics.median(s[0] for s in samples) * 1e3,
                         statistics.median(s[1] for s in samples))
            print(f"| {name} | {med[name][0]:.0f} | {med[name][1]:.0f} |")
        bo, ts = med["build_order"], med["tsort"]
        print(f"\nbuild_order / tsort: wall {bo[0] / ts[0]:.2f}, peak RSS {bo[1] / ts[1]:.2f}")

        cyclic = os.path.join(work, "cyclic.txt")
        with open(dag) as src, open(cyclic, "w") as dst:
            dst.write(src.read() + closing)
        for name, command in (("build_order", [tool, cyclic]), ("tsort", ["tsort", cyclic])):
            _, _, status, err = timed(command)
            print(f"\n{name} on the cyclic file: exit {status}; "
                  f"{err.splitlines()[0][:100] if err else '(nothing on stderr)'}")


if __name__ == "__main__":
    main()
