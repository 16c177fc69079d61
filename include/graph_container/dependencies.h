// graph_container/dependencies.h
//
// The questions asked of a dependency graph (packages, build steps, imports)
// after its topological order, as free function templates in namespace
// graph_container over a `graph<T>` or a `graph_index<T>` snapshot of one:
//
//   graph<std::string> g;  // an edge a -> b: a comes before b
//   g.addEdge("libc", "zlib").addEdge("zlib", "curl").addEdge("libc", "curl");
//   descendants(g, "libc");                 // {"curl", "zlib"}: what depends on it
//   ancestors(g, "curl");                   // {"libc", "zlib"}: what it needs
//   topologicalGenerations(g).generations;  // {{"libc"}, {"zlib"}, {"curl"}}
//   transitiveReduction(g).reduced;         // without libc -> curl
//   simpleCycles(g, 10);                    // none
//
// V(g) is as in <graph_container/algorithms.h>: the values of `g.nodes` and
// every value an edge names. Results are exact and deterministic: whatever
// could come in more than one order comes ascending by T's `<`. Every function
// also takes a `const graph_index<T>&` in place of the graph, with the same
// results. A
// function that needs the whole graph builds a graph_index of it
// (<graph_container/index.h>); nothing recurses; the requirements on T are the
// container's. Unlike NetworkX, a cycle is a result, not an exception: the
// functions that need an acyclic graph return it in their `cycle` member.
//
// Functions                      result
//   outDegree(g, v)              the number of edges from v
//   inDegree(g, v)               the number of edges to v
//   descendants(g, v)            every w != v that v reaches, ascending
//   ancestors(g, v)              every w != v that reaches v, ascending
//   isAcyclic(g)                 whether g has no cycle (a self-loop is one)
//   topologicalGenerations(g)    what can run side by side, level by level
//   transitiveReduction(g)       the fewest edges that keep every path
//   transitiveReductionIndex(ix) the same, kept as a graph_index
//   longestPath(g)               a path with the most edges
//   condensation(g)              the strong components and the DAG between them
//   weaklyConnectedComponents(g) components when direction is ignored
//   cyclicComponents(g)          the strong components that hold a cycle
//   simpleCycles(g, limit)       the first `limit` elementary cycles
//
// Editing a graph (removeNode, reversed, inducedSubgraph) is in <graph_container/edit.h>.

#ifndef GRAPH_CONTAINER_DEPENDENCIES_H_
#define GRAPH_CONTAINER_DEPENDENCIES_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

#include "graph_container.h"
#include "graph_container/algorithms.h"
#include "graph_container/detail/components.h"
#include "graph_container/detail/cycles.h"
#include "graph_container/detail/dispatch.h"
#include "graph_container/detail/order.h"
#include "graph_container/detail/prebuilt.h"
#include "graph_container/detail/reduction.h"
#include "graph_container/detail/search.h"
#include "graph_container/index.h"

