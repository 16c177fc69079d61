// Writes a dependency graph shaped like Maven Central for the in-place
// snapshot benchmark (bench/maven_run.py): VALUES artifacts and EDGES
// distinct "artifact dependency" lines, in random order.
//
// The artifacts are ranked 0..VALUES-1, 0 the most depended on. A line's
// dependency takes rank floor(VALUES * u^3) for u uniform in [0, 1), so that
// in-degrees are heavy-tailed (the density of a rank r falls as r^(-2/3): a
// few artifacts, like junit or slf4j, are depended on by millions, most by
// none); its artifact is drawn uniformly among the ranks above, so that the
// graph is acyclic, as published versions are. Names look like Maven
// coordinates, "g<group>:a<rank>:<version>", and sort in an order unrelated
// to the ranks. Maven Central in 2024: about 1.5x10^7 artifacts (versions)
// and 1.3x10^8 dependency edges.
//
// Usage: make_maven VALUES EDGES > FILE

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "edge_lines.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_maven VALUES EDGES\n");
    return 2;
  }
  const std::uint64_t values = std::max<std::uint64_t>(std::strtoull(argv[1], nullptr, 10), 2);
  const std::uint64_t edges = std::strtoull(argv[2], nullptr, 10);
  std::mt19937_64 rng(values * 31 + edges);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  // Edges as keys, artifact << 32 | dependency.
  const std::vector<std::uint64_t> keys = distinctKeys(edges, edges / 16 + 16, rng, [&] {
    const double u = unit(rng);
    const std::uint64_t to = std::min<std::uint64_t>(
        static_cast<std::uint64_t>(static_cast<double>(values) * u * u * u), values - 2);
    std::uniform_int_distribution<std::uint64_t> above(to + 1, values - 1);
    return above(rng) << 32 | to;
  });
  return writeEdgeLines(
      keys,
      [](std::uint64_t rank, char* text) {
        const unsigned long long r = rank;
        return std::snprintf(text, 64, "g%llu:a%llu:%llu.%llu", (r * 2654435761u) % 99991, r, r % 7,
                             r % 13);
      },
      "make_maven");
}
