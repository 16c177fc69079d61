// Internal: the edges of a graph_index in vertex numbers, as compressed sparse
// rows, apart from the values, so that every algorithm over vertex numbers is
// written once, for every node type.

#ifndef GRAPH_CONTAINER_DETAIL_ADJACENCY_H_
#define GRAPH_CONTAINER_DETAIL_ADJACENCY_H_

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <stdexcept>
#include <vector>

#include "graph_container/detail/inlining.h"

namespace graph_container {
inline namespace v1 {
namespace detail {

// "No vertex" among vertex numbers; also the largest count of vertices an
// index can hold, plus one.
constexpr std::uint32_t kNoVertex = std::numeric_limits<std::uint32_t>::max();

// n as a vertex number; std::length_error when there would be too many.
inline std::uint32_t vertexNumber(std::size_t n) {
  if (n >= kNoVertex) {
    throw std::length_error("graph_index: 2^32 - 1 vertices or more");
  }
  return static_cast<std::uint32_t>(n);
}

// Asks the processor to start loading the cache line at p.
GRAPH_CONTAINER_ALWAYS_INLINE void prefetchRead(const void* p) {
#if defined(__GNUC__)
  __builtin_prefetch(p);
#else
  (void)p;
#endif
}

// How many targets ahead a walk of a row loads their marks.
constexpr std::ptrdiff_t kMarkAhead = 4;

// A row: a contiguous, ascending run of vertex numbers.
struct id_range {
  const std::uint32_t* first;
  const std::uint32_t* last;
  const std::uint32_t* begin() const { return first; }
  const std::uint32_t* end() const { return last; }
  std::size_t size() const { return static_cast<std::size_t>(last - first); }
  bool empty() const { return first == last; }
};

// Vertices a block of external rows holds: 2^6, so that checking the block a
// question first reads costs a microsecond or two.
constexpr unsigned kRowBlockBits = 6;

// Rows that lie in memory the index does not own: a snapshot read where it
// lies (snapshot_view.h). Each block of 2^kRowBlockBits vertices is checked
// (its checksum and its structure) the first time one of its rows is read;
// check() throws graph_io_error when it is damaged.
class external_rows {
 public:
  external_rows() = default;
  external_rows(const external_rows&) = delete;
  external_rows& operator=(const external_rows&) = delete;
  virtual ~external_rows() = default;

  std::uint32_t vertices = 0;
  std::size_t edges = 0;
  const std::size_t* outOffsets = nullptr;  // vertices + 1
  const std::uint32_t* outTargets = nullptr;
  const std::size_t* inOffsets = nullptr;
  const std::uint32_t* inSources = nullptr;

  void touchOut(std::uint32_t v) const { touch(outSide_, v); }
  void touchIn(std::uint32_t v) const { touch(1 - outSide_, v); }
  // Checks every block of both sides.
  void touchAll() const {
    for (std::uint32_t v = 0; v < vertices; v += 1u << kRowBlockBits) {
      touchOut(v);
      touchIn(v);
    }
  }
  // The same rows with every edge turned around.
  virtual std::shared_ptr<const external_rows> reversed() const = 0;

 protected:
  // Side 0 is the rows as stored out-rows, side 1 the stored in-rows;
  // ready[side] has a flag a block, set once the block is checked.
  int outSide_ = 0;
  const std::atomic<unsigned char>* ready_[2] = {nullptr, nullptr};
  virtual void check(int side, std::size_t block) const = 0;

 private:
  void touch(int side, std::uint32_t v) const {
    const std::size_t block = v >> kRowBlockBits;
    if (ready_[side][block].load(std::memory_order_acquire) == 0) {
      check(side, block);
    }
  }
};

// The successors of vertex v, ascending, are outTargets[outOffsets[v] ..
// outOffsets[v + 1]); its predecessors likewise in the in-rows, which an
// index built for one call that reads only out-edges leaves out
// (hasInRows() false). The vectors are the rows an index owns; an index of a
// snapshot read in place has `external` instead, and its vectors stay empty.
struct adjacency {
  std::vector<std::size_t> outOffsets{0};  // size() + 1
  std::vector<std::uint32_t> outTargets;   // countEdges(), row by row
  std::vector<std::size_t> inOffsets{0};   // size() + 1
  std::vector<std::uint32_t> inSources;    // countEdges(), row by row
  std::shared_ptr<const external_rows> external;

  std::uint32_t size() const {
    return external ? external->vertices : static_cast<std::uint32_t>(outOffsets.size() - 1);
  }
  std::size_t countEdges() const { return external ? external->edges : outTargets.size(); }
  id_range successors(std::uint32_t v) const {
    if (const external_rows* x = external.get()) {
      x->touchOut(v);
      return id_range{x->outTargets + x->outOffsets[v], x->outTargets + x->outOffsets[v + 1]};
    }
    return id_range{outTargets.data() + outOffsets[v], outTargets.data() + outOffsets[v + 1]};
  }
  id_range predecessors(std::uint32_t v) const {
    assert(hasInRows());
    if (const external_rows* x = external.get()) {
      x->touchIn(v);
      return id_range{x->inSources + x->inOffsets[v], x->inSources + x->inOffsets[v + 1]};
    }
    return id_range{inSources.data() + inOffsets[v], inSources.data() + inOffsets[v + 1]};
  }
  // Asks the processor to start loading where v's row starts.
  GRAPH_CONTAINER_ALWAYS_INLINE void prefetchRow(std::uint32_t v) const {
    prefetchRead((external ? external->outOffsets : outOffsets.data()) + v);
  }
  std::size_t outDegree(std::uint32_t v) const { return successors(v).size(); }
  std::size_t inDegree(std::uint32_t v) const { return predecessors(v).size(); }
  bool hasInRows() const { return external || inOffsets.size() == outOffsets.size(); }

  // Every vertex's in-degree: from the in-rows, or counted from the out-rows.
  std::vector<std::size_t> inDegrees() const {
    std::vector<std::size_t> degree(size(), 0);
    if (hasInRows()) {
      for (std::uint32_t v = 0; v < size(); ++v) {
        degree[v] = inDegree(v);
      }
    } else {
      for (const std::uint32_t w : outTargets) {
        ++degree[w];
      }
    }
    return degree;
  }
  bool hasEdge(std::uint32_t u, std::uint32_t w) const {
    const id_range r = successors(u);
    return std::binary_search(r.begin(), r.end(), w);
  }

  // The rows turned around: the out-rows become the in-rows.
  void reverse() {
    if (external) {
      external = external->reversed();
    } else {
      outOffsets.swap(inOffsets);
      outTargets.swap(inSources);
    }
  }

  // Fills the in-rows from the out-rows: a counting sort by target. Sources
  // are visited ascending, so each row comes out ascending. O(V + E).
  void transpose() {
    const std::size_t n = size();
    inOffsets.assign(n + 1, 0);
    for (const std::uint32_t t : outTargets) {
      ++inOffsets[t + 1];
    }
    for (std::size_t i = 0; i < n; ++i) {
      inOffsets[i + 1] += inOffsets[i];
    }
    inSources.resize(outTargets.size());
    std::vector<std::size_t> next(inOffsets.begin(), inOffsets.end() - 1);
    for (std::uint32_t u = 0; u < n; ++u) {
      for (std::size_t e = outOffsets[u]; e < outOffsets[u + 1]; ++e) {
        inSources[next[outTargets[e]]++] = u;
      }
    }
  }
};

}  // namespace detail
}  // namespace v1
}  // namespace graph_container

#endif  // GRAPH_CONTAINER_DETAIL_ADJACENCY_H_
