#!/usr/bin/env python3
"""Runs the console blocks of Markdown files and compares what they print.

Each ```console block is a session: lines "$ command" and, after each, the
standard output it prints; each must exit 0. Commands run in bash, in one scratch directory a
file (so a file one block writes, the next can read), with `depq`,
`build/release/depq` and `build/release/build_order` standing for the programs
built here and `examples/` for the source tree's. A block right after the
comment `<!-- console: not run ... -->` is skipped (it needs what this machine
may not have, such as its Debian package lists, or builds the project). One
after `<!-- console: needs PROGRAM... -->` runs where those programs are on
PATH; where one is missing, it is skipped, or under CI (CI set) it fails.

Usage: console_blocks.py BUILD_DIR SOURCE_DIR FILE.md...
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile


def blocks(text):
    """(line number, lines, programs needed) of each console block that is to run."""
    found = []
    lines = text.split("\n")
    i = 0
    while i < len(lines):
        if lines[i].strip() == "```console":
            start = i
            before = lines[max(0, i - 2):i]
            skipped = any("<!-- console: not run" in line for line in before)
            needs = [word for line in before if "<!-- console: needs " in line
                     for word in line.split("<!-- console: needs ")[1].split("-->")[0].split()]
            body = []
            i += 1
            while lines[i].strip() != "```":
                body.append(lines[i])
                i += 1
            if not skipped:
                found.append((start + 1, body, needs))
        i += 1
    return found


def main():
    build, source, files = sys.argv[1], sys.argv[2], sys.argv[3:]
    env = dict(os.environ, PATH=build + os.pathsep + os.environ["PATH"], LC_ALL="C")
    failures = 0
    for path in files:
        with open(path, encoding="utf-8") as f:
            text = f.read()
        with tempfile.TemporaryDirectory() as scratch:
            os.makedirs(os.path.join(scratch, "build"))
            os.symlink(build, os.path.join(scratch, "build", "release"))
            os.symlink(os.path.join(source, "examples"), os.path.join(scratch, "examples"))
            for line, body, needs in blocks(text):
                missing = [p for p in needs if shutil.which(p, path=env["PATH"]) is None]
                if missing:
                    if os.environ.get("CI"):
                        failures += 1
                        print(f"FAIL {path}:{line}: needs {' '.join(missing)}, not on PATH")
                    else:
                        print(f"skip {path}:{line}: needs {' '.join(missing)}")
                    continue
                commands = []
                for row in body:
                    if row.startswith("$ "):
                        commands.append([row[2:], []])
                    elif commands:
                        commands[-1][1].append(row)
                for command, expected in commands:
                    run = subprocess.run(["bash", "-c", command], cwd=scratch, env=env,
                                         capture_output=True, text=True)
                    got = run.stdout.rstrip("\n").split("\n") if run.stdout else []
                    if got != expected or run.returncode != 0:
                        failures += 1
                        print(f"FAIL {path}:{line}: $ {command}\n  expected: {expected}\n"
                              f"  got:      {got}\n  exit {run.returncode}, stderr: {run.stderr.strip()}")
                    else:
                        print(f"ok   {path}:{line}: $ {command}")
    sys.exit(1 if failures else 0)


main()
