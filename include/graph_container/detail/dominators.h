// Internal: dominators in vertex numbers, and the part of a graph that lies
// on the paths between two vertices.

#ifndef GRAPH_CONTAINER_DETAIL_DOMINATORS_H_
#define GRAPH_CONTAINER_DETAIL_DOMINATORS_H_

#include <cstddef>
#include <cstdint>
#include <vector>

#include "graph_container/detail/adjacency.h"

namespace graph_container {
inline namespace v1 {
namespace detail {

// Marks every vertex that `start` reaches by zero or more edges, following
// successors (Forward) or predecessors, never entering `avoid` (kNoVertex:
// none). O(V + the edges reached).
template <bool Forward>
std::vector<unsigned char> reachMarks(const adjacency& ix, std::uint32_t start,
                                      std::uint32_t avoid = kNoVertex) {
  std::vector<unsigned char> seen(ix.size(), 0);
  if (start == avoid) {
    return seen;
  }
  std::vector<std::uint32_t> stack(1, start);
  seen[start] = 1;
  while (!stack.empty()) {
    const std::uint32_t v = stack.back();
    stack.pop_back();
    for (const std::uint32_t w : Forward ? ix.successors(v) : ix.predecessors(v)) {
      if (!seen[w] && w != avoid) {
        seen[w] = 1;
        stack.push_back(w);
      }
    }
  }
  return seen;
}

// The immediate dominator of every vertex that `root` reaches (root's own is
// root), kNoVertex for the others: the Semi-NCA algorithm (Georgiadis and
// Tarjan), which computes semidominators as Lengauer and Tarjan do and then
// each immediate dominator as the nearest common ancestor of its semidominator
// and its parent in the depth-first tree. With an explicit stack, and path
// compression by a loop. O(E log V).
inline std::vector<std::uint32_t> immediateDominatorsOf(const adjacency& ix, std::uint32_t root) {
  const std::uint32_t n = ix.size();
  // Depth-first preorder from root: order[i] is the vertex numbered i, and
  // parent[i] the number of its parent in the tree.
  std::vector<std::uint32_t> number(n, kNoVertex), order, parent;
  struct frame {
    std::uint32_t vertex;
    const std::uint32_t* next;
  };
  std::vector<frame> path(1, frame{root, ix.successors(root).begin()});
  number[root] = 0;
  order.push_back(root);
  parent.push_back(0);
  while (!path.empty()) {
    frame& top = path.back();
    if (top.next == ix.successors(top.vertex).end()) {
      path.pop_back();
      continue;
    }
    const std::uint32_t w = *top.next++;
    if (number[w] == kNoVertex) {
      number[w] = static_cast<std::uint32_t>(order.size());
      parent.push_back(number[top.vertex]);
      order.push_back(w);
      path.push_back(frame{w, ix.successors(w).begin()});
    }
  }

  // Semidominators, in reverse preorder, over a forest linked as it goes:
  // ancestor[i] is i's link (kNoVertex: a root of the forest), label[i] the
  // vertex of smallest semidominator on the compressed path above i.
  const std::uint32_t k = static_cast<std::uint32_t>(order.size());
  std::vector<std::uint32_t> semi(k), label(k), ancestor(k, kNoVertex), stack;
  for (std::uint32_t i = 0; i < k; ++i) {
    semi[i] = label[i] = i;
  }
  const auto eval = [&](std::uint32_t v) {
    if (ancestor[v] == kNoVertex) {
      return v;
    }
    std::uint32_t top = v;
    while (ancestor[ancestor[top]] != kNoVertex) {
      stack.push_back(top);
      top = ancestor[top];
    }
    while (!stack.empty()) {  // nearest the forest's root first
      const std::uint32_t u = stack.back();
      stack.pop_back();
      const std::uint32_t a = ancestor[u];
      if (semi[label[a]] < semi[label[u]]) {
        label[u] = label[a];
      }
      ancestor[u] = ancestor[a];
    }
    return label[v];
  };
  for (std::uint32_t i = k; i-- > 1;) {
    for (const std::uint32_t p : ix.predecessors(order[i])) {
      if (number[p] != kNoVertex) {
        const std::uint32_t u = eval(number[p]);
        if (semi[u] < semi[i]) {
          semi[i] = semi[u];
        }
      }
    }
    ancestor[i] = parent[i];
  }

  // The immediate dominator of i is the nearest ancestor of its tree parent
  // whose number is at most its semidominator's; preorder settles parents
  // first.
  std::vector<std::uint32_t> idom(k), result(n, kNoVertex);
  idom[0] = 0;
  result[root] = root;
  for (std::uint32_t i = 1; i < k; ++i) {
    std::uint32_t d = parent[i];
    while (d > semi[i]) {
      d = idom[d];
    }
    idom[i] = d;
    result[order[i]] = order[d];
  }
  return result;
}

// The vertices v != x that root reaches only through x, ascending: every
// other vertex root reaches when x is root. Those root reaches, less those it
// still reaches without entering x. O(V + E).
inline std::vector<std::uint32_t> dominatedByOf(const adjacency& ix, std::uint32_t root,
                                                std::uint32_t x) {
  const std::vector<unsigned char> all = reachMarks<true>(ix, root);
  std::vector<std::uint32_t> out;
  if (!all[x]) {
    return out;
  }
  const std::vector<unsigned char> without = reachMarks<true>(ix, root, x);
  for (std::uint32_t v = 0; v < ix.size(); ++v) {
    if (all[v] && !without[v] && v != x) {
      out.push_back(v);
    }
  }
  return out;
}

}  // namespace detail
}  // namespace v1
}  // namespace graph_container

#endif  // GRAPH_CONTAINER_DETAIL_DOMINATORS_H_
