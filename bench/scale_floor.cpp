// The floor under the scale benchmark's commands (bench/scale_run.py): what
// each of them does per edge at the least, on a graph of EDGES random edges
// over EDGES / 10 vertices, in random order, as make_graph writes them.
//
//   count    one read-modify-write of a counter of the edge's target: the
//            counting pass of building rows or in-rows
//   lookup   for each end of the edge, the 8-byte slot of a table at most 3/4
//            full, then the 16 bytes the slot leads to, 32 lookups at a time
//            loaded ahead: how the text numbering finds a value at best
//
// Prints "case ns_per_edge" lines: medians of process CPU time over --reps
// repetitions, the two cases alternating; a repetition makes as many passes
// as take 2 * 10^7 edges, so that a small graph's is not too short to time.
//
// Usage: scale_floor EDGES [--reps N]

#include <time.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

namespace {

double cpuSeconds() {
  timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

std::uint64_t mix(std::uint64_t x) {
  x *= 0x9E3779B97F4A7C15u;
  return x ^ (x >> 29);
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: scale_floor EDGES [--reps N]\n");
    return 2;
  }
  const std::size_t edges = std::strtoull(argv[1], nullptr, 10);
  const int reps = argc > 3 && std::strcmp(argv[2], "--reps") == 0 ? std::atoi(argv[3]) : 3;
  const std::size_t vertices = std::max<std::size_t>(edges / 10, 2);
  std::mt19937_64 rng(edges);
  std::vector<std::uint32_t> ends(2 * edges);
  for (std::uint32_t& v : ends) {
    v = static_cast<std::uint32_t>(rng() % vertices);
  }
  std::size_t capacity = 16;
  while (3 * capacity < 4 * vertices) {
    capacity *= 2;
  }
  std::vector<std::uint64_t> slots(capacity);
  for (std::uint64_t& s : slots) {
    s = rng() % vertices;
  }
  std::vector<std::uint64_t> values(2 * vertices, 1);
  std::vector<std::uint64_t> counts(vertices + 1);

  std::uint64_t sink = 0;
  const auto count = [&] {
    std::fill(counts.begin(), counts.end(), 0);
    for (std::size_t e = 0; e < edges; ++e) {
      ++counts[ends[2 * e + 1] + 1];
    }
    sink += counts[vertices];
  };
  const auto lookup = [&] {
    constexpr std::size_t kBatch = 32;
    const std::size_t mask = capacity - 1;
    std::size_t at[kBatch];
    std::uint64_t slot[kBatch];
    for (std::size_t start = 0; start + kBatch <= ends.size(); start += kBatch) {
      for (std::size_t i = 0; i < kBatch; ++i) {
        at[i] = mix(ends[start + i]) & mask;
        __builtin_prefetch(&slots[at[i]]);
      }
      for (std::size_t i = 0; i < kBatch; ++i) {
        slot[i] = slots[at[i]];
        __builtin_prefetch(&values[2 * slot[i]]);
      }
      for (std::size_t i = 0; i < kBatch; ++i) {
        sink += values[2 * slot[i]];
      }
    }
  };
  count();  // warm-up: every page touched
  lookup();
  const std::size_t passes = std::max<std::size_t>(1, 20000000 / edges);
  std::vector<double> counted, looked;
  for (int r = 0; r < reps; ++r) {
    double t = cpuSeconds();
    for (std::size_t p = 0; p < passes; ++p) {
      count();
    }
    counted.push_back(cpuSeconds() - t);
    t = cpuSeconds();
    for (std::size_t p = 0; p < passes; ++p) {
      lookup();
    }
    looked.push_back(cpuSeconds() - t);
  }
  const double perEdge = 1e9 / static_cast<double>(edges * passes);
  std::printf("count %.2f\nlookup %.2f\n", median(counted) * perEdge, median(looked) * perEdge);
  return sink == 42 ? 1 : 0;
}
