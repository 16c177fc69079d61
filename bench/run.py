#!/usr/bin/env python3
"""Builds the Release preset, runs every benchmark and prints one Markdown table.

For each operation, node type and size: the median time per operation of
graph<T> and of the std::map<std::pair<T, T>, int> baseline, and their ratio.
Every case runs in a fresh process, so no case inherits another's heap or cache
state; the whole table is measured twice, once running the graph case of each
pair first and once the baseline first, to show that the order does not move
the ratios.
Then heap bytes per edge, and whole runs of gmain against a trivial program.

Usage: bench/run.py [--repetitions N] [--min-time S] [--max-edges N] [--runs N]
"""

import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

from bench_common import build, BUILD, ROOT


def bench_command(args, *extra):
    return [os.path.join(BUILD, "bench", "graph_bench"), f"--max_edges={args.max_edges}", *extra]


def run_case(args, name):
    """Runs one case in a fresh process; returns its median ns per operation."""
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        subprocess.run(bench_command(args, f"--benchmark_filter=^{name}$",
                                     f"--benchmark_repetitions={args.repetitions}",
                                     f"--benchmark_min_time={args.min_time}",
                                     f"--benchmark_out={out.name}",
                                     "--benchmark_out_format=json"),
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        report = json.load(open(out.name))
    wanted = "iteration" if args.repetitions == 1 else "aggregate"
    rates = [b["items_per_second"] for b in report["benchmarks"]
             if b["run_type"] == wanted and b.get("aggregate_name", "median") == "median"]
    return 1e9 / rates[0]


def run_benchmarks(args, baseline_first):
    """Returns {(op, type, impl, edges): median ns per operation}, running the
    two implementations of each case back to back, in the order asked for."""
    names = subprocess.run(bench_command(args, "--benchmark_list_tests=true"), check=True,
                           capture_output=True, text=True).stdout.split()
    result = {}
    for name in names:
        op, node_type, impl, edges = name.split("/")
        if impl != "graph":
            continue
        order = ["map", "graph"] if baseline_first else ["graph", "map"]
        for which in order:
            result[(op, node_type, which, int(edges))] = run_case(
                args, f"{op}/{node_type}/{which}/{edges}")
    return result


def wall_time(path):
    """Runs path once with empty input and returns its wall time in seconds."""
    with open(os.devnull, "rb") as devnull, open(os.devnull, "wb") as sink:
        start = time.perf_counter()
        pid = os.posix_spawn(path, [path], os.environ,
                             file_actions=[(os.POSIX_SPAWN_DUP2, devnull.fileno(), 0),
                                           (os.POSIX_SPAWN_DUP2, sink.fileno(), 1)])
        _, status = os.waitpid(pid, 0)
        wall = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"{path} failed")
    return wall


def peak_rss(path):
    """Peak RSS of one run of path, in KiB, as GNU time reports it.

    Linux carries a process's peak RSS across exec, so the child must be
    forked from a small process (time), not from this interpreter.
    """
    with tempfile.NamedTemporaryFile(mode="r") as out:
        subprocess.run(["/usr/bin/time", "-f", "%M", "-o", out.name, path],
                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, check=True)
        return int(out.read().split()[-1])


def compare_processes(runs):
    programs = {"gmain": os.path.join(BUILD, "gmain"),
                "trivial": os.path.join(BUILD, "bench", "trivial_main")}
    walls = {name: [] for name in programs}
    rss = {name: [] for name in programs}
    for _ in range(runs):  # alternate, so both see the same machine state
        for name, path in programs.items():
            walls[name].append(wall_time(path))
            rss[name].append(peak_rss(path))
    return [(name, statistics.median(walls[name]) * 1e3, statistics.median(rss[name]))
            for name in programs]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--repetitions", type=int, default=5)
    parser.add_argument("--min-time", type=float, default=0.2)
    parser.add_argument("--max-edges", type=int, default=1000000)
    parser.add_argument("--runs", type=int, default=300, help="whole-process runs of each")
    args = parser.parse_args()

    build("graph_bench", "graph_memory", "gmain", "trivial_main")
    # One core for this script and everything it starts: no migrations mid-run.
    os.sched_setaffinity(0, {max(os.sched_getaffinity(0))})
    graph_first = run_benchmarks(args, baseline_first=False)
    map_first = run_benchmarks(args, baseline_first=True)

    print("| operation | node type | edges | graph ns/op | std::map ns/op | ratio | "
          "ratio, map run first |")
    print("|---|---|---:|---:|---:|---:|---:|")
    for (op, node_type, impl, edges), graph_ns in graph_first.items():
        if impl != "graph":
            continue
        map_ns = graph_first[(op, node_type, "map", edges)]
        swapped = (map_first[(op, node_type, "graph", edges)] /
                   map_first[(op, node_type, "map", edges)])
        print(f"| {op} | {node_type} | {edges:,} | {graph_ns:.1f} | {map_ns:.1f} | "
              f"{graph_ns / map_ns:.3f} | {swapped:.3f} |")
    for label, run in (("graph run first", graph_first), ("map run first", map_first)):
        worst = max((run[k] / run[(k[0], k[1], "map", k[3])], k) for k in run if k[2] == "graph")
        print(f"\nWorst ratio, {label}: {worst[0]:.3f} ({'/'.join(map(str, worst[1]))})")

    print("\nHeap bytes per edge:\n")
    memory = subprocess.run([os.path.join(BUILD, "bench", "graph_memory"), str(args.max_edges)],
                            check=True, capture_output=True, text=True).stdout
    print("```\n" + memory.rstrip() + "\n```")

    print(f"\nWhole process, median of {args.runs} alternating runs, input empty:\n")
    rows = compare_processes(args.runs)
    print("| program | wall ms | peak RSS KiB |")
    print("|---|---:|---:|")
    for name, wall, rss in rows:
        print(f"| {name} | {wall:.3f} | {rss:.0f} |")
    (_, gw, gr), (_, tw, tr) = rows
    print(f"\ngmain / trivial: wall {gw / tw:.3f}, peak RSS {gr / tr:.3f}")


if __name__ == "__main__":
    main()
