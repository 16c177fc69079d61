// Writes a random edge list for the scale benchmark (bench/scale_run.py):
// `edges` distinct edges over edges/10 values, short strings "v" and a number,
// in random order; with --acyclic, each edge from the smaller to the larger
// place of a random permutation of the values, so that the graph is a DAG
// whose topological order is not the values' order.
//
// Usage: make_graph EDGES [--acyclic] > FILE

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "edge_lines.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: make_graph EDGES [--acyclic]\n");
    return 2;
  }
  const std::uint64_t edges = std::strtoull(argv[1], nullptr, 10);
  const bool acyclic = argc > 2 && std::strcmp(argv[2], "--acyclic") == 0;
  const std::uint64_t values = std::max<std::uint64_t>(edges / 10, 2);
  std::mt19937_64 rng(edges * 2 + (acyclic ? 1 : 0));
  std::vector<std::uint32_t> place(values);
  for (std::uint32_t i = 0; i < values; ++i) {
    place[i] = i;
  }
  std::shuffle(place.begin(), place.end(), rng);
  std::uniform_int_distribution<std::uint64_t> pick(0, values - 1);
  const std::vector<std::uint64_t> keys = distinctKeys(edges, edges / 64 + 16, rng, [&] {
    std::uint64_t a = pick(rng), b = pick(rng);
    if (acyclic) {
      if (a == b) {
        return kDrawAgain;
      }
      if (place[a] > place[b]) {
        std::swap(a, b);
      }
    }
    return a << 32 | b;
  });
  return writeEdgeLines(
      keys,
      [](std::uint64_t v, char* text) {
        return std::snprintf(text, 64, "v%llu", static_cast<unsigned long long>(v));
      },
      "make_graph");
}
