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
#include <unordered_map>
#include <utility>
#include <vector>

#include "graph_container.h"
#include "graph_container/detail/adjacency.h"
#include "graph_container/detail/cycles.h"
#include "graph_container/detail/order.h"
#include "graph_container/detail/prebuilt.h"
#include "graph_container/index.h"

namespace graph_container {
namespace detail {

// The numbers of the values of an acyclic_graph: a hash table where std::hash
// exists (its hash and == must not throw), a std::map otherwise. A handle is
// what finds an entry again without comparing values (which may throw), and
// is value-initialized for none.
template <class S, bool Hashed = use_hash_numbering<S>::value>
struct value_numbers {
  using map = std::map<S, std::uint32_t>;
  struct handle {
    typename map::iterator at;
    bool used = false;
    handle() = default;
    explicit handle(typename map::iterator it) : at(it), used(true) {}
    friend bool operator!=(const handle& a, const handle& b) {
      return a.used != b.used || (a.used && a.at != b.at);
    }
  };
  static handle handleOf(typename map::iterator it) { return handle(it); }
  static const S& value(const handle& h) { return h.at->first; }
  static typename map::iterator place(map& m, const S& v) { return m.lower_bound(v); }
  static bool found(const map& m, typename map::const_iterator it, const S& v) {
    return it != m.end() && !(v < it->first);
  }
  static void erase(map& m, const handle& h) { m.erase(h.at); }
};
template <class S>
struct value_numbers<S, true> {
  using map = std::unordered_map<S, std::uint32_t>;
  using handle = const S*;
  static handle handleOf(typename map::iterator it) { return &it->first; }
  static const S& value(handle h) { return *h; }
  static typename map::iterator place(map& m, const S& v) { return m.find(v); }
  static bool found(const map& m, typename map::const_iterator it, const S&) {
    return it != m.end();
  }
  static void erase(map& m, handle h) { m.erase(m.find(*h)); }
};

}  // namespace detail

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
    return u != detail::kNoVertex && w != detail::kNoVertex && place_[u] < place_[w];
  }

  // The graph held. Valid until the next change.
  const graph_type& graph() const noexcept { return g_; }

 private:
  using place_type = std::int64_t;

  std::uint32_t find(const stored_type& v) const {
    const auto it = number_.find(v);
    return it == number_.end() ? detail::kNoVertex : it->second;
  }
  // Whether the edge u -> w is held: a look along the shorter of u's
  // out-edges and w's in-edges.
  bool hasArc(std::uint32_t u, std::uint32_t w) const {
    return out_[u].size() <= in_[w].size()
               ? std::find(out_[u].begin(), out_[u].end(), w) != out_[u].end()
               : std::find(in_[w].begin(), in_[w].end(), u) != in_[w].end();
  }
  const stored_type& valueOf(std::uint32_t u) const { return numbering::value(value_[u]); }
  // Capacity for one more element, growing geometrically.
  template <class V>
  static void roomForOneMore(V& v) {
    if (v.size() == v.capacity()) {
      v.reserve(2 * v.size() + 1);
    }
  }
  // A stamp for a new search; all marks cleared when the stamps run out.
  std::uint32_t nextSearch() {
    if (++search_ == 0) {
      std::fill(mark_.begin(), mark_.end(), 0);
      search_ = 1;
    }
    return search_;
  }
  // The number of v, made if v is new; `made` says so (false if it throws).
  std::uint32_t numberOf(const stored_type& v, bool& made);
  // Forgets vertex u, which has no edge and is no node. Never throws.
  void release(std::uint32_t u);
  // The cycle a -> b would close, as vertex numbers a, b, ..., v, by a
  // breadth-first search from b among the values up to a; empty if b does
  // not reach a. Fills `forward` with what it reached otherwise.
  std::vector<std::uint32_t> searchForward(std::uint32_t a, std::uint32_t b,
                                           std::vector<std::uint32_t>& forward);
  // Moves the values of `forward` (those b reaches, up to a) after those of
  // the backward search from a (those that reach a, down to b), within the
  // places they held.
  void reorder(std::uint32_t a, std::uint32_t b, std::vector<std::uint32_t>& forward);

  graph_type g_;
  std::vector<T> refused_;
  using numbering = detail::value_numbers<stored_type>;
  typename numbering::map number_;                 // V(g)
  std::vector<typename numbering::handle> value_;  // by number: its entry in number_
  std::vector<std::vector<std::uint32_t>> out_, in_;
  std::vector<place_type> place_;     // by number: its place in the order
  place_type first_ = -1, last_ = 0;  // the places before the first and after the last
  std::vector<std::uint32_t> free_;   // numbers no longer used
  std::vector<std::uint32_t> mark_;   // by number: the search that last reached it
  std::uint32_t search_ = 0;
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
  const std::uint32_t n = static_cast<std::uint32_t>(ix.size());
  value_.resize(n);
  out_.resize(n);
  in_.resize(n);
  place_.resize(n);
  mark_.assign(n, 0);
  for (std::uint32_t v = 0; v < n; ++v) {
    value_[v] = numbering::handleOf(number_.emplace_hint(number_.end(), ix.values()[v], v));
    out_[v].assign(rows.successors(v).begin(), rows.successors(v).end());
    in_[v].assign(rows.predecessors(v).begin(), rows.predecessors(v).end());
  }
  for (std::uint32_t i = 0; i < n; ++i) {
    place_[order[i]] = i;
  }
  first_ = -1;
  last_ = n;
}

