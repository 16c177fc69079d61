#!/usr/bin/env python3
"""Builds and runs every C++ block of the README and the manual as written.

Each ```cpp block is a whole program. Where it ends in a comment block that
starts with "// Output:", the lines after it are what the program must print.

Usage: readme_blocks.py CXX INCLUDE_DIR MARKDOWN...
"""

import concurrent.futures
import os
import re
import subprocess
import sys
import tempfile


def main():
    cxx, include, pages = sys.argv[1], sys.argv[2], sys.argv[3:]
    blocks, where = [], []
    for page in pages:
        with open(page, encoding="utf-8") as f:
            found = re.findall(r"^```cpp\n(.*?)^```", f.read(), re.S | re.M)
        blocks += found
        where += [f"{os.path.basename(page)}, block {i}" for i in range(1, len(found) + 1)]
    if not blocks:
        sys.exit("no C++ blocks in " + " ".join(pages))
    with tempfile.TemporaryDirectory() as work:
        def check(number, code):
            """Returns what is wrong with block `number`, or None."""
            source = os.path.join(work, f"block{number}.cpp")
            program = os.path.join(work, f"block{number}")
            with open(source, "w", encoding="utf-8") as f:
                f.write(code)
            build = subprocess.run([cxx, "-std=c++17", "-Wall", "-Wextra", "-Wpedantic", "-Werror",
                                    "-I", include, source, "-o", program],
                                   capture_output=True, text=True)
            if build.returncode != 0:
                return f"does not compile:\n{code}\n{build.stderr}"
            rundir = os.path.join(work, f"run{number}")
            os.mkdir(rundir)
            run = subprocess.run([program], capture_output=True, text=True, cwd=rundir,
                                 stdin=subprocess.DEVNULL)
            if run.returncode != 0:
                return f"exited with {run.returncode}:\n{run.stderr}"
            expected = code.partition("// Output:\n")[2]
            want = "".join(line[3:] + "\n" if line.startswith("// ") else "\n"
                           for line in expected.splitlines())
            if expected and run.stdout != want:
                return f"printed\n{run.stdout}\nbut its comment says\n{want}"
            return None

        with concurrent.futures.ThreadPoolExecutor() as pool:
            results = list(pool.map(check, range(1, len(blocks) + 1), blocks))
    failures = 0
    for name, problem in zip(where, results):
        if problem:
            failures += 1
            print(f"{name} {problem}")
        else:
            print(f"{name}: compiles, runs and prints what its comment says")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
