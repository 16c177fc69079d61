// Internal: strongly and weakly connected components, in vertex numbers.

#ifndef GRAPH_CONTAINER_DETAIL_COMPONENTS_H_
#define GRAPH_CONTAINER_DETAIL_COMPONENTS_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "graph_container/detail/adjacency.h"

namespace graph_container {
inline namespace v1 {
namespace detail {

// The component of each vertex, by Tarjan's algorithm with an explicit stack,
// components numbered by their smallest vertex. Returns the count. With
// `first`, only the subgraph of the vertices first..size()-1 counts: the
// vertices below it get kNoVertex, and edges to them are ignored.
inline std::size_t strongComponents(const adjacency& ix, std::vector<std::uint32_t>& component,
                                    std::uint32_t first = 0) {
  const std::size_t n = ix.size();
  // number[v]: kNoVertex until v is reached, then its order of discovery
  // while it is open, then kDone once its component is known (so that the
  // inner loop reads one mark a target).
  constexpr std::uint32_t kDone = kNoVertex - 1;
  std::vector<std::uint32_t> number(n, kNoVertex), low(n), open;
  component.assign(n, kNoVertex);
  std::fill(number.begin(), number.begin() + first, kDone);  // never visited
  // A vertex on the search path and the rest of its row.
  struct frame {
    std::uint32_t vertex;
    const std::uint32_t* next;
    const std::uint32_t* end;
  };
  std::vector<frame> path;
  std::uint32_t counter = 0, components = 0;
  // Opens v. The marks of its row's first targets start loading now, each
  // later one a few steps ahead of its turn: the marks lie in an order random
  // to the rows, and the search mostly goes down the first target it meets.
  const auto enter = [&](std::uint32_t v) {
    number[v] = low[v] = counter++;
    open.push_back(v);
    const id_range row = ix.successors(v);
    for (const std::uint32_t* t = row.begin(); t != row.end() && t - row.begin() < kMarkAhead;
         ++t) {
      prefetchRead(&number[*t]);
      ix.prefetchRow(*t);
    }
    path.push_back(frame{v, row.begin(), row.end()});
  };
  for (std::uint32_t root = first; root < n; ++root) {
    if (number[root] != kNoVertex) {
      continue;
    }
    enter(root);
    while (!path.empty()) {
      frame& top = path.back();
      const std::uint32_t v = top.vertex;
      if (top.next != top.end) {
        if (top.end - top.next > kMarkAhead) {
          prefetchRead(&number[top.next[kMarkAhead]]);
          ix.prefetchRow(top.next[kMarkAhead]);
        }
        const std::uint32_t w = *top.next++;
        if (w < first) {
          continue;
        }
        if (number[w] == kNoVertex) {
          enter(w);
        } else if (number[w] != kDone) {
          low[v] = std::min(low[v], number[w]);
        }
        continue;
      }
      path.pop_back();
      if (!path.empty()) {
        const std::uint32_t parent = path.back().vertex;
        low[parent] = std::min(low[parent], low[v]);
      }
      if (low[v] == number[v]) {
        std::uint32_t w;
        do {
          w = open.back();
          open.pop_back();
          component[w] = components;
          number[w] = kDone;
        } while (w != v);
        ++components;
      }
    }
  }
  // Renumber by smallest vertex: ascending vertex order meets each
  // component first at its smallest.
  std::vector<std::uint32_t> slot(components, kNoVertex);
  std::uint32_t next = 0;
  for (std::uint32_t& c : component) {
    if (c == kNoVertex) {
      continue;
    }
    if (slot[c] == kNoVertex) {
      slot[c] = next++;
    }
    c = slot[c];
  }
  return components;
}

// The weakly connected component of each vertex, numbered by smallest
// vertex: union-find with path halving and union by size. Returns the count.
inline std::size_t weakComponents(const adjacency& ix, std::vector<std::uint32_t>& component) {
  const std::size_t n = ix.size();
  std::vector<std::uint32_t> parent(n), size(n, 1);
  for (std::uint32_t v = 0; v < n; ++v) {
    parent[v] = v;
  }
  const auto root = [&parent](std::uint32_t v) {
    while (parent[v] != v) {
      parent[v] = parent[parent[v]];
      v = parent[v];
    }
    return v;
  };
  for (std::uint32_t u = 0; u < n; ++u) {
    for (const std::uint32_t w : ix.successors(u)) {
      std::uint32_t a = root(u), b = root(w);
      if (a != b) {
        if (size[a] < size[b]) {
          std::swap(a, b);
        }
        parent[b] = a;
        size[a] += size[b];
      }
    }
  }
  component.assign(n, kNoVertex);
  std::vector<std::uint32_t> slot(n, kNoVertex);
  std::size_t count = 0;
  for (std::uint32_t v = 0; v < n; ++v) {
    std::uint32_t& s = slot[root(v)];
    if (s == kNoVertex) {
      s = static_cast<std::uint32_t>(count++);
    }
    component[v] = s;
  }
  return count;
}

}  // namespace detail
}  // namespace v1
}  // namespace graph_container

#endif  // GRAPH_CONTAINER_DETAIL_COMPONENTS_H_
