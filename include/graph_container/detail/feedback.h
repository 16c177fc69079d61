// Internal: a feedback arc set in vertex numbers: edges whose removal leaves
// the graph acyclic, exactly the fewest for small strongly connected
// components and by Eades, Lin and Smyth's ordering beyond.

#ifndef GRAPH_CONTAINER_DETAIL_FEEDBACK_H_
#define GRAPH_CONTAINER_DETAIL_FEEDBACK_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "graph_container/detail/adjacency.h"
#include "graph_container/detail/components.h"

namespace graph_container {
namespace detail {

using vertex_pair = std::pair<std::uint32_t, std::uint32_t>;

// One strongly connected component, renumbered 0..size()-1 in ascending order
// of its vertices, with its edges other than self-loops.
struct local_component {
  std::vector<std::uint32_t> vertices;          // ascending
  std::vector<std::vector<std::uint32_t>> out;  // local numbers, ascending
  std::vector<std::vector<std::uint32_t>> in;
};

inline unsigned bitCount(std::uint32_t x) {
  x = x - ((x >> 1) & 0x55555555u);
  x = (x & 0x33333333u) + ((x >> 2) & 0x33333333u);
  return (((x + (x >> 4)) & 0x0F0F0F0Fu) * 0x01010101u) >> 24;
}

// The fewest back edges of any order of the component: dp[S] is the fewest
// for the set S placed first, the last of S chosen as the one that gives
// fewest (ties: the smallest). O(2^n n) time, 2^(n+1) bytes; n <= 20.
inline std::vector<vertex_pair> exactFeedback(const local_component& c) {
  const std::uint32_t n = static_cast<std::uint32_t>(c.vertices.size());
  std::vector<std::uint32_t> out(n, 0);
  for (std::uint32_t v = 0; v < n; ++v) {
    for (const std::uint32_t w : c.out[v]) {
      out[v] |= std::uint32_t(1) << w;
    }
  }
  const std::uint32_t all = (std::uint32_t(1) << n) - 1;
  std::vector<unsigned char> fewest(std::size_t(all) + 1, 0), last(std::size_t(all) + 1, 0);
  for (std::uint32_t s = 1; s <= all; ++s) {
    unsigned best = 256;
    for (std::uint32_t rest = s; rest != 0; rest &= rest - 1) {
      const std::uint32_t v = static_cast<std::uint32_t>(bitCount((rest & (0u - rest)) - 1));
      const std::uint32_t before = s & ~(std::uint32_t(1) << v);
      const unsigned cost = fewest[before] + bitCount(out[v] & before);
      if (cost < best) {
        best = cost;
        last[s] = static_cast<unsigned char>(v);
      }
    }
    fewest[s] = static_cast<unsigned char>(best);
  }
  std::vector<vertex_pair> back;
  for (std::uint32_t s = all; s != 0;) {
    const std::uint32_t v = last[s];
    s &= ~(std::uint32_t(1) << v);
    for (const std::uint32_t w : c.out[v]) {
      if ((s >> w) & 1) {
        back.emplace_back(c.vertices[v], c.vertices[w]);
      }
    }
  }
  return back;
}

// Eades, Lin and Smyth's order: sinks to the back and sources to the front
// as they appear, otherwise the vertex with most out-edges over in-edges
// (ties: the smallest) to the front; its back edges. O((V + E) log V).
inline std::vector<vertex_pair> eadesFeedback(const local_component& c, bool reverse) {
  const std::uint32_t n = static_cast<std::uint32_t>(c.vertices.size());
  const std::vector<std::vector<std::uint32_t>>& out = reverse ? c.in : c.out;
  const std::vector<std::vector<std::uint32_t>>& in = reverse ? c.out : c.in;
  std::vector<long> outDegree(n), inDegree(n);
  std::set<std::pair<long, std::uint32_t>> byDelta;  // (in - out, v): most out - in first
  std::vector<std::uint32_t> ready;                  // sinks and sources, as they appear
  for (std::uint32_t v = 0; v < n; ++v) {
    outDegree[v] = static_cast<long>(out[v].size());
    inDegree[v] = static_cast<long>(in[v].size());
    byDelta.emplace(inDegree[v] - outDegree[v], v);
    if (inDegree[v] == 0 || outDegree[v] == 0) {
      ready.push_back(v);
    }
  }
  std::vector<unsigned char> placed(n, 0);
  std::vector<std::uint32_t> front, back;
  const auto place = [&](std::uint32_t v, bool atFront) {
    byDelta.erase(std::make_pair(inDegree[v] - outDegree[v], v));
    placed[v] = 1;
    (atFront ? front : back).push_back(v);
    for (int way = 0; way < 2; ++way) {
      for (const std::uint32_t w : way == 0 ? out[v] : in[v]) {
        if (placed[w]) {
          continue;
        }
        byDelta.erase(std::make_pair(inDegree[w] - outDegree[w], w));
        --(way == 0 ? inDegree[w] : outDegree[w]);
        byDelta.emplace(inDegree[w] - outDegree[w], w);
        if (inDegree[w] == 0 || outDegree[w] == 0) {
          ready.push_back(w);
        }
      }
    }
  };
  while (!byDelta.empty()) {
    while (!ready.empty()) {
      const std::uint32_t v = ready.back();
      ready.pop_back();
      if (!placed[v]) {
        place(v, outDegree[v] != 0);  // a sink to the back, a source to the front
      }
    }
    if (!byDelta.empty()) {
      place(byDelta.begin()->second, true);
    }
  }
  std::vector<std::uint32_t> position(n);
  front.insert(front.end(), back.rbegin(), back.rend());
  for (std::uint32_t i = 0; i < n; ++i) {
    position[front[i]] = i;
  }
  std::vector<vertex_pair> edges;
  for (std::uint32_t v = 0; v < n; ++v) {
    for (const std::uint32_t w : c.out[v]) {
      if (reverse ? position[v] < position[w] : position[w] < position[v]) {
        edges.emplace_back(v, w);
      }
    }
  }
  return edges;
}

// Keeps of `edges` (local numbers) only those that are needed: each is put
// back, in ascending order, when nothing else would close a cycle with it.
// Then each edge left, put back alone, closes one. O(|edges| (V + E)).
inline std::vector<vertex_pair> neededOnly(const local_component& c,
                                           const std::vector<vertex_pair>& edges) {
  const std::uint32_t n = static_cast<std::uint32_t>(c.vertices.size());
  std::set<vertex_pair> cut(edges.begin(), edges.end());
  std::vector<unsigned char> seen(n);
  std::vector<std::uint32_t> stack;
  std::vector<vertex_pair> needed;
  for (const vertex_pair& e : edges) {
    // Whether e.second reaches e.first without the edges still cut.
    std::fill(seen.begin(), seen.end(), 0);
    stack.assign(1, e.second);
    seen[e.second] = 1;
    bool closes = false;
    while (!stack.empty() && !closes) {
      const std::uint32_t v = stack.back();
      stack.pop_back();
      for (const std::uint32_t w : c.out[v]) {
        if (!seen[w] && cut.count(vertex_pair(v, w)) == 0) {
          closes = closes || w == e.first;
          seen[w] = 1;
          stack.push_back(w);
        }
      }
    }
    if (closes) {
      needed.emplace_back(c.vertices[e.first], c.vertices[e.second]);
    } else {
      cut.erase(e);
    }
  }
  return needed;
}

// A feedback arc set of the whole graph, ascending: every self-loop, and for
// each strongly connected component the fewest edges (exactly, up to
// exactLimit vertices) or the smaller of Eades' orders of the component and
// of its reverse, each edge of it needed. `smallest`: whether every
// component was answered exactly.
inline std::vector<vertex_pair> feedbackArcs(const adjacency& ix, bool& smallest,
                                             std::uint32_t exactLimit = 20) {
  std::vector<std::uint32_t> component;
  const std::size_t count = strongComponents(ix, component);
  std::vector<std::vector<std::uint32_t>> members(count);
  for (std::uint32_t v = 0; v < ix.size(); ++v) {
    members[component[v]].push_back(v);
  }
  std::vector<vertex_pair> edges;
  std::vector<std::uint32_t> local(ix.size(), kNoVertex);
  smallest = true;
  for (std::uint32_t v = 0; v < ix.size(); ++v) {
    if (ix.hasEdge(v, v)) {
      edges.emplace_back(v, v);
    }
  }
  for (const std::vector<std::uint32_t>& vertices : members) {
    if (vertices.size() < 2) {
      continue;
    }
    local_component c;
    c.vertices = vertices;
    const std::uint32_t n = static_cast<std::uint32_t>(vertices.size());
    for (std::uint32_t i = 0; i < n; ++i) {
      local[vertices[i]] = i;
    }
    c.out.resize(n);
    c.in.resize(n);
    for (std::uint32_t i = 0; i < n; ++i) {
      for (const std::uint32_t w : ix.successors(vertices[i])) {
        if (component[w] == component[vertices[i]] && w != vertices[i]) {
          c.out[i].push_back(local[w]);
          c.in[local[w]].push_back(i);
        }
      }
    }
    std::vector<vertex_pair> cut;
    if (n <= exactLimit) {
      cut = exactFeedback(c);
    } else {
      smallest = false;
      const std::vector<vertex_pair> forward = neededOnly(c, eadesFeedback(c, false));
      const std::vector<vertex_pair> backward = neededOnly(c, eadesFeedback(c, true));
      cut = backward.size() < forward.size() ? backward : forward;
    }
    edges.insert(edges.end(), cut.begin(), cut.end());
  }
  std::sort(edges.begin(), edges.end());
  return edges;
}

}  // namespace detail
}  // namespace graph_container

#endif  // GRAPH_CONTAINER_DETAIL_FEEDBACK_H_
