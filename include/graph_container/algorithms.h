// graph_container/algorithms.h
//
// Traversals and whole-graph algorithms over a `graph<T>` from
// graph_container.h, or over a `graph_index<T>` snapshot of one, as free
// function templates:
//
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
// is listed by T's `<`, so every answer is deterministic. Every function but
// `successors(g, v)` also takes a `const graph_index<T>&` in place of the
// graph, with the same arguments and exactly the same results.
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
// functions always build (graph_index.h: one walk of the edges, then
// O(V log V)). On an index, the searches cost O(V + k) and the whole-graph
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
#include <vector>

#include "graph_container.h"
#include "graph_container/index.h"

namespace graph_container {

template <class T>
class successor_range;

// topological_sort_result<T>
//
// What `topologicalSort` finds: an order of every vertex, or a cycle. Exactly
// one of the two is empty, unless the graph has no vertex at all.
template <class T>
struct topological_sort_result {
  std::vector<T> order;  // all of V(g); empty when the graph has a cycle
  std::vector<T> cycle;  // v0..vk with edges v0->v1, ..., vk->v0; empty if acyclic
};

// vertices()
//
// Returns V(g) ascending: every value of `g.nodes` and every value an edge
// names, each once. On a graph, as costly as building a graph_index; on an
// index, a copy of its values.
template <class T>
std::vector<T> vertices(const graph<T>& g);
template <class T>
std::vector<T> vertices(const graph_index<T>& ix);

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
template <class T>
std::vector<T> predecessors(const graph<T>& g, const detail::value_arg<T>& v);
template <class T>
std::vector<T> predecessors(const graph_index<T>& ix, const detail::value_arg<T>& v);

// breadthFirst()
//
// Returns `start`, then every vertex reachable from it in breadth-first order,
// each vertex's successors taken ascending; each vertex once. A start that is
// not a vertex, or has no successor, gives {start}.
template <class T>
std::vector<T> breadthFirst(const graph<T>& g, const detail::value_arg<T>& start);
template <class T>
std::vector<T> breadthFirst(const graph_index<T>& ix, const detail::value_arg<T>& start);

// depthFirst()
//
// Returns the depth-first preorder from `start`: a vertex, then each of its
// successors not yet visited, ascending, each explored fully before the next.
// A start that is not a vertex gives {start}.
template <class T>
std::vector<T> depthFirst(const graph<T>& g, const detail::value_arg<T>& start);
template <class T>
std::vector<T> depthFirst(const graph_index<T>& ix, const detail::value_arg<T>& start);

// hasPath()
//
// Returns whether a path of zero or more edges leads from `from` to `to`; so
// hasPath(g, v, v) is true for every v. Stops as soon as `to` is reached.
template <class T>
bool hasPath(const graph<T>& g, const detail::value_arg<T>& from,
             const detail::value_arg<T>& to);
template <class T>
bool hasPath(const graph_index<T>& ix, const detail::value_arg<T>& from,
             const detail::value_arg<T>& to);

// shortestPath()
//
// Returns the vertices of a path with the fewest edges from `from` to `to`,
// `from` first and `to` last; of several, the lexicographically smallest
// (compared vertex by vertex from `from`). {from} when the two are the same
// value; empty when no path exists. Stops as soon as `to` is reached.
template <class T>
std::vector<T> shortestPath(const graph<T>& g, const detail::value_arg<T>& from,
                            const detail::value_arg<T>& to);
template <class T>
std::vector<T> shortestPath(const graph_index<T>& ix, const detail::value_arg<T>& from,
                            const detail::value_arg<T>& to);

// topologicalSort()
//
// For an acyclic graph, `order` holds all of V(g), each vertex after all of
// its predecessors: the lexicographically smallest such order (of the
// vertices whose predecessors are all placed, the smallest comes next);
// `cycle` is empty. Otherwise `order` is empty and `cycle` holds one cycle
// v0..vk, no vertex twice, with edges v0->v1, ..., vk->v0 (a self-loop gives
// {v}): the first that a depth-first search finds, roots and successors
// ascending.
template <class T>
topological_sort_result<T> topologicalSort(const graph<T>& g);
template <class T>
topological_sort_result<T> topologicalSort(const graph_index<T>& ix);

// stronglyConnectedComponents()
//
// Returns the strongly connected components: every vertex in exactly one,
// each component ascending, the components ordered by their smallest value.
template <class T>
std::vector<std::vector<T>> stronglyConnectedComponents(const graph<T>& g);
template <class T>
std::vector<std::vector<T>> stronglyConnectedComponents(const graph_index<T>& ix);

// successor_range<T>
//
// The values w with an edge (v, w) in a graph, ascending, as a forward range of
// `const T&` that refers to the graph's own values. Valid until the graph's
// edges change.
template <class T>
class successor_range {
  using S = detail::stored_node<T>;
  using map_iterator = typename std::map<par<S>, std::int32_t>::const_iterator;

