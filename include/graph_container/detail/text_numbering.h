// Internal: numbering strings by first appearance while they are read, each
// looked up by a view of the text it is read from.

#ifndef GRAPH_CONTAINER_DETAIL_TEXT_NUMBERING_H_
#define GRAPH_CONTAINER_DETAIL_TEXT_NUMBERING_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "graph_container/detail/adjacency.h"
#include "graph_container/detail/hashing.h"
#include "graph_container/detail/inlining.h"
#include "graph_container/detail/value_numbering.h"  // kEmptySlot, growSlots

namespace graph_container {
inline namespace v1 {
namespace detail {

// value_numbering for strings that arrive as views: the values lie in one
// arena, each as its number and length followed by its bytes, and each slot
// holds 32 bits of the hash and where its value lies. A probe that agrees on
// those bits reads one place in memory, where a std::string would be two (the
// object, then its characters), and a value is copied once, when it is new;
// values() makes the strings at the end. The same guard against a hash that
// piles values up: past that many probes, an ordered map numbers them.
class text_numbering {
  static constexpr std::size_t kProbesPerLookup = 32;
  static constexpr std::size_t kProbesAtFirst = 1 << 16;
  static constexpr std::size_t kHeader = 8;       // the number, then the length, 32 bits each
  static constexpr std::size_t kProbesAhead = 8;  // slots a scan looks at

 public:
  // `cachedBytes`: how large the table and its values may grow while
  // cached() holds. Beyond `farBytes`, past the caches, prefetchValues finds
  // each value among the slots of its run before it asks for any: `depq
  // stats` on random lines naming 10^7 values took 14% less time so, but on
  // lines naming 10^5 and 3 * 10^5, whose tables stay in the caches, 6-7%
  // more (bench: scale_run.py).
  explicit text_numbering(std::size_t expected, std::size_t cachedBytes = std::size_t(1) << 20,
                          std::size_t farBytes = std::size_t(16) << 20)
      : cachedBytes_(cachedBytes), farBytes_(farBytes) {
    std::size_t capacity = 16;
    while (3 * capacity < 4 * expected) {
      capacity *= 2;
    }
    slots_.assign(capacity, kEmptySlot);
  }

  GRAPH_CONTAINER_ALWAYS_INLINE static std::uint64_t tagOf(const char* p, std::size_t n) {
    return tagOfHash(hashBytes(p, n));
  }

  // The number of the string [p, p + n), numbering it next if it is new;
  // `tag` is tagOf(p, n). Throws std::length_error for a value of 4 GiB or
  // more, or for too many values.
  std::uint32_t number(const char* p, std::size_t n, std::uint64_t tag) {
    if (slots_.empty()) {
      return numberOrdered(p, n);
    }
    ++lookups_;
    std::size_t i = 0;
    const std::uint32_t found = probe(p, n, tag, i, probes_);
    if (found != kNoVertex) {
      return found;
    }
    if (probes_ > kProbesPerLookup * lookups_ + kProbesAtFirst) {
      dropTable();
      return numberOrdered(p, n);
    }
    const std::uint32_t id = count_;
    slots_[i] = tag << 32 | append(p, n);
    if (4 * std::size_t(count_) > 3 * slots_.size()) {  // at most 3/4 full
      growSlots(slots_);
    }
    return id;
  }

  // The number of the string [p, p + n), or kNoVertex if it has none.
  std::uint32_t find(const char* p, std::size_t n, std::uint64_t tag) const {
    if (slots_.empty()) {
      const std::map<std::string, std::uint32_t>::const_iterator it =
          ordered_.find(std::string(p, n));
      return it == ordered_.end() ? kNoVertex : it->second;
    }
    std::size_t empty = 0, looked = 0;
    return probe(p, n, tag, empty, looked);
  }

  // Whether the table and the values it leads to are small enough to stay in
  // a processor's caches, where a lookup that waits on them costs less than
  // loading them ahead.
  bool cached() const { return 8 * slots_.size() + arena_.size() <= cachedBytes_; }

  // Asks the processor to start loading what number(p, n, tag) reads first:
  // the slot, or (once that is loaded) the value the slot leads to.
  GRAPH_CONTAINER_ALWAYS_INLINE void prefetchSlot(std::uint64_t tag) const {
    if (!slots_.empty()) {
      prefetch(slots_.data() + slotOf(tag));
    }
  }
  GRAPH_CONTAINER_ALWAYS_INLINE void prefetchValue(std::uint64_t tag) const {
    const std::uint64_t slot = slots_.empty() ? kEmptySlot : slots_[slotOf(tag)];
    if (slot != kEmptySlot) {
      prefetch(arena_.data() + 8 * static_cast<std::uint32_t>(slot));
    }
  }
  // prefetchValue for each of tags[0, count), whose slots are loading.
  GRAPH_CONTAINER_ALWAYS_INLINE void prefetchValues(const std::uint64_t* tags,
                                                    std::size_t count) const {
    if (slots_.empty() || 8 * slots_.size() + arena_.size() <= farBytes_) {
      for (std::size_t i = 0; i < count; ++i) {
        prefetchValue(tags[i]);
      }
      return;
    }
    // At 3/4 full, a value lies past the slot its probe starts from about
    // half the time. Where each lies is found first, and then all are asked
    // for at once.
    constexpr std::size_t kMostAhead = 64;
    const char* at[kMostAhead];
    std::size_t found = 0;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t t = 0; t < count; ++t) {
      for (std::size_t i = slotOf(tags[t]), k = 0; k < kProbesAhead; i = (i + 1) & mask, ++k) {
        const std::uint64_t slot = slots_[i];
        if (slot == kEmptySlot) {
          break;
        }
        if (slot >> 32 == tags[t]) {
          at[found++] = arena_.data() + 8 * static_cast<std::uint32_t>(slot);
          break;
        }
      }
      if (found == kMostAhead) {
        for (const char* p : at) {
          prefetch(p);
        }
        found = 0;
      }
    }
    for (std::size_t i = 0; i < found; ++i) {
      prefetch(at[i]);
    }
  }

  // The values by number, to end the numbering: the table and the arena are
  // freed.
  std::vector<std::string> values() {
    std::vector<std::uint64_t>().swap(slots_);
    ordered_.clear();
    std::vector<std::string> out;
    out.reserve(count_);
    for (std::size_t at = 0; at < arena_.size();) {
      const std::uint32_t n = read32(arena_.data() + at + 4);
      out.emplace_back(arena_.data() + at + kHeader, n);
      at += (kHeader + n + 7) / 8 * 8;
    }
    std::vector<char>().swap(arena_);
    return out;
  }

 private:
  // Looks for [p, p + n) from the slot of its tag: its number, or kNoVertex
  // with `empty` the free slot that ends the run. Adds the occupied slots it
  // looks at to `looked`.
  std::uint32_t probe(const char* p, std::size_t n, std::uint64_t tag, std::size_t& empty,
                      std::size_t& looked) const {
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = static_cast<std::size_t>(tag) & mask;
    for (; slots_[i] != kEmptySlot; i = (i + 1) & mask) {
      ++looked;
      const std::uint64_t slot = slots_[i];
      if (slot >> 32 == tag) {
        const char* const entry = arena_.data() + 8 * static_cast<std::uint32_t>(slot);
        if (read32(entry + 4) == n && sameBytes(entry + kHeader, p, n)) {
          return read32(entry);
        }
      }
    }
    empty = i;
    return kNoVertex;
  }

  static std::uint32_t read32(const char* p) {
    std::uint32_t x;
    std::memcpy(&x, p, 4);
    return x;
  }

  template <class P>
  GRAPH_CONTAINER_ALWAYS_INLINE static void prefetch(const P* p) {
#if defined(__GNUC__)
    __builtin_prefetch(p);
#else
    (void)p;
#endif
  }

  std::size_t slotOf(std::uint64_t tag) const {
    return static_cast<std::size_t>(tag) & (slots_.size() - 1);
  }

  // Adds the value [p, p + n) as number count_, 8-byte aligned in the arena;
  // returns where it lies, in units of 8 bytes.
  std::uint32_t append(const char* p, std::size_t n) {
    if (n > 0xFFFFFFFFu) {
      throw std::length_error("graph_index: a value of 4 GiB or more");
    }
    const std::size_t at = arena_.size();
    if (at / 8 > 0xFFFFFFFFu) {
      throw std::length_error("graph_index: values of 32 GiB or more in all");
    }
    const std::uint32_t id = vertexNumber(count_);
    const std::uint32_t size = static_cast<std::uint32_t>(n);
    arena_.resize(at + (kHeader + n + 7) / 8 * 8);
    std::memcpy(arena_.data() + at, &id, 4);
    std::memcpy(arena_.data() + at + 4, &size, 4);
    if (n != 0) {
      std::memcpy(arena_.data() + at + kHeader, p, n);
    }
    ++count_;
    return static_cast<std::uint32_t>(at / 8);
  }

  // From now on, the ordered map numbers the values.
  void dropTable() {
    std::uint32_t id = 0;
    for (std::size_t at = 0; at < arena_.size(); ++id) {
      const std::uint32_t n = read32(arena_.data() + at + 4);
      ordered_.emplace(std::string(arena_.data() + at + kHeader, n), id);
      at += (kHeader + n + 7) / 8 * 8;
    }
    std::vector<std::uint64_t>().swap(slots_);
  }

  std::uint32_t numberOrdered(const char* p, std::size_t n) {
    std::string v(p, n);
    const std::map<std::string, std::uint32_t>::iterator it = ordered_.lower_bound(v);
    if (it != ordered_.end() && it->first == v) {
      return it->second;
    }
    const std::uint32_t id = count_;
    append(p, n);
    ordered_.emplace_hint(it, std::move(v), id);
    return id;
  }

  std::size_t cachedBytes_, farBytes_;
  std::vector<std::uint64_t> slots_;  // tag << 32 | place; empty once ordered_ has taken over
  std::vector<char> arena_;
  std::uint32_t count_ = 0;
  std::size_t lookups_ = 0;
  std::size_t probes_ = 0;  // occupied slots looked at, in every lookup so far
  std::map<std::string, std::uint32_t> ordered_;
};

}  // namespace detail
}  // namespace v1
}  // namespace graph_container

#endif  // GRAPH_CONTAINER_DETAIL_TEXT_NUMBERING_H_
