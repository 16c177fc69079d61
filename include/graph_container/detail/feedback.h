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
#include "graph_container/detail/kept_order.h"

namespace graph_container {
inline namespace v1 {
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
// (ties: the smallest) to the front; of the component's reverse if
// `reverse`. Each vertex's place in it, as an order of the component.
// O((V + E) log V).
inline std::vector<std::int64_t> eadesOrder(const local_component& c, bool reverse) {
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
  std::vector<std::int64_t> places(n);
  front.insert(front.end(), back.rbegin(), back.rend());
  for (std::uint32_t i = 0; i < n; ++i) {
    places[front[i]] = reverse ? n - 1 - i : i;
  }
  return places;
}

// The number of edges of the component that go back in the order `place`.
inline std::size_t countBackEdges(const local_component& c,
                                  const std::vector<std::int64_t>& place) {
  std::size_t count = 0;
  for (std::uint32_t v = 0; v < c.out.size(); ++v) {
    for (const std::uint32_t w : c.out[v]) {
      count += place[w] < place[v] ? 1 : 0;
    }
  }
  return count;
}

// The back edges of an order of the component (`place`, as eadesOrder
// gives it) that are needed: each is put back, those spanning the fewest
// places first (ties: ascending), unless it closes a cycle with the edges
// kept so far, which a topological order kept by Pearce and Kelly's
// algorithm tells. So each edge left, put back alone, closes one. Short
// edges first keep the searches and the reordering small, and leave fewer
// edges cut. Global vertex numbers.
inline std::vector<vertex_pair> neededBackEdges(const local_component& c,
                                                const std::vector<std::int64_t>& place) {
  const std::uint32_t n = static_cast<std::uint32_t>(c.vertices.size());
  kept_order kept(place);
  std::vector<vertex_pair> back;
  std::vector<std::uint32_t> forward;
  for (std::uint32_t v = 0; v < n; ++v) {
    for (const std::uint32_t w : c.out[v]) {
      if (place[w] < place[v]) {
        back.emplace_back(v, w);
      } else {
        kept.reserveArc(v, w);
        kept.insertArc(v, w, forward);
      }
    }
  }
  std::sort(back.begin(), back.end(), [&](const vertex_pair& x, const vertex_pair& y) {
    const std::int64_t sx = place[x.first] - place[x.second], sy = place[y.first] - place[y.second];
    return sx != sy ? sx < sy : x < y;
  });
  std::vector<vertex_pair> needed;
  for (const vertex_pair& e : back) {
    if (kept.closesCycle(e.first, e.second)) {
      needed.emplace_back(c.vertices[e.first], c.vertices[e.second]);
    } else {
      kept.reserveArc(e.first, e.second);
      kept.addCheckedArc(e.first, e.second);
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
      // Of the two orders, the one with fewer back edges is cut down to
      // those needed (on random graphs the two end within 1% of each other,
      // and cutting down is most of the work).
      const std::vector<std::int64_t> forward = eadesOrder(c, false);
      const std::vector<std::int64_t> backward = eadesOrder(c, true);
      cut = neededBackEdges(
          c, countBackEdges(c, backward) < countBackEdges(c, forward) ? backward : forward);
    }
    edges.insert(edges.end(), cut.begin(), cut.end());
  }
  std::sort(edges.begin(), edges.end());
  return edges;
}

}  // namespace detail
}  // namespace v1
}  // namespace graph_container

#endif  // GRAPH_CONTAINER_DETAIL_FEEDBACK_H_