template <class T>
std::uint32_t acyclic_graph<T>::numberOf(const stored_type& v, bool& made) {
  made = false;
  auto it = numbering::place(number_, v);
  if (numbering::found(number_, it, v)) {
    return it->second;
  }
  // Every container grows before number_ does, so that a throw leaves them
  // all one size, with no trace of v.
  const std::uint32_t u = free_.empty() ? detail::vertexNumber(value_.size()) : free_.back();
  if (u == value_.size()) {
    roomForOneMore(value_);
    roomForOneMore(out_);
    roomForOneMore(in_);
    roomForOneMore(place_);
    roomForOneMore(mark_);
  }
  roomForOneMore(free_);  // for a release() that must not throw
  it = number_.emplace_hint(it, v, u);
  if (u == value_.size()) {
    value_.push_back(numbering::handleOf(it));
    out_.emplace_back();
    in_.emplace_back();
    place_.push_back(last_++);
    mark_.push_back(0);
  } else {
    free_.pop_back();
    value_[u] = numbering::handleOf(it);
    place_[u] = last_++;
  }
  made = true;
  return u;
}

template <class T>
void acyclic_graph<T>::release(std::uint32_t u) {
  numbering::erase(number_, value_[u]);
  value_[u] = typename numbering::handle();
  std::vector<std::uint32_t>().swap(out_[u]);
  std::vector<std::uint32_t>().swap(in_[u]);
  free_.push_back(u);  // room was reserved when u was made
}

template <class T>
std::vector<std::uint32_t> acyclic_graph<T>::searchForward(std::uint32_t a, std::uint32_t b,
                                                           std::vector<std::uint32_t>& forward) {
  // Parents, for the path back, in `trail`: forward[i] was reached from
  // forward[trail[i]].
  std::vector<std::uint32_t> trail(1, 0);
  forward.assign(1, b);
  const std::uint32_t stamp = nextSearch();
  mark_[b] = stamp;
  const place_type bound = place_[a];
  for (std::size_t head = 0; head < forward.size(); ++head) {
    for (const std::uint32_t w : out_[forward[head]]) {
      if (w == a) {
        std::vector<std::uint32_t> cycle(1, a);
        for (std::size_t i = head;; i = trail[i]) {
          cycle.push_back(forward[i]);
          if (i == 0) {
            break;
          }
        }
        std::reverse(cycle.begin() + 1, cycle.end());
        return cycle;
      }
      if (mark_[w] != stamp && place_[w] < bound) {
        mark_[w] = stamp;
        forward.push_back(w);
        trail.push_back(static_cast<std::uint32_t>(head));
      }
    }
  }
  return std::vector<std::uint32_t>();
}