namespace graph_container {
inline namespace v1 {

// topological_generations_result<T>
//
// generations[0] holds every vertex without predecessors, and each next one
// the vertices whose predecessors all stand in earlier ones, each ascending.
// On a cycle, `generations` is empty and `cycle` is the one topologicalSort
// gives.
template <class T>
struct topological_generations_result {
  std::vector<std::vector<T>> generations;
  std::vector<T> cycle;
};

// transitive_reduction_result<T>
//
// `reduced` has the `nodes` of g and the fewest edges that keep every path of
// g (for a graph without cycles there is exactly one such set). On a cycle,
// `reduced` is empty and `cycle` is the one topologicalSort gives.
template <class T>
struct transitive_reduction_result {
  graph<T> reduced;
  std::vector<T> cycle;
};

// transitive_reduction_index_result<T>
//
// The same reduction as a graph_index<T>: `reduced` has the vertices of ix,
// each a node where it is one in ix (without cycles, every vertex with an
// edge keeps one), and only the kept edges. On a cycle, `reduced` is empty
// and `cycle` is the one topologicalSort gives.
template <class T>
struct transitive_reduction_index_result {
  graph_index<T> reduced;
  std::vector<T> cycle;
};

// longest_path_result<T>
//
// `path` is a path with the most edges, of all such the lexicographically
// smallest; one vertex (the smallest) when there are vertices but no edges,
// empty for an empty graph. On a cycle, `path` is empty and `cycle` is the one
// topologicalSort gives.
template <class T>
struct longest_path_result {
  std::vector<T> path;
  std::vector<T> cycle;
};

// condensation_result<T>
//
// `components` is exactly stronglyConnectedComponents(g); `dag` has the nodes
// 0..components.size()-1 and an edge i -> j, i != j, when some edge of g leads
// from a vertex of components[i] to one of components[j].
template <class T>
struct condensation_result {
  std::vector<std::vector<T>> components;
  graph<std::size_t> dag;
};

// outDegree(), inDegree()
//
// The number of edges from / to v; 0 for a value outside V(g); a self-loop
// counts in both. On a graph: outDegree O(log E + the result), inDegree O(E)
// (the map is ordered by source). On an index: O(log V).
template <class G>
std::size_t outDegree(const G& g, const detail::value_arg_of<G>& v);
template <class G>
std::size_t inDegree(const G& g, const detail::value_arg_of<G>& v);

// descendants(), ancestors()
//
// descendants: every w other than v with a path of one or more edges from v
// to w; ancestors: every w other than v with such a path from w to v. Both
// ascending; v itself never, even on a cycle (as in NetworkX); empty for a
// value outside V(g). On a graph, descendants searches from v as breadthFirst
// does (local while it stays small); ancestors builds an index. On an index,
// O(V + the edges reached).
template <class G>
std::vector<detail::value_of<G>> descendants(const G& g, const detail::value_arg_of<G>& v);
template <class G>
std::vector<detail::value_of<G>> ancestors(const G& g, const detail::value_arg_of<G>& v);

// isAcyclic()
//
// Whether g has no cycle; a self-loop is a cycle. O(V + E) on an index.
template <class G>
bool isAcyclic(const G& g);

// topologicalGenerations()
//
// See topological_generations_result. O(V log V + E) on an index.
template <class G>
topological_generations_result<detail::value_of<G>> topologicalGenerations(const G& g);

// transitiveReduction()
//
// See transitive_reduction_result. O(V E) in the worst case (each vertex's
// reach is walked once), as for any exact method; the result graph is built
// in order, in O(N + E').
template <class G>
transitive_reduction_result<detail::value_of<G>> transitiveReduction(const G& g);

// transitiveReductionIndex()
//
// See transitive_reduction_index_result. The reduction of transitiveReduction
// without building a graph, which on large graphs costs more than finding the
// edges: for printing it, writeEdges(out, result.reduced) (<graph_container/io.h>) gives
// the text writeEdges gives for transitiveReduction(ix).reduced.
template <class G>
transitive_reduction_index_result<detail::value_of<G>> transitiveReductionIndex(const G& g);

// longestPath()
//
// See longest_path_result. O(V + E) on an index.
template <class G>
longest_path_result<detail::value_of<G>> longestPath(const G& g);

// condensation()
//
// See condensation_result. O(V + E log E) on an index.
template <class G>
condensation_result<detail::value_of<G>> condensation(const G& g);

// weaklyConnectedComponents()
//
// The components of g when edge direction is ignored: every vertex in exactly
// one, each ascending, ordered by their smallest value. O(V + E) on an index.
template <class G>
std::vector<std::vector<detail::value_of<G>>> weaklyConnectedComponents(const G& g);

// cyclicComponents()
//
// The strongly connected components that hold a cycle: those with more than
// one vertex, and single vertices with a self-loop; each ascending, ordered by
// their smallest value; empty exactly when g is acyclic. Only these are
// copied out, so on a large graph with few cycles this costs far less than
// stronglyConnectedComponents. O(V + E) on an index.
template <class G>
std::vector<std::vector<detail::value_of<G>>> cyclicComponents(const G& g);

// simpleCycles()
//
// The elementary cycles of g (no vertex twice), each starting at its smallest
// vertex and following the edges (a self-loop is {v}): the first `limit` of
// them in lexicographic order of those vectors (a prefix first); 0 gives none.
// Johnson's algorithm, successors ascending, stopped after `limit` cycles: it
// costs O((V + E)(k + 1)) for the k cycles it returns, never in proportion to
// all the cycles there are (a graph can have exponentially many).
template <class G>
std::vector<std::vector<detail::value_of<G>>> simpleCycles(const G& g, std::size_t limit);

// ---------------------------------------------------------------------------
// Implementation, on detail::stored_node<T> as in <graph_container/algorithms.h>.

namespace detail {

// The vertices of an acyclic index in topological order, or, with `cycle`
// filled, nothing.
template <class S, class T>
std::vector<std::uint32_t> orderOrCycle(const graph_index<T>& ix, std::vector<S>& cycle) {
  std::vector<std::uint32_t> order = flatten(generationsOf(rowsOf(ix)));
  if (order.size() != ix.size()) {
    cycle = valuesAt<S>(ix, findCycle(rowsOf(ix)));
    order.clear();
  }
  return order;
}

// Every vertex other than v that v reaches (Forward) or that reaches v.
template <bool Forward, class T>
std::vector<stored_node<T>> reachOf(const graph_index<T>& ix, const stored_node<T>& v) {
  const std::uint32_t i = numberOf(ix, v);
  return i == kNoVertex ? std::vector<stored_node<T>>()
                        : valuesAt<stored_node<T>>(ix, reachableFrom<Forward>(rowsOf(ix), i));
}
// What v reaches in a graph: a search from v, local while it stays small.
template <bool Forward, class T>
std::vector<stored_node<T>> reachOf(const graph<T>& g, const stored_node<T>& v,
                                    typename std::enable_if<Forward>::type* = nullptr) {
  using S = stored_node<T>;
  std::vector<S> reached =
      searchOn<std::vector<S>>(g, v, breadth_first<never>{never()}, values_of<S>());
  reached.erase(reached.begin());  // the start, reached first and only then
  std::sort(reached.begin(), reached.end());
  return reached;
}
// What reaches v in a graph: on an index, as the map is ordered by source.
template <bool Forward, class T>
std::vector<stored_node<T>> reachOf(const graph<T>& g, const stored_node<T>& v,
                                    typename std::enable_if<!Forward>::type* = nullptr) {
  return reachOf<Forward>(graph_index<T>(g), v);
}

}  // namespace detail

template <class G>
std::size_t outDegree(const G& g, const detail::value_arg_of<G>& v) {
  return detail::outDegreeOf(g, v);
}

template <class G>
std::size_t inDegree(const G& g, const detail::value_arg_of<G>& v) {
  return detail::inDegreeOf(g, v);
}

template <class G>
std::vector<detail::value_of<G>> descendants(const G& g, const detail::value_arg_of<G>& v) {
  return detail::cast_result<std::vector<detail::value_of<G>>>(detail::reachOf<true>(g, v));
}

template <class G>
std::vector<detail::value_of<G>> ancestors(const G& g, const detail::value_arg_of<G>& v) {
  return detail::cast_result<std::vector<detail::value_of<G>>>(detail::reachOf<false>(g, v));
}

template <class G>
bool isAcyclic(const G& g) {
  const detail::index_for<detail::value_of<G>> ix(g);
  return detail::smallestTopologicalOrder(ix.rows()).size() == ix->size();
}

template <class G>
topological_generations_result<detail::value_of<G>> topologicalGenerations(const G& g) {
  using T = detail::value_of<G>;
  using S = detail::stored_node<T>;
  const detail::index_for<T> ix(g);
  topological_generations_result<S> result;
  const std::vector<std::vector<std::uint32_t>> levels = detail::generationsOf(ix.rows());
  if (detail::flatten(levels).size() == ix->size()) {
    result.generations = detail::groupsAt<S>(*ix, levels);
  } else {
    result.cycle = detail::valuesAt<S>(*ix, detail::findCycle(ix.rows()));
  }
  return detail::cast_result<topological_generations_result<T>>(std::move(result));
}

template <class G>
transitive_reduction_result<detail::value_of<G>> transitiveReduction(const G& g) {
  using T = detail::value_of<G>;
  transitive_reduction_index_result<T> reduced = transitiveReductionIndex(g);
  transitive_reduction_result<T> result;
  result.cycle.swap(reduced.cycle);
  result.reduced = toGraph(reduced.reduced);
  return result;
}

template <class G>
transitive_reduction_index_result<detail::value_of<G>> transitiveReductionIndex(const G& g) {
  using T = detail::value_of<G>;
  using S = detail::stored_node<T>;
  const detail::index_for<T> ix(g);
  transitive_reduction_index_result<T> result;
  std::vector<S> cycle;
  const std::vector<std::uint32_t> order = detail::orderOrCycle(*ix, cycle);
  if (!cycle.empty()) {
    result.cycle = detail::cast_result<std::vector<T>>(std::move(cycle));
    return result;
  }
  detail::csr_arrays<S> arrays;
  arrays.values = ix->values();
  arrays.outOffsets.assign(ix->size() + 1, 0);
  for (const auto& e : detail::reductionEdges(ix.rows(), order)) {  // ascending: row by row
    ++arrays.outOffsets[e.first + 1];
    arrays.outTargets.push_back(e.second);
  }
  std::vector<bool> isNode(ix->size());
  for (std::size_t v = 0; v < ix->size(); ++v) {
    arrays.outOffsets[v + 1] += arrays.outOffsets[v];
    isNode[v] = ix->isNode(vertex(v));
  }
  result.reduced = detail::index_access::fromArrays<T>(std::move(arrays), std::move(isNode));
  return result;
}

template <class G>
std::vector<std::vector<detail::value_of<G>>> cyclicComponents(const G& g) {
  using T = detail::value_of<G>;
  const detail::index_for<T> ix(g);
  const detail::adjacency& rows = ix.rows();
  std::vector<std::uint32_t> component;
  const std::size_t count = detail::strongComponents(rows, component);
  std::vector<std::uint32_t> size(count, 0);
  std::vector<bool> cyclic(count, false);
  for (std::uint32_t v = 0; v < rows.size(); ++v) {
    cyclic[component[v]] = cyclic[component[v]] || ++size[component[v]] > 1 || rows.hasEdge(v, v);
  }
  // The cyclic components keep their order (by smallest vertex); the rest go.
  std::vector<std::uint32_t> kept(count, detail::kNoVertex);
  std::uint32_t keptCount = 0;
  for (std::size_t c = 0; c < count; ++c) {
    kept[c] = cyclic[c] ? keptCount++ : detail::kNoVertex;
  }
  for (std::uint32_t& c : component) {
    c = kept[c];
  }
  return detail::valueGroups(*ix, component, keptCount);
}

template <class G>
longest_path_result<detail::value_of<G>> longestPath(const G& g) {
  using T = detail::value_of<G>;
  using S = detail::stored_node<T>;
  const detail::index_for<T> ix(g);
  longest_path_result<S> result;
  const std::vector<std::uint32_t> order = detail::orderOrCycle(*ix, result.cycle);
  if (result.cycle.empty()) {
    result.path = detail::valuesAt<S>(*ix, detail::longestPathIn(ix.rows(), order));
  }
  return detail::cast_result<longest_path_result<T>>(std::move(result));
}

template <class G>
condensation_result<detail::value_of<G>> condensation(const G& g) {
  using T = detail::value_of<G>;
  const detail::index_for<T> ix(g);
  const detail::adjacency& rows = ix.rows();
  std::vector<std::uint32_t> component;
  const std::size_t count = detail::strongComponents(rows, component);
  std::vector<std::pair<std::size_t, std::size_t>> between;
  for (std::uint32_t u = 0; u < rows.size(); ++u) {
    for (const std::uint32_t w : rows.successors(u)) {
      if (component[u] != component[w]) {
        between.push_back(std::make_pair(component[u], component[w]));
      }
    }
  }
  std::sort(between.begin(), between.end());
  between.erase(std::unique(between.begin(), between.end()), between.end());
  condensation_result<T> result;
  for (std::size_t c = 0; c < count; ++c) {
    result.dag.nodes.emplace_hint(result.dag.nodes.end(), c);
  }
  for (const std::pair<std::size_t, std::size_t>& e : between) {
    par<std::size_t> key;
    key.first = e.first;
    key.second = e.second;
    result.dag.edges.emplace_hint(result.dag.edges.end(), key, 1);
  }
  result.components = detail::valueGroups(*ix, component, count);
  return result;
}

template <class G>
std::vector<std::vector<detail::value_of<G>>> weaklyConnectedComponents(const G& g) {
  const detail::index_for<detail::value_of<G>> ix(g);
  std::vector<std::uint32_t> component;
  const std::size_t count = detail::weakComponents(ix.rows(), component);
  return detail::valueGroups(*ix, component, count);
}

template <class G>
std::vector<std::vector<detail::value_of<G>>> simpleCycles(const G& g, std::size_t limit) {
  using T = detail::value_of<G>;
  const detail::index_for<T> ix(g);
  return detail::cast_result<std::vector<std::vector<T>>>(
      detail::groupsAt<detail::stored_node<T>>(*ix, detail::elementaryCycles(ix.rows(), limit)));
}

}  // namespace v1
}  // namespace graph_container

