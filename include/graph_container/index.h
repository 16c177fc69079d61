// graph_container/index.h
//
// graph_index<T>: a read-only snapshot of a `graph<T>` in compact arrays, for
// asking many questions of one graph at the speed of array-based graph
// libraries.
//
//   graph_index<std::string> ix(g);
//   std::size_t v = ix.find("parse");            // or graph_index<T>::npos
//   for (std::size_t w : ix.successors(v)) { ix.value(w); }
//   ix.inDegree(v);                              // O(1)
//   breadthFirst(ix, "parse");                   // graph_algorithms.h, on the index
//
// The vertices, V(g), are the values of `g.nodes` and every value an edge
// names, each once, numbered 0..size()-1 in ascending order of value, so that
// vertex numbers compare as their values do. Out-edges and in-edges are held
// as compressed sparse rows: the successors and the predecessors of each
// vertex, ascending, as contiguous ranges of vertex numbers.
//
// The index holds copies of the values and nothing of g: it stays valid when
// g changes or is destroyed, and later changes of g do not show in it. It is
// copyable and movable, and safe to read from several threads at once.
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
//   size(), empty(), edgeCount()    numbers of vertices and edges
//   value(i), values()              the value of vertex i; all of V(g), ascending
//   isNode(i)                       whether value(i) is in g.nodes
//   find(v), contains(v)            the number of v, or npos; O(log V)
//   successors(i), predecessors(i)  ascending ranges of vertex numbers
//   outDegree(i), inDegree(i)       O(1)
//   hasEdge(i, j)                   O(log outDegree(i))

#ifndef GRAPH_CONTAINER_INDEX_H_
#define GRAPH_CONTAINER_INDEX_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "graph_container.h"

namespace graph_container {

namespace detail {
template <class S>
struct csr_arrays;
}  // namespace detail

template <class T>
class graph_index {
  static_assert(detail::node_requirements<T>::checked, "");
  // T itself (for a T that misses a requirement, reported once, a stand-in).
  using stored_type = detail::stored_node<T>;

 public:
  using value_type = T;
  using size_type = std::size_t;
  // What vertex numbers are stored as.
  using vertex_id = std::uint32_t;

  // "No vertex": what find() returns for a value outside V(g).
  static constexpr size_type npos = static_cast<size_type>(-1);

  // A contiguous range of vertex numbers, ascending.
  class vertex_range {
   public:
    using iterator = const vertex_id*;
    using const_iterator = iterator;
    vertex_range(iterator first, iterator last) : first_(first), last_(last) {}
    iterator begin() const { return first_; }
    iterator end() const { return last_; }
    size_type size() const { return static_cast<size_type>(last_ - first_); }
    bool empty() const { return first_ == last_; }
    vertex_id operator[](size_type k) const { return first_[k]; }

   private:
    iterator first_, last_;
  };

  // An empty index: no vertex, no edge.
  graph_index() : outOffsets_(1, 0), inOffsets_(1, 0) {}

  // Builds the snapshot of g. See the header comment for the cost.
  explicit graph_index(const graph<T>& g);

  // For the library's own builders (readIndex in graph_io.h): takes over
  // finished out-edge rows, and which vertices are nodes.
  graph_index(detail::csr_arrays<stored_type>&& arrays, std::vector<bool>&& isNode);

  size_type size() const noexcept { return values_.size(); }
  bool empty() const noexcept { return values_.empty(); }
  size_type edgeCount() const noexcept { return outTargets_.size(); }

  // The value of vertex i; i < size().
  const stored_type& value(size_type i) const { return values_[i]; }
  // V(g), ascending: value(i) is values()[i].
  const std::vector<stored_type>& values() const noexcept { return values_; }
  // Whether value(i) is in g.nodes, rather than only named by edges; i < size().
  bool isNode(size_type i) const { return isNode_[i]; }

  // The number of vertex v, or npos when v is outside V(g). O(log V).
  size_type find(const stored_type& v) const {
    const auto it = std::lower_bound(values_.begin(), values_.end(), v);
    return it != values_.end() && !(v < *it) ? static_cast<size_type>(it - values_.begin()) : npos;
  }
  bool contains(const stored_type& v) const { return find(v) != npos; }

  // The w with an edge i -> w, and the u with an edge u -> i, ascending;
  // i < size(). O(1); valid as long as the index.
  vertex_range successors(size_type i) const {
    return vertex_range(outTargets_.data() + outOffsets_[i],
                        outTargets_.data() + outOffsets_[i + 1]);
  }
  vertex_range predecessors(size_type i) const {
    return vertex_range(inSources_.data() + inOffsets_[i], inSources_.data() + inOffsets_[i + 1]);
  }
  size_type outDegree(size_type i) const { return outOffsets_[i + 1] - outOffsets_[i]; }
  size_type inDegree(size_type i) const { return inOffsets_[i + 1] - inOffsets_[i]; }

  // Whether the edge i -> j is in the snapshot; i, j < size().
  bool hasEdge(size_type i, size_type j) const {
    const vertex_range r = successors(i);
    return std::binary_search(r.begin(), r.end(), static_cast<vertex_id>(j));
  }

 private:
  std::vector<stored_type> values_;
  std::vector<bool> isNode_;           // size()
  std::vector<size_type> outOffsets_;  // size() + 1
  std::vector<vertex_id> outTargets_;  // edgeCount(), row by row
  std::vector<size_type> inOffsets_;   // size() + 1
  std::vector<vertex_id> inSources_;   // edgeCount(), row by row
};

template <class T>
constexpr typename graph_index<T>::size_type graph_index<T>::npos;

// ---------------------------------------------------------------------------
// Implementation.

}  // namespace graph_container

#include "graph_container/detail/index_builder.h"

namespace graph_container {

template <class T>
graph_index<T>::graph_index(detail::csr_arrays<stored_type>&& arrays,
                            std::vector<bool>&& isNode)
    : values_(std::move(arrays.values)),
      isNode_(std::move(isNode)),
      outOffsets_(std::move(arrays.outOffsets)),
      outTargets_(std::move(arrays.outTargets)) {
  detail::transpose(outOffsets_, outTargets_, inOffsets_, inSources_);
}

template <class T>
graph_index<T>::graph_index(const graph<T>& g) {
  detail::csr_arrays<stored_type> arrays;
  detail::buildArrays(g, arrays);
  values_.swap(arrays.values);
  outOffsets_.swap(arrays.outOffsets);
  outTargets_.swap(arrays.outTargets);
  detail::transpose(outOffsets_, outTargets_, inOffsets_, inSources_);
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

}  // namespace graph_container

#endif  // GRAPH_CONTAINER_INDEX_H_
