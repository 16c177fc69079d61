// graph_container/acyclic.h
//
// acyclic_graph<T>: a graph that stays acyclic as edges come and go, for build
// systems, schedulers, spreadsheets and lock-order checkers: an edge that
// would close a cycle is refused at once, with the cycle it would close, and a
// topological order of the values is kept up to date all along.
//
//   acyclic_graph<std::string> deps;
//   deps.addEdge("libc", "zlib");
//   deps.addEdge("zlib", "curl");
//   deps.precedes("libc", "curl");                  // true
//   acyclic_graph<std::string>::add_result r = deps.addEdge("curl", "libc");
//   r.added;                                         // false: nothing changed
//   r.cycle;                                         // {"curl", "libc", "zlib"}
//   deps.order();                                    // {"libc", "zlib", "curl"}
//   deps.graph();                                    // the graph<std::string> held
//
// The order is kept by the algorithm of Pearce and Kelly: an edge a -> b with a
// already before b costs nothing more; otherwise a search forward from b among
// the values up to a, and one backward from a among those down to b, find what
// must move, and only those values are reordered, within the places they held.
// Two cases cost O(1) more: a value with no edge into it moves to the front,
// one with no edge out of it to the back. V(g) is as for graph<T>: the values
// of `nodes` and every value an edge names; a value leaves the order when it
// is in neither. Values are found through a hash table where std::hash<T>
// exists (O(1) expected), through T's `<` otherwise (O(log V)).
//
// Exception safety: every member gives the strong guarantee: if T or the
// allocator throws, the graph and its order are as they were (where std::hash
// is used, it and T's == must not throw). Not safe to
// change from several threads; const members may be called from several
// threads at once.
//
// Members
//   acyclic_graph(), acyclic_graph(g)   empty, or g's values and edges (see cycle())
//   addEdge(a, b)                       adds a -> b unless b reaches a; says which cycle
//   addNode(v), removeEdge(a, b), removeNode(v)
//   hasEdge(a, b), countEdges(), contains(v), size()
//   order(), precedes(a, b)             the kept topological order
//   graph()                             the graph<T> held, read-only

#ifndef GRAPH_CONTAINER_ACYCLIC_H_
#define GRAPH_CONTAINER_ACYCLIC_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "graph_container.h"
#include "graph_container/detail/adjacency.h"
#include "graph_container/detail/cycles.h"
#include "graph_container/detail/kept_order.h"
#include "graph_container/detail/order.h"
#include "graph_container/detail/prebuilt.h"
#include "graph_container/detail/value_numbers.h"
#include "graph_container/index.h"

