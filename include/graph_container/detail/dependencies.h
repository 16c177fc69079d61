// Internal to graph_dependencies.h: the dependency analyses on a graph_index,
// in vertex numbers.

#ifndef GRAPH_CONTAINER_DETAIL_DEPENDENCIES_H_
#define GRAPH_CONTAINER_DETAIL_DEPENDENCIES_H_

#if !defined(GRAPH_CONTAINER_DEPENDENCIES_H_)
#error "graph_container/detail/dependencies.h is internal: include <graph_container/dependencies.h>"
#endif

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace graph_container {
namespace detail {

// Every vertex reachable from `start` by one or more edges, following
// successors (Forward) or predecessors, ascending. O(V + the edges reached).
template <bool Forward, class T>
std::vector<std::uint32_t> reachableFrom(const graph_index<T>& ix, std::uint32_t start) {
  std::vector<unsigned char> seen(ix.size(), 0);
  std::vector<std::uint32_t> found, stack(1, start);
  while (!stack.empty()) {
    const std::uint32_t v = stack.back();
    stack.pop_back();
    for (const std::uint32_t w : Forward ? ix.successors(v) : ix.predecessors(v)) {
      if (!seen[w]) {
        seen[w] = 1;
        found.push_back(w);
        stack.push_back(w);
      }
    }
  }
  std::sort(found.begin(), found.end());
  found.erase(std::remove(found.begin(), found.end(), start), found.end());
  return found;
}

// Kahn's algorithm by levels: each generation is the vertices whose
// predecessors all stand in earlier ones, ascending. Fewer than size()
// vertices in all when there is a cycle.
template <class T>
std::vector<std::vector<std::uint32_t>> generationsOf(const graph_index<T>& ix) {
  std::vector<std::size_t> waiting(ix.size());
  std::vector<std::vector<std::uint32_t>> generations(1);
  for (std::uint32_t v = 0; v < ix.size(); ++v) {
    waiting[v] = ix.inDegree(v);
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
template <class T>
std::vector<std::pair<std::uint32_t, std::uint32_t>> reductionEdges(
    const graph_index<T>& ix, const std::vector<std::uint32_t>& order) {
  const std::size_t n = ix.size();
  std::vector<std::uint32_t> position(n);
  for (std::uint32_t p = 0; p < n; ++p) {
    position[order[p]] = p;
  }
  std::vector<std::size_t> rowStart(n + 1, 0);
  std::vector<std::uint32_t> rows;
  rows.reserve(ix.edgeCount());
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

// The lexicographically smallest of the paths with the most edges in an
// acyclic index, given a topological order.
template <class T>
std::vector<std::uint32_t> longestPathIn(const graph_index<T>& ix,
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

// The weakly connected component of each vertex, numbered by smallest
// vertex: union-find with path halving and union by size. Returns the count.
template <class T>
std::size_t weakComponents(const graph_index<T>& ix, std::vector<std::uint32_t>& component) {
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

// Johnson's algorithm for elementary cycles, without recursion. For each
// start s, ascending, that lies on a cycle of the subgraph of the vertices
// s..V-1 (found through that subgraph's strong components), a depth-first
// search from s within its component, successors ascending, reports each
// cycle through s as it closes; a vertex stays blocked while no cycle can
// pass through it, which keeps the work O(V + E) per cycle found. Since s is
// the smallest vertex of the subgraph, an edge back to s is met before any
// edge that goes deeper, so the cycles come in lexicographic order of their
// vertex sequences (a prefix first). Stops after `limit` cycles.
template <class T>
std::vector<std::vector<std::uint32_t>> elementaryCycles(const graph_index<T>& ix,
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
}  // namespace graph_container

#endif  // GRAPH_CONTAINER_DETAIL_DEPENDENCIES_H_
