// Internal: the numbers of a changing set of values, found by value and by
// number, numbers given by the caller.
//
// A hash table where std::hash exists (its hash and == must not throw), an
// ordered map otherwise. A hash that sends many values to one place (a
// constant std::hash, say) would make the table's lookups linear: once an
// insertion finds kLongestBucket values in its bucket (one in kCheckEvery
// looks), every value moves to an ordered map for good, and lookups cost
// O(log V) comparisons whatever the hash.

#ifndef GRAPH_CONTAINER_DETAIL_VALUE_NUMBERS_H_
#define GRAPH_CONTAINER_DETAIL_VALUE_NUMBERS_H_

#include <cstddef>
#include <cstdint>
#include <map>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "graph_container/detail/adjacency.h"
#include "graph_container/detail/hashing.h"

namespace graph_container {
inline namespace v1 {
namespace detail {

template <class S, bool Hashed = use_hash_numbering<S>::value>
class value_numbers {
  using ordered_map = std::map<S, std::uint32_t>;
  struct no_table {};
  using hashed_map =
      typename std::conditional<Hashed, std::unordered_map<S, std::uint32_t>, no_table>::type;
  using hashed_tag = std::integral_constant<bool, Hashed>;

 public:
  // At most how many values one bucket holds before the map takes over: a
  // hash that spreads the values (a load of 1) puts that many in one bucket
  // with a chance of about 10^-89.
  static constexpr std::size_t kLongestBucket = 64;
  static constexpr std::size_t kCheckEvery = 16;

  value_numbers() = default;
  value_numbers(const value_numbers& other)
      : hashed_(other.hashed_),
        ordered_(other.ordered_),
        ordered_mode_(other.ordered_mode_),
        entries_(other.entries_.size()),
        size_(other.size_) {
    relink();
  }
  value_numbers(value_numbers&&) = default;  // the maps' nodes move along
  value_numbers& operator=(const value_numbers& other) {
    value_numbers copy(other);
    swap(copy);
    return *this;
  }
  value_numbers& operator=(value_numbers&& other) {
    value_numbers moved(std::move(other));
    swap(moved);
    return *this;
  }
  void swap(value_numbers& other) noexcept {
    std::swap(hashed_, other.hashed_);
    ordered_.swap(other.ordered_);
    std::swap(ordered_mode_, other.ordered_mode_);
    entries_.swap(other.entries_);
    std::swap(size_, other.size_);
  }

  // The number of v, or kNoVertex.
  std::uint32_t find(const S& v) const { return find(v, hashed_tag()); }
  // The value numbered u, which is in use.
  const S& value(std::uint32_t u) const { return *entries_[u].key; }
  // Whether number u is in use.
  bool used(std::uint32_t u) const { return u < entries_.size() && entries_[u].key != nullptr; }
  // Numbers handed out so far: every number in use is below it.
  std::uint32_t bound() const { return static_cast<std::uint32_t>(entries_.size()); }
  // The number of values.
  std::size_t size() const { return size_; }
  // Whether the ordered map has taken over (tests look).
  bool ordered() const { return !Hashed || ordered_mode_; }

  // Numbers v, which is absent, as u: a number not in use, at most bound().
  // Strong guarantee: if S or the allocator throws, nothing changes.
  void insert(const S& v, std::uint32_t u) {
    if (u == entries_.size() && entries_.size() == entries_.capacity()) {
      entries_.reserve(2 * entries_.size() + 1);
    }
    entry e;
    insert(v, u, e, hashed_tag());
    if (u == entries_.size()) {
      entries_.push_back(e);  // room was made above
    } else {
      entries_[u] = e;
    }
    ++size_;
  }

  // Forgets the value numbered u. Never throws.
  void erase(std::uint32_t u) {
    erase(entries_[u], hashed_tag());
    entries_[u] = entry();
    --size_;
  }

 private:
  struct entry {
    const S* key = nullptr;  // in whichever map holds it; null: number not in use
    typename ordered_map::iterator at;
  };

  std::uint32_t find(const S& v, std::true_type) const {
    if (!ordered_mode_) {
      const auto it = hashed_.find(v);
      return it == hashed_.end() ? kNoVertex : it->second;
    }
    return find(v, std::false_type());
  }
  std::uint32_t find(const S& v, std::false_type) const {
    const auto it = ordered_.find(v);
    return it == ordered_.end() ? kNoVertex : it->second;
  }

  void insert(const S& v, std::uint32_t u, entry& e, std::true_type) {
    if (!ordered_mode_) {
      // Every kCheckEvery-th insertion looks at its bucket: a hash that sends
      // many values to one place shows there soon, and the others pay
      // nothing for the look.
      if (hashed_.size() % kCheckEvery != 0 || hashed_.bucket_count() == 0 ||
          hashed_.bucket_size(hashed_.bucket(v)) < kLongestBucket) {
        e.key = &hashed_.emplace(v, u).first->first;
        return;
      }
      takeOver();
    }
    insert(v, u, e, std::false_type());
  }
  void insert(const S& v, std::uint32_t u, entry& e, std::false_type) {
    e.at = ordered_.emplace(v, u).first;
    e.key = &e.at->first;
  }

  void erase(const entry& e, std::true_type) {
    if (!ordered_mode_) {
      hashed_.erase(hashed_.find(*e.key));
      return;
    }
    erase(e, std::false_type());
  }
  void erase(const entry& e, std::false_type) { ordered_.erase(e.at); }

  // Moves every value into the ordered map. Strong guarantee.
  void takeOver() {
    ordered_map ordered;
    for (const auto& kv : hashed_) {
      ordered.emplace(kv.first, kv.second);
    }
    ordered_.swap(ordered);
    hashed_map().swap(hashed_);
    ordered_mode_ = true;
    relink();
  }

  // Points each entry in use at its value in the map that holds it.
  void relink() { relink(hashed_tag()); }
  void relink(std::true_type) {
    if (!ordered_mode_) {
      for (const auto& kv : hashed_) {
        entries_[kv.second].key = &kv.first;
      }
      return;
    }
    relink(std::false_type());
  }
  void relink(std::false_type) {
    for (auto it = ordered_.begin(); it != ordered_.end(); ++it) {
      entries_[it->second].at = it;
      entries_[it->second].key = &it->first;
    }
  }

  hashed_map hashed_;
  ordered_map ordered_;
  bool ordered_mode_ = false;
  std::vector<entry> entries_;  // by number
  std::size_t size_ = 0;
};

}  // namespace detail
}  // namespace v1
}  // namespace graph_container

#endif  // GRAPH_CONTAINER_DETAIL_VALUE_NUMBERS_H_
