// graph_container/algorithms.h
//
// Traversals and whole-graph algorithms over a `graph<T>` from
// <graph_container.h>, or over a `graph_index<T>` snapshot of one, as free
// function templates in namespace graph_container:
//
//   using namespace graph_container;
//   graph<std::string> g;
//   g.addEdge("parse", "check").addEdge("check", "emit").addEdge("parse", "emit");
//   for (const std::string& w : successors(g, "parse")) { ... }   // "check", "emit"
//   breadthFirst(g, "parse");          // {"parse", "check", "emit"}
//   shortestPath(g, "parse", "emit");  // {"parse", "emit"}
//   topologicalSort(g).order;          // {"parse", "check", "emit"}
//
//   graph_index<std::string> ix(g);    // many questions of one graph
//   breadthFirst(ix, "parse");         // the same answers, at array speed
//
// The vertices of g, V(g), are every value in `g.nodes` and every value that an
// edge names, each once; two values are the same vertex when neither is less
// than the other. Wherever a result could be listed in more than one order, it
// is listed by T's `<`, so every answer is deterministic. Every function
// takes a `const graph_index<T>&` in place of the graph as well, with the same
// arguments and exactly the same results (`successors(ix, v)` gives a vector
// rather than a range into the graph). Each is one template over G, the
// graph or the index, written once over vertex numbers (detail/dispatch.h).
//
// Every function only reads the graph and keeps nothing in it. Results hold
// copies of the values, except `successors(g, v)`, which refers to the graph's
// own. Nothing here recurses: paths of millions of edges are fine with the
// default stack. The requirements on T are the container's, nothing more.
// Exceptions thrown by T or by the allocator propagate; the graph is never
// changed.
//
// Complexity. E is the number of edges and V the number of vertices. On a
// graph, the searches from one vertex (`breadthFirst`, `depthFirst`,
// `hasPath`, `shortestPath`) cost O(k log E) comparisons for the k edges they
// reach, so a search that stays in a small part of a large graph never
// touches the rest; once a search has stepped over 1/32 of the edges, it
// starts again on a graph_index of the whole graph, which the whole-graph
// functions always build (<graph_container/index.h>: one walk of the edges,
// then O(V log V)). On an index, the searches cost O(V + k) and the whole-graph
// functions O(V log V + E).
//
// Functions                          result
//   vertices(g)                      V(g), ascending
//   successors(g, v)                 the w with an edge v -> w, ascending
//   predecessors(g, v)               the u with an edge u -> v, ascending
//   breadthFirst(g, start)           start and all it reaches, breadth first
//   depthFirst(g, start)             start and all it reaches, depth-first preorder
//   hasPath(g, from, to)             whether a path leads from `from` to `to`
//   shortestPath(g, from, to)        a path with the fewest edges, or nothing
//   topologicalSort(g)               the smallest topological order, or a cycle
//   stronglyConnectedComponents(g)   the strongly connected components

#ifndef GRAPH_CONTAINER_ALGORITHMS_H_
#define GRAPH_CONTAINER_ALGORITHMS_H_

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <map>
#include <memory>
#include <vector>

#include "graph_container.h"
#include "graph_container/detail/components.h"
#include "graph_container/detail/cycles.h"
#include "graph_container/detail/dispatch.h"
#include "graph_container/detail/edge_map.h"
#include "graph_container/detail/order.h"
#include "graph_container/detail/prebuilt.h"
#include "graph_container/detail/search.h"
#include "graph_container/index.h"

