// Internal: the number of a value among sorted values, found through a hash
// table where std::hash exists, by binary search otherwise.

#ifndef GRAPH_CONTAINER_DETAIL_VALUE_LOOKUP_H_
#define GRAPH_CONTAINER_DETAIL_VALUE_LOOKUP_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "graph_container/detail/adjacency.h"
#include "graph_container/detail/hashing.h"
#include "graph_container/detail/inlining.h"
#include "graph_container/detail/text_numbering.h"
#include "graph_container/index.h"  // and with it index_builder.h

namespace graph_container {
inline namespace v1 {
namespace detail {

// Built over a vector of values in ascending order, which it does not hold:
// find() takes the same vector. A value the table does not hold is looked
// for by binary search as well, so that a value equivalent under `<` to one
// held, but hashed apart, is still found. A table whose probes pile up (a
// hash that sends many values to one place) is dropped for binary search.
template <class S>
class value_lookup {
  static constexpr std::size_t kProbesPerValue = 32;

 public:
  value_lookup() = default;
  explicit value_lookup(const std::vector<S>& values) {
    build(values, std::integral_constant<bool, use_hash_numbering<S>::value>());
  }

  // The number of v in `values`, or kNoVertex.
  std::uint32_t find(const std::vector<S>& values, const S& v) const {
    return find(values, v, tagOf(v));
  }

  // For many lookups at once: tagOf(v), then prefetchSlot(tag) and, once the
  // slot has loaded, prefetchValue(values, tag), ask the processor to start
  // loading what find(values, v) reads; find(values, v, tag) then looks.
  std::uint64_t tagOf(const S& v) const { return tagOf(v, hashed()); }
  GRAPH_CONTAINER_ALWAYS_INLINE void prefetchSlot(std::uint64_t tag) const {
    if (!slots_.empty()) {
      prefetchRead(std::addressof(slots_[slotOf(tag)]));
    }
  }
  GRAPH_CONTAINER_ALWAYS_INLINE void prefetchValue(const std::vector<S>& values,
                                                   std::uint64_t tag) const {
    if (!slots_.empty()) {
      const std::uint64_t slot = slots_[slotOf(tag)];
      if (slot != kEmptySlot) {
        prefetchRead(std::addressof(values[static_cast<std::uint32_t>(slot)]));
      }
    }
  }
  std::uint32_t find(const std::vector<S>& values, const S& v, std::uint64_t tag) const {
    return find(values, v, tag, hashed());
  }

 private:
  static std::uint32_t search(const std::vector<S>& values, const S& v) {
    const auto it = std::lower_bound(values.begin(), values.end(), v);
    return it != values.end() && !(v < *it) ? static_cast<std::uint32_t>(it - values.begin())
                                            : kNoVertex;
  }

  void build(const std::vector<S>&, std::false_type) {}
  void build(const std::vector<S>& values, std::true_type) {
    std::size_t capacity = 16;
    while (capacity < 2 * values.size()) {
      capacity *= 2;
    }
    slots_.assign(capacity, kEmptySlot);
    std::size_t probes = 0;
    for (std::uint32_t id = 0; id < values.size(); ++id) {
      const std::uint64_t tag = value_numbering<S>::tagOf(values[id]);
      std::size_t i = static_cast<std::size_t>(tag) & (capacity - 1);
      while (slots_[i] != kEmptySlot) {
        i = (i + 1) & (capacity - 1);
        if (++probes > kProbesPerValue * values.size() + 65536) {
          std::vector<std::uint64_t>().swap(slots_);
          return;
        }
      }
      slots_[i] = tag << 32 | id;
    }
  }

  using hashed = std::integral_constant<bool, use_hash_numbering<S>::value>;
  // Where the probe for `tag` starts; the table must have slots.
  std::size_t slotOf(std::uint64_t tag) const {
    return static_cast<std::size_t>(tag) & (slots_.size() - 1);
  }
  static std::uint64_t tagOf(const S&, std::false_type) { return 0; }
  static std::uint64_t tagOf(const S& v, std::true_type) { return value_numbering<S>::tagOf(v); }

  std::uint32_t find(const std::vector<S>& values, const S& v, std::uint64_t,
                     std::false_type) const {
    return search(values, v);
  }
  std::uint32_t find(const std::vector<S>& values, const S& v, std::uint64_t tag,
                     std::true_type) const {
    if (!slots_.empty()) {
      for (std::size_t i = slotOf(tag); slots_[i] != kEmptySlot;
           i = (i + 1) & (slots_.size() - 1)) {
        const std::uint32_t id = static_cast<std::uint32_t>(slots_[i]);
        if (slots_[i] >> 32 == tag && equivalent(v, values[id])) {
          return id;
        }
      }
    }
    return search(values, v);
  }

  std::vector<std::uint64_t> slots_;  // tag << 32 | number; kEmptySlot
};

// For strings: the values' bytes in an arena of the lookup's own, beside
// the hash bits that lead to them, so that a value found costs two places in
// memory (the slot, then the bytes) where a std::string would cost three
// (the slot, the string, its characters): a copy of the values' text, for a
// third of the time of a lookup (bench: explain_run.py, Debian packages).
template <>
class value_lookup<std::string> {
 public:
  value_lookup() = default;
  explicit value_lookup(const std::vector<std::string>& values)
      : text_(values.size() + values.size() / 2) {  // at most half full
    for (const std::string& v : values) {
      text_.number(v.data(), v.size(), text_numbering::tagOf(v.data(), v.size()));
    }
  }

  std::uint32_t find(const std::vector<std::string>&, const std::string& v) const {
    return text_.find(v.data(), v.size(), text_numbering::tagOf(v.data(), v.size()));
  }

  // As for other values.
  std::uint64_t tagOf(const std::string& v) const {
    return text_numbering::tagOf(v.data(), v.size());
  }
  GRAPH_CONTAINER_ALWAYS_INLINE void prefetchSlot(std::uint64_t tag) const {
    text_.prefetchSlot(tag);
  }
  GRAPH_CONTAINER_ALWAYS_INLINE void prefetchValue(const std::vector<std::string>&,
                                                   std::uint64_t tag) const {
    text_.prefetchValue(tag);
  }
  std::uint32_t find(const std::vector<std::string>&, const std::string& v,
                     std::uint64_t tag) const {
    return text_.find(v.data(), v.size(), tag);
  }

 private:
  text_numbering text_{0};
};

}  // namespace detail
}  // namespace v1
}  // namespace graph_container

#endif  // GRAPH_CONTAINER_DETAIL_VALUE_LOOKUP_H_
