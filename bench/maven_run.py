#!/usr/bin/env python3
"""A snapshot of a graph shaped like Maven Central, asked questions where it lies.

1. bench/make_maven.cpp writes 1.3x10^8 "artifact dependency" lines over
   1.5x10^7 artifacts, in-degrees heavy-tailed (5.2 GB of text); `depq
   snapshot` reads it and writes the snapshot: CPU time, peak memory, sizes.
2. Local questions from the snapshot, whole processes (CPU time and peak
   RSS from wait4, medians, the cases alternating): read in place (the file
   mapped, as depq reads a regular file), and read whole (the same file
   through a pipe, which depq loads and checks whole; cat's CPU time is
   counted with it, about 0.2 s).
3. Whole-graph commands (`stats`, `order`) the same two ways.

The files go to a temporary directory on /tmp (7 GB at the default size).
Usage: bench/maven_run.py [--runs N] [--values N] [--edges N]
"""

import os
import subprocess
import tempfile

from bench_common import arguments, build, measure, medians, BUILD

DEPQ = os.path.join(BUILD, "depq")
MAKE_MAVEN = os.path.join(BUILD, "bench", "make_maven")


def name(rank):
    """The name make_maven gives the artifact of this rank."""
    return f"g{(rank * 2654435761) % 99991}:a{rank}:{rank % 7}.{rank % 13}"


def count(args):
    return subprocess.run([DEPQ, "--count", *args], capture_output=True, text=True,
                          check=True).stdout.strip()


def main():
    args = arguments(__doc__, runs=3, values=15 * 10**6, edges=130 * 10**6)
    build("depq", "make_maven")
    with tempfile.TemporaryDirectory(dir="/tmp") as work:
        text, snapshot = os.path.join(work, "maven.txt"), os.path.join(work, "maven.gix")
        with open(text, "wb") as f:
            subprocess.run([MAKE_MAVEN, str(args.values), str(args.edges)], stdout=f, check=True)
        write = measure([DEPQ, "snapshot", text, "-o", snapshot])
        print("## Text to snapshot\n")
        print("| values | edges | text GB | snapshot GB | bytes / edge | `snapshot` CPU s | "
              "peak GB |")
        print("|---:|---:|---:|---:|---:|---:|---:|")
        print(f"| {args.values:,} | {args.edges:,} | {os.path.getsize(text) / 1e9:.2f} | "
              f"{os.path.getsize(snapshot) / 1e9:.2f} | "
              f"{os.path.getsize(snapshot) / args.edges:.1f} | {write[0]:.1f} | "
              f"{write[1] / 1e9:.2f} |\n", flush=True)
        os.remove(text)

        v = args.values
        questions = [
            ("successors", ["successors", name(v * 4 // 5)]),
            ("predecessors", ["predecessors", name(v // 3000)]),
            ("ancestors", ["ancestors", name(v - v // 300)]),
            ("ancestors", ["ancestors", name(v - v // 15)]),
        ]
        print("## Questions from the snapshot\n")
        print("| question | values in the answer | in place CPU ms | peak MB | read whole CPU s | "
              "peak MB | whole / in place |")
        print("|---|---:|---:|---:|---:|---:|---:|")
        for label, q in questions:
            got = medians([("place", [DEPQ, *q, snapshot]),
                           ("whole", ["/bin/sh", "-c", f"cat '{snapshot}' | '{DEPQ}' {q[0]} '{q[1]}'"])],
                          args.runs)
            place, whole = got["place"], got["whole"]
            print(f"| `{label}` | {count([*q, snapshot])} | {place[0] * 1e3:.1f} | "
                  f"{place[1] / 1e6:.0f} | {whole[0]:.2f} | {whole[1] / 1e6:.0f} | "
                  f"{whole[0] / place[0]:.0f} |", flush=True)

        print("\n## Whole-graph commands from the snapshot\n")
        print("| command | in place CPU s | peak GB | read whole CPU s | peak GB | "
              "in place / whole |")
        print("|---|---:|---:|---:|---:|---:|")
        for command in (["stats"], ["--count", "order"]):
            got = medians([("place", [DEPQ, *command, snapshot]),
                           ("whole", ["/bin/sh", "-c",
                                      f"cat '{snapshot}' | '{DEPQ}' {' '.join(command)}"])],
                          args.runs)
            place, whole = got["place"], got["whole"]
            print(f"| `{' '.join(command)}` | {place[0]:.2f} | {place[1] / 1e9:.2f} | "
                  f"{whole[0]:.2f} | {whole[1] / 1e9:.2f} | {place[0] / whole[0]:.2f} |",
                  flush=True)


if __name__ == "__main__":
    main()
