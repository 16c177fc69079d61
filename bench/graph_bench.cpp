// Time per operation of graph<T> against the same work written directly on
// std::map<std::pair<T, T>, int>, the structure the container is built on.
//
// Every case is named op/node_type/impl/edges and reports items_per_second,
// one item per operation (per edge, for copy). Each case makes its fixed-seed
// data and builds its own container before it starts timing, the same way for
// both implementations. Cases run in one process inherit each other's heap
// state (a map built from memory just freed by another map is laid out
// differently), so bench/run.py runs every case in a process of its own.
// Flags besides Google Benchmark's:
//   --max_edges=N     skip sizes above N

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include <graph_container.h>
#include "bench_data.h"

namespace {

using bench::edgeSet;

template <class T>
struct GraphImpl {
  static const char* name() { return "graph"; }
  graph<T> g;
  void add(const T& a, const T& b) { g.addEdge(a, b); }
  bool has(const T& a, const T& b) { return g.hasEdge(a, b); }
  void remove(const T& a, const T& b) { g.removeEdge(a, b); }
  std::size_t count() const { return g.countEdges(); }
};

// The baseline: what a caller would write without the container.
template <class T>
struct MapImpl {
  static const char* name() { return "map"; }
  std::map<std::pair<T, T>, int> m;
  void add(const T& a, const T& b) { m[std::make_pair(a, b)] = 1; }
  bool has(const T& a, const T& b) {
    const auto it = m.find(std::make_pair(a, b));
    return it != m.end() && it->second == 1;
  }
  void remove(const T& a, const T& b) { m.erase(std::make_pair(a, b)); }
  std::size_t count() const { return m.size(); }
};

template <class Impl, class Pairs>
void fill(Impl& c, const Pairs& pairs) {
  for (const auto& e : pairs) {
    c.add(e.first, e.second);
  }
}

template <class V, template <class> class ImplT>
struct Cases {
  using Impl = ImplT<typename V::type>;

  static std::size_t edges(const benchmark::State& state) {
    return static_cast<std::size_t>(state.range(0));
  }

  // Reports one item per edge of every iteration, so rates read per operation.
  static void countPerEdge(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(edges(state)));
  }

  // addEdge of pairs not yet present, into an empty container; the
  // container's destruction is not timed.
  static void addEdgeNew(benchmark::State& state) {
    const auto& data = edgeSet<V>(edges(state));
    std::optional<Impl> c;
    for (auto _ : state) {
      c.emplace();
      fill(*c, data.present);
      state.PauseTiming();
      c.reset();
      state.ResumeTiming();
    }
    countPerEdge(state);
  }

  static void addEdgePresent(benchmark::State& state) {
    const auto& data = edgeSet<V>(edges(state));
    Impl c;
    fill(c, data.present);
    for (auto _ : state) {
      fill(c, data.lookups);
    }
    countPerEdge(state);
  }

  template <bool kPresent>
  static void hasEdge(benchmark::State& state) {
    const auto& data = edgeSet<V>(edges(state));
    Impl c;
    fill(c, data.present);
    const auto& queries = kPresent ? data.lookups : data.absent;
    for (auto _ : state) {
      for (const auto& e : queries) {
        benchmark::DoNotOptimize(c.has(e.first, e.second));
      }
    }
    countPerEdge(state);
  }

  // removeEdge of every present pair; refilling by copy is not timed.
  static void removeEdge(benchmark::State& state) {
    const auto& data = edgeSet<V>(edges(state));
    Impl full;
    fill(full, data.present);
    Impl c = full;
    for (auto _ : state) {
      for (const auto& e : data.lookups) {
        c.remove(e.first, e.second);
      }
      state.PauseTiming();
      c = full;
      state.ResumeTiming();
    }
    countPerEdge(state);
  }

  // Copy construction of the whole container, reported per edge; the copy's
  // destruction is not timed.
  static void copy(benchmark::State& state) {
    const auto& data = edgeSet<V>(edges(state));
    Impl full;
    fill(full, data.present);
    std::optional<Impl> c;
    for (auto _ : state) {
      c.emplace(full);
      benchmark::DoNotOptimize(c->count());
      state.PauseTiming();
      c.reset();
      state.ResumeTiming();
    }
    countPerEdge(state);
  }

  static void countEdges(benchmark::State& state) {
    const auto& data = edgeSet<V>(edges(state));
    Impl c;
    fill(c, data.present);
    for (auto _ : state) {
      benchmark::DoNotOptimize(c.count());
      benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
  }
};

constexpr int kOpCount = 7;

// Registers case number `op` for one node type and implementation.
template <class V, template <class> class ImplT>
void registerCase(int op, long edges) {
  using C = Cases<V, ImplT>;
  using Fn = void (*)(benchmark::State&);
  static const std::pair<const char*, Fn> cases[kOpCount] = {
      {"addEdge_new", &C::addEdgeNew},
      {"addEdge_present", &C::addEdgePresent},
      {"hasEdge_present", &C::template hasEdge<true>},
      {"hasEdge_absent", &C::template hasEdge<false>},
      {"removeEdge", &C::removeEdge},
      {"copy", &C::copy},
      {"countEdges", &C::countEdges},
  };
  const std::string name =
      std::string(cases[op].first) + "/" + V::name() + "/" + ImplT<typename V::type>::name();
  benchmark::RegisterBenchmark(name.c_str(), cases[op].second)
      ->Arg(edges)
      ->Unit(benchmark::kNanosecond);
}

template <class V>
void registerBoth(int op, long edges) {
  registerCase<V, GraphImpl>(op, edges);
  registerCase<V, MapImpl>(op, edges);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  long maxEdges = 1000000;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--max_edges=", 12) == 0) {
      maxEdges = std::atol(argv[i] + 12);
    } else {
      benchmark::ReportUnrecognizedArguments(argc, argv);
      return 1;
    }
  }

  for (int op = 0; op < kOpCount; ++op) {
    for (long edges = 1000; edges <= maxEdges; edges *= 10) {
      registerBoth<bench::Int>(op, edges);
      registerBoth<bench::ShortString>(op, edges);
      registerBoth<bench::LongString>(op, edges);
    }
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
