// Internal: numbering values by first appearance, through a hash table with
// an ordered map to fall back on.

#ifndef GRAPH_CONTAINER_DETAIL_VALUE_NUMBERING_H_
#define GRAPH_CONTAINER_DETAIL_VALUE_NUMBERING_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "graph_container/detail/adjacency.h"
#include "graph_container/detail/hashing.h"
#include "graph_container/detail/inlining.h"

namespace graph_container {
inline namespace v1 {
namespace detail {

constexpr std::uint64_t kEmptySlot = ~std::uint64_t(0);

// Doubles an open-addressing table whose slots hold a 32-bit tag above 32
// bits of their own (or kEmptySlot), the tag deciding where a slot goes.
inline void growSlots(std::vector<std::uint64_t>& slots) {
  std::vector<std::uint64_t> grown(2 * slots.size(), kEmptySlot);
  const std::size_t mask = grown.size() - 1;
  for (const std::uint64_t slot : slots) {
    if (slot != kEmptySlot) {
      std::size_t i = static_cast<std::size_t>(slot >> 32) & mask;
      while (grown[i] != kEmptySlot) {
        i = (i + 1) & mask;
      }
      grown[i] = slot;
    }
  }
  slots.swap(grown);
}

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

  // The tag of v, as number(v, tag) and prefetch take it.
  static std::uint64_t tagOf(const S& v) { return tagOfHash(value_hash<S>()(v)); }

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
  GRAPH_CONTAINER_ALWAYS_INLINE void prefetchSlot(std::uint64_t tag) const {
    if (!slots_.empty()) {
      prefetch(std::addressof(slots_[slotOf(tag)]));
    }
  }
  GRAPH_CONTAINER_ALWAYS_INLINE void prefetchValue(std::uint64_t tag) const {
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
  GRAPH_CONTAINER_ALWAYS_INLINE static void prefetch(const P* p) {
#if defined(__GNUC__)
    __builtin_prefetch(p);
#else
    (void)p;
#endif
  }

  void grow() {
    growSlots(slots_);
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

}  // namespace detail
}  // namespace v1
}  // namespace graph_container

#endif  // GRAPH_CONTAINER_DETAIL_VALUE_NUMBERING_H_
