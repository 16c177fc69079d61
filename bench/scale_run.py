#!/usr/bin/env python3
"""How the depq tool scales: CPU time and peak memory per edge from 10^5
to 10^8 edges, snapshots against text, and the transitive reduction's growth.

1. Random graphs of 10 edges a value, short strings ("v" and a number), in
   random order (bench/make_graph.cpp): `depq stats` and `cycles` on a
   graph with cycles, `order` and `layers` on a DAG of the same size. Each
   run is a fresh process (CPU time and peak RSS from wait4), the commands
   of one size alternating; the table gives medians, nanoseconds and bytes
   per edge, and each cost per edge over its cost at 10^6, in all and in
   user time alone (the rest is the kernel's, mostly pages touched first).
2. The same graphs as snapshots (`depq snapshot`): `depq successors`
   of one value from the text and from the snapshot, whole processes.
3. The floor under the commands (bench/scale_floor.cpp), in memory, at
   each size: a counting pass (one read-modify-write of a target's counter
   an edge) and the lookups of both ends in a table loaded ahead, 32 at a
   time. Any command that reads the edges in their random order pays these.
4. `depq reduce` on 1, 10 and 100 disjoint copies of this machine's
   Debian package DAG (values renamed per copy), and on random DAGs of
   10^5 and 10^6 edges: time per edge as the graph grows.

The files go to a temporary directory on /tmp (1.6 GB of text at 10^8).
Usage: bench/scale_run.py [--runs N] [--max-edges N]
"""

import os
import subprocess
import sys
import tempfile

from bench_common import arguments, build, medians, BUILD, ROOT

DEPQ = os.path.join(BUILD, "depq")
MAKE_GRAPH = os.path.join(BUILD, "bench", "make_graph")
SCALE_FLOOR = os.path.join(BUILD, "bench", "scale_floor")


def make(path, edges, acyclic):
    with open(path, "wb") as f:
        subprocess.run([MAKE_GRAPH, str(edges)] + (["--acyclic"] if acyclic else []), stdout=f,
                       check=True)


def print_floor(sizes):
    print("\n## The floor: a counting pass and the lookups, in memory\n")
    print("| edges | count, ns / edge | over 10^6 | lookups, ns / edge | over 10^6 |")
    print("|---:|---:|---:|---:|---:|")
    floors = {}
    for n in sizes:
        out = subprocess.run([SCALE_FLOOR, str(n), "--reps", "5"], capture_output=True, text=True,
                             check=True).stdout
        floors[n] = {case: float(ns) for case, ns in (line.split() for line in out.splitlines())}
        base = floors.get(10**6)
        growth = [f"{floors[n][c] / base[c]:.2f}" if base else "" for c in ("count", "lookup")]
        print(f"| {n:,} | {floors[n]['count']:.1f} | {growth[0]} | {floors[n]['lookup']:.1f} | "
              f"{growth[1]} |", flush=True)


