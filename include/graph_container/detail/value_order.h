// Internal: values numbered by first appearance, put in ascending order:
// 64-bit sort keys where a type has them, a comparison sort otherwise.

#ifndef GRAPH_CONTAINER_DETAIL_VALUE_ORDER_H_
#define GRAPH_CONTAINER_DETAIL_VALUE_ORDER_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "graph_container/detail/adjacency.h"

namespace graph_container {
inline namespace v1 {
namespace detail {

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

}  // namespace detail
}  // namespace v1
}  // namespace graph_container

#endif  // GRAPH_CONTAINER_DETAIL_VALUE_ORDER_H_
