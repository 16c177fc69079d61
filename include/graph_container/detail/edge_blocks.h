// Internal: the edges of an edge list as pairs of vertex numbers while it is
// read, duplicates dropped now and then, and the rows built from them.

#ifndef GRAPH_CONTAINER_DETAIL_EDGE_BLOCKS_H_
#define GRAPH_CONTAINER_DETAIL_EDGE_BLOCKS_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "graph_container.h"
#include "graph_container/detail/adjacency.h"
#include "graph_container/detail/csr_arrays.h"
#include "graph_container/detail/hashing.h"
#include "graph_container/detail/inlining.h"
#include "graph_container/detail/text_numbering.h"
#include "graph_container/detail/value_numbering.h"

namespace graph_container {
inline namespace v1 {
namespace detail {

constexpr std::size_t kEdgeBlock = std::size_t(1) << 13;

// An edge as the numbers of its ends.
using number_pair = std::pair<std::uint32_t, std::uint32_t>;

// Sorts pairs by least-significant-digit radix sort, 12 bits a pass, over
// the bits the largest numbers use: 4 passes up to 2^24 vertices, each a
// sequential read and 4096 sequential writes, where a comparison sort
// would take log n passes with a cache miss at each level.
inline void sortPairs(std::vector<number_pair>& pairs) {
  std::uint32_t mostFrom = 0, mostTo = 0;
  for (const number_pair& e : pairs) {
    mostFrom = std::max(mostFrom, e.first);
    mostTo = std::max(mostTo, e.second);
  }
  std::vector<number_pair> other(pairs.size());
  const auto bits = [](std::uint32_t x) {
    int n = 0;
    for (; x != 0; x >>= 1) {
      ++n;
    }
    return n;
  };
  const auto pass = [&](bool byFrom, int shift) {
    std::size_t start[(1 << 12) + 1] = {};
    const auto digit = [&](const number_pair& e) {
      return ((byFrom ? e.first : e.second) >> shift) & 0xFFFu;
    };
    for (const number_pair& e : pairs) {
      ++start[digit(e) + 1];
    }
    for (std::size_t d = 0; d < (1 << 12); ++d) {
      start[d + 1] += start[d];
    }
    for (const number_pair& e : pairs) {
      other[start[digit(e)]++] = e;
    }
    pairs.swap(other);
  };
  for (int shift = 0; shift < bits(mostTo); shift += 12) {
    pass(false, shift);
  }
  for (int shift = 0; shift < bits(mostFrom); shift += 12) {
    pass(true, shift);
  }
}

// Edges as (from, to) pairs of vertex numbers, kept in blocks of a fixed size
// so that adding one never copies the others. Duplicates are dropped now and
// then: once the pairs held pass twice what the last pass kept, and at least
// kFirstPass more, they are sorted and made unique as the next block starts.
// So the pairs held never number more than 2 * (distinct pairs) + kFirstPass
// + kEdgeBlock, however many are added, at O(log) comparisons a pair; and an
// edge list of fewer than kFirstPass lines (8 MB of pairs) is never sorted
// twice (bench: depq_run.py).
class edge_blocks {
 public:
  using edge = number_pair;
  // The most pairs held beyond twice the distinct ones.
  static constexpr std::size_t kMostRepeated = (std::size_t(1) << 20) + kEdgeBlock;

  void add(std::uint32_t from, std::uint32_t to) {
    if (blocks_.empty() || blocks_.back().size() == kEdgeBlock) {
      if (size() >= nextPass_) {
        dropDuplicates();
      }
      blocks_.emplace_back();
      blocks_.back().reserve(kEdgeBlock);
    }
    blocks_.back().push_back(edge(from, to));
  }

  template <class F>
  void forEach(const F& f) const {
    for (const std::vector<edge>& block : blocks_) {
      for (const edge& e : block) {
        f(e.first, e.second);
      }
    }
  }

  std::size_t size() const {
    return blocks_.empty() ? 0 : (blocks_.size() - 1) * kEdgeBlock + blocks_.back().size();
  }

 private:
  // Sorts and deduplicates every pair, block by block into one array (each
  // block freed as it is copied), and back into blocks.
  void dropDuplicates() {
    std::vector<edge> all;
    all.reserve(size());
    for (std::vector<edge>& block : blocks_) {
      all.insert(all.end(), block.begin(), block.end());
      std::vector<edge>().swap(block);
    }
    blocks_.clear();
    sortPairs(all);
    all.erase(std::unique(all.begin(), all.end()), all.end());
    for (std::size_t start = 0; start < all.size(); start += kEdgeBlock) {
      const std::size_t end = std::min(all.size(), start + kEdgeBlock);
      blocks_.emplace_back(all.begin() + static_cast<std::ptrdiff_t>(start),
                           all.begin() + static_cast<std::ptrdiff_t>(end));
    }
    nextPass_ = 2 * size() + kFirstPass;
  }

  static constexpr std::size_t kFirstPass = std::size_t(1) << 20;

  std::vector<std::vector<edge>> blocks_;
  std::size_t nextPass_ = kFirstPass;
};

// Asks the processor to start loading the values that the slots of a batch
// of `count` edges lead to (the sources only where sameSource is false).
template <class Numbering>
GRAPH_CONTAINER_ALWAYS_INLINE void prefetchValues(const Numbering& numbering, std::size_t count,
                                                  const bool* sameSource,
                                                  const std::uint64_t* sourceTag,
                                                  const std::uint64_t* targetTag) {
  for (std::size_t i = 0; i < count; ++i) {
    if (!sameSource[i]) {
      numbering.prefetchValue(sourceTag[i]);
    }
    numbering.prefetchValue(targetTag[i]);
  }
}

// The end of numbering a batch of `count` edges whose values are being
// loaded (prefetchValues): numbers each edge's source (unless it is the one
// before's) and target into `edges`. Returns the number of the last source.
template <class Source, class Target>
std::uint32_t numberBatch(std::size_t count, const bool* sameSource, edge_blocks& edges,
                          std::uint32_t sourceId, const Source& source, const Target& target) {
  for (std::size_t i = 0; i < count; ++i) {
    if (!sameSource[i]) {
      sourceId = source(i);
    }
    edges.add(sourceId, target(i));
  }
  return sourceId;
}

// Numbers the two values of each edge of an edge list into `edges`, a batch
// of lines at a time: the table slots of a batch, then the values they lead
// to, are loaded ahead of the lookups, which would otherwise wait on memory
// one after another; and a run of equal sources (a list sorted by source, as
// writeEdges writes it) costs one comparison a line (bench: depq_run.py,
// cycles on the Debian graph). flush() numbers what waits.
template <class S>
class edge_numbering {
  static constexpr std::size_t kBatch = 16;

 public:
  edge_numbering(value_numbering<S>& numbering, edge_blocks& edges)
      : numbering_(numbering), edges_(edges), batch_(kBatch) {}

  // Takes the values of `key`, leaving others in their place.
  void add(par<S>& key) {
    using std::swap;
    swap(batch_[waiting_].first, key.first);
    swap(batch_[waiting_].second, key.second);
    if (++waiting_ == kBatch) {
      flush();
    }
  }

  void flush() {
    std::uint64_t sourceTag[kBatch], targetTag[kBatch];
    bool sameSource[kBatch];
    for (std::size_t i = 0; i < waiting_; ++i) {
      const S& previous = i == 0 ? lastSource_ : batch_[i - 1].first;
      sameSource[i] = (i > 0 || lastSourceId_ != kNoVertex) && batch_[i].first == previous;
      if (!sameSource[i]) {
        sourceTag[i] = numbering_.tagOf(batch_[i].first);
        numbering_.prefetchSlot(sourceTag[i]);
      }
      targetTag[i] = numbering_.tagOf(batch_[i].second);
      numbering_.prefetchSlot(targetTag[i]);
    }
    prefetchValues(numbering_, waiting_, sameSource, sourceTag, targetTag);
    lastSourceId_ = numberBatch(
        waiting_, sameSource, edges_, lastSourceId_,
        [&](std::size_t i) { return numbering_.number(batch_[i].first, sourceTag[i]); },
        [&](std::size_t i) { return numbering_.number(batch_[i].second, targetTag[i]); });
    if (waiting_ != 0) {
      lastSource_ = batch_[waiting_ - 1].first;
    }
    waiting_ = 0;
  }

 private:
  value_numbering<S>& numbering_;
  edge_blocks& edges_;
  std::vector<par<S>> batch_;
  std::size_t waiting_ = 0;
  S lastSource_;  // the source of the last edge numbered, and its number
  std::uint32_t lastSourceId_ = kNoVertex;
};

// edge_numbering for strings read as views of their lines: a batch keeps the
// bytes of its lines in one buffer, and a value is copied into a string of
// its own only when it is new. Where the values a line names are in the
// processor's caches, each line is numbered as it comes, which costs less
// than loading ahead: while the table is small (text_numbering::cached), or
// while the targets repeat, as the few values that most lines of a list of
// dependencies name do (bench: depq_go.py, the Debian graph; scale_run.py,
// random graphs, whose lookups are all over a table of 10^5 values and more).
class text_edge_numbering {
  static constexpr std::size_t kBatch = 16;
  // Targets repeat when at least 1 in kRepeats of a window of kWindow was
  // seen before in the window, by a filter of 64 * kSeen bits.
  static constexpr std::size_t kWindow = 4096, kRepeats = 8, kSeen = 1024;
  using numbering_type = text_numbering;

 public:
  text_edge_numbering(numbering_type& numbering, edge_blocks& edges)
      : numbering_(numbering), edges_(edges) {}

  // Numbers the edge at once where its values are likely cached; otherwise
  // copies the bytes of both views into the batch.
  void add(const char* from, std::size_t fromSize, const char* to, std::size_t toSize) {
    if (waiting_ == 0 && (repeating_ || numbering_.cached())) {
      if (lastSourceId_ == kNoVertex ||
          !equal(lastSource_.data(), lastSource_.size(), from, fromSize)) {
        lastSourceId_ = numbering_.number(from, fromSize, numbering_type::tagOf(from, fromSize));
        lastSource_.assign(from, fromSize);
      }
      const std::uint64_t tag = numbering_type::tagOf(to, toSize);
      note(tag);
      edges_.add(lastSourceId_, numbering_.number(to, toSize, tag));
      return;
    }
    // The line's slots start loading now, while the rest of the batch is
    // read.
    const std::size_t i = waiting_;
    sameSource_[i] = i == 0
                         ? lastSourceId_ != kNoVertex &&
                               equal(lastSource_.data(), lastSource_.size(), from, fromSize)
                         : equal(bytes_.data() + start_[i - 1], fromSize_[i - 1], from, fromSize);
    if (!sameSource_[i]) {
      sourceTag_[i] = numbering_type::tagOf(from, fromSize);
      numbering_.prefetchSlot(sourceTag_[i]);
      wanted_[wanting_++] = sourceTag_[i];
    }
    targetTag_[i] = numbering_type::tagOf(to, toSize);
    numbering_.prefetchSlot(targetTag_[i]);
    wanted_[wanting_++] = targetTag_[i];
    note(targetTag_[i]);
    start_[i] = bytes_.size();
    fromSize_[i] = fromSize;
    toSize_[i] = toSize;
    bytes_.append(from, fromSize).append(to, toSize);
    if (++waiting_ == kBatch) {
      flush();
    }
  }

  void flush() {
    const char* from[kBatch];
    const char* to[kBatch];
    for (std::size_t i = 0; i < waiting_; ++i) {
      from[i] = bytes_.data() + start_[i];
      to[i] = from[i] + fromSize_[i];
    }
    numbering_.prefetchValues(wanted_, wanting_);
    wanting_ = 0;
    lastSourceId_ = numberBatch(
        waiting_, sameSource_, edges_, lastSourceId_,
        [&](std::size_t i) { return numbering_.number(from[i], fromSize_[i], sourceTag_[i]); },
        [&](std::size_t i) { return numbering_.number(to[i], toSize_[i], targetTag_[i]); });
    if (waiting_ != 0) {
      lastSource_.assign(from[waiting_ - 1], fromSize_[waiting_ - 1]);
    }
    bytes_.clear();
    waiting_ = 0;
  }

 private:
  static bool equal(const char* a, std::size_t aSize, const char* b, std::size_t bSize) {
    return aSize == bSize && sameBytes(a, b, aSize);
  }

  // Notes a target's tag; at the end of each window, decides whether the
  // targets repeat.
  void note(std::uint64_t tag) {
    const std::size_t bit = static_cast<std::size_t>(tag) % (64 * kSeen);
    std::uint64_t& word = seen_[bit / 64];
    const std::uint64_t mask = std::uint64_t(1) << (bit % 64);
    repeats_ += (word & mask) != 0 ? 1 : 0;
    word |= mask;
    if (++noted_ == kWindow) {
      repeating_ = kRepeats * repeats_ >= kWindow;
      noted_ = repeats_ = 0;
      std::fill(seen_, seen_ + kSeen, std::uint64_t(0));
    }
  }

  numbering_type& numbering_;
  edge_blocks& edges_;
  std::string bytes_;  // each waiting line's source, then its target
  std::size_t start_[kBatch], fromSize_[kBatch], toSize_[kBatch];
  std::uint64_t sourceTag_[kBatch], targetTag_[kBatch];  // sourceTag_ where !sameSource_
  bool sameSource_[kBatch];
  std::uint64_t wanted_[2 * kBatch];  // the tags of the lookups the batch makes
  std::size_t wanting_ = 0;
  std::size_t waiting_ = 0;
  std::string lastSource_;  // the source of the last edge numbered, and its number
  std::uint32_t lastSourceId_ = kNoVertex;
  std::uint64_t seen_[kSeen] = {};  // the targets of the window so far
  std::size_t noted_ = 0, repeats_ = 0;
  bool repeating_ = false;  // in the window before
};

// The out-edge rows of `out.values.size()` vertices from edges (an
// edge_blocks, or anything with its forEach and size) whose ends are renamed
// through `rank`, in any order, duplicates allowed: a counting sort by
// source, then each row sorted unless it is. O(V + E log(largest out-degree)).
template <class Edges, class S>
void rowsFromEdges(const Edges& edges, const std::vector<std::uint32_t>& rank, csr_arrays<S>& out) {
  const std::size_t n = out.values.size();
  std::vector<std::size_t>& offsets = out.outOffsets;
  std::vector<std::uint32_t>& targets = out.outTargets;
  offsets.assign(n + 1, 0);
  edges.forEach([&](std::uint32_t from, std::uint32_t) { ++offsets[rank[from] + 1]; });
  for (std::size_t i = 0; i < n; ++i) {
    offsets[i + 1] += offsets[i];
  }
  targets.resize(edges.size());
  // offsets[v] counts up from the start of row v to its end, which is where
  // row v + 1 starts; the rows are then compacted, duplicates dropped.
  edges.forEach(
      [&](std::uint32_t from, std::uint32_t to) { targets[offsets[rank[from]]++] = rank[to]; });
  std::size_t kept = 0, rowStart = 0;
  for (std::size_t v = 0; v < n; ++v) {
    const auto first = targets.begin() + static_cast<std::ptrdiff_t>(rowStart);
    const auto last = targets.begin() + static_cast<std::ptrdiff_t>(offsets[v]);
    if (std::adjacent_find(first, last, std::greater_equal<std::uint32_t>()) != last) {
      std::sort(first, last);  // a row read in order, as most files list them, is left alone
    }
    rowStart = offsets[v];
    offsets[v] = kept;
    const auto end = std::unique(first, last);
    kept += static_cast<std::size_t>(
        std::copy(first, end, targets.begin() + static_cast<std::ptrdiff_t>(kept)) -
        (targets.begin() + static_cast<std::ptrdiff_t>(kept)));
  }
  offsets[n] = kept;
  targets.resize(kept);
}

}  // namespace detail
}  // namespace v1
}  // namespace graph_container

#endif  // GRAPH_CONTAINER_DETAIL_EDGE_BLOCKS_H_
