// readEdges and writeEdges beside the plain floor of the same machine:
// reading the same file into a std::vector<std::string> of lines, and writing
// the same bytes with one fwrite.
//
// Usage: io_bench --type int|string --edges N [--reps R] [--dir DIR]
//
// Builds a graph of N random edges over about N/10 values (the int i, or the
// string "v" followed by i), in random order, and the same graph read back
// from its edge list (so with its map nodes allocated in order). Then runs
// each case once to warm up and R rounds of all cases, each round starting
// one case further on, timing wall and process CPU time. Besides reading and
// writing, it times the container's own floor for writing, one in-order walk
// of the edge map reading both values, on both graphs. Writing covers opening, writing and closing
// the file; reading covers opening the file and filling an empty graph (or vector), not destroying
// it. Prints, per case, the median wall and CPU milliseconds, the file's size and the number of
// edges.

#include <time.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "graph_io.h"

namespace {

double clockMilliseconds(clockid_t clock) {
  timespec t;
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

template <class T>
T value(std::uint32_t i);
template <>
int value<int>(std::uint32_t i) {
  return static_cast<int>(i);
}
template <>
std::string value<std::string>(std::uint32_t i) {
  return "v" + std::to_string(i);
}

std::size_t sizeOf(int v) {
  return static_cast<std::size_t>(v) + 1;
}
std::size_t sizeOf(const std::string& s) {
  return s.size() + static_cast<unsigned char>(s[0]);
}

template <class T>
graph<T> randomGraph(std::size_t edges) {
  std::mt19937_64 rng(edges);
  const std::uint32_t values = static_cast<std::uint32_t>(std::max<std::size_t>(edges / 10, 4));
  std::uniform_int_distribution<std::uint32_t> pick(0, values - 1);
  graph<T> g;
  while (g.countEdges() < edges) {
    g.addEdge(value<T>(pick(rng)), value<T>(pick(rng)));
  }
  return g;
}

struct Case {
  const char* name;
  std::function<void()> run;
  std::vector<double> wall = {}, cpu = {};
};

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

template <class T>
int run(std::size_t edges, int reps, const std::string& dir) {
  const graph<T> g = randomGraph<T>(edges);
  const std::string path = dir + "/io_bench_" + std::to_string(edges) + ".txt";
  std::string bytes;  // what writeEdges writes, for the floor
  {
    std::ostringstream text;
    writeEdges(text, g);
    bytes = text.str();
  }

  // The same graph as a reader builds it: its map nodes allocated in order.
  graph<T> fromFile;
  {
    std::istringstream in(bytes);
    readEdges(in, fromFile);
  }
  const auto write = [&](const graph<T>& which) {
    std::ofstream out(path, std::ios::binary);
    writeEdges(out, which);
    out.close();
    if (!out) {
      std::abort();
    }
  };
  // The container's own floor for writing: one in-order walk of the map.
  const auto walk = [](const graph<T>& which) {
    std::size_t sum = 0;
    for (const auto& entry : which.edges) {
      sum += sizeOf(entry.first.first) + sizeOf(entry.first.second);
    }
    if (sum == 0) {
      std::abort();
    }
  };

  std::vector<Case> cases;
  cases.push_back({"writeEdges/graph_built_at_random", [&] { write(g); }});
  cases.push_back({"writeEdges/graph_read_from_file", [&] { write(fromFile); }});
  cases.push_back({"walk/graph_built_at_random", [&] { walk(g); }});
  cases.push_back({"walk/graph_read_from_file", [&] { walk(fromFile); }});
  cases.push_back({"writeEdges/floor", [&] {
                     std::FILE* f = std::fopen(path.c_str(), "wb");
                     if (f == nullptr ||
                         std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() ||
                         std::fclose(f) != 0) {
                       std::abort();
                     }
                   }});
  // The readers' results are destroyed outside the timed region.
  graph<T> loaded;
  std::vector<std::string> lines;
  cases.push_back({"readEdges/graph", [&] {
                     std::ifstream in(path, std::ios::binary);
                     readEdges(in, loaded);
                     if (loaded.countEdges() != edges) {
                       std::abort();
                     }
                   }});
  cases.push_back({"readEdges/floor", [&] {
                     std::ifstream in(path, std::ios::binary);
                     std::string line;
                     while (std::getline(in, line)) {
                       lines.push_back(line);
                     }
                   }});

  for (int round = -1; round < reps; ++round) {  // round -1 warms up
    for (std::size_t k = 0; k < cases.size(); ++k) {
      Case& c = cases[(k + static_cast<std::size_t>(round + 1)) % cases.size()];
      const double wall = clockMilliseconds(CLOCK_MONOTONIC);
      const double cpu = clockMilliseconds(CLOCK_PROCESS_CPUTIME_ID);
      c.run();
      if (round >= 0) {
        c.cpu.push_back(clockMilliseconds(CLOCK_PROCESS_CPUTIME_ID) - cpu);
        c.wall.push_back(clockMilliseconds(CLOCK_MONOTONIC) - wall);
      }
      loaded = graph<T>();
      lines = std::vector<std::string>();
    }
  }
  std::remove(path.c_str());
  for (const Case& c : cases) {
    std::printf("%s %.3f %.3f %zu %zu\n", c.name, median(c.wall), median(c.cpu), bytes.size(),
                edges);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string type = "int", dir = "/tmp";
  std::size_t edges = 100000;
  int reps = 5;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i], arg = argv[i + 1];
    if (flag == "--type") {
      type = arg;
    } else if (flag == "--edges") {
      edges = std::strtoull(arg.c_str(), nullptr, 10);
    } else if (flag == "--reps") {
      reps = std::atoi(arg.c_str());
    } else if (flag == "--dir") {
      dir = arg;
    } else {
      std::fprintf(stderr, "unknown flag %s\n", flag.c_str());
      return 2;
    }
  }
  if (reps < 1 || (type != "int" && type != "string")) {
    std::fprintf(stderr, "usage: %s --type int|string --edges N [--reps R] [--dir DIR]\n", argv[0]);
    return 2;
  }
  return type == "int" ? run<int>(edges, reps, dir) : run<std::string>(edges, reps, dir);
}
