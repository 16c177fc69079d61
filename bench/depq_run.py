#!/usr/bin/env python3
"""Times the depq tool beside coreutils' tsort, Graphviz's tred and sccmap,
and NetworkX, and checks that the answers agree.

Graphs: this system's Debian package relations (examples/debian_deps.py;
skipped with a message where apt has no lists) and a random DAG of 10^6 edges
over 3x10^5 values. Each program runs in a fresh process, the programs of one
comparison alternating, --runs times; the tables show medians of CPU time
(user + system, from wait4) and of peak RSS (from /usr/bin/time).

- order: `depq order` and `tsort`, on a file of "a b" pairs (both read it):
  the random DAG, and the Debian graph without the edges inside its cycles.
- reduce: `depq reduce` on that Debian DAG, and `tred` on the same graph
  as DOT; the kept edges must equal NetworkX's transitive_reduction.
- cycles: `depq cycles` on the whole Debian graph, and `sccmap` on it as
  DOT; the components must equal NetworkX's strongly connected components of
  more than one value (or with a self-loop).

Usage: bench/depq_run.py [--runs N]
"""

import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

from bench_common import arguments, build, BUILD, ROOT

DEPQ = os.path.join(BUILD, "depq")


def measure(cmd):
    """Runs cmd once under /usr/bin/time; returns (CPU seconds, peak RSS in
    KiB, exit status). The peak RSS is what time reports for its own small
    child, not inherited from this process's fork; the CPU time is from
    wait4 on time, which counts the program it waited for, to the
    microsecond (time itself prints hundredths)."""
    with tempfile.NamedTemporaryFile("r") as report:
        child = subprocess.Popen(["/usr/bin/time", "-o", report.name, "-f", "%M %x", *cmd],
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        _, _, usage = os.wait4(child.pid, 0)
        child.returncode = 0  # reaped above
        rss, status = report.read().split()[-2:]
    return usage.ru_utime + usage.ru_stime, int(rss), int(status)


def compare(name, commands, runs):
    """Alternates the commands `runs` times; prints a table row for each."""
    samples = {label: [] for label, _ in commands}
    for r in range(runs):
        for k in range(len(commands)):
            label, cmd = commands[(k + r) % len(commands)]
            samples[label].append(measure(cmd))
    rows = []
    for label, got in samples.items():
        cpu = statistics.median(s[0] for s in got)
        rss = statistics.median(s[1] for s in got)
        rows.append((label, cpu, rss, got[0][2]))
    base = rows[0]
    for label, cpu, rss, status in rows:
        print(f"| {name} | {label} | {cpu * 1e3:.0f} | {rss:.0f} | {status} | "
              f"{cpu / base[1]:.2f} | {rss / base[2]:.2f} |")
    return rows


def read_pairs(path):
    with open(path) as f:
        return [tuple(line.split()) for line in f if len(line.split()) == 2]


def write_pairs(path, pairs):
    with open(path, "w") as f:
        for a, b in pairs:
            f.write(f"{a} {b}\n")


def main():
    args = arguments(__doc__, runs=7)
    build("depq")
    import networkx as nx

    work = tempfile.mkdtemp()
    try:
        rng = random.Random(7)
        n = 300000
        rank = list(range(n))
        rng.shuffle(rank)
        dag = set()
        while len(dag) < 1000000:
            a, b = rng.randrange(n), rng.randrange(n)
            if a != b:
                dag.add((f"n{a}", f"n{b}") if rank[a] < rank[b] else (f"n{b}", f"n{a}"))
        dag = list(dag)
        rng.shuffle(dag)
        write_pairs(os.path.join(work, "random_dag.txt"), dag)

        debian = os.path.join(work, "debian.txt")
        with open(debian, "w") as f:
            made = subprocess.run([sys.executable, os.path.join(ROOT, "examples", "debian_deps.py")],
                                  stdout=f).returncode == 0
        print("| case | program | CPU ms | peak RSS KiB | exit | CPU / first | RSS / first |")
        print("|---|---|---:|---:|---:|---:|---:|")
        compare("order, random DAG 10^6 edges", [
            ("depq order", [DEPQ, "order", os.path.join(work, "random_dag.txt")]),
            ("tsort", ["tsort", os.path.join(work, "random_dag.txt")])], args.runs)
        if not made:
            print("\nDebian package lists missing: the Debian cases are skipped", file=sys.stderr)
            return

        g = nx.DiGraph()
        g.add_nodes_from(line.split()[0] for line in open(debian) if len(line.split()) == 1)
        g.add_edges_from(read_pairs(debian))
        strong = [c for c in nx.strongly_connected_components(g)
                  if len(c) > 1 or g.has_edge(next(iter(c)), next(iter(c)))]
        home = {v: i for i, c in enumerate(strong) for v in c}
        acyclic = [(a, b) for a, b in g.edges if not (a in home and home.get(b) == home[a])]
        write_pairs(os.path.join(work, "debian_dag.txt"), acyclic)
        for name, path in (("debian_dag", "debian_dag.txt"), ("debian", "debian.txt")):
            with open(os.path.join(work, name + ".dot"), "w") as f:
                subprocess.run([DEPQ, "dot", os.path.join(work, path)], stdout=f, check=True)

        compare("order, Debian DAG", [
            ("depq order", [DEPQ, "order", os.path.join(work, "debian_dag.txt")]),
            ("tsort", ["tsort", os.path.join(work, "debian_dag.txt")])], args.runs)
        compare("reduce, Debian DAG", [
            ("depq reduce", [DEPQ, "reduce", os.path.join(work, "debian_dag.txt")]),
            ("tred", ["tred", os.path.join(work, "debian_dag.dot")])], args.runs)
        compare("cycles, Debian graph", [
            ("depq cycles", [DEPQ, "cycles", debian]),
            ("sccmap", ["sccmap", os.path.join(work, "debian.dot")])], args.runs)

        # The answers, beside NetworkX's.
        dag_graph = nx.DiGraph(acyclic)
        begin = time.process_time()
        want = sorted(nx.transitive_reduction(dag_graph).edges)
        nx_reduce = time.process_time() - begin
        out = subprocess.run([DEPQ, "reduce", os.path.join(work, "debian_dag.txt")],
                             capture_output=True, text=True, check=True).stdout
        got = sorted(tuple(line.split()) for line in out.splitlines() if len(line.split()) == 2)
        print(f"\nreduce: {len(got)} edges kept of {len(acyclic)}; same as NetworkX "
              f"transitive_reduction: {got == want} (NetworkX took {nx_reduce * 1e3:.0f} ms CPU)")
        begin = time.process_time()
        list(nx.strongly_connected_components(g))
        nx_scc = time.process_time() - begin
        out = subprocess.run([DEPQ, "cycles", debian], capture_output=True, text=True,
                             check=True).stdout
        got = sorted(tuple(line.split()) for line in out.splitlines())
        print(f"cycles: {len(got)} components; same as NetworkX: "
              f"{got == sorted(tuple(sorted(c)) for c in strong)} "
              f"(NetworkX strongly_connected_components took {nx_scc * 1e3:.0f} ms CPU)")
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    main()