namespace graph_container {
inline namespace v1 {

// topological_sort_result<T>
//
// What `topologicalSort` finds: an order of every vertex, or a cycle. Exactly
// one of the two is empty, unless the graph has no vertex at all.
template <class T>
struct topological_sort_result {
  std::vector<T> order;  // all of V(g); empty when the graph has a cycle
  std::vector<T> cycle;  // v0..vk with edges v0->v1, ..., vk->v0; empty if acyclic
};

// successor_range<T>
//
// The values w with an edge (v, w) in a graph, ascending, as a forward range
// of `const T&` that refers to the graph's own values. Valid until the
// graph's edges change.
template <class T>
class successor_range {
  using S = detail::stored_node<T>;
  using row = detail::row_iterator<S>;

 public:
  class iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = const T*;
    using reference = const T&;

    iterator() = default;
    reference operator*() const { return detail::as_value<T>(*at_); }
    pointer operator->() const { return std::addressof(**this); }
    iterator& operator++() {
      ++at_;
      return *this;
    }
    iterator operator++(int) {
      iterator before = *this;
      ++at_;
      return before;
    }
    bool operator==(const iterator& other) const { return at_ == other.at_; }
    bool operator!=(const iterator& other) const { return at_ != other.at_; }

   private:
    friend class successor_range;
    explicit iterator(row at) : at_(at) {}
    row at_;
  };
  using const_iterator = iterator;

  explicit successor_range(std::pair<row, row> r) : first_(r.first), last_(r.second) {}
  iterator begin() const { return iterator(first_); }
  iterator end() const { return iterator(last_); }
  bool empty() const { return first_ == last_; }

 private:
  row first_, last_;
};

// Every function below takes a `graph<T>` or a `graph_index<T>` as g; values
// are passed as `const T&` and results hold copies of them.

// vertices()
//
// Returns V(g) ascending: every value of `g.nodes` and every value an edge
// names, each once. On a graph, as costly as building a graph_index; on an
// index, a copy of its values.
template <class G>
std::vector<detail::value_of<G>> vertices(const G& g);

// successors()
//
// On a graph: the values w with an edge (v, w), ascending, as a forward range
// of `const T&` into the graph; iterating it copies no value. Empty when v has
// no outgoing edge or is not a vertex at all. O(log E) to start, plus one step
// for each successor less than v itself; then O(1) and one comparison a step.
// Valid until g's edges change. On an index: the same values, as a vector.
template <class T>
successor_range<T> successors(const graph<T>& g, const detail::value_arg<T>& v);
template <class T>
std::vector<T> successors(const graph_index<T>& ix, const detail::value_arg<T>& v);

// predecessors()
//
// Returns the values u with an edge (u, v), ascending; empty for a value
// outside V(g). On a graph the edge map is ordered by source, so this walks
// all of it: O(E). On an index: O(log V + the result).
template <class G>
std::vector<detail::value_of<G>> predecessors(const G& g, const detail::value_arg_of<G>& v);

// breadthFirst()
//
// Returns `start`, then every vertex reachable from it in breadth-first order,
// each vertex's successors taken ascending; each vertex once. A start that is
// not a vertex, or has no successor, gives {start}.
template <class G>
std::vector<detail::value_of<G>> breadthFirst(const G& g, const detail::value_arg_of<G>& start);

// depthFirst()
//
// Returns the depth-first preorder from `start`: a vertex, then each of its
// successors not yet visited, ascending, each explored fully before the next.
// A start that is not a vertex gives {start}.
template <class G>
std::vector<detail::value_of<G>> depthFirst(const G& g, const detail::value_arg_of<G>& start);

// hasPath()
//
// Returns whether a path of zero or more edges leads from `from` to `to`; so
// hasPath(g, v, v) is true for every v. Stops as soon as `to` is reached.
template <class G>
bool hasPath(const G& g, const detail::value_arg_of<G>& from, const detail::value_arg_of<G>& to);

// shortestPath()
//
// Returns the vertices of a path with the fewest edges from `from` to `to`,
// `from` first and `to` last; of several, the lexicographically smallest
// (compared vertex by vertex from `from`). {from} when the two are the same
// value; empty when no path exists. Stops as soon as `to` is reached.
template <class G>
std::vector<detail::value_of<G>> shortestPath(const G& g, const detail::value_arg_of<G>& from,
                                              const detail::value_arg_of<G>& to);

// topologicalSort()
//
// For an acyclic graph, `order` holds all of V(g), each vertex after all of
// its predecessors: the lexicographically smallest such order (of the
// vertices whose predecessors are all placed, the smallest comes next);
// `cycle` is empty. Otherwise `order` is empty and `cycle` holds one cycle
// v0..vk, no vertex twice, with edges v0->v1, ..., vk->v0 (a self-loop gives
// {v}): the first that a depth-first search finds, roots and successors
// ascending.
template <class G>
topological_sort_result<detail::value_of<G>> topologicalSort(const G& g);

// stronglyConnectedComponents()
//
// Returns the strongly connected components: every vertex in exactly one,
// each component ascending, the components ordered by their smallest value.
template <class G>
std::vector<std::vector<detail::value_of<G>>> stronglyConnectedComponents(const G& g);

// ---------------------------------------------------------------------------
// Implementation. Everything below runs on detail::stored_node<T>, which is T
// itself for every T that meets the container's requirements, so that a T
// that does not gets the container's one message and no other.

template <class G>
std::vector<detail::value_of<G>> vertices(const G& g) {
  using T = detail::value_of<G>;
  const detail::index_for<T> ix(g, detail::out_edges_only());
  std::vector<detail::stored_node<T>> values = ix->values();
  return detail::cast_result<std::vector<T>>(std::move(values));
}

template <class T>
successor_range<T> successors(const graph<T>& g, const detail::value_arg<T>& v) {
  return successor_range<T>(detail::rowOf(g, detail::stored_node<T>(v)));
}
template <class T>
std::vector<T> successors(const graph_index<T>& ix, const detail::value_arg<T>& v) {
  return detail::cast_result<std::vector<T>>(detail::rowValues<true>(ix, v));
}

template <class G>
std::vector<detail::value_of<G>> predecessors(const G& g, const detail::value_arg_of<G>& v) {
  using T = detail::value_of<G>;
  return detail::cast_result<std::vector<T>>(detail::predecessorsOf(g, v));
}

template <class G>
std::vector<detail::value_of<G>> breadthFirst(const G& g, const detail::value_arg_of<G>& start) {
  using S = detail::stored_node<detail::value_of<G>>;
  return detail::cast_result<std::vector<detail::value_of<G>>>(detail::searchOn<std::vector<S>>(
      g, start, detail::breadth_first<detail::never>{detail::never()}, detail::values_of<S>()));
}

template <class G>
std::vector<detail::value_of<G>> depthFirst(const G& g, const detail::value_arg_of<G>& start) {
  using S = detail::stored_node<detail::value_of<G>>;
  return detail::cast_result<std::vector<detail::value_of<G>>>(
      detail::searchOn<std::vector<S>>(g, start, detail::depth_first(), detail::values_of<S>()));
}

template <class G>
bool hasPath(const G& g, const detail::value_arg_of<G>& from, const detail::value_arg_of<G>& to) {
  using S = detail::stored_node<detail::value_of<G>>;
  const S& target = to;
  return detail::searchOn<bool>(
      g, from, detail::breadth_first<detail::stop_at<S>>{detail::stop_at<S>{target}},
      detail::found<S>{target});
}

template <class G>
std::vector<detail::value_of<G>> shortestPath(const G& g, const detail::value_arg_of<G>& from,
                                              const detail::value_arg_of<G>& to) {
  using S = detail::stored_node<detail::value_of<G>>;
  const S& target = to;
  return detail::cast_result<std::vector<detail::value_of<G>>>(detail::searchOn<std::vector<S>>(
      g, from, detail::breadth_first<detail::stop_at<S>>{detail::stop_at<S>{target}},
      detail::path_to<S>{target}));
}

template <class G>
topological_sort_result<detail::value_of<G>> topologicalSort(const G& g) {
  using T = detail::value_of<G>;
  using S = detail::stored_node<T>;
  const detail::index_for<T> ix(g, detail::out_edges_only());
  topological_sort_result<S> result;
  const std::vector<std::uint32_t> order = detail::smallestTopologicalOrder(ix.rows());
  if (order.size() == ix->size()) {
    result.order = detail::valuesAt<S>(*ix, order);
  } else {
    result.cycle = detail::valuesAt<S>(*ix, detail::findCycle(ix.rows()));
  }
  return detail::cast_result<topological_sort_result<T>>(std::move(result));
}

template <class G>
std::vector<std::vector<detail::value_of<G>>> stronglyConnectedComponents(const G& g) {
  const detail::index_for<detail::value_of<G>> ix(g, detail::out_edges_only());
  std::vector<std::uint32_t> component;
  const std::size_t count = detail::strongComponents(ix.rows(), component);
  return detail::valueGroups(*ix, component, count);
}

}  // namespace v1
}  // namespace graph_container

