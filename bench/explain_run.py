#!/usr/bin/env python3
"""Measures <graph_container/explain.h> beside Boost.Graph and NetworkX.

Graphs: a random DAG and a random graph of 10^6 edges over 10^5 values (each
pair oriented by a random ranking for the DAG), a path of 10^6 values, and this system's Debian
package relations (examples/debian_deps.py) with values renumbered; values are
ints and strings of 16+ characters. For each graph and type, explain_bench
(the library, Boost.Graph's lengauer_tarjan_dominator_tree and the floor, in
one process) runs in --rounds fresh processes; NetworkX 3.6.1 (the python3 on
PATH) answers has_path for the first 100 of the pairs hasPath answers, and
immediate_dominators from the same root, in another. Prints medians of process CPU time and the
ratios the goals name.

Usage: bench/explain_run.py [--rounds R] [--reps N] [--edges E]
"""

import os
import random
import statistics
import subprocess
import sys
import tempfile

from bench_common import arguments, build, BUILD, PYTHON, ROOT, parse

NETWORKX = r'''
import sys, time
import networkx as nx
edges_path, pairs_path, kind, root, reps = sys.argv[1:6]
name = int if kind == "int" else (lambda i: "graph/node/v" + i)
g = nx.DiGraph()
g.add_edges_from((name(a), name(b)) for a, b in (l.split() for l in open(edges_path)))
value = int if kind == "int" else str  # the pairs file holds the values themselves
pairs = [(value(a), value(b)) for a, b in (l.split() for l in open(pairs_path))][:100]
def cpu(f):
    times = []
    for _ in range(int(reps)):
        t = time.process_time(); f(); times.append(time.process_time() - t)
    return sorted(times)[len(times) // 2] * 1e3
print("nx_hasPath_queries", cpu(lambda: [nx.has_path(g, a, b) for a, b in pairs]), len(pairs))
print("nx_idom", cpu(lambda: nx.immediate_dominators(g, name(root))), 1)
'''


def random_edges(path, vertices, edges, dag, seed):
    rng = random.Random(seed)
    rank = list(range(vertices))
    rng.shuffle(rank)
    seen = set()
    out = []
    while len(out) < edges:
        a, b = rng.randrange(vertices), rng.randrange(vertices)
        if dag:
            if a == b:
                continue
            if rank[b] < rank[a]:
                a, b = b, a
        if (a, b) not in seen:
            seen.add((a, b))
            out.append((a, b))
    with open(path, "w") as f:
        f.writelines(f"{a} {b}\n" for a, b in out)


def debian_edges(path):
    made = subprocess.run([sys.executable, os.path.join(ROOT, "examples", "debian_deps.py")],
                          capture_output=True, text=True)
    pairs = [l.split() for l in made.stdout.splitlines() if len(l.split()) == 2]
    if not pairs:
        return False  # no package lists here
    number = {v: i for i, v in enumerate(sorted({v for p in pairs for v in p}))}
    with open(path, "w") as f:
        f.writelines(f"{number[a]} {number[b]}\n" for a, b in pairs)
    return number.get("libc6", 0)  # the root for the dominators: what most packages need


def main():
    args = arguments(__doc__, rounds=3, reps=3, edges=1000000)
    build("explain_bench")
    bench = os.path.join(BUILD, "bench", "explain_bench")
    with tempfile.TemporaryDirectory() as work:
        graphs = {}
        for name, dag in (("random DAG", True), ("random graph", False)):
            path = os.path.join(work, name.replace(" ", "_") + ".txt")
            random_edges(path, args.edges // 10, args.edges, dag, 7 if dag else 8)
            graphs[name] = path
        chain = os.path.join(work, "chain.txt")
        with open(chain, "w") as f:  # a path: every true question spans a long way
            f.writelines(f"{i} {i + 1}\n" for i in range(args.edges - 1))
        graphs["path"] = chain
        roots = {}
        debian = os.path.join(work, "debian.txt")
        root = debian_edges(debian)
        if root is not False:
            graphs["Debian packages"] = debian
            roots["Debian packages"] = root
        for graph, path in graphs.items():
            for kind in ("int", "long_string"):
                pairs = os.path.join(work, "pairs.txt")
                runs, info, mem = [], {}, {}
                for _ in range(args.rounds):
                    out = subprocess.run(
                        [bench, "--edges", path, "--type", kind, "--reps", str(args.reps),
                         "--pairs-out", pairs, "--root", str(roots.get(graph, 0))], check=True,
                        capture_output=True,
                        text=True).stdout.splitlines()
                    runs.append(parse("\n".join(l for l in out if len(l.split()) == 3 and
                                                  not l.startswith("memory"))))
                    info.update(l.split() for l in out if len(l.split()) == 2)
                    mem.update((l.split()[1], int(l.split()[2])) for l in out
                               if l.startswith("memory"))
                nx_runs = [parse(subprocess.run(
                    [PYTHON, "-c", NETWORKX, path, pairs, kind, str(roots.get(graph, 0)),
                     str(args.reps)],
                    check=True, capture_output=True, text=True).stdout) for _ in range(3)]
                med = {k: statistics.median(r[k] for r in runs) for k in runs[0]}
                for k in nx_runs[0]:
                    med[k] = statistics.median(r[k] for r in nx_runs)
                q = 1000000
                searched = q // 1000
                per_reach = med["reach_queries"] * 1e6 / q
                per_search = med["hasPath_queries"] * 1e6 / searched
                per_nx = med["nx_hasPath_queries"] * 1e6 / 100
                print(f"\n{graph}, {kind}: {info.get('vertices')} values, {info.get('edges')} edges, "
                      f"{info.get('true_pairs')} of {q} pairs reachable; dominators from value {roots.get(graph, 0)}: "
                      f"{info.get('idom_pairs')} pairs (Boost: {info.get('idom_pairs_boost')})")
                print(f"  floor (walk of the rows)    {med['walk']:9.2f} ms")
                print(f"  graph_index build           {med['index_build']:9.2f} ms")
                print(f"  reach_index build           {med['reach_build']:9.2f} ms  "
                      f"({med['reach_build'] / med['index_build']:.2f}x the index)")
                print(f"  memory: index {mem['index'] / 1e6:.1f} MB, reach {mem['reach'] / 1e6:.1f} MB "
                      f"({mem['reach'] / mem['index']:.2f}x)")
                per_number = med["reach_by_number"] * 1e6 / q
                per_lookup = med["lookup_floor"] * 1e6 / q
                print(f"  per query: reaches {per_reach:.0f} ns, hasPath on the index "
                      f"{per_search:.0f} ns ({per_search / per_reach:.0f}x), NetworkX has_path "
                      f"{per_nx:.0f} ns ({per_nx / per_reach:.0f}x)")
                print(f"  by vertex number: reaches {per_number:.1f} ns (NetworkX "
                      f"{per_nx / per_number:.0f}x); by value, the floor (two values found) "
                      f"{per_lookup:.0f} ns: reaches by value {per_reach / per_lookup:.2f}x it")
                per_batch = med["reach_batch"] * 1e6 / q
                print(f"  reaches(pairs), the same pairs at once: {per_batch:.0f} ns a pair "
                      f"({per_batch / per_lookup:.2f}x the floor)")
                print(f"  immediateDominators: index {med['idom/graph_index']:.2f} ms, Boost "
                      f"{med['idom/boost']:.2f} ms ({med['idom/boost'] / med['idom/graph_index']:.2f}x), "
                      f"NetworkX {med['nx_idom']:.1f} ms ({med['nx_idom'] / med['idom/graph_index']:.1f}x)")


if __name__ == "__main__":
    main()
