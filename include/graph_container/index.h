// graph_container/index.h
//
// graph_index<T>: a read-only snapshot of a `graph<T>` in compact arrays, for
// asking many questions of one graph at the speed of array-based graph
// libraries.
//
//   graph_index<std::string> ix(g);
//   graph_index<std::string>::vertex v = ix.find("parse");  // or npos
//   if (v != ix.npos) {
//     for (auto w : ix.successors(v)) { ix.value(w); }
//     ix.inDegree(v);                                     // O(1)
//   }
//   breadthFirst(ix, "parse");         // <graph_container/algorithms.h>, on the index
//
// The vertices, V(g), are the values of `g.nodes` and every value an edge
// names, each once, numbered 0..size()-1 in ascending order of value, so that
// vertex numbers compare as their values do. A vertex number has a type of its
// own, `vertex`, so that it cannot be taken for a value: `ix.successors(5)`
// does not compile on a graph_index<int>; `vertex(5)` names vertex number 5,
// and `v.number()` gives it back. Out-edges and in-edges are held as
// compressed sparse rows: the successors and the predecessors of each vertex,
// ascending, as contiguous ranges.
//
// Every member that takes a vertex requires a valid one: one that find() or a
// range of this index gave, other than npos (checked in every build: the
// program aborts with a message, as a failed assertion does). To ask about a value that may be
// absent, use the free functions of the other headers, which take values.
//
// The index holds copies of the values and nothing of g: it stays valid when
// g changes or is destroyed, and later changes of g do not show in it. It is
// copyable and movable, and safe to read from several threads at once.
// An index of a snapshot read where it lies (openIndex,
// <graph_container/snapshot.h>) holds its rows and values in the caller's
// memory instead, and checks each block of them the first time it reads it:
// there any member or function that reads the index may throw
// graph_io_error for a damaged block.
//
// Building costs one in-order walk of g's edges and nodes, then O(V log V)
// comparisons to order the values and O(E) array work. Values are numbered
// through a hash table where std::hash<T> exists, and by binary search among
// the sorted values otherwise; both give the same index. Memory: the values,
// 8 bytes an edge (two 4-byte vertex numbers) and 16 bytes and a bit a vertex.
// Exceptions from T or the allocator propagate from the constructor, which
// leaks nothing and leaves g untouched. A graph with 2^32 - 1 vertices or
// more cannot be indexed (std::length_error).
//
// Members
//   graph_index(g)                  builds the snapshot
//   size(), empty(), countEdges()   numbers of vertices and edges
//   allVertices()                   every vertex, ascending
//   value(v), values()              the value of vertex v; all of V(g), ascending
//   isNode(v)                       whether value(v) is in g.nodes
//   find(x), contains(x)            the vertex of value x, or npos; O(log V)
//   successors(v), predecessors(v)  ascending ranges of vertices
//   outDegree(v), inDegree(v)       O(1)
//   hasEdge(v, w)                   O(log outDegree(v))
//
// Functions
//   toGraph(ix)                     the graph<T> the index holds

#ifndef GRAPH_CONTAINER_INDEX_H_
#define GRAPH_CONTAINER_INDEX_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

#include "graph_container.h"
#include "graph_container/detail/adjacency.h"
#include "graph_container/detail/external_values.h"
#include "graph_container/detail/index_builder.h"
#include "graph_container/detail/prebuilt.h"
#include "graph_container/detail/precondition.h"