#if defined(GRAPH_CONTAINER_EXTERN_TEMPLATE)
// Compiled once, in graph_container::compiled (detail/prebuilt.h).
namespace graph_container {
inline namespace v1 {
GRAPH_CONTAINER_EXTERN_TEMPLATE std::vector<std::string> vertices(const graph<std::string>&);
GRAPH_CONTAINER_EXTERN_TEMPLATE std::vector<std::string> vertices(const graph_index<std::string>&);
GRAPH_CONTAINER_EXTERN_TEMPLATE successor_range<std::string> successors(const graph<std::string>&,
                                                                        const std::string&);
GRAPH_CONTAINER_EXTERN_TEMPLATE std::vector<std::string> successors(const graph_index<std::string>&,
                                                                    const std::string&);
GRAPH_CONTAINER_EXTERN_TEMPLATE std::vector<std::string> predecessors(const graph<std::string>&,
                                                                      const std::string&);
GRAPH_CONTAINER_EXTERN_TEMPLATE std::vector<std::string> predecessors(
    const graph_index<std::string>&, const std::string&);
GRAPH_CONTAINER_EXTERN_TEMPLATE std::vector<std::string> breadthFirst(const graph<std::string>&,
                                                                      const std::string&);
GRAPH_CONTAINER_EXTERN_TEMPLATE std::vector<std::string> breadthFirst(
    const graph_index<std::string>&, const std::string&);
GRAPH_CONTAINER_EXTERN_TEMPLATE std::vector<std::string> depthFirst(const graph<std::string>&,
                                                                    const std::string&);
GRAPH_CONTAINER_EXTERN_TEMPLATE std::vector<std::string> depthFirst(const graph_index<std::string>&,
                                                                    const std::string&);
GRAPH_CONTAINER_EXTERN_TEMPLATE bool hasPath(const graph<std::string>&, const std::string&,
                                             const std::string&);
GRAPH_CONTAINER_EXTERN_TEMPLATE bool hasPath(const graph_index<std::string>&, const std::string&,
                                             const std::string&);
GRAPH_CONTAINER_EXTERN_TEMPLATE std::vector<std::string> shortestPath(const graph<std::string>&,
                                                                      const std::string&,
                                                                      const std::string&);
GRAPH_CONTAINER_EXTERN_TEMPLATE std::vector<std::string> shortestPath(
    const graph_index<std::string>&, const std::string&, const std::string&);
GRAPH_CONTAINER_EXTERN_TEMPLATE topological_sort_result<std::string> topologicalSort(
    const graph<std::string>&);
GRAPH_CONTAINER_EXTERN_TEMPLATE topological_sort_result<std::string> topologicalSort(
    const graph_index<std::string>&);
GRAPH_CONTAINER_EXTERN_TEMPLATE std::vector<std::vector<std::string>> stronglyConnectedComponents(
    const graph<std::string>&);
GRAPH_CONTAINER_EXTERN_TEMPLATE std::vector<std::vector<std::string>> stronglyConnectedComponents(
    const graph_index<std::string>&);
}  // namespace v1
}  // namespace graph_container
#endif

#endif  // GRAPH_CONTAINER_ALGORITHMS_H_