 public:
  class iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = const S*;
    using reference = const S&;

    iterator() = default;

    reference operator*() const { return it_->first.second; }
    pointer operator->() const { return &it_->first.second; }

    // One comparison of T: the walk ends where the source changes.
    iterator& operator++() {
      const S& source = it_->first.first;
      ++it_;
      if (it_ != end_ && source < it_->first.first) {
        it_ = end_;
      }
      return *this;
    }
    iterator operator++(int) {
      iterator before = *this;
      ++*this;
      return before;
    }

    friend bool operator==(const iterator& a, const iterator& b) { return a.it_ == b.it_; }
    friend bool operator!=(const iterator& a, const iterator& b) { return a.it_ != b.it_; }

   private:
    friend class successor_range;
    iterator(map_iterator it, map_iterator end) : it_(it), end_(end) {}

    map_iterator it_{};
    map_iterator end_{};
  };
  using const_iterator = iterator;

  successor_range(map_iterator first, map_iterator end) : first_(first), end_(end) {}

  iterator begin() const { return iterator(first_, end_); }
  iterator end() const { return iterator(end_, end_); }
  bool empty() const { return first_ == end_; }

 private:
  map_iterator first_;
  map_iterator end_;
};

// ---------------------------------------------------------------------------
// Implementation. Everything below runs on detail::stored_node<T>, which
// is T itself for every T that meets the container's requirements, so that a
// T that does not gets the container's one message and no other.

}  // namespace graph_container

#include "graph_container/detail/search.h"

