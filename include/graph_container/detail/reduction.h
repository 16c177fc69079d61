// Internal: the transitive reduction of an acyclic graph, in vertex numbers.

#ifndef GRAPH_CONTAINER_DETAIL_REDUCTION_H_
#define GRAPH_CONTAINER_DETAIL_REDUCTION_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "graph_container/detail/adjacency.h"

namespace graph_container {
inline namespace v1 {
namespace detail {

// The edges of the transitive reduction of an acyclic index, as (from, to)
// in ascending order. For each u, its successors are taken in topological
// order: one already reached from an earlier successor is redundant; one that
// is not is kept, and what it reaches is marked. A successor w that reaches v
// comes before v in topological order, so this keeps exactly the edges no
// other path replaces. O(V E) in the worst case.
//
// The search runs on a copy of the rows renumbered by topological position,
// each row ascending: a row is cut where it passes the last successor of u
// (edges only lead forward in that order), the last successor needs no
// search, and the marks are a bit array, cleared by walking what was marked
// (bench: algorithms_bench transitiveReduction).
inline std::vector<std::pair<std::uint32_t, std::uint32_t>> reductionEdges(
    const adjacency& ix, const std::vector<std::uint32_t>& order) {
  const std::size_t n = ix.size();
  std::vector<std::uint32_t> position(n);
  for (std::uint32_t p = 0; p < n; ++p) {
    position[order[p]] = p;
  }
  std::vector<std::size_t> rowStart(n + 1, 0);
  std::vector<std::uint32_t> rows;
  rows.reserve(ix.countEdges());
  for (std::uint32_t p = 0; p < n; ++p) {
    for (const std::uint32_t w : ix.successors(order[p])) {
      rows.push_back(position[w]);
    }
    std::sort(rows.begin() + static_cast<std::ptrdiff_t>(rowStart[p]), rows.end());
    rowStart[p + 1] = rows.size();
  }
  std::vector<std::uint64_t> marked((n + 63) / 64, 0);
  const auto isMarked = [&marked](std::uint32_t p) { return (marked[p / 64] >> (p % 64)) & 1; };
  std::vector<std::uint32_t> stack, touched;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> kept;
  for (std::uint32_t u = 0; u < n; ++u) {
    const std::uint32_t* const first = rows.data() + rowStart[position[u]];
    const std::uint32_t* const end = rows.data() + rowStart[position[u] + 1];
    const std::size_t firstKept = kept.size();
    const std::uint32_t last = first == end ? 0 : end[-1];
    for (const std::uint32_t* v = first; v != end; ++v) {
      if (isMarked(*v)) {
        continue;
      }
      kept.push_back(std::make_pair(u, order[*v]));
      if (v + 1 == end) {
        break;
      }
      stack.assign(1, *v);
      while (!stack.empty()) {
        const std::uint32_t x = stack.back();
        stack.pop_back();
        for (std::size_t e = rowStart[x]; e < rowStart[x + 1] && rows[e] <= last; ++e) {
          const std::uint32_t y = rows[e];
          if (!isMarked(y)) {
            marked[y / 64] |= std::uint64_t(1) << (y % 64);
            touched.push_back(y);
            stack.push_back(y);
          }
        }
      }
    }
    for (const std::uint32_t y : touched) {
      marked[y / 64] = 0;
    }
    touched.clear();
    std::sort(kept.begin() + static_cast<std::ptrdiff_t>(firstKept), kept.end());
  }
  return kept;
}

}  // namespace detail
}  // namespace v1
}  // namespace graph_container

#endif  // GRAPH_CONTAINER_DETAIL_REDUCTION_H_
