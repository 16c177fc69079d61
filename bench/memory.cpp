// Heap bytes per edge held by graph<T> and by std::map<std::pair<T, T>, int>
// with the same edges, for each node type of the benchmarks.
// Usage: graph_memory [EDGES]   (default 1000000)
//
// Counts what the global allocation functions hand out while a container is
// filled, as malloc holds it: the usable size of each block plus its 8-byte
// header (glibc).

#include <malloc.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <utility>

#include <graph_container.h>
#include "bench_data.h"

namespace {
long long heapBytes = 0;
constexpr long long kHeader = 8;
}  // namespace

void* operator new(std::size_t size) {
  void* p = std::malloc(size == 0 ? 1 : size);
  if (p == nullptr) {
    throw std::bad_alloc();
  }
  heapBytes += static_cast<long long>(malloc_usable_size(p)) + kHeader;
  return p;
}

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void operator delete(void* p) noexcept {
  if (p != nullptr) {
    heapBytes -= static_cast<long long>(malloc_usable_size(p)) + kHeader;
  }
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  operator delete(p);
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

namespace {

// Heap bytes that `Container` holds once `add` has stored every present edge.
template <class Container, class Data, class Add>
double bytesPerEdge(const Data& data, Add add) {
  const long long before = heapBytes;
  double perEdge = 0;
  {
    Container c;
    for (const auto& e : data.present) {
      add(c, e.first, e.second);
    }
    perEdge = static_cast<double>(heapBytes - before) / static_cast<double>(data.present.size());
  }
  return perEdge;
}

template <class V>
void report(std::size_t edges) {
  using T = typename V::type;
  const auto& data = bench::edgeSet<V>(edges);
  const double g =
      bytesPerEdge<graph<T>>(data, [](graph<T>& c, const T& a, const T& b) { c.addEdge(a, b); });
  const double m = bytesPerEdge<std::map<std::pair<T, T>, int>>(
      data, [](std::map<std::pair<T, T>, int>& c, const T& a, const T& b) {
        c[std::make_pair(a, b)] = 1;
      });
  std::printf("%-13s %9zu %14.1f %14.1f %8.3f\n", V::name(), edges, g, m, g / m);
}

}  // namespace

int main(int argc, char** argv) {
  const std::size_t edges = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 1000000;
  std::printf("%-13s %9s %14s %14s %8s\n", "node_type", "edges", "graph_B/edge", "map_B/edge",
              "ratio");
  report<bench::Int>(edges);
  report<bench::ShortString>(edges);
  report<bench::LongString>(edges);
  return 0;
}
