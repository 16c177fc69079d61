// Internal: the one generic layer between the public functions and the
// algorithms over vertex numbers. Each public function is one template over
// G, a graph<T> or a graph_index<T>; it runs a whole-graph algorithm on
// index_for<T>(g) (the index itself, or one built from the graph), a search
// from one vertex through searchOn (search.h), and turns vertex numbers back
// into values here.

#ifndef GRAPH_CONTAINER_DETAIL_DISPATCH_H_
#define GRAPH_CONTAINER_DETAIL_DISPATCH_H_

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "graph_container.h"
#include "graph_container/detail/adjacency.h"
#include "graph_container/detail/edge_map.h"
#include "graph_container/index.h"

namespace graph_container {
inline namespace v1 {
namespace detail {

// The node type of what the public functions take: graph<T> and
// graph_index<T>; for anything else value_of<G> names no type, so that the
// function is not a candidate.
template <class G>
struct graph_traits {};
template <class T>
struct graph_traits<graph<T>> {
  using value_type = T;
};
template <class T>
struct graph_traits<graph_index<T>> {
  using value_type = T;
};
template <class G>
using value_of = typename graph_traits<G>::value_type;
// A value argument of a function over G, not deduced from (so "A" passes for
// a std::string).
template <class G>
using value_arg_of = value_arg<value_of<G>>;

// Tells index_for that the call reads no in-edges.
struct out_edges_only {};

// The index a whole-graph algorithm runs on: the given one, or one built from
// the given graph and kept for the call.
template <class T>
class index_for {
 public:
  explicit index_for(const graph_index<T>& ix) : ix_(ix) {}
  explicit index_for(const graph<T>& g) : built_(new graph_index<T>(g)), ix_(*built_) {}
  // For a call that reads only values, node marks and out-edges: a graph is
  // indexed without its in-edge rows.
  index_for(const graph_index<T>& ix, out_edges_only) : ix_(ix) {}
  index_for(const graph<T>& g, out_edges_only)
      : built_(new graph_index<T>(index_access::outRowsOnly(g))), ix_(*built_) {}

  const graph_index<T>& operator*() const { return ix_; }
  const graph_index<T>* operator->() const { return &ix_; }
  const adjacency& rows() const { return rowsOf(ix_); }

 private:
  std::unique_ptr<const graph_index<T>> built_;
  const graph_index<T>& ix_;
};

// What a result is when T misses a requirement: that was reported once where
// graph<T> was named, and the code runs on a stand-in type; an empty result
// keeps the compiler from saying more.
template <class R>
R cast_result(R&& r) {
  return std::move(r);
}
template <
    class R, class X,
    class = typename std::enable_if<!std::is_same<R, typename std::decay<X>::type>::value>::type>
R cast_result(X&&) {
  return R();
}

// A stored value as the T it is. (For a T that misses a requirement the
// program does not compile, so the second form is never run; it only keeps
// the compiler from a second message.)
template <class T>
const T& as_value(const T& v) {
  return v;
}
template <class T, class S, class = typename std::enable_if<!std::is_same<T, S>::value>::type>
const T& as_value(const S& v) {
  return *reinterpret_cast<const T*>(std::addressof(v));
}

// The values of the given vertex numbers, in their order.
template <class S, class T>
std::vector<S> valuesAt(const graph_index<T>& ix, const std::vector<std::uint32_t>& vertices) {
  std::vector<S> out;
  out.reserve(vertices.size());
  for (const std::uint32_t v : vertices) {
    out.push_back(index_access::valueCopy(ix, v));
  }
  return out;
}

template <class S, class T>
std::vector<std::vector<S>> groupsAt(const graph_index<T>& ix,
                                     const std::vector<std::vector<std::uint32_t>>& groups) {
  std::vector<std::vector<S>> out;
  out.reserve(groups.size());
  for (const std::vector<std::uint32_t>& group : groups) {
    out.push_back(valuesAt<S>(ix, group));
  }
  return out;
}

// Vertex i of the index in components[component[i]], components ascending;
// a vertex whose component is kNoVertex in none.
template <class S, class T>
std::vector<std::vector<S>> grouped(const graph_index<T>& ix,
                                    const std::vector<std::uint32_t>& component,
                                    std::size_t count) {
  std::vector<std::vector<S>> out(count);
  for (std::uint32_t v = 0; v < ix.size(); ++v) {
    if (component[v] != kNoVertex) {
      out[component[v]].push_back(ix.values()[v]);
    }
  }
  return out;
}

// The same groups as vectors of T, for a public result.
template <class T>
std::vector<std::vector<T>> valueGroups(const graph_index<T>& ix,
                                        const std::vector<std::uint32_t>& component,
                                        std::size_t count) {
  return cast_result<std::vector<std::vector<T>>>(grouped<stored_node<T>>(ix, component, count));
}

// The vertex number of value v, or kNoVertex.
template <class T>
std::uint32_t numberOf(const graph_index<T>& ix, const stored_node<T>& v) {
  const vertex found = ix.find(v);
  return found == graph_index<T>::npos ? kNoVertex : static_cast<std::uint32_t>(found.number());
}

// The values of a vertex's successors (Forward) or predecessors, ascending;
// none for a value outside the index.
template <bool Forward, class T>
std::vector<stored_node<T>> rowValues(const graph_index<T>& ix, const stored_node<T>& v) {
  std::vector<stored_node<T>> out;
  const std::uint32_t i = numberOf(ix, v);
  if (i != kNoVertex) {
    for (const std::uint32_t w : Forward ? rowsOf(ix).successors(i) : rowsOf(ix).predecessors(i)) {
      out.push_back(index_access::valueCopy(ix, w));
    }
  }
  return out;
}

// A vertex's neighbours and degrees, for the functions that stay on the
// graph's own edge map rather than build an index: the map is ordered by
// source, so what leads into v takes a walk over all of it, O(E).
template <class T>
std::vector<stored_node<T>> predecessorsOf(const graph<T>& g, const stored_node<T>& v) {
  std::vector<stored_node<T>> result;
  for (const auto& entry : g.edges) {
    if (equivalent(entry.first.second, v)) {
      result.push_back(entry.first.first);
    }
  }
  return result;
}
template <class T>
std::vector<stored_node<T>> predecessorsOf(const graph_index<T>& ix, const stored_node<T>& v) {
  return rowValues<false>(ix, v);
}

template <class T>
std::size_t inDegreeOf(const graph<T>& g, const stored_node<T>& v) {
  std::size_t count = 0;
  for (const auto& entry : g.edges) {
    count += equivalent(entry.first.second, v) ? 1 : 0;
  }
  return count;
}
template <class T>
std::size_t inDegreeOf(const graph_index<T>& ix, const stored_node<T>& v) {
  const std::uint32_t i = numberOf(ix, v);
  return i == kNoVertex ? 0 : rowsOf(ix).inDegree(i);
}

template <class T>
std::size_t outDegreeOf(const graph<T>& g, const stored_node<T>& v) {
  const std::pair<row_iterator<stored_node<T>>, row_iterator<stored_node<T>>> r = rowOf(g, v);
  return static_cast<std::size_t>(std::distance(r.first, r.second));
}
template <class T>
std::size_t outDegreeOf(const graph_index<T>& ix, const stored_node<T>& v) {
  const std::uint32_t i = numberOf(ix, v);
  return i == kNoVertex ? 0 : rowsOf(ix).outDegree(i);
}

}  // namespace detail
}  // namespace v1
}  // namespace graph_container

#endif  // GRAPH_CONTAINER_DETAIL_DISPATCH_H_