namespace graph_container {
inline namespace v1 {

// vertex
//
// A vertex number of a graph_index: a value of its own type, never a T, so
// that numbers and values cannot be mixed up. Default-constructed, it is
// graph_index<T>::npos, no vertex. Compares as the numbers do (and so as the
// values do, on one index). Trivially copyable, 4 bytes.
class vertex {
 public:
  constexpr vertex() noexcept : n_(detail::kNoVertex) {}
  // Vertex number n; n must be below the index's size() to be used with it.
  constexpr explicit vertex(std::size_t n) noexcept : n_(static_cast<std::uint32_t>(n)) {}

  // The number, 0..size()-1 (npos: 2^32 - 1).
  constexpr std::size_t number() const noexcept { return n_; }

  friend constexpr bool operator==(vertex a, vertex b) noexcept { return a.n_ == b.n_; }
  friend constexpr bool operator!=(vertex a, vertex b) noexcept { return a.n_ != b.n_; }
  friend constexpr bool operator<(vertex a, vertex b) noexcept { return a.n_ < b.n_; }
  friend constexpr bool operator>(vertex a, vertex b) noexcept { return a.n_ > b.n_; }
  friend constexpr bool operator<=(vertex a, vertex b) noexcept { return a.n_ <= b.n_; }
  friend constexpr bool operator>=(vertex a, vertex b) noexcept { return a.n_ >= b.n_; }

 private:
  std::uint32_t n_;
};

namespace detail {

template <class S>
struct csr_arrays;
struct index_access;

// Element i of a vector of values, as a reference that lives as long as the
// vector. (std::vector<bool> hands out no such reference: a bool is given as
// one of two constants.)
template <class S>
const S& valueRef(const std::vector<S>& values, std::size_t i) {
  return values[i];
}
inline const bool& valueRef(const std::vector<bool>& values, std::size_t i) {
  static const bool kValues[2] = {false, true};
  return kValues[values[i] ? 1 : 0];
}

// The vertex at a position: a pointer into a row, or a number counted up.
inline vertex vertexAt(const std::uint32_t* p) {
  return vertex(*p);
}
inline vertex vertexAt(std::uint32_t n) {
  return vertex(n);
}

inline std::ptrdiff_t positionDiff(const std::uint32_t* a, const std::uint32_t* b) {
  return a - b;
}
inline std::ptrdiff_t positionDiff(std::uint32_t a, std::uint32_t b) {
  return static_cast<std::ptrdiff_t>(a) - static_cast<std::ptrdiff_t>(b);
}

// A random-access iterator that yields vertices by value from a position.
template <class Position>
class vertex_iterator {
 public:
  using iterator_category = std::random_access_iterator_tag;
  using value_type = vertex;
  using difference_type = std::ptrdiff_t;
  using pointer = void;
  using reference = vertex;

  vertex_iterator() = default;
  explicit vertex_iterator(Position at) : at_(at) {}

  vertex operator*() const { return vertexAt(at_); }
  vertex operator[](difference_type k) const { return *(*this + k); }
  vertex_iterator& operator++() {
    ++at_;
    return *this;
  }
  vertex_iterator operator++(int) {
    const vertex_iterator before = *this;
    ++at_;
    return before;
  }
  vertex_iterator& operator--() {
    --at_;
    return *this;
  }
  vertex_iterator operator--(int) {
    const vertex_iterator before = *this;
    --at_;
    return before;
  }
  vertex_iterator& operator+=(difference_type k) {
    at_ += k;
    return *this;
  }
  vertex_iterator& operator-=(difference_type k) {
    at_ -= k;
    return *this;
  }
  friend vertex_iterator operator+(vertex_iterator it, difference_type k) { return it += k; }
  friend vertex_iterator operator+(difference_type k, vertex_iterator it) { return it += k; }
  friend vertex_iterator operator-(vertex_iterator it, difference_type k) { return it -= k; }
  friend difference_type operator-(vertex_iterator a, vertex_iterator b) {
    return positionDiff(a.at_, b.at_);
  }
  friend bool operator==(vertex_iterator a, vertex_iterator b) { return a.at_ == b.at_; }
  friend bool operator!=(vertex_iterator a, vertex_iterator b) { return a.at_ != b.at_; }
  friend bool operator<(vertex_iterator a, vertex_iterator b) { return a.at_ < b.at_; }
  friend bool operator>(vertex_iterator a, vertex_iterator b) { return a.at_ > b.at_; }
  friend bool operator<=(vertex_iterator a, vertex_iterator b) { return a.at_ <= b.at_; }
  friend bool operator>=(vertex_iterator a, vertex_iterator b) { return a.at_ >= b.at_; }

 private:
  Position at_{};
};

// A range of vertices, ascending.
template <class Position>
class vertex_range_of {
 public:
  using iterator = vertex_iterator<Position>;
  using const_iterator = iterator;
  using value_type = vertex;
  using size_type = std::size_t;

  vertex_range_of(Position first, Position last) : first_(first), last_(last) {}
  iterator begin() const { return first_; }
  iterator end() const { return last_; }
  size_type size() const { return static_cast<size_type>(last_ - first_); }
  bool empty() const { return first_ == last_; }
  vertex operator[](size_type k) const { return first_[static_cast<std::ptrdiff_t>(k)]; }

 private:
  iterator first_, last_;
};

}  // namespace detail

// graph_index<T>
//
// See the header comment.
template <class T>
class graph_index {
  static_assert(detail::node_requirements<T>::checked, "");
  // T itself (for a T that misses a requirement, reported once, a stand-in).
  using stored_type = detail::stored_node<T>;

 public:
  using value_type = T;
  using size_type = std::size_t;
  using vertex = graph_container::vertex;
  // The successors or the predecessors of a vertex, ascending: a
  // random-access range of vertices, valid as long as the index.
  using vertex_range = detail::vertex_range_of<const std::uint32_t*>;
  // Every vertex of the index, ascending.
  using all_vertices = detail::vertex_range_of<std::uint32_t>;

  // No vertex: what find() gives for a value outside V(g).
  static constexpr vertex npos{};

  // An empty index: no vertex, no edge.
  graph_index() = default;

  // Builds the snapshot of g. See the header comment for the cost.
  explicit graph_index(const graph<T>& g);

  size_type size() const noexcept { return rows_.size(); }
  bool empty() const noexcept { return size() == 0; }
  // The number of edges, as graph<T>::countEdges() counts them. O(1).
  size_type countEdges() const noexcept { return rows_.countEdges(); }

  // Every vertex, ascending: vertex(0) .. vertex(size() - 1).
  all_vertices allVertices() const noexcept {
    return all_vertices(0, static_cast<std::uint32_t>(size()));
  }

  // The value of vertex v.
  const stored_type& value(vertex v) const {
    return external_ ? external_->value(checked(v)) : detail::valueRef(values_, checked(v));
  }
  // V(g), ascending: value(vertex(i)) is values()[i]. On an index of a
  // snapshot read in place (openIndex), the first call makes every value:
  // O(V); value(v) makes only the one it gives.
  const std::vector<stored_type>& values() const { return external_ ? external_->all() : values_; }
  // Whether value(v) is in g.nodes, rather than only named by edges.
  bool isNode(vertex v) const {
    return external_ ? external_->isNode(checked(v)) : isNode_[checked(v)];
  }

  // The vertex of value x, or npos when x is outside V(g). O(log V).
  vertex find(const stored_type& x) const {
    if (external_) {
      const std::uint32_t found = external_->find(x);
      return found == detail::kNoVertex ? npos : vertex(found);
    }
    const auto it = std::lower_bound(values_.begin(), values_.end(), x);
    return it != values_.end() && !(x < *it) ? vertex(static_cast<size_type>(it - values_.begin()))
                                             : npos;
  }
  bool contains(const stored_type& x) const { return find(x) != npos; }

  // The w with an edge v -> w, and the u with an edge u -> v, ascending. O(1).
  vertex_range successors(vertex v) const {
    const detail::id_range r = rows_.successors(checked(v));
    return vertex_range(r.first, r.last);
  }
  vertex_range predecessors(vertex v) const {
    const detail::id_range r = rows_.predecessors(checked(v));
    return vertex_range(r.first, r.last);
  }
  size_type outDegree(vertex v) const { return rows_.outDegree(checked(v)); }
  size_type inDegree(vertex v) const { return rows_.inDegree(checked(v)); }

  // Whether the edge v -> w is in the snapshot. O(log outDegree(v)).
  bool hasEdge(vertex v, vertex w) const { return rows_.hasEdge(checked(v), checked(w)); }

 private:
  friend struct detail::index_access;

  // The snapshot without in-edge rows, for one call that reads only
  // out-edges (detail::index_for).
  struct out_rows_only {};
  graph_index(const graph<T>& g, out_rows_only);
  // For the library's own builders (readIndex, loadIndex, the transitive
  // reduction): takes over finished out-edge rows, and which vertices are
  // nodes.
  graph_index(detail::csr_arrays<stored_type>&& arrays, std::vector<bool>&& isNode);

  std::uint32_t checked(vertex v) const {
    detail::expects(v.number() < size(), "graph_index: not a vertex of this index (npos?)");
    return static_cast<std::uint32_t>(v.number());
  }

  std::vector<stored_type> values_;
  std::vector<bool> isNode_;  // size()
  detail::adjacency rows_;
  // For a snapshot read in place: the values and node marks, which values_
  // and isNode_ then leave empty, and the rows (rows_.external).
  std::shared_ptr<const detail::external_values<stored_type>> external_;
};

template <class T>
constexpr vertex graph_index<T>::npos;

// toGraph()
//
// The graph an index holds: its nodes and its edges, as a graph<T> again, so
// that graph_index<T>(toGraph(ix)) is ix. O(V + E): the values and edges come
// in order, each added in O(1).
template <class T>
graph<T> toGraph(const graph_index<T>& ix);

namespace detail {

// The library's way into an index: its rows, in plain vertex numbers.
struct index_access {
  template <class T>
  static const adjacency& rows(const graph_index<T>& ix) {
    return ix.rows_;
  }
  // The snapshot of g for a call that reads only values, node marks and
  // out-edges: no in-edge rows (rows(ix).hasInRows() is false).
  template <class T>
  static graph_index<T> outRowsOnly(const graph<T>& g) {
    return graph_index<T>(g, typename graph_index<T>::out_rows_only());
  }
  // The index of finished out-edge rows, and which vertices are nodes.
  template <class T>
  static graph_index<T> fromArrays(csr_arrays<stored_node<T>>&& arrays,
                                   std::vector<bool>&& isNode) {
    return graph_index<T>(std::move(arrays), std::move(isNode));
  }
  // A copy of the value of vertex v, for a result: on an index of a snapshot
  // read in place, made without keeping it.
  template <class T>
  static stored_node<T> valueCopy(const graph_index<T>& ix, std::uint32_t v) {
    return ix.external_ ? ix.external_->copy(v) : valueRef(ix.values_, v);
  }
  // The index of a snapshot read in place.
  template <class T>
  static graph_index<T> external(std::shared_ptr<const external_values<stored_node<T>>> values,
                                 std::shared_ptr<const external_rows> rows) {
    graph_index<T> ix;
    ix.external_ = std::move(values);
    ix.rows_.outOffsets.clear();
    ix.rows_.inOffsets.clear();
    ix.rows_.external = std::move(rows);
    return ix;
  }
  // The index with every edge turned around: its out-rows are the in-rows.
  template <class T>
  static graph_index<T> reversed(graph_index<T> out) {
    out.rows_.reverse();
    return out;
  }
};

template <class T>
const adjacency& rowsOf(const graph_index<T>& ix) {
  return index_access::rows(ix);
}

}  // namespace detail
}  // namespace v1
}  // namespace graph_container

