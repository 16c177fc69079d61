// Internal: finding one value's edges in the edge map of a graph<T>, which is
// ordered by source.

#ifndef GRAPH_CONTAINER_DETAIL_EDGE_MAP_H_
#define GRAPH_CONTAINER_DETAIL_EDGE_MAP_H_

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <map>
#include <memory>
#include <utility>

#include "graph_container.h"
#include "graph_container/detail/hashing.h"

namespace graph_container {
inline namespace v1 {
namespace detail {

template <class S>
using edge_iterator = typename std::map<par<S>, std::int32_t>::const_iterator;

// The first entry of `g.edges` whose source is `v`, or `g.edges.end()`.
// O(log E), plus one step back for each successor of `v` that is less than `v`.
template <class T, class S>
edge_iterator<S> firstEdgeFrom(const graph<T>& g, const S& v) {
  par<S> key;
  key.first = v;
  key.second = v;
  edge_iterator<S> it = g.edges.lower_bound(key);
  while (it != g.edges.begin()) {
    const edge_iterator<S> before = std::prev(it);
    if (before->first.first < v) {
      break;
    }
    it = before;
  }
  if (it == g.edges.end() || v < it->first.first) {
    return g.edges.end();
  }
  return it;
}

// The targets of the edges from one source, walked in the edge map: a
// forward iterator over `const S&` that ends where the source changes, one
// comparison of S a step.
template <class S>
class row_iterator {
 public:
  using iterator_category = std::forward_iterator_tag;
  using value_type = S;
  using difference_type = std::ptrdiff_t;
  using pointer = const S*;
  using reference = const S&;

  row_iterator() = default;
  row_iterator(edge_iterator<S> it, edge_iterator<S> end) : it_(it), end_(end) {}

  reference operator*() const { return it_->first.second; }
  pointer operator->() const { return std::addressof(it_->first.second); }
  row_iterator& operator++() {
    const S& source = it_->first.first;
    ++it_;
    if (it_ != end_ && source < it_->first.first) {
      it_ = end_;
    }
    return *this;
  }
  row_iterator operator++(int) {
    row_iterator before = *this;
    ++*this;
    return before;
  }
  friend bool operator==(const row_iterator& a, const row_iterator& b) { return a.it_ == b.it_; }
  friend bool operator!=(const row_iterator& a, const row_iterator& b) { return a.it_ != b.it_; }

 private:
  edge_iterator<S> it_{};
  edge_iterator<S> end_{};
};

// The successors of v in g, as a pair of row iterators.
template <class T, class S>
std::pair<row_iterator<S>, row_iterator<S>> rowOf(const graph<T>& g, const S& v) {
  return std::make_pair(row_iterator<S>(firstEdgeFrom(g, v), g.edges.end()),
                        row_iterator<S>(g.edges.end(), g.edges.end()));
}

}  // namespace detail
}  // namespace v1
}  // namespace graph_container

#endif  // GRAPH_CONTAINER_DETAIL_EDGE_MAP_H_