#if defined(GRAPH_CONTAINER_EXTERN_TEMPLATE)
// Compiled once, in graph_container::compiled (detail/prebuilt.h).
namespace graph_container {
inline namespace v1 {
GRAPH_CONTAINER_EXTERN_TEMPLATE std::size_t outDegree(const graph<std::string>&,
                                                      const std::string&);
GRAPH_CONTAINER_EXTERN_TEMPLATE std::size_t outDegree(const graph_index<std::string>&,
                                                      const std::string&);
GRAPH_CONTAINER_EXTERN_TEMPLATE std::size_t inDegree(const graph<std::string>&, const std::string&);
GRAPH_CONTAINER_EXTERN_TEMPLATE std::size_t inDegree(const graph_index<std::string>&,
                                                     const std::string&);
GRAPH_CONTAINER_EXTERN_TEMPLATE std::vector<std::string> descendants(const graph<std::string>&,
                                                                     const std::string&);
GRAPH_CONTAINER_EXTERN_TEMPLATE std::vector<std::string> descendants(
    const graph_index<std::string>&, const std::string&);
GRAPH_CONTAINER_EXTERN_TEMPLATE std::vector<std::string> ancestors(const graph<std::string>&,
                                                                   const std::string&);
GRAPH_CONTAINER_EXTERN_TEMPLATE std::vector<std::string> ancestors(const graph_index<std::string>&,
                                                                   const std::string&);
GRAPH_CONTAINER_EXTERN_TEMPLATE bool isAcyclic(const graph<std::string>&);
GRAPH_CONTAINER_EXTERN_TEMPLATE bool isAcyclic(const graph_index<std::string>&);
GRAPH_CONTAINER_EXTERN_TEMPLATE topological_generations_result<std::string> topologicalGenerations(
    const graph<std::string>&);
GRAPH_CONTAINER_EXTERN_TEMPLATE topological_generations_result<std::string> topologicalGenerations(
    const graph_index<std::string>&);
GRAPH_CONTAINER_EXTERN_TEMPLATE transitive_reduction_result<std::string> transitiveReduction(
    const graph<std::string>&);
GRAPH_CONTAINER_EXTERN_TEMPLATE transitive_reduction_result<std::string> transitiveReduction(
    const graph_index<std::string>&);
GRAPH_CONTAINER_EXTERN_TEMPLATE transitive_reduction_index_result<std::string>
transitiveReductionIndex(const graph<std::string>&);
GRAPH_CONTAINER_EXTERN_TEMPLATE transitive_reduction_index_result<std::string>
transitiveReductionIndex(const graph_index<std::string>&);
GRAPH_CONTAINER_EXTERN_TEMPLATE longest_path_result<std::string> longestPath(
    const graph<std::string>&);
GRAPH_CONTAINER_EXTERN_TEMPLATE longest_path_result<std::string> longestPath(
    const graph_index<std::string>&);
GRAPH_CONTAINER_EXTERN_TEMPLATE condensation_result<std::string> condensation(
    const graph<std::string>&);
GRAPH_CONTAINER_EXTERN_TEMPLATE condensation_result<std::string> condensation(
    const graph_index<std::string>&);
GRAPH_CONTAINER_EXTERN_TEMPLATE std::vector<std::vector<std::string>> weaklyConnectedComponents(
    const graph<std::string>&);
GRAPH_CONTAINER_EXTERN_TEMPLATE std::vector<std::vector<std::string>> weaklyConnectedComponents(
    const graph_index<std::string>&);
GRAPH_CONTAINER_EXTERN_TEMPLATE std::vector<std::vector<std::string>> cyclicComponents(
    const graph<std::string>&);
GRAPH_CONTAINER_EXTERN_TEMPLATE std::vector<std::vector<std::string>> cyclicComponents(
    const graph_index<std::string>&);
GRAPH_CONTAINER_EXTERN_TEMPLATE std::vector<std::vector<std::string>> simpleCycles(
    const graph<std::string>&, std::size_t);
GRAPH_CONTAINER_EXTERN_TEMPLATE std::vector<std::vector<std::string>> simpleCycles(
    const graph_index<std::string>&, std::size_t);
}  // namespace v1
}  // namespace graph_container
#endif

#endif  // GRAPH_CONTAINER_DEPENDENCIES_H_
