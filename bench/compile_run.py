#!/usr/bin/env python3
"""Times what it costs to compile a program against the library.

Compiles, with g++ -O2 -std=c++17 as a user would, bench/compile/eight_functions.cpp
(a program that reads a graph and calls eight functions of the library),
bench/compile/baseline.cpp (the standard headers the library builds on, used
by a small program), and for each public header a program that includes it
alone and calls one of its functions; each RUNS times, in rotated order, a
fresh compiler process each time; prints the median CPU seconds of each
(user + system time of the compiler and its children) and its ratio to the
baseline. Each program but the baseline is compiled twice: on the headers
alone, and with GRAPH_CONTAINER_SEPARATE_COMPILATION, linked to the compiled
library (src/compiled.cpp), whose own compilation, once for every program,
is timed apart.

Usage: bench/compile_run.py [--runs N] [--include DIR]
"""

import argparse
import os
import resource
import statistics
import subprocess
import tempfile

from bench_common import ROOT

# A program per header: the header alone, and one call of it.
ALONE = {
    "graph_container.h": ("graph_container.h", "graph<std::string> g; g.addEdge(\"a\", \"b\"); "
                          "return static_cast<int>(g.countEdges());"),
    "index.h": ("graph_container/index.h", "graph<std::string> g; "
                "return static_cast<int>(graph_container::graph_index<std::string>(g).size());"),
    "algorithms.h": ("graph_container/algorithms.h", "graph<std::string> g; return static_cast<int>("
                     "graph_container::topologicalSort(g).order.size());"),
    "dependencies.h": ("graph_container/dependencies.h", "graph<std::string> g; return static_cast<int>("
                       "graph_container::condensation(g).components.size());"),
    "edit.h": ("graph_container/edit.h", "graph<std::string> g; return static_cast<int>("
               "graph_container::reversed(g).countEdges());"),
    "io.h": ("graph_container/io.h", "graph<std::string> g; std::istringstream in(\"a b\\n\"); "
             "return static_cast<int>(graph_container::readEdges(in, g));"),
    "explain.h": ("graph_container/explain.h", "graph<std::string> g; return static_cast<int>("
                  "graph_container::reach_index<std::string>(g).reaches(\"a\", \"b\"));"),
    "schedule.h": ("graph_container/schedule.h", "graph<std::string> g; return "
                   "graph_container::criticalPath(g, [](const std::string& v) { "
                   "return static_cast<int>(v.size()); }).length;"),
    "feedback.h": ("graph_container/feedback.h", "graph<std::string> g; return static_cast<int>("
                   "graph_container::feedbackEdges(g).edges.size());"),
    "acyclic.h": ("graph_container/acyclic.h", "graph_container::acyclic_graph<std::string> g; "
                  "return static_cast<int>(g.addEdge(\"a\", \"b\").added);"),
    "snapshot.h": ("graph_container/snapshot.h", "std::stringstream s; "
                   "return static_cast<int>(graph_container::loadIndex<std::string>(s).size());"),
}


def cpu_seconds(command):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    subprocess.run(command, check=True)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--include", default=os.path.join(ROOT, "include"),
                        help="the library's include directory")
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as work:
        sources = {"baseline": os.path.join(ROOT, "bench", "compile", "baseline.cpp"),
                   "eight functions": os.path.join(ROOT, "bench", "compile", "eight_functions.cpp")}
        for name, (header, body) in ALONE.items():
            path = os.path.join(work, name.replace(".", "_") + ".cpp")
            with open(path, "w") as f:
                f.write(f"#include <sstream>\n#include <string>\n#include <{header}>\n"
                        f"int main() {{ {body} }}\n")
            sources[name + " alone"] = path
        gxx = ["g++", "-std=c++17", "-O2", "-I", args.include]
        compiled = os.path.join(work, "compiled.o")
        library_seconds = statistics.median(
            cpu_seconds(gxx + ["-c", os.path.join(ROOT, "src", "compiled.cpp"), "-o", compiled])
            for _ in range(args.runs))
        library = os.path.join(work, "libgraph_container.a")
        subprocess.run(["ar", "rcs", library, compiled], check=True)
        separate = ["-DGRAPH_CONTAINER_SEPARATE_COMPILATION"]
        cases = [(name, []) for name in sources]
        cases += [(name, separate) for name in sources if name != "baseline"]
        times = {case_key(case): [] for case in cases}
        for run in range(args.runs):
            for k in range(len(cases)):
                name, flags = cases[(k + run) % len(cases)]
                command = gxx + flags + [sources[name], "-o", os.path.join(work, "program")]
                times[case_key((name, flags))].append(
                    cpu_seconds(command + ([library] if flags else [])))
    base = statistics.median(times[case_key(("baseline", []))])
    print(f"g++ -O2 -std=c++17, median CPU seconds of {args.runs} compilations each\n")
    print("| program | headers alone, CPU s | / baseline | with the compiled library, CPU s "
          "| / baseline |")
    print("|---|---:|---:|---:|---:|")
    for name in sources:
        t = statistics.median(times[case_key((name, []))])
        row = f"| {name} | {t:.2f} | {t / base:.2f} |"
        if name != "baseline":
            u = statistics.median(times[case_key((name, separate))])
            row += f" {u:.2f} | {u / base:.2f} |"
        else:
            row += " | |"
        print(row)
    print(f"\nthe compiled library itself (src/compiled.cpp), once: {library_seconds:.2f} CPU s "
          f"({library_seconds / base:.2f} x baseline)")


def case_key(case):
    name, flags = case
    return name + (" separate" if flags else "")


if __name__ == "__main__":
    main()
