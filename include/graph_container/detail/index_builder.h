// Internal: building the compressed sparse rows of a graph, for graph_index.

#ifndef GRAPH_CONTAINER_DETAIL_INDEX_BUILDER_H_
#define GRAPH_CONTAINER_DETAIL_INDEX_BUILDER_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "graph_container/detail/adjacency.h"
#include "graph_container/detail/csr_arrays.h"
#include "graph_container/detail/edge_blocks.h"
#include "graph_container/detail/hashing.h"
#include "graph_container/detail/inlining.h"
#include "graph_container/detail/text_numbering.h"
#include "graph_container/detail/value_numbering.h"
#include "graph_container/detail/value_order.h"

namespace graph_container {
inline namespace v1 {
namespace detail {

// What the walk of the hash path numbers values with: for strings, the
// table of text_numbering, whose probe reads one place in memory where a
// std::string's reads two (bench: algorithms_bench index_build); and the
// two calls the walk makes of either.
template <class S>
struct walk_numbering {
  using type = value_numbering<S>;
};
template <>
struct walk_numbering<std::string> {
  using type = text_numbering;
};
template <class S>
std::uint64_t tagIn(const value_numbering<S>& numbering, const S& v) {
  return numbering.tagOf(v);
}
inline std::uint64_t tagIn(const text_numbering&, const std::string& v) {
  return text_numbering::tagOf(v.data(), v.size());
}
template <class S>
std::uint32_t numberIn(value_numbering<S>& numbering, const S& v, std::uint64_t tag) {
  return numbering.number(v, tag);
}
inline std::uint32_t numberIn(text_numbering& numbering, const std::string& v, std::uint64_t tag) {
  return numbering.number(v.data(), v.size(), tag);
}

// The walk of the hash path: numbers each row's source and each edge's
// target in turn, into `sources` (by row), `rowEnd` and `targets`. Scalar
// values, whose lookups read one place, are numbered as the walk meets them,
// its own reads of each entry doing the work while the entry is in cache.
// Others a batch of edges at a time: the walk hashes each value while its
// entry is in cache, and the table slots of a batch, then the values they
// lead to, are loaded ahead of the lookups, which would otherwise wait on
// memory one after another (bench: algorithms_bench index_build; ints lose
// 5% so).
template <class T, class Numbering>
void numberEdges(const graph<T>& g, Numbering& numbering, std::vector<std::uint32_t>& sources,
                 std::vector<std::size_t>& rowEnd, std::vector<std::uint32_t>& targets) {
  using S = stored_node<T>;
  constexpr std::size_t kBatch = std::is_scalar<S>::value ? 1 : 16;
  const S* source[kBatch];  // where a row starts, its source; else nullptr
  const S* target[kBatch];
  std::uint64_t sourceTag[kBatch], targetTag[kBatch];
  std::size_t waiting = 0;
  const auto flush = [&] {
    for (std::size_t i = 0; kBatch > 1 && i < waiting; ++i) {
      if (source[i] != nullptr) {
        numbering.prefetchValue(sourceTag[i]);
      }
      numbering.prefetchValue(targetTag[i]);
    }
    for (std::size_t i = 0; i < waiting; ++i) {
      if (source[i] != nullptr) {
        sources.push_back(numberIn(numbering, *source[i], sourceTag[i]));
        rowEnd.push_back(0);
      }
      targets.push_back(numberIn(numbering, *target[i], targetTag[i]));
      rowEnd.back() = targets.size();
    }
    waiting = 0;
  };
  const S* previous = nullptr;
  for (const auto& entry : g.edges) {
    const S& from = entry.first.first;
    source[waiting] = nullptr;
    if (previous == nullptr || !(*previous == from)) {
      previous = source[waiting] = std::addressof(from);
      sourceTag[waiting] = tagIn(numbering, from);
      numbering.prefetchSlot(sourceTag[waiting]);
    }
    target[waiting] = std::addressof(entry.first.second);
    targetTag[waiting] = tagIn(numbering, entry.first.second);
    numbering.prefetchSlot(targetTag[waiting]);
    if (++waiting == kBatch) {
      flush();
    }
  }
  flush();
}

// The hash path: one in-order walk numbers every value by first appearance;
// then the values are sorted and the numbers renamed to ranks.
template <class T, class S>
void buildArrays(const graph<T>& g, csr_arrays<S>& out, std::true_type /*hashable*/) {
  const std::size_t edgeCount = g.edges.size();
  typename walk_numbering<S>::type numbering(g.nodes.size() + edgeCount / 4 + 16);
  for (const S& v : g.nodes) {
    numberIn(numbering, v, tagIn(numbering, v));
  }
  std::vector<std::uint32_t> sources;  // the first-appearance number of each row's source
  std::vector<std::size_t> rowEnd;
  out.outTargets.reserve(edgeCount);
  numberEdges(g, numbering, sources, rowEnd, out.outTargets);

  out.values = std::move(numbering.values());
  const std::vector<std::uint32_t> rank = sortByValue(out.values);
  const std::size_t n = out.values.size();
  // Ranks keep the order of values, so each row stays ascending, and the rows
  // (their sources ascending in the walk) stay in vertex order.
  for (std::uint32_t& t : out.outTargets) {
    t = rank[t];
  }
  out.outOffsets.assign(n + 1, 0);
  std::size_t rowStart = 0;
  for (std::size_t row = 0; row < rowEnd.size(); ++row) {
    out.outOffsets[rank[sources[row]] + 1] = rowEnd[row] - rowStart;
    rowStart = rowEnd[row];
  }
  for (std::size_t i = 0; i < n; ++i) {
    out.outOffsets[i + 1] += out.outOffsets[i];
  }
}

// Asks the processor to start loading *values[i], if there is such an i: the
// values live in the map's nodes, scattered in memory, and the loop that reads
// them in turn would otherwise wait for each one (bench: algorithms_bench
// index_build_ordered).
template <class S>
GRAPH_CONTAINER_ALWAYS_INLINE void prefetch(const std::vector<const S*>& values, std::size_t i) {
#if defined(__GNUC__)
  if (i < values.size()) {
    __builtin_prefetch(values[i]);
  }
#else
  (void)values;
  (void)i;
#endif
}

// Values that are equivalent but not alike (-0.0 and 0.0) are one vertex;
// its value is the one the walk of the hash path meets first: a node's, or
// else the first met among the edges, each source before its targets. The
// ordered path takes a node's, or else a source's; this gives a source that
// some earlier edge names as its target that target's value instead. One
// pass over the edges; a copy for each value that moves.
template <class S>
void keepFirstSeen(const std::vector<bool>& isNode, const std::vector<std::size_t>& sourceId,
                   const std::vector<std::size_t>& rowEnd, const std::vector<const S*>& targetValue,
                   const std::vector<std::uint32_t>& targets, std::vector<S>& base) {
  std::vector<bool> seen(isNode);
  std::size_t edge = 0;
  for (std::size_t row = 0; row < rowEnd.size(); ++row) {
    seen[sourceId[row]] = true;
    for (; edge < rowEnd[row]; ++edge) {
      const std::uint32_t t = targets[edge];
      if (t != kNoVertex && !seen[t]) {
        seen[t] = true;
        base[t] = *targetValue[edge];
      }
    }
  }
}

// The ordered path, for types without std::hash: V(g) is the merge of
// `nodes` and the sources (both come sorted), and targets are numbered by
// binary search in it; values that only targets name are set aside and
// numbered by one search among themselves.
template <class T, class S>
void buildArrays(const graph<T>& g, csr_arrays<S>& out, std::false_type /*hashable*/) {
  std::vector<S>& base = out.values;
  std::vector<bool> isNode;  // of each value of base
  std::vector<std::size_t> sourceId, rowEnd;
  std::vector<const S*> targetValue;
  targetValue.reserve(g.edges.size());
  auto node = g.nodes.begin();
  for (const auto& entry : g.edges) {
    const S& source = entry.first.first;
    if (sourceId.empty() || base[sourceId.back()] < source) {
      for (; node != g.nodes.end() && *node < source; ++node) {
        isNode.push_back(true);
        base.push_back(*node);
      }
      sourceId.push_back(base.size());
      isNode.push_back(node != g.nodes.end() && !(source < *node));
      base.push_back(isNode.back() ? *node++ : source);
      rowEnd.push_back(0);
    }
    targetValue.push_back(std::addressof(entry.first.second));
    rowEnd.back() = targetValue.size();
  }
  base.insert(base.end(), node, g.nodes.end());
  isNode.resize(base.size(), true);

  // The targets of one source are ascending, so each search starts where the
  // one before ended.
  std::vector<std::uint32_t>& targets = out.outTargets;
  targets.resize(targetValue.size());
  std::vector<const S*> extra;
  std::vector<std::pair<std::size_t, std::size_t>> missing;  // (edge, position in base)
  std::size_t edge = 0;
  for (std::size_t row = 0; row < rowEnd.size(); ++row) {
    auto low = base.begin();
    for (; edge < rowEnd[row]; ++edge) {
      prefetch(targetValue, edge + 8);
      const S& w = *targetValue[edge];
      low = std::lower_bound(low, base.end(), w);
      const std::size_t position = static_cast<std::size_t>(low - base.begin());
      if (low != base.end() && !(w < *low)) {
        targets[edge] = vertexNumber(position);
      } else {
        targets[edge] = kNoVertex;
        missing.push_back(std::make_pair(edge, position));
        extra.push_back(std::addressof(w));
      }
    }
  }

  keepFirstSeen(isNode, sourceId, rowEnd, targetValue, targets, base);

  if (!extra.empty()) {
    // A base value moves up by the number of set-aside values below it;
    // set-aside value k lands at k plus the number of base values below it.
    // Of equivalent set-aside values, the first met stays (as above).
    const deref_less<S> less;
    const auto same = [](const S* a, const S* b) { return !(*a < *b) && !(*b < *a); };
    std::stable_sort(extra.begin(), extra.end(), less);
    extra.erase(std::unique(extra.begin(), extra.end(), same), extra.end());
    std::vector<S> merged;
    merged.reserve(base.size() + extra.size());
    std::vector<std::size_t> renumber(base.size());
    std::size_t e = 0;
    for (std::size_t b = 0; b < base.size(); ++b) {
      for (; e < extra.size() && *extra[e] < base[b]; ++e) {
        merged.push_back(*extra[e]);
      }
      renumber[b] = merged.size();
      merged.push_back(std::move(base[b]));
    }
    for (; e < extra.size(); ++e) {
      merged.push_back(*extra[e]);
    }
    base.swap(merged);
    for (std::size_t& id : sourceId) {
      id = renumber[id];
    }
    for (std::uint32_t& id : targets) {
      if (id != kNoVertex) {
        id = static_cast<std::uint32_t>(renumber[id]);
      }
    }
    for (const std::pair<std::size_t, std::size_t>& m : missing) {
      const std::size_t rank = static_cast<std::size_t>(
          std::lower_bound(extra.begin(), extra.end(), targetValue[m.first], less) - extra.begin());
      targets[m.first] = static_cast<std::uint32_t>(m.second + rank);
    }
  }
  vertexNumber(base.size());

  out.outOffsets.assign(base.size() + 1, 0);
  std::size_t rowStart = 0;
  for (std::size_t row = 0; row < rowEnd.size(); ++row) {
    out.outOffsets[sourceId[row] + 1] = rowEnd[row] - rowStart;
    rowStart = rowEnd[row];
  }
  for (std::size_t i = 0; i < base.size(); ++i) {
    out.outOffsets[i + 1] += out.outOffsets[i];
  }
}

template <class T, class S>
void buildArrays(const graph<T>& g, csr_arrays<S>& out) {
  buildArrays(g, out, std::integral_constant<bool, use_hash_numbering<S>::value>());
}

}  // namespace detail
}  // namespace v1
}  // namespace graph_container

#endif  // GRAPH_CONTAINER_DETAIL_INDEX_BUILDER_H_