def main():
    args = arguments(__doc__, runs=3, max_edges=10**8)
    build("depq", "make_graph", "scale_floor")
    sizes = [n for n in (10**5, 10**6, 10**7, 10**8) if n <= args.max_edges]
    print("## Commands per edge\n")
    print("| edges | command | CPU s | ns / edge | peak MB | bytes / edge | ns / edge over 10^6 | "
          "user ns / edge | user over 10^6 |")
    print("|---:|---|---:|---:|---:|---:|---:|---:|---:|")
    per_edge = {}
    loads = []
    with tempfile.TemporaryDirectory(dir="/tmp") as work:
        for n in sizes:
            cyclic, dag = os.path.join(work, "g.txt"), os.path.join(work, "dag.txt")
            make(cyclic, n, False)
            make(dag, n, True)
            runs = args.runs if n < 10**8 else 1
            got = medians([("stats", [DEPQ, "stats", cyclic]),
                           ("cycles", [DEPQ, "cycles", cyclic]),
                           ("order", [DEPQ, "order", dag]),
                           ("layers", [DEPQ, "layers", dag])], runs)
            for command, (cpu, peak, user) in got.items():
                per_edge[(n, command)] = (cpu / n * 1e9, user / n * 1e9)
                base = per_edge.get((10**6, command))
                cost, user_cost = per_edge[(n, command)]
                print(f"| {n:,} | {command} | {cpu:.2f} | {cost:.0f} | {peak / 1e6:.0f} | "
                      f"{peak / n:.1f} | {f'{cost / base[0]:.2f}' if base else ''} | "
                      f"{user_cost:.0f} | {f'{user_cost / base[1]:.2f}' if base else ''} |",
                      flush=True)
            snapshot = os.path.join(work, "g.gix")
            write = medians([("write", [DEPQ, "snapshot", cyclic, "-o", snapshot])], 1)
            got = medians([("text", [DEPQ, "successors", "v1", cyclic]),
                           ("snapshot", [DEPQ, "successors", "v1", snapshot])], runs)
            loads.append((n, os.path.getsize(cyclic), os.path.getsize(snapshot), write["write"],
                          got["text"], got["snapshot"]))
            for path in (cyclic, dag, snapshot):
                os.remove(path)

        print("\n## A question from the text and from a snapshot\n")
        print("| edges | text MB | snapshot MB | `snapshot` CPU s | from text CPU s | "
              "from snapshot CPU s | text / snapshot | peak MB text | peak MB snapshot |")
        print("|---:|---:|---:|---:|---:|---:|---:|---:|---:|")
        for n, text_bytes, snap_bytes, write, text, snap in loads:
            print(f"| {n:,} | {text_bytes / 1e6:.0f} | {snap_bytes / 1e6:.0f} | {write[0]:.2f} | "
                  f"{text[0]:.3f} | {snap[0]:.3f} | {text[0] / snap[0]:.1f} | "
                  f"{text[1] / 1e6:.0f} | {snap[1] / 1e6:.0f} |")

        print_floor(sizes)

        print("\n## reduce as the graph grows\n")
        print("| graph | edges | CPU s | ns / edge |")
        print("|---|---:|---:|---:|")
        debian = os.path.join(work, "debian.txt")
        with open(debian, "w") as f:
            made = subprocess.run([sys.executable, os.path.join(ROOT, "examples", "debian_deps.py")],
                                  stdout=f).returncode == 0
        if made:
            # The Debian graph without the edges inside its cycles.
            cycles = subprocess.run([DEPQ, "cycles", debian], capture_output=True, text=True,
                                    check=True).stdout.splitlines()
            home = {v: i for i, line in enumerate(cycles) for v in line.split()}
            pairs = [line.split() for line in open(debian)]
            edges = [(a, b) for a, b in (p for p in pairs if len(p) == 2 and not p[0].startswith("#"))
                     if a not in home or home.get(b) != home[a]]
            for copies in (1, 10, 100):
                path = os.path.join(work, f"debian_x{copies}.txt")
                with open(path, "w") as f:
                    for c in range(copies):
                        f.writelines(f"{a}~{c} {b}~{c}\n" for a, b in edges)
                cpu = medians([("reduce", [DEPQ, "reduce", path])], args.runs)["reduce"][0]
                total = len(edges) * copies
                print(f"| Debian DAG x {copies} | {total:,} | {cpu:.2f} | {cpu / total * 1e9:.0f} |",
                      flush=True)
                os.remove(path)
        else:
            print("(Debian package lists missing: the Debian rows are skipped)")
        for n in (10**5, 10**6):
            path = os.path.join(work, "dag.txt")
            make(path, n, True)
            cpu = medians([("reduce", [DEPQ, "reduce", path])], args.runs)["reduce"][0]
            print(f"| random DAG, 10 edges a value | {n:,} | {cpu:.2f} | {cpu / n * 1e9:.0f} |",
                  flush=True)


if __name__ == "__main__":
    main()
