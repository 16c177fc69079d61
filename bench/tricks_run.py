#!/usr/bin/env python3
"""Measures each speed trick of the library with and without it.

Each trick is one line in the headers, whose comment names the benchmark case
that shows it. This script copies the tree (git archive HEAD) once per trick,
takes that line out, builds the benchmark there, and runs the case with the
trick (build/gcc-release) and without it, alternating, each run a fresh
process, medians of process CPU time:

- prefetch: detail/index_builder.h's prefetch() does nothing; case
  index_build_ordered (graph_index's binary-search numbering, 10^6 edges).
- integer codec: integers go through the stream; io_bench read and
  write_loaded, int, 10^6 edges.
- local budget: every search from one vertex starts on an index at once;
  case local_breadthFirst_x1000 (1000 searches reaching 10 vertices in a
  10^5-edge graph: without the budget each builds an index of it).

Usage: bench/tricks_run.py [--runs N]
"""

import argparse
import os
import statistics
import subprocess
import tempfile

from bench_common import build, ROOT


TRICKS = {
    "prefetch": ("include/graph_container/detail/index_builder.h",
                 "    __builtin_prefetch(values[i]);", "    (void)values[i];"),
    "integer codec": ("include/graph_container/detail/value_codec.h",
                      "            std::is_integral<T>::value && !std::is_same<T, bool>::value && "
                      "!is_character<T>::value,", "            false,"),
    "local budget": ("include/graph_container/detail/search.h",
                     "  return std::max<std::size_t>(512, g.edges.size() / 32);",
                     "  return 0 * g.edges.size();"),
}


def built(tree, target):
    build(target, tree=tree)
    return os.path.join(tree, "build", "gcc-release", "bench", target)


def without(trick, work, target):
    path, line, replacement = TRICKS[trick]
    tree = os.path.join(work, trick.replace(" ", "_"))
    os.makedirs(tree)
    archive = subprocess.run(["git", "archive", "HEAD"], cwd=ROOT, check=True,
                             capture_output=True).stdout
    subprocess.run(["tar", "-x", "-C", tree], input=archive, check=True)
    with open(os.path.join(tree, path)) as f:
        text = f.read()
    if line not in text:
        raise SystemExit(f"{trick}: the line to take out is no longer in {path}")
    with open(os.path.join(tree, path), "w") as f:
        f.write(text.replace(line, replacement))
    return built(tree, target)


def alternate(commands, runs, parse):
    """Runs each (label, argv) `runs` times, alternating; for each label, the
    median of each value of the dict parse(stdout) gives."""
    samples = {label: [] for label, _ in commands}
    for r in range(runs):
        for k in range(len(commands)):
            label, cmd = commands[(k + r) % len(commands)]
            out = subprocess.run(cmd, check=True, capture_output=True, text=True).stdout
            samples[label].append(parse(out))
    return {label: {name: statistics.median(s[name] for s in got) for name in got[0]}
            for label, got in samples.items()}


def cases(out):
    return {name: float(ms) for name, ms, _ in (line.split() for line in out.splitlines())}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--tricks", default=",".join(TRICKS), help="comma-separated tricks to run")
    args = parser.parse_args()
    chosen = args.tricks.split(",")
    print("| trick | case | node type | with, ms | without, ms | without / with |")
    print("|---|---|---|---:|---:|---:|")
    with tempfile.TemporaryDirectory() as work:
        algorithms = built(ROOT, "algorithms_bench")
        io = built(ROOT, "io_bench")
        plain = {t: without(t, work, "algorithms_bench" if t != "integer codec" else "io_bench")
                 for t in chosen}

        for trick, only, edges, reps in (("prefetch", "index_build_ordered", "1000000", "3"),
                                         ("local budget", "local_breadthFirst", "100000", "1")):
            if trick not in chosen:
                continue
            for kind in ("int", "string"):
                got = alternate([(label, [exe, "--type", kind, "--edges", edges, "--reps", reps,
                                          "--only", only])
                                 for label, exe in (("with", algorithms), ("without", plain[trick]))],
                                args.runs, cases)
                for name, a in got["with"].items():
                    b = got["without"][name]
                    print(f"| {trick} | {name} | {kind} | {a:.2f} | {b:.2f} | {b / a:.2f} |")

        if "integer codec" not in chosen:
            return
        path = os.path.join(work, "edges.txt")
        subprocess.run([io, "--type", "int", "--edges", "1000000", "--file", path, "--case",
                        "prepare"], check=True)
        for case in ("read", "write_loaded"):
            got = alternate([(label, [exe, "--type", "int", "--edges", "1000000", "--file", path,
                                      "--case", case])
                             for label, exe in (("with", io), ("without", plain["integer codec"]))],
                            args.runs, lambda out: {"cpu": float(out.split()[2])})
            a, b = got["with"]["cpu"], got["without"]["cpu"]
            print(f"| integer codec | {case} | int | {a:.1f} | {b:.1f} | {b / a:.2f} |")


if __name__ == "__main__":
    main()
