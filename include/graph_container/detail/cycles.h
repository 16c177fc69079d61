// Internal: finding one cycle, and the elementary cycles, in vertex numbers.

#ifndef GRAPH_CONTAINER_DETAIL_CYCLES_H_
#define GRAPH_CONTAINER_DETAIL_CYCLES_H_

#include <cstddef>
#include <cstdint>
#include <vector>

#include "graph_container/detail/adjacency.h"
#include "graph_container/detail/components.h"

namespace graph_container {
inline namespace v1 {
namespace detail {

// Depth-first search over the whole index for a cycle, roots ascending;
// returns the vertices of the first one found, in edge order, or nothing.
inline std::vector<std::uint32_t> findCycle(const adjacency& ix) {
  enum : unsigned char { kNew, kOnPath, kDone };
  std::vector<unsigned char> state(ix.size(), kNew);
  struct frame {
    std::uint32_t vertex;
    const std::uint32_t* next;
  };
  std::vector<frame> path;
  for (std::uint32_t root = 0; root < ix.size(); ++root) {
    if (state[root] != kNew) {
      continue;
    }
    state[root] = kOnPath;
    path.push_back(frame{root, ix.successors(root).begin()});
    while (!path.empty()) {
      frame& top = path.back();
      if (top.next == ix.successors(top.vertex).end()) {
        state[top.vertex] = kDone;
        path.pop_back();
        continue;
      }
      const std::uint32_t to = *top.next++;
      if (state[to] == kOnPath) {
        std::size_t i = path.size();
        while (path[i - 1].vertex != to) {
          --i;
        }
        std::vector<std::uint32_t> cycle;
        for (; i <= path.size(); ++i) {
          cycle.push_back(path[i - 1].vertex);
        }
        return cycle;
      }
      if (state[to] == kNew) {
        state[to] = kOnPath;
        path.push_back(frame{to, ix.successors(to).begin()});
      }
    }
  }
  return std::vector<std::uint32_t>();
}

// Johnson's algorithm for elementary cycles, without recursion. For each
// start s, ascending, that lies on a cycle of the subgraph of the vertices
// s..V-1 (found through that subgraph's strong components), a depth-first
// search from s within its component, successors ascending, reports each
// cycle through s as it closes; a vertex stays blocked while no cycle can
// pass through it, which keeps the work O(V + E) per cycle found. Since s is
// the smallest vertex of the subgraph, an edge back to s is met before any
// edge that goes deeper, so the cycles come in lexicographic order of their
// vertex sequences (a prefix first). Stops after `limit` cycles.
inline std::vector<std::vector<std::uint32_t>> elementaryCycles(const adjacency& ix,
                                                                std::size_t limit) {
  const std::uint32_t n = static_cast<std::uint32_t>(ix.size());
  std::vector<std::vector<std::uint32_t>> cycles;
  std::vector<std::uint32_t> component, members;
  std::vector<unsigned char> blocked(n, 0);
  std::vector<std::vector<std::uint32_t>> blockers(n);  // B: unblock these when v is unblocked
  std::vector<std::uint32_t> path, unblockStack;
  struct frame {
    std::uint32_t vertex;
    const std::uint32_t* next;
    bool closed;  // a cycle was found below this frame
  };
  std::vector<frame> stack;
  for (std::uint32_t s = 0; s < n && cycles.size() < limit; ++s) {
    const std::size_t count = strongComponents(ix, component, s);
    std::vector<std::uint32_t> size(count, 0);
    for (std::uint32_t v = s; v < n; ++v) {
      ++size[component[v]];
    }
    while (s < n && size[component[s]] == 1 && !ix.hasEdge(s, s)) {
      ++s;
    }
    if (s == n) {
      break;
    }
    const std::uint32_t home = component[s];
    members.clear();
    for (std::uint32_t v = s; v < n; ++v) {
      if (component[v] == home) {
        members.push_back(v);
        blocked[v] = 0;
        blockers[v].clear();
      }
    }
    const auto unblock = [&](std::uint32_t u) {
      unblockStack.assign(1, u);
      while (!unblockStack.empty()) {
        const std::uint32_t x = unblockStack.back();
        unblockStack.pop_back();
        if (!blocked[x]) {
          continue;
        }
        blocked[x] = 0;
        unblockStack.insert(unblockStack.end(), blockers[x].begin(), blockers[x].end());
        blockers[x].clear();
      }
    };
    blocked[s] = 1;
    path.assign(1, s);
    stack.assign(1, frame{s, ix.successors(s).begin(), false});
    while (!stack.empty() && cycles.size() < limit) {
      frame& top = stack.back();
      if (top.next != ix.successors(top.vertex).end()) {
        const std::uint32_t w = *top.next++;
        if (w < s || component[w] != home) {
          continue;
        }
        if (w == s) {
          cycles.push_back(path);
          top.closed = true;
        } else if (!blocked[w]) {
          blocked[w] = 1;
          path.push_back(w);
          stack.push_back(frame{w, ix.successors(w).begin(), false});
        }
        continue;
      }
      const frame done = top;
      stack.pop_back();
      path.pop_back();
      if (done.closed) {
        unblock(done.vertex);
        if (!stack.empty()) {
          stack.back().closed = true;
        }
      } else {
        for (const std::uint32_t w : ix.successors(done.vertex)) {
          if (w >= s && component[w] == home) {
            blockers[w].push_back(done.vertex);
          }
        }
      }
    }
    for (const std::uint32_t v : members) {
      blocked[v] = 0;
      blockers[v].clear();
    }
  }
  return cycles;
}

}  // namespace detail
}  // namespace v1
}  // namespace graph_container

#endif  // GRAPH_CONTAINER_DETAIL_CYCLES_H_