namespace graph_container {
inline namespace v1 {

template <class T>
class acyclic_graph {
  static_assert(detail::node_requirements<T>::checked, "");
  using stored_type = detail::stored_node<T>;
  using graph_type = ::graph<T>;

 public:
  using value_type = T;
  using size_type = std::size_t;

  // What addEdge did: `added` (also the result's truth value), or the cycle
  // the edge would have closed: a, b, ..., the value with an edge back to a,
  // with the fewest values ({a} for a -> a).
  struct add_result {
    bool added;
    std::vector<T> cycle;
    explicit operator bool() const { return added; }
  };

  // An empty graph.
  acyclic_graph() = default;

  // g's nodes and edges, ordered by the smallest topological order. If g has a
  // cycle, holds nothing, and cycle() gives the one topologicalSort gives.
  // O(V log V + E log E).
  explicit acyclic_graph(const graph_type& g);

  // The cycle that kept the graph given to the constructor out; empty
  // otherwise.
  const std::vector<T>& cycle() const noexcept { return refused_; }

  // Adds a -> b, unless b reaches a (a path of zero or more edges leads from
  // b back to a): then nothing changes and the result holds the cycle. An
  // edge already there is added again, as graph<T>::addEdge does. Amortized
  // cost: O(log V) to find the values, O(log E) to store the edge, and, when
  // b stood before a, the values searched and moved times their log.
  add_result addEdge(const T& a, const T& b);

  // Adds v to `nodes` (a new value goes to the end of the order). O(log V).
  acyclic_graph& addNode(const T& v);

  // Removes the edge a -> b if present; the order stays valid as it is.
  // O(log E + degree).
  void removeEdge(const T& a, const T& b);

  // Erases v from `nodes` and every edge from or to v; returns the number of
  // edges erased. O(log V + d log E + d^2) for the d edges of v.
  std::size_t removeNode(const T& v);

  bool hasEdge(const T& a, const T& b) const {
    const std::uint32_t u = find(a), w = find(b);
    return u != detail::kNoVertex && w != detail::kNoVertex && hasArc(u, w);
  }
  size_type countEdges() const noexcept { return g_.edges.size(); }
  // Whether v is in V(g). O(log V).
  bool contains(const T& v) const { return find(v) != detail::kNoVertex; }
  // The number of values, V(g).
  size_type size() const noexcept { return number_.size(); }

  // Every value of V(g), each after all values with an edge to it, in the
  // kept order. O(V log V).
  std::vector<T> order() const;

  // Whether a stands before b in order(); false if either is outside V(g).
  // O(log V) to find the values, then O(1).
  bool precedes(const T& a, const T& b) const {
    const std::uint32_t u = find(a), w = find(b);
    return u != detail::kNoVertex && w != detail::kNoVertex && order_.precedes(u, w);
  }

  // The graph held. Valid until the next change.
  const graph_type& graph() const noexcept { return g_; }

 private:
  std::uint32_t find(const stored_type& v) const { return number_.find(v); }
  bool hasArc(std::uint32_t u, std::uint32_t w) const { return order_.hasArc(u, w); }
  const stored_type& valueOf(std::uint32_t u) const { return number_.value(u); }
  // The number of v, made if v is new; `made` says so (false if it throws).
  std::uint32_t numberOf(const stored_type& v, bool& made);
  // Forgets vertex u, which has no edge and is no node. Never throws.
  void release(std::uint32_t u) {
    number_.erase(u);
    order_.release(u);
  }

  graph_type g_;
  std::vector<T> refused_;
  detail::value_numbers<stored_type> number_;  // V(g)
  detail::kept_order order_;                   // by number: edges and places
};

// ---------------------------------------------------------------------------
// Implementation.

template <class T>
acyclic_graph<T>::acyclic_graph(const graph_type& g) {
  const graph_index<T> ix(g);
  const detail::adjacency& rows = detail::rowsOf(ix);
  const std::vector<std::uint32_t> order = detail::smallestTopologicalOrder(rows);
  if (order.size() != ix.size()) {
    for (const std::uint32_t v : detail::findCycle(rows)) {
      refused_.push_back(ix.values()[v]);
    }
    return;
  }
  g_ = g;
  for (std::uint32_t v = 0; v < ix.size(); ++v) {
    number_.insert(ix.values()[v], v);
  }
  order_ = detail::kept_order(rows, order);
}

template <class T>
std::uint32_t acyclic_graph<T>::numberOf(const stored_type& v, bool& made) {
  made = false;
  std::uint32_t u = number_.find(v);
  if (u != detail::kNoVertex) {
    return u;
  }
  // The order makes room first, so that a throw leaves no trace of v.
  u = order_.reserveVertex();
  number_.insert(v, u);
  order_.addVertex();
  made = true;
  return u;
}

template <class T>
typename acyclic_graph<T>::add_result acyclic_graph<T>::addEdge(const T& a, const T& b) {
  add_result result{true, std::vector<T>()};
  const std::uint32_t u0 = find(a), w0 = find(b);
  if (u0 != detail::kNoVertex && w0 != detail::kNoVertex && hasArc(u0, w0)) {
    g_.addEdge(a, b);  // as graph<T> does: the edge's mark is set again
    return result;
  }
  if (!(a < b) && !(b < a)) {
    result.added = false;
    result.cycle.push_back(a);
    return result;
  }
  // Refused before anything changes: b reaches a only if both are known and
  // b stands before a.
  std::vector<std::uint32_t> forward;
  if (u0 != detail::kNoVertex && w0 != detail::kNoVertex) {
    const std::vector<std::uint32_t> cycle = order_.cycleThrough(u0, w0, forward);
    if (!cycle.empty()) {
      result.added = false;
      for (const std::uint32_t v : cycle) {
        result.cycle.push_back(valueOf(v));
      }
      return result;
    }
  }
  // Room for everything that follows, so that only number_ and g_ can throw.
  bool madeA = false, madeB = false;
  const std::uint32_t u = u0 != detail::kNoVertex ? u0 : numberOf(a, madeA);
  std::uint32_t w = w0;
  try {
    w = w0 != detail::kNoVertex ? w0 : numberOf(b, madeB);
    order_.reserveArc(u, w);
    g_.addEdge(a, b);
  } catch (...) {
    if (madeB) {
      release(w);
    }
    if (madeA) {
      release(u);
    }
    throw;
  }
  order_.insertArc(u, w, forward);
  return result;
}

template <class T>
acyclic_graph<T>& acyclic_graph<T>::addNode(const T& v) {
  bool made = false;
  const std::uint32_t u = numberOf(v, made);
  try {
    g_.addNode(v);
  } catch (...) {
    if (made) {
      release(u);
    }
    throw;
  }
  return *this;
}

template <class T>
void acyclic_graph<T>::removeEdge(const T& a, const T& b) {
  const std::uint32_t u = find(a), w = find(b);
  if (u == detail::kNoVertex || w == detail::kNoVertex || !hasArc(u, w)) {
    return;
  }
  // Everything that compares values first; then nothing throws.
  par<stored_type> key;
  key.first = a;
  key.second = b;
  const auto edge = g_.edges.find(key);
  const bool nodeU = g_.nodes.count(valueOf(u)) != 0, nodeW = g_.nodes.count(valueOf(w)) != 0;
  g_.edges.erase(edge);
  order_.removeArc(u, w);
  if (!nodeU && !order_.hasArcs(u)) {
    release(u);
  }
  if (!nodeW && w != u && !order_.hasArcs(w)) {
    release(w);
  }
}

template <class T>
std::size_t acyclic_graph<T>::removeNode(const T& v) {
  const std::uint32_t u = find(v);
  if (u == detail::kNoVertex) {
    return 0;
  }
  // Every entry to erase, and whether each neighbour stays a node, found
  // before anything changes; then nothing throws.
  std::vector<typename std::map<par<stored_type>, std::int32_t>::iterator> edges;
  std::vector<std::pair<std::uint32_t, bool>> neighbours;  // vertex, is a node
  const std::vector<std::uint32_t>& out = order_.successors(u);
  const std::vector<std::uint32_t>& in = order_.predecessors(u);
  edges.reserve(out.size() + in.size());
  neighbours.reserve(out.size() + in.size());
  par<stored_type> key;
  for (int way = 0; way < 2; ++way) {
    for (const std::uint32_t x : way == 0 ? out : in) {
      if (way == 1 && x == u) {
        continue;  // the self-loop, found as an out-edge
      }
      key.first = way == 0 ? valueOf(u) : valueOf(x);
      key.second = way == 0 ? valueOf(x) : valueOf(u);
      edges.push_back(g_.edges.find(key));
      if (x != u) {
        neighbours.emplace_back(x, g_.nodes.count(valueOf(x)) != 0);
      }
    }
  }
  const auto node = g_.nodes.find(valueOf(u));
  for (const auto& edge : edges) {
    g_.edges.erase(edge);
  }
  if (node != g_.nodes.end()) {
    g_.nodes.erase(node);
  }
  order_.removeArcsOf(u);
  release(u);
  for (const std::pair<std::uint32_t, bool>& n : neighbours) {
    if (!n.second && number_.used(n.first) && !order_.hasArcs(n.first)) {
      release(n.first);
    }
  }
  return edges.size();
}

template <class T>
std::vector<T> acyclic_graph<T>::order() const {
  std::vector<std::pair<detail::kept_order::place_type, std::uint32_t>> places;
  places.reserve(number_.size());
  for (std::uint32_t u = 0; u < number_.bound(); ++u) {
    if (number_.used(u)) {
      places.emplace_back(order_.place(u), u);
    }
  }
  std::sort(places.begin(), places.end());
  std::vector<T> out;
  out.reserve(places.size());
  for (const auto& p : places) {
    out.push_back(valueOf(p.second));
  }
  return out;
}

}  // namespace v1
}  // namespace graph_container

#if defined(GRAPH_CONTAINER_EXTERN_TEMPLATE)
// Compiled once, in graph_container::compiled (detail/prebuilt.h).
namespace graph_container {
inline namespace v1 {
GRAPH_CONTAINER_EXTERN_TEMPLATE class acyclic_graph<std::string>;
}  // namespace v1
}  // namespace graph_container
#endif

#endif  // GRAPH_CONTAINER_ACYCLIC_H_