namespace graph_container {

template <class T>
std::vector<T> vertices(const graph<T>& g) {
  return vertices(graph_index<T>(g));
}
template <class T>
std::vector<T> vertices(const graph_index<T>& ix) {
  std::vector<detail::stored_node<T>> values = ix.values();
  return detail::cast_result<std::vector<T>>(std::move(values));
}

template <class T>
successor_range<T> successors(const graph<T>& g, const detail::value_arg<T>& v) {
  return successor_range<T>(detail::firstEdgeFrom(g, detail::stored_node<T>(v)),
                            g.edges.end());
}
template <class T>
std::vector<T> successors(const graph_index<T>& ix, const detail::value_arg<T>& v) {
  using S = detail::stored_node<T>;
  const std::size_t i = ix.find(v);
  std::vector<S> out;
  if (i != graph_index<T>::npos) {
    for (const std::uint32_t w : ix.successors(i)) {
      out.push_back(ix.value(w));
    }
  }
  return detail::cast_result<std::vector<T>>(std::move(out));
}

template <class T>
std::vector<T> predecessors(const graph<T>& g, const detail::value_arg<T>& v) {
  using S = detail::stored_node<T>;
  const S& target = v;
  std::vector<S> result;
  for (const auto& entry : g.edges) {
    if (detail::equivalent(entry.first.second, target)) {
      result.push_back(entry.first.first);
    }
  }
  return detail::cast_result<std::vector<T>>(std::move(result));
}
template <class T>
std::vector<T> predecessors(const graph_index<T>& ix, const detail::value_arg<T>& v) {
  using S = detail::stored_node<T>;
  const std::size_t i = ix.find(v);
  std::vector<S> out;
  if (i != graph_index<T>::npos) {
    for (const std::uint32_t u : ix.predecessors(i)) {
      out.push_back(ix.value(u));
    }
  }
  return detail::cast_result<std::vector<T>>(std::move(out));
}

template <class T>
std::vector<T> breadthFirst(const graph<T>& g, const detail::value_arg<T>& start) {
  using namespace detail;
  using S = stored_node<T>;
  return cast_result<std::vector<T>>(
      searchFrom<std::vector<S>>(g, start, breadth_first<never>{never()}, values_of<S>()));
}
template <class T>
std::vector<T> breadthFirst(const graph_index<T>& ix, const detail::value_arg<T>& start) {
  using namespace detail;
  using S = stored_node<T>;
  return cast_result<std::vector<T>>(
      searchIndex<std::vector<S>>(ix, start, breadth_first<never>{never()}, values_of<S>()));
}

template <class T>
std::vector<T> depthFirst(const graph<T>& g, const detail::value_arg<T>& start) {
  using namespace detail;
  using S = stored_node<T>;
  return cast_result<std::vector<T>>(
      searchFrom<std::vector<S>>(g, start, depth_first(), values_of<S>()));
}
template <class T>
std::vector<T> depthFirst(const graph_index<T>& ix, const detail::value_arg<T>& start) {
  using namespace detail;
  using S = stored_node<T>;
  return cast_result<std::vector<T>>(
      searchIndex<std::vector<S>>(ix, start, depth_first(), values_of<S>()));
}

template <class T>
bool hasPath(const graph<T>& g, const detail::value_arg<T>& from,
             const detail::value_arg<T>& to) {
  using namespace detail;
  using S = stored_node<T>;
  const S& target = to;
  return searchFrom<bool>(g, from, breadth_first<stop_at<S>>{stop_at<S>{target}}, found<S>{target});
}
template <class T>
bool hasPath(const graph_index<T>& ix, const detail::value_arg<T>& from,
             const detail::value_arg<T>& to) {
  using namespace detail;
  using S = stored_node<T>;
  const S& target = to;
  return searchIndex<bool>(ix, from, breadth_first<stop_at<S>>{stop_at<S>{target}},
                           found<S>{target});
}

template <class T>
std::vector<T> shortestPath(const graph<T>& g, const detail::value_arg<T>& from,
                            const detail::value_arg<T>& to) {
  using namespace detail;
  using S = stored_node<T>;
  const S& target = to;
  return cast_result<std::vector<T>>(searchFrom<std::vector<S>>(
      g, from, breadth_first<stop_at<S>>{stop_at<S>{target}}, path_to<S>{target}));
}
template <class T>
std::vector<T> shortestPath(const graph_index<T>& ix, const detail::value_arg<T>& from,
                            const detail::value_arg<T>& to) {
  using namespace detail;
  using S = stored_node<T>;
  const S& target = to;
  return cast_result<std::vector<T>>(searchIndex<std::vector<S>>(
      ix, from, breadth_first<stop_at<S>>{stop_at<S>{target}}, path_to<S>{target}));
}

template <class T>
topological_sort_result<T> topologicalSort(const graph<T>& g) {
  return topologicalSort(graph_index<T>(g));
}
template <class T>
topological_sort_result<T> topologicalSort(const graph_index<T>& ix) {
  using namespace detail;
  using S = stored_node<T>;
  topological_sort_result<S> result;
  const std::vector<std::uint32_t> order = smallestTopologicalOrder(ix);
  if (order.size() == ix.size()) {
    result.order = valuesAt<S>(ix, order);
  } else {
    result.cycle = valuesAt<S>(ix, findCycle(ix));
  }
  return cast_result<topological_sort_result<T>>(std::move(result));
}

template <class T>
std::vector<std::vector<T>> stronglyConnectedComponents(const graph<T>& g) {
  return stronglyConnectedComponents(graph_index<T>(g));
}
template <class T>
std::vector<std::vector<T>> stronglyConnectedComponents(const graph_index<T>& ix) {
  using namespace detail;
  using S = stored_node<T>;
  std::vector<std::uint32_t> component;
  std::vector<std::vector<S>> result(strongComponents(ix, component));
  for (std::uint32_t v = 0; v < ix.size(); ++v) {
    result[component[v]].push_back(ix.value(v));
  }
  return cast_result<std::vector<std::vector<T>>>(std::move(result));
}

}  // namespace graph_container

#endif  // GRAPH_CONTAINER_ALGORITHMS_H_
