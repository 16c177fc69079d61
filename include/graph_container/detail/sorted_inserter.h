// Internal to <graph_container/io.h>: adds a stream of keys to a std::set or std::map,
// cheaply when they come in order, and remembers what it added.

#ifndef GRAPH_CONTAINER_DETAIL_SORTED_INSERTER_H_
#define GRAPH_CONTAINER_DETAIL_SORTED_INSERTER_H_

#if !defined(GRAPH_CONTAINER_IO_H_)
#error "graph_container/detail/sorted_inserter.h is internal: include <graph_container/io.h>"
#endif

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace graph_container {
inline namespace v1 {
namespace detail {

// Adds entries to a std::set of values or a std::map from keys to a mark of
// 1, and records the iterator of each new entry in `added`. Entries that come
// in ascending order go in at once, with a hint that makes each O(1); an
// entry less than the one before waits in a buffer, which is sorted and added
// in order when it holds as many entries as the container (and at least
// kMinBatch), and by finish(). So input in any order costs O(n log n)
// comparisons, mostly on contiguous memory, and the buffer never holds more
// than max(kMinBatch, size of the container) entries: memory grows with the
// distinct entries, not with the lines (bench: io_bench read_shuffled).
template <class Container>
class sorted_inserter {
 public:
  using iterator = typename Container::iterator;
  using key_type = typename Container::key_type;
  static constexpr std::size_t kMinBatch = 1 << 14;

  sorted_inserter(Container& c, std::vector<iterator>& added)
      : c_(c), added_(added), greatest_(c.empty() ? c.end() : std::prev(c.end())), next_(c.end()) {}

  // Adds `key`, moving from it, unless an equivalent key is there already.
  void insert(key_type& key) {
    if (last_ != c_.end() && c_.key_comp()(key, keyOf(*last_))) {
      waiting_.push_back(std::move(key));
      if (waiting_.size() >= std::max(kMinBatch, c_.size())) {
        finish();
      }
    } else {
      add(key);
    }
  }

  // Adds every waiting entry.
  void finish() {
    // Sorting pointers moves 8 bytes a swap, whatever the size of a key.
    std::vector<key_type*> order;
    order.reserve(waiting_.size());
    for (key_type& key : waiting_) {
      order.push_back(std::addressof(key));
    }
    const auto less = c_.key_comp();
    std::sort(order.begin(), order.end(),
              [&less](const key_type* a, const key_type* b) { return less(*a, *b); });
    last_ = c_.end();
    next_ = c_.end();
    for (key_type* key : order) {
      add(*key);
    }
    waiting_.clear();
  }

 private:
  void add(key_type& key) {
    if (added_.size() == added_.capacity()) {  // so that push_back cannot throw
      added_.reserve(2 * added_.size() + 64);
    }
    const bool greatest = greatest_ == c_.end() || c_.key_comp()(keyOf(*greatest_), key);
    const std::size_t before = c_.size();
    const iterator it = emplace(c_, greatest ? c_.end() : next_, key);
    if (c_.size() != before) {
      added_.push_back(it);
    }
    last_ = it;
    if (greatest) {
      greatest_ = it;
      next_ = c_.end();
    } else {
      next_ = std::next(it);
    }
  }

  template <class K>
  static typename std::set<K>::iterator emplace(std::set<K>& c, typename std::set<K>::iterator hint,
                                                K& key) {
    return c.emplace_hint(hint, std::move(key));
  }
  template <class K>
  static typename std::map<K, std::int32_t>::iterator emplace(
      std::map<K, std::int32_t>& c, typename std::map<K, std::int32_t>::iterator hint, K& key) {
    return c.emplace_hint(hint, std::move(key), 1);
  }

  template <class V>
  static const V& keyOf(const V& v) {
    return v;
  }
  template <class K, class V>
  static const K& keyOf(const std::pair<const K, V>& entry) {
    return entry.first;
  }

  Container& c_;
  std::vector<iterator>& added_;
  std::deque<key_type> waiting_;  // grows without moving what it holds
  iterator greatest_;             // the greatest entry, or end() when there is none
  iterator next_;                 // the hint for an entry that is not the greatest
  iterator last_ = c_.end();      // the entry added last, or end()
};

template <class Container>
constexpr std::size_t sorted_inserter<Container>::kMinBatch;

}  // namespace detail
}  // namespace v1
}  // namespace graph_container

#endif  // GRAPH_CONTAINER_DETAIL_SORTED_INSERTER_H_
