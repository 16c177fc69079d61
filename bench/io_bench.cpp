// One timed run of one case of readEdges, writeEdges, or their floors on the
// same machine: reading the same file into a std::vector<std::string> of
// lines, and writing the same bytes with one fwrite.
//
// Usage: io_bench --type int|string --edges N --file PATH --case CASE
//
// CASE is one of
//   prepare        write PATH: the edge list of N random edges over about N/10
//                  values (the int i, or the string "v" followed by i)
//   read           readEdges of PATH into an empty graph
//   read_floor     std::getline of every line of PATH into a vector
//   write_loaded   writeEdges to PATH of the graph read from it (untimed):
//                  its map nodes allocated in order
//   write_random   writeEdges to PATH of the same graph built by addEdge in
//                  random order (untimed): its map nodes scattered in memory
//   write_floor    one fwrite of PATH's bytes (read untimed) back to PATH
//   walk_loaded, walk_random
//                  one in-order walk of the edge map reading both values, the
//                  container's own floor for writing
// Writing covers opening, writing and closing the file; reading covers
// opening the file and filling the graph or vector. Nothing large is freed
// before the timed part, so no case inherits another's heap state; run each
// case in a fresh process (bench/io_run.py does). Prints the case, wall and
// process CPU milliseconds, and the file's size in bytes.

#include <time.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <graph_container/io.h>
#include "bench_args.h"
#include "bench_data.h"

using namespace graph_container;

namespace {

double clockMilliseconds(clockid_t clock) {
  timespec t;
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

using bench::sizeOf;
using bench::value;

template <class T>
void addRandomEdges(graph<T>& g, std::size_t edges) {
  std::mt19937_64 rng(edges);
  const std::uint32_t values = static_cast<std::uint32_t>(std::max<std::size_t>(edges / 10, 4));
  std::uniform_int_distribution<std::uint32_t> pick(0, values - 1);
  while (g.countEdges() < edges) {
    g.addEdge(value<T>(pick(rng)), value<T>(pick(rng)));
  }
}

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "io_bench: %s\n", what);
  std::exit(1);
}

template <class T>
void writeFile(const std::string& path, const graph<T>& g) {
  std::ofstream out(path, std::ios::binary);
  writeEdges(out, g);
  out.close();
  if (!out) {
    fail("cannot write the file");
  }
}

template <class T>
void walk(const graph<T>& g) {
  std::size_t sum = 0;
  for (const auto& entry : g.edges) {
    sum += sizeOf(entry.first.first) + sizeOf(entry.first.second);
  }
  if (sum == 0) {
    fail("empty graph");
  }
}

template <class T>
int run(const std::string& name, std::size_t edges, const std::string& path) {
  if (name == "prepare") {
    graph<T> g;
    addRandomEdges(g, edges);
    writeFile(path, g);
    return 0;
  }
  // Untimed set-up, made without freeing anything large.
  graph<T> g;
  std::string bytes;
  if (name == "write_loaded" || name == "walk_loaded") {
    std::ifstream in(path, std::ios::binary);
    readEdges(in, g);
  } else if (name == "write_random" || name == "walk_random") {
    addRandomEdges(g, edges);
  } else if (name == "write_floor") {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::vector<std::string> lines;

  const double wall = clockMilliseconds(CLOCK_MONOTONIC);
  const double cpu = clockMilliseconds(CLOCK_PROCESS_CPUTIME_ID);
  if (name == "read") {
    std::ifstream in(path, std::ios::binary);
    readEdges(in, g);
  } else if (name == "read_floor") {
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
      lines.push_back(line);
    }
  } else if (name == "write_loaded" || name == "write_random") {
    writeFile(path, g);
  } else if (name == "write_floor") {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() ||
        std::fclose(f) != 0) {
      fail("cannot write the file");
    }
  } else if (name == "walk_loaded" || name == "walk_random") {
    walk(g);
  } else {
    fail("unknown case");
  }
  const double cpuMs = clockMilliseconds(CLOCK_PROCESS_CPUTIME_ID) - cpu;
  const double wallMs = clockMilliseconds(CLOCK_MONOTONIC) - wall;

  if ((name == "read" && g.countEdges() != edges) || (name == "read_floor" && lines.empty())) {
    fail("the file did not read back");
  }
  std::ifstream size(path, std::ios::binary | std::ios::ate);
  std::printf("%s %.3f %.3f %lld\n", name.c_str(), wallMs, cpuMs,
              static_cast<long long>(size.tellg()));
  std::fflush(stdout);
  std::_Exit(0);  // the process ends here: freeing what it built would only cost time
}

}  // namespace

int main(int argc, char** argv) {
  const bench::args args(argc, argv, {"--type", "--edges", "--file", "--case"});
  const std::string type = args.text("--type", "int"), name = args.text("--case", ""),
                    path = args.text("--file", "");
  const std::size_t edges = args.number("--edges", 100000);
  if (name.empty() || path.empty() || (type != "int" && type != "string")) {
    std::fprintf(stderr, "usage: %s --type int|string --edges N --file PATH --case CASE\n",
                 argv[0]);
    return 2;
  }
  return type == "int" ? run<int>(name, edges, path) : run<std::string>(name, edges, path);
}
