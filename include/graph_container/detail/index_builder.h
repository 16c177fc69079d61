// Internal to <graph_container/index.h>: building the compressed sparse rows of a graph.

#ifndef GRAPH_CONTAINER_DETAIL_INDEX_BUILDER_H_
#define GRAPH_CONTAINER_DETAIL_INDEX_BUILDER_H_

#if !defined(GRAPH_CONTAINER_INDEX_H_)
#error "graph_container/detail/index_builder.h is internal: include <graph_container/index.h>"
#endif

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "graph_container/detail/adjacency.h"
#include "graph_container/detail/hashing.h"

namespace graph_container {
inline namespace v1 {
namespace detail {

// The out-edge rows of a graph: V(g) ascending in `values`; the successors of
// vertex i, ascending, in outTargets[outOffsets[i] .. outOffsets[i + 1]).
template <class S>
struct csr_arrays {
  std::vector<S> values;
  std::vector<std::size_t> outOffsets;
  std::vector<std::uint32_t> outTargets;
};

constexpr std::uint64_t kEmptySlot = ~std::uint64_t(0);

// Numbers values by first appearance: an open-addressing table whose slots
// hold a vertex number and 32 bits of the value's mixed hash, so that a probe
// touches a value only when those bits agree, and growing needs no value.
// A hash that sends many values to one place (a constant std::hash, say)
// would make that quadratic: once the slots probed outnumber the lookups by
// far more than a table 3/4 full explains (8.5 a lookup on average for a new
// value, with a hash that spreads them; kProbesPerLookup allowed, beyond
// kProbesAtFirst), the table is dropped and the values are numbered through
// an ordered map instead, O(log V) comparisons each, whatever the hash.
template <class S>
class value_numbering {
  static constexpr std::size_t kProbesPerLookup = 32;
  static constexpr std::size_t kProbesAtFirst = 1 << 16;

 public:
  explicit value_numbering(std::size_t expected) {
    std::size_t capacity = 16;
    while (3 * capacity < 4 * expected) {
      capacity *= 2;
    }
    slots_.assign(capacity, kEmptySlot);
    values_.reserve(expected);
  }

  // 32 bits of v's hash in which every bit of the hash counts, as number(v,
  // tag) and prefetch take them: std::hash of an integer is the integer
  // itself, and numbers that differ only in some bits (equal low bits, or
  // multiples of a large power of two) must not pile up in one place. The
  // finalizer of MurmurHash3.
  static std::uint64_t tagOf(const S& v) {
    std::uint64_t h = static_cast<std::uint64_t>(std::hash<S>()(v));
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 33;
    return h >> 32;
  }

  // The number of v, numbering it next if it is new; `tag` is tagOf(v).
  std::uint32_t number(const S& v) { return number(v, tagOf(v)); }
  std::uint32_t number(const S& v, std::uint64_t tag) {
    if (slots_.empty()) {
      return numberOrdered(v);
    }
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = static_cast<std::size_t>(tag) & mask;
    ++lookups_;
    for (;; i = (i + 1) & mask) {
      const std::uint64_t slot = slots_[i];
      if (slot == kEmptySlot) {
        break;
      }
      ++probes_;
      const std::uint32_t id = static_cast<std::uint32_t>(slot);
      if (slot >> 32 == tag && values_[id] == v) {
        return id;
      }
    }
    if (probes_ > kProbesPerLookup * lookups_ + kProbesAtFirst) {
      dropTable();
      return numberOrdered(v);
    }
    const std::uint32_t id = vertexNumber(values_.size());
    values_.push_back(v);
    slots_[i] = tag << 32 | id;
    if (4 * values_.size() > 3 * slots_.size()) {  // at most 3/4 full
      grow();
    }
    return id;
  }

  // Asks the processor to start loading what number(v, tag) reads first: the
  // slot, or (once that is loaded) the value the slot leads to.
  void prefetchSlot(std::uint64_t tag) const {
    if (!slots_.empty()) {
      prefetch(std::addressof(slots_[slotOf(tag)]));
    }
  }
  void prefetchValue(std::uint64_t tag) const {
    const std::uint64_t slot = slots_.empty() ? kEmptySlot : slots_[slotOf(tag)];
    if (slot != kEmptySlot) {
      prefetch(std::addressof(values_[static_cast<std::uint32_t>(slot)]));
    }
  }

  std::vector<S>& values() { return values_; }

 private:
  std::size_t slotOf(std::uint64_t tag) const {
    return static_cast<std::size_t>(tag) & (slots_.size() - 1);
  }

  template <class P>
  static void prefetch(const P* p) {
#if defined(__GNUC__)
    __builtin_prefetch(p);
#else
    (void)p;
#endif
  }

  void grow() {
    std::vector<std::uint64_t> slots(2 * slots_.size(), kEmptySlot);
    const std::size_t mask = slots.size() - 1;
    for (const std::uint64_t slot : slots_) {
      if (slot != kEmptySlot) {
        std::size_t i = static_cast<std::size_t>(slot >> 32) & mask;
        while (slots[i] != kEmptySlot) {
          i = (i + 1) & mask;
        }
        slots[i] = slot;
      }
    }
    slots_.swap(slots);
  }

  // From now on, the ordered map numbers the values.
  void dropTable() {
    for (std::uint32_t id = 0; id < values_.size(); ++id) {
      ordered_.insert(std::make_pair(values_[id], id));
    }
    std::vector<std::uint64_t>().swap(slots_);
  }

  std::uint32_t numberOrdered(const S& v) {
    const typename std::map<S, std::uint32_t>::iterator it = ordered_.lower_bound(v);
    if (it != ordered_.end() && !(v < it->first)) {
      return it->second;
    }
    const std::uint32_t id = vertexNumber(values_.size());
    values_.push_back(v);
    ordered_.insert(it, std::make_pair(v, id));
    return id;
  }

  std::vector<std::uint64_t> slots_;  // empty once the ordered map has taken over
  std::vector<S> values_;
  std::size_t lookups_ = 0;
  std::size_t probes_ = 0;  // occupied slots looked at, in every lookup so far
  std::map<S, std::uint32_t> ordered_;
};

// A 64-bit key of each value that orders as the values do where keys differ:
// an integer itself, its sign bit flipped; a string, 8 bytes from where all
// the values first differ (the bytes they share at the start say nothing),
// big-endian. `exact`: equal keys mean equal values.
template <class S, class = void>
struct sort_key {
  static constexpr bool available = false;
};
template <class S>
struct sort_key<
    S, typename std::enable_if<std::is_integral<S>::value && !std::is_same<S, bool>::value>::type> {
  static constexpr bool available = true;
  static constexpr bool exact = true;
  explicit sort_key(const std::vector<S>&) {}
  std::uint64_t operator()(const S& v) const {
    return std::is_signed<S>::value
               ? static_cast<std::uint64_t>(static_cast<std::int64_t>(v)) ^ (std::uint64_t(1) << 63)
               : static_cast<std::uint64_t>(v);
  }
};
template <class S>
struct sort_key<S, typename std::enable_if<std::is_same<S, std::string>::value>::type> {
  static constexpr bool available = true;
  static constexpr bool exact = false;
  explicit sort_key(const std::vector<S>& values) {
    if (values.empty()) {
      return;
    }
    const auto bounds = std::minmax_element(values.begin(), values.end());
    const std::string& a = *bounds.first;
    const std::string& b = *bounds.second;
    while (skip < a.size() && skip < b.size() && a[skip] == b[skip]) {
      ++skip;
    }
  }
  std::uint64_t operator()(const std::string& v) const {
    std::uint64_t key = 0;
    for (std::size_t i = 0; i < 8; ++i) {
      const std::size_t at = skip + i;
      key = key << 8 | (at < v.size() ? static_cast<unsigned char>(v[at]) : 0u);
    }
    return key;
  }
  std::size_t skip = 0;  // the bytes every value starts with
};

// The numbers of `values`, in ascending order of value: by (key, number)
// pairs, sorted where they lie in memory, then each run of equal keys by the
// values themselves; without a key, by the values, which a comparison sort
// reaches all over memory.
template <class S>
void sortNumbers(const std::vector<S>& values, std::vector<std::uint32_t>& order, std::true_type) {
  const sort_key<S> keyOf(values);
  std::vector<std::pair<std::uint64_t, std::uint32_t>> keyed(values.size());
  for (std::uint32_t id = 0; id < values.size(); ++id) {
    keyed[id] = std::make_pair(keyOf(values[id]), id);
  }
  std::sort(keyed.begin(), keyed.end());
  for (std::size_t i = 0; i < keyed.size(); ++i) {
    order[i] = keyed[i].second;
  }
  if (sort_key<S>::exact) {
    return;
  }
  const auto less = [&values](std::uint32_t a, std::uint32_t b) { return values[a] < values[b]; };
  for (std::size_t first = 0; first < keyed.size();) {
    std::size_t last = first + 1;
    while (last < keyed.size() && keyed[last].first == keyed[first].first) {
      ++last;
    }
    if (last - first > 1) {
      std::sort(order.begin() + static_cast<std::ptrdiff_t>(first),
                order.begin() + static_cast<std::ptrdiff_t>(last), less);
    }
    first = last;
  }
}
template <class S>
void sortNumbers(const std::vector<S>& values, std::vector<std::uint32_t>& order, std::false_type) {
  std::sort(order.begin(), order.end(),
            [&values](std::uint32_t a, std::uint32_t b) { return values[a] < values[b]; });
}

// Sorts the values numbered by first appearance in place, ascending, and
// returns the rank of each first-appearance number. Values that came in
// ascending order (a graph's nodes, or an edge list as writeEdges writes
// it) are not sorted.
template <class S>
std::vector<std::uint32_t> sortByValue(std::vector<S>& values) {
  const std::size_t n = values.size();
  std::vector<std::uint32_t> order(n), rank(n);
  for (std::uint32_t id = 0; id < n; ++id) {
    order[id] = id;
  }
  std::size_t prefix = n == 0 ? 0 : 1;
  while (prefix < n && values[prefix - 1] < values[prefix]) {
    ++prefix;
  }
  if (prefix < n) {
    sortNumbers(values, order, std::integral_constant<bool, sort_key<S>::available>());
  }
  for (std::uint32_t r = 0; r < n; ++r) {
    rank[order[r]] = r;
  }
  // Puts values[order[r]] at r, one cycle of the permutation at a time.
  for (std::uint32_t start = 0; start < n; ++start) {
    if (order[start] == start) {
      continue;
    }
    S held = std::move(values[start]);
    std::uint32_t at = start;
    while (order[at] != start) {
      const std::uint32_t from = order[at];
      values[at] = std::move(values[from]);
      order[at] = at;
      at = from;
    }
    values[at] = std::move(held);
    order[at] = at;
  }
  return rank;
}

// The hash path: one in-order walk numbers every value by first appearance,
// the walk's own reads of each entry doing the work while the entry is in
// cache; then the values are sorted and the numbers renamed to ranks.
template <class T, class S>
void buildArrays(const graph<T>& g, csr_arrays<S>& out, std::true_type /*hashable*/) {
  const std::size_t edgeCount = g.edges.size();
  value_numbering<S> numbering(g.nodes.size() + edgeCount / 4 + 16);
  for (const S& v : g.nodes) {
    numbering.number(v);
  }
  std::vector<std::uint32_t> sources;  // the first-appearance number of each row's source
  std::vector<std::size_t> rowEnd;
  out.outTargets.reserve(edgeCount);
  const S* previous = nullptr;
  for (const auto& entry : g.edges) {
    const S& source = entry.first.first;
    if (previous == nullptr || !(*previous == source)) {
      sources.push_back(numbering.number(source));
      rowEnd.push_back(0);
      previous = std::addressof(source);
    }
    out.outTargets.push_back(numbering.number(entry.first.second));
    rowEnd.back() = out.outTargets.size();
  }

  out.values.swap(numbering.values());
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
void prefetch(const std::vector<const S*>& values, std::size_t i) {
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

constexpr std::size_t kEdgeBlock = std::size_t(1) << 13;

// Edges as (from, to) pairs of vertex numbers, kept in blocks of a fixed size
// so that adding one never copies the others. Duplicates are dropped now and
// then: once the pairs held pass twice what the last pass kept, and at least
// kFirstPass more, they are sorted and made unique as the next block starts.
// So the pairs held never number more than 2 * (distinct pairs) + kFirstPass
// + kEdgeBlock, however many are added, at O(log) comparisons a pair; and an
// edge list of fewer than kFirstPass lines (8 MB of pairs) is never sorted
// twice (bench: digraph_run.py).
class edge_blocks {
 public:
  using edge = std::pair<std::uint32_t, std::uint32_t>;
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

  // Sorts pairs by least-significant-digit radix sort, 12 bits a pass, over
  // the bits the largest numbers use: 4 passes up to 2^24 vertices, each a
  // sequential read and 4096 sequential writes, where a comparison sort
  // would take log n passes with a cache miss at each level.
  static void sortPairs(std::vector<edge>& pairs) {
    std::uint32_t mostFrom = 0, mostTo = 0;
    for (const edge& e : pairs) {
      mostFrom = std::max(mostFrom, e.first);
      mostTo = std::max(mostTo, e.second);
    }
    std::vector<edge> other(pairs.size());
    const auto bits = [](std::uint32_t x) {
      int n = 0;
      for (; x != 0; x >>= 1) {
        ++n;
      }
      return n;
    };
    const auto pass = [&](bool byFrom, int shift) {
      std::size_t start[(1 << 12) + 1] = {};
      const auto digit = [&](const edge& e) {
        return ((byFrom ? e.first : e.second) >> shift) & 0xFFFu;
      };
      for (const edge& e : pairs) {
        ++start[digit(e) + 1];
      }
      for (std::size_t d = 0; d < (1 << 12); ++d) {
        start[d + 1] += start[d];
      }
      for (const edge& e : pairs) {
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

  static constexpr std::size_t kFirstPass = std::size_t(1) << 20;

  std::vector<std::vector<edge>> blocks_;
  std::size_t nextPass_ = kFirstPass;
};

// Numbers the two values of each edge of an edge list into `edges`, a batch
// of lines at a time: the table slots of a batch, then the values they lead
// to, are loaded ahead of the lookups, which would otherwise wait on memory
// one after another; and a run of equal sources (a list sorted by source, as
// writeEdges writes it) costs one comparison a line (bench: digraph_run.py,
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
    for (std::size_t i = 0; i < waiting_; ++i) {
      if (!sameSource[i]) {
        numbering_.prefetchValue(sourceTag[i]);
      }
      numbering_.prefetchValue(targetTag[i]);
    }
    for (std::size_t i = 0; i < waiting_; ++i) {
      if (!sameSource[i]) {
        lastSourceId_ = numbering_.number(batch_[i].first, sourceTag[i]);
      }
      edges_.add(lastSourceId_, numbering_.number(batch_[i].second, targetTag[i]));
    }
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

// The out-edge rows of `out.values.size()` vertices from edges whose ends
// are renamed through `rank`, in any order, duplicates allowed: a counting
// sort by source, then each row sorted. O(V + E log(largest out-degree)).
template <class S>
void rowsFromEdges(const edge_blocks& edges, const std::vector<std::uint32_t>& rank,
                   csr_arrays<S>& out) {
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
    std::sort(first, last);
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

template <class T, class S>
void buildArrays(const graph<T>& g, csr_arrays<S>& out) {
  buildArrays(g, out, std::integral_constant<bool, use_hash_numbering<S>::value>());
}

}  // namespace detail
}  // namespace v1
}  // namespace graph_container

#endif  // GRAPH_CONTAINER_DETAIL_INDEX_BUILDER_H_
