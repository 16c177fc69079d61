// acyclic_graph<int> beside Abseil's GraphCycles (the detector behind its
// deadlock checks) and beside the naive check (hasPath(g, b, a) before every
// addEdge on a graph<int>), on sequences of edges read from a file.
//
// Usage: acyclic_bench --edges FILE --case acyclic|colliding|abseil|naive [--limit N] [--reps R]
//
// FILE holds "a b" lines of vertex numbers, in the order they are inserted.
// Each rep starts from an empty structure and inserts the first N edges (all
// by default); an edge that would close a cycle is refused, and its cycle
// found (GraphCycles::FindPath for Abseil, as the library reports one). Values
// are ints (for `colliding`, ints whose std::hash is one constant); Abseil
// names a node by a pointer, here the int's value plus one.
// Prints "case median_ms reps", then "accepted K" (the edges accepted, the
// same for every case by construction of the benchmark script's check).

#include <time.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include <absl/synchronization/internal/graphcycles.h>

#include <graph_container/acyclic.h>
#include <graph_container/algorithms.h>
#include "bench_args.h"
#include "bench_data.h"

using namespace graph_container;

namespace {

using Edges = std::vector<std::pair<int, int>>;

// An int whose std::hash sends every value to one place.
struct Colliding {
  int v;
  bool operator<(const Colliding& o) const { return v < o.v; }
  bool operator==(const Colliding& o) const { return v == o.v; }
};

}  // namespace

namespace std {
template <>
struct hash<Colliding> {
  std::size_t operator()(const Colliding&) const { return 0; }
};
}  // namespace std

namespace {

template <class T>
std::size_t runAcyclic(const Edges& edges) {
  acyclic_graph<T> g;
  std::size_t accepted = 0, cycle = 0;
  for (const auto& e : edges) {
    const typename acyclic_graph<T>::add_result r = g.addEdge(T{e.first}, T{e.second});
    accepted += r.added ? 1 : 0;
    cycle += r.cycle.size();
  }
  return accepted + (cycle == 0 ? 0 : 0);
}

std::size_t runAbseil(const Edges& edges) {
  namespace si = absl::synchronization_internal;
  si::GraphCycles g;
  std::size_t accepted = 0;
  std::vector<si::GraphId> path(1 << 20);
  for (const auto& e : edges) {
    const si::GraphId a = g.GetId(reinterpret_cast<void*>(static_cast<std::intptr_t>(e.first) + 1));
    const si::GraphId b =
        g.GetId(reinterpret_cast<void*>(static_cast<std::intptr_t>(e.second) + 1));
    if (g.InsertEdge(a, b)) {
      ++accepted;
    } else {
      g.FindPath(b, a, static_cast<int>(path.size()), path.data());
    }
  }
  return accepted;
}

std::size_t runNaive(const Edges& edges) {
  graph<int> g;
  std::size_t accepted = 0;
  for (const auto& e : edges) {
    if (e.first != e.second && !hasPath(g, e.second, e.first)) {
      g.addEdge(e.first, e.second);
      ++accepted;
    } else {
      shortestPath(g, e.second, e.first);
    }
  }
  return accepted;
}

}  // namespace

int main(int argc, char** argv) {
  const bench::args args(argc, argv, {"--edges", "--case", "--limit", "--reps"});
  const std::string file = args.text("--edges", ""), which = args.text("--case", "acyclic");
  const std::size_t limit = args.number("--limit", static_cast<std::size_t>(-1));
  const int reps = static_cast<int>(args.number("--reps", 3));
  std::ifstream in(file);
  Edges edges;
  int a, b;
  while (edges.size() < limit && in >> a >> b) {
    edges.emplace_back(a, b);
  }
  if (edges.empty()) {
    std::cerr << "acyclic_bench: no edges in " << file << '\n';
    return 2;
  }
  std::size_t (*run)(const Edges&) = which == "abseil"      ? runAbseil
                                     : which == "naive"     ? runNaive
                                     : which == "colliding" ? runAcyclic<Colliding>
                                                            : runAcyclic<int>;
  std::size_t accepted = run(edges);  // warm up
  std::vector<double> times;
  for (int r = 0; r < reps; ++r) {
    const double start = bench::cpuMs();
    if (run(edges) != accepted) {
      std::cerr << "acyclic_bench: the answer changed\n";
      return 1;
    }
    times.push_back(bench::cpuMs() - start);
  }
  std::cout << which << ' ' << bench::median(times) << ' ' << reps << "\naccepted " << accepted
            << '\n';
  return 0;
}