template <class T>
void acyclic_graph<T>::reorder(std::uint32_t a, std::uint32_t b,
                               std::vector<std::uint32_t>& forward) {
  const place_type bound = place_[b];
  std::vector<std::uint32_t> backward(1, a);
  const std::uint32_t stamp = nextSearch();
  mark_[a] = stamp;
  for (std::size_t head = 0; head < backward.size(); ++head) {
    for (const std::uint32_t u : in_[backward[head]]) {
      if (mark_[u] != stamp && place_[u] > bound) {
        mark_[u] = stamp;
        backward.push_back(u);
      }
    }
  }
  const auto byPlace = [this](std::uint32_t x, std::uint32_t y) { return place_[x] < place_[y]; };
  std::sort(forward.begin(), forward.end(), byPlace);
  std::sort(backward.begin(), backward.end(), byPlace);
  std::vector<place_type> places;
  places.reserve(forward.size() + backward.size());
  for (const std::uint32_t v : backward) {
    places.push_back(place_[v]);
  }
  for (const std::uint32_t v : forward) {
    places.push_back(place_[v]);
  }
  std::sort(places.begin(), places.end());
  std::size_t i = 0;
  for (const std::uint32_t v : backward) {
    place_[v] = places[i++];
  }
  for (const std::uint32_t v : forward) {
    place_[v] = places[i++];
  }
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
  if (u0 != detail::kNoVertex && w0 != detail::kNoVertex && place_[w0] < place_[u0] &&
      !in_[u0].empty() && !out_[w0].empty()) {
    const std::vector<std::uint32_t> cycle = searchForward(u0, w0, forward);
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
    roomForOneMore(out_[u]);
    roomForOneMore(in_[w]);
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
  out_[u].push_back(w);
  in_[w].push_back(u);
  if (place_[w] < place_[u]) {
    if (in_[u].empty()) {
      place_[u] = first_--;  // a value nothing leads to may stand first
    } else if (out_[w].size() == 0) {
      place_[w] = last_++;  // a value that leads nowhere may stand last
    } else {
      if (forward.empty()) {
        searchForward(u, w, forward);
      }
      reorder(u, w, forward);
    }
  }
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
  out_[u].erase(std::find(out_[u].begin(), out_[u].end(), w));
  in_[w].erase(std::find(in_[w].begin(), in_[w].end(), u));
  if (!nodeU && out_[u].empty() && in_[u].empty()) {
    release(u);
  }
  if (!nodeW && w != u && out_[w].empty() && in_[w].empty()) {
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
  edges.reserve(out_[u].size() + in_[u].size());
  neighbours.reserve(out_[u].size() + in_[u].size());
  par<stored_type> key;
  for (int way = 0; way < 2; ++way) {
    for (const std::uint32_t x : way == 0 ? out_[u] : in_[u]) {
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
  for (const std::uint32_t w : out_[u]) {
    in_[w].erase(std::find(in_[w].begin(), in_[w].end(), u));
  }
  for (const std::uint32_t x : in_[u]) {
    if (x != u) {
      out_[x].erase(std::find(out_[x].begin(), out_[x].end(), u));
    }
  }
  out_[u].clear();
  in_[u].clear();
  release(u);
  for (const std::pair<std::uint32_t, bool>& n : neighbours) {
    if (!n.second && value_[n.first] != typename numbering::handle() && out_[n.first].empty() &&
        in_[n.first].empty()) {
      release(n.first);
    }
  }
  return edges.size();
}

template <class T>
std::vector<T> acyclic_graph<T>::order() const {
  std::vector<std::pair<place_type, std::uint32_t>> places;
  places.reserve(number_.size());
  for (const auto& entry : number_) {
    places.emplace_back(place_[entry.second], entry.second);
  }
  std::sort(places.begin(), places.end());
  std::vector<T> out;
  out.reserve(places.size());
  for (const auto& p : places) {
    out.push_back(valueOf(p.second));
  }
  return out;
}

}  // namespace graph_container

#if defined(GRAPH_CONTAINER_EXTERN_TEMPLATE)
// Compiled once, in graph_container::compiled (detail/prebuilt.h).
namespace graph_container {
GRAPH_CONTAINER_EXTERN_TEMPLATE class acyclic_graph<std::string>;
}  // namespace graph_container
#endif

#endif  // GRAPH_CONTAINER_ACYCLIC_H_
