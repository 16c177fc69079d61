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
  std::vector<std::uint32_t> number(n, kNoVertex), low(n), open;
  component.assign(n, kNoVertex);
  std::fill(number.begin(), number.begin() + first, 0);  // never visited
  struct frame {
    std::uint32_t vertex;
    const std::uint32_t* next;
  };
  std::vector<frame> path;
  std::uint32_t counter = 0, components = 0;
  for (std::uint32_t root = first; root < n; ++root) {
    if (number[root] != kNoVertex) {
      continue;
    }
    number[root] = low[root] = counter++;
    open.push_back(root);
    path.push_back(frame{root, ix.successors(root).begin()});
    while (!path.empty()) {
      const std::uint32_t v = path.back().vertex;
      const std::uint32_t*& next = path.back().next;
      if (next != ix.successors(v).end()) {
        const std::uint32_t w = *next++;
        if (w < first) {
          continue;
        }
        if (number[w] == kNoVertex) {
          number[w] = low[w] = counter++;
          open.push_back(w);
          path.push_back(frame{w, ix.successors(w).begin()});
        } else if (component[w] == kNoVertex) {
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
