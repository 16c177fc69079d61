// graph_container/edit.h
//
// Editing a `graph<T>` as a whole: removing a node with its edges, turning
// every edge around, cutting out a subgraph.
//
//   graph<std::string> g;
//   g.addNode("docs").addEdge("parse", "check").addEdge("check", "emit");
//   removeNode(g, "check");                  // 2: both edges of "check" are gone
//   graph<std::string> r = reversed(g);      // every edge turned around
//   inducedSubgraph(g, {"parse", "emit"});   // only what lies among these values
//
// The requirements on T are the container's; nothing recurses.
//
// Functions
//   removeNode(g, v)               erases v and every edge from or to it
//   reversed(g)                    the graph with every edge turned around (or
//                                  the index of it, from an index; in O(1)
//                                  from an index that is given up)
//   inducedSubgraph(g, values)     the part of g among `values`

#ifndef GRAPH_CONTAINER_EDIT_H_
#define GRAPH_CONTAINER_EDIT_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "graph_container.h"
#include "graph_container/detail/adjacency.h"
#include "graph_container/detail/dispatch.h"
#include "graph_container/detail/edge_map.h"
#include "graph_container/detail/prebuilt.h"
#include "graph_container/index.h"

namespace graph_container {
inline namespace v1 {

// removeNode()
//
// Erases v from `nodes` and every edge from or to v; returns the number of
// edges erased (a self-loop is one edge). A value outside V(g) changes nothing
// and gives 0. O(E): edges to v are found by walking the edge map, which is
// ordered by source. Strong guarantee: everything that can throw (T's
// comparisons, the allocator) happens before the first erasure.
template <class T>
std::size_t removeNode(graph<T>& g, const detail::value_arg<T>& v);

// reversed()
//
// A new graph with the same `nodes` as g and an edge b -> a for every edge
// a -> b of g: the graph of reversed(graph_index<T>(g)), its edges added in
// ascending order, each in O(1): O(E) after the index.
template <class T>
graph<T> reversed(const graph<T>& g);
// On an index: the index of the reversed graph, the same values and nodes,
// without comparing a value: a copy whose out-rows are ix's in-rows, O(V + E).
template <class T>
graph_index<T> reversed(const graph_index<T>& ix);
// The same from an index given up, in O(1): its rows trade places, nothing
// is copied. ix is left valid but unspecified, as a moved-from index.
template <class T>
graph_index<T> reversed(graph_index<T>&& ix);

// inducedSubgraph()
//
// A new graph whose `nodes` are those of g that are among `values`, and whose
// edges are the edges of g with both ends among `values`, whether or not those
// ends are in `nodes`. `values` may come in any order and hold duplicates.
// O(k log k + N + the edges from the k values times log k).
template <class T>
graph<T> inducedSubgraph(const graph<T>& g, const std::vector<T>& values);

// ---------------------------------------------------------------------------
// Implementation, on detail::stored_node<T> as in <graph_container/algorithms.h>.

template <class T>
std::size_t removeNode(graph<T>& g, const detail::value_arg<T>& v) {
  using S = detail::stored_node<T>;
  using edge_it = typename std::map<par<S>, std::int32_t>::iterator;
  const S& value = v;
  std::vector<edge_it> doomed;
  for (edge_it it = g.edges.begin(); it != g.edges.end(); ++it) {
    if (detail::equivalent(it->first.first, value) || detail::equivalent(it->first.second, value)) {
      doomed.push_back(it);
    }
  }
  const auto node = g.nodes.find(value);
  // Nothing below throws: erasing by iterator compares nothing.
  for (const edge_it& it : doomed) {
    g.edges.erase(it);
  }
  if (node != g.nodes.end()) {
    g.nodes.erase(node);
  }
  return doomed.size();
}

template <class T>
graph<T> reversed(const graph<T>& g) {
  return toGraph(detail::index_access::reversed(graph_index<T>(g)));
}

template <class T>
graph_index<T> reversed(const graph_index<T>& ix) {
  return detail::index_access::reversed(ix);
}

template <class T>
graph_index<T> reversed(graph_index<T>&& ix) {
  return detail::index_access::reversed(std::move(ix));
}

template <class T>
graph<T> inducedSubgraph(const graph<T>& g, const std::vector<T>& values) {
  using S = detail::stored_node<T>;
  std::vector<S> keep(values.begin(), values.end());
  std::sort(keep.begin(), keep.end());
  keep.erase(std::unique(keep.begin(), keep.end(),
                         [](const S& a, const S& b) { return detail::equivalent(a, b); }),
             keep.end());
  const auto among = [&keep](const S& x) {
    return std::binary_search(keep.begin(), keep.end(), x);
  };
  graph<T> out;
  for (const S& n : g.nodes) {
    if (among(n)) {
      out.nodes.emplace_hint(out.nodes.end(), n);
    }
  }
  for (const S& from : keep) {  // ascending, so the edges come in order
    const auto row = detail::rowOf(g, from);
    for (auto it = row.first; it != row.second; ++it) {
      const S& to = *it;
      if (among(to)) {
        par<S> key;
        key.first = from;
        key.second = to;
        out.edges.emplace_hint(out.edges.end(), std::move(key), 1);
      }
    }
  }
  return out;
}

}  // namespace v1
}  // namespace graph_container

#if defined(GRAPH_CONTAINER_EXTERN_TEMPLATE)
// Compiled once, in graph_container::compiled (detail/prebuilt.h).
namespace graph_container {
inline namespace v1 {
GRAPH_CONTAINER_EXTERN_TEMPLATE std::size_t removeNode(graph<std::string>&, const std::string&);
GRAPH_CONTAINER_EXTERN_TEMPLATE graph<std::string> reversed(const graph<std::string>&);
GRAPH_CONTAINER_EXTERN_TEMPLATE graph_index<std::string> reversed(const graph_index<std::string>&);
GRAPH_CONTAINER_EXTERN_TEMPLATE graph_index<std::string> reversed(graph_index<std::string>&&);
GRAPH_CONTAINER_EXTERN_TEMPLATE graph<std::string> inducedSubgraph(const graph<std::string>&,
                                                                   const std::vector<std::string>&);
}  // namespace v1
}  // namespace graph_container
#endif

#endif  // GRAPH_CONTAINER_EDIT_H_
