// Internal: topological orders in vertex numbers: the smallest order, the
// generations, and the longest path along an order.

#ifndef GRAPH_CONTAINER_DETAIL_ORDER_H_
#define GRAPH_CONTAINER_DETAIL_ORDER_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <queue>
#include <vector>

#include "graph_container/detail/adjacency.h"

namespace graph_container {
inline namespace v1 {
namespace detail {

// Kahn's algorithm with a min-heap of vertex numbers: the lexicographically
// smallest topological order, or fewer than size() vertices on a cycle.
inline std::vector<std::uint32_t> smallestTopologicalOrder(const adjacency& ix) {
  const std::size_t n = ix.size();
  std::vector<std::size_t> waiting = ix.inDegrees();  // predecessors not yet placed
  std::priority_queue<std::uint32_t, std::vector<std::uint32_t>, std::greater<std::uint32_t>> ready;
  for (std::uint32_t v = 0; v < n; ++v) {
    if (waiting[v] == 0) {
      ready.push(v);
    }
  }
  std::vector<std::uint32_t> order;
  order.reserve(n);
  while (!ready.empty()) {
    const std::uint32_t v = ready.top();
    ready.pop();
    order.push_back(v);
    for (const std::uint32_t w : ix.successors(v)) {
      if (--waiting[w] == 0) {
        ready.push(w);
      }
    }
  }
  return order;
}

// Kahn's algorithm by levels: each generation is the vertices whose
// predecessors all stand in earlier ones, ascending. Fewer than size()
// vertices in all when there is a cycle.
inline std::vector<std::vector<std::uint32_t>> generationsOf(const adjacency& ix) {
  std::vector<std::size_t> waiting = ix.inDegrees();
  std::vector<std::vector<std::uint32_t>> generations(1);
  for (std::uint32_t v = 0; v < ix.size(); ++v) {
    if (waiting[v] == 0) {
      generations[0].push_back(v);
    }
  }
  while (!generations.back().empty()) {
    std::vector<std::uint32_t> next;
    for (const std::uint32_t v : generations.back()) {
      for (const std::uint32_t w : ix.successors(v)) {
        if (--waiting[w] == 0) {
          next.push_back(w);
        }
      }
    }
    std::sort(next.begin(), next.end());
    generations.push_back(std::move(next));
  }
  generations.pop_back();
  return generations;
}

// The reverse of a topological order from the generations.
inline std::vector<std::uint32_t> flatten(const std::vector<std::vector<std::uint32_t>>& levels) {
  std::vector<std::uint32_t> order;
  for (const std::vector<std::uint32_t>& level : levels) {
    order.insert(order.end(), level.begin(), level.end());
  }
  return order;
}

// The lexicographically smallest of the paths with the most edges in an
// acyclic index, given a topological order.
inline std::vector<std::uint32_t> longestPathIn(const adjacency& ix,
                                                const std::vector<std::uint32_t>& order) {
  const std::size_t n = ix.size();
  std::vector<std::size_t> length(n, 0);  // edges of the longest path from v
  std::vector<std::uint32_t> next(n, kNoVertex);
  for (std::size_t p = order.size(); p-- > 0;) {
    const std::uint32_t v = order[p];
    for (const std::uint32_t w : ix.successors(v)) {  // ascending: the first best is the smallest
      if (next[v] == kNoVertex || length[w] + 1 > length[v]) {
        length[v] = length[w] + 1;
        next[v] = w;
      }
    }
  }
  std::vector<std::uint32_t> path;
  if (n == 0) {
    return path;
  }
  std::uint32_t v = 0;
  for (std::uint32_t u = 1; u < n; ++u) {
    if (length[u] > length[v]) {
      v = u;
    }
  }
  for (; v != kNoVertex; v = next[v]) {
    path.push_back(v);
  }
  return path;
}

}  // namespace detail
}  // namespace v1
}  // namespace graph_container

#endif  // GRAPH_CONTAINER_DETAIL_ORDER_H_