// ---------------------------------------------------------------------------
// Implementation.

namespace graph_container {
inline namespace v1 {

template <class T>
graph_index<T>::graph_index(detail::csr_arrays<stored_type>&& arrays, std::vector<bool>&& isNode)
    : values_(std::move(arrays.values)), isNode_(std::move(isNode)) {
  rows_.outOffsets.swap(arrays.outOffsets);
  rows_.outTargets.swap(arrays.outTargets);
  rows_.transpose();
}

template <class T>
graph_index<T>::graph_index(const graph<T>& g) : graph_index(g, out_rows_only()) {
  rows_.transpose();
}

template <class T>
graph_index<T>::graph_index(const graph<T>& g, out_rows_only) {
  detail::csr_arrays<stored_type> arrays;
  detail::buildArrays(g, arrays);
  values_.swap(arrays.values);
  rows_.outOffsets.swap(arrays.outOffsets);
  rows_.outTargets.swap(arrays.outTargets);
  rows_.inOffsets.clear();
  // g.nodes is a sorted part of the values: one comparison a vertex.
  isNode_.assign(values_.size(), false);
  auto node = g.nodes.begin();
  for (size_type i = 0; i < values_.size() && node != g.nodes.end(); ++i) {
    if (!(values_[i] < *node)) {
      isNode_[i] = true;
      ++node;
    }
  }
}

template <class T>
graph<T> toGraph(const graph_index<T>& ix) {
  using S = detail::stored_node<T>;
  const detail::adjacency& rows = detail::rowsOf(ix);
  const std::vector<S>& values = ix.values();
  graph<T> out;
  for (std::uint32_t v = 0; v < rows.size(); ++v) {
    if (ix.isNode(vertex(v))) {
      out.nodes.emplace_hint(out.nodes.end(), values[v]);
    }
  }
  for (std::uint32_t u = 0; u < rows.size(); ++u) {
    for (const std::uint32_t w : rows.successors(u)) {
      par<S> key;
      key.first = values[u];
      key.second = values[w];
      out.edges.emplace_hint(out.edges.end(), std::move(key), 1);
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
GRAPH_CONTAINER_EXTERN_TEMPLATE class graph_index<std::string>;
GRAPH_CONTAINER_EXTERN_TEMPLATE graph<std::string> toGraph(const graph_index<std::string>&);
}  // namespace v1
}  // namespace graph_container
#endif

#endif  // GRAPH_CONTAINER_INDEX_H_
