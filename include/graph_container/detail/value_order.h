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
// big-endian. orderTies(values, keyed) sorts the runs of equal keys of
// (key, number) pairs sorted by key.
template <class S, class = void>
struct sort_key {
  static constexpr bool available = false;
};
template <class S>
struct sort_key<
    S, typename std::enable_if<std::is_integral<S>::value && !std::is_same<S, bool>::value>::type> {
  static constexpr bool available = true;
  sort_key(const std::vector<S>&, std::size_t) {}
  std::uint64_t operator()(const S& v) const {
    return std::is_signed<S>::value
               ? static_cast<std::uint64_t>(static_cast<std::int64_t>(v)) ^ (std::uint64_t(1) << 63)
               : static_cast<std::uint64_t>(v);
  }
  // Equal keys are equal values: nothing to do.
  void orderTies(const std::vector<S>&,
                 std::vector<std::pair<std::uint64_t, std::uint32_t>>&) const {}
};
template <class S>
struct sort_key<S, typename std::enable_if<std::is_same<S, std::string>::value>::type> {
  static constexpr bool available = true;
  // The key of values[first, end).
  sort_key(const std::vector<S>& values, std::size_t first) {
    if (first >= values.size()) {
      return;
    }
    const auto bounds =
        std::minmax_element(values.begin() + static_cast<std::ptrdiff_t>(first), values.end());
    const std::string& a = *bounds.first;
    const std::string& b = *bounds.second;
    while (skip < a.size() && skip < b.size() && a[skip] == b[skip]) {
      ++skip;
    }
  }
  std::uint64_t operator()(const std::string& v) const { return bytesAt(v, skip); }

  // Sorts each run of equal keys in `keyed` (sorted by key) by the next 8
  // bytes of its values, and so on while a run's values go on: a pass over
  // 16-byte pairs a level, where comparing strings would read two places in
  // memory at each step. Runs whose values end while equal but for the zeros
  // a key pads with are sorted by the values.
  void orderTies(const std::vector<std::string>& values,
                 std::vector<std::pair<std::uint64_t, std::uint32_t>>& keyed) const {
    struct run {
      std::size_t first, last, at;  // keyed[first, last) agree on bytes [0, at)
    };
    std::vector<run> runs;
    const auto pushRuns = [&](std::size_t first, std::size_t last, std::size_t at) {
      for (std::size_t i = first; i < last;) {
        std::size_t j = i + 1;
        while (j < last && keyed[j].first == keyed[i].first) {
          ++j;
        }
        if (j - i > 1) {
          runs.push_back(run{i, j, at});
        }
        i = j;
      }
    };
    pushRuns(0, keyed.size(), skip + 8);
    while (!runs.empty()) {
      const run r = runs.back();
      runs.pop_back();
      const auto first = keyed.begin() + static_cast<std::ptrdiff_t>(r.first);
      const auto last = keyed.begin() + static_cast<std::ptrdiff_t>(r.last);
      bool goOn = false;
      for (auto k = first; k != last; ++k) {
        const std::string& v = values[k->second];
        k->first = bytesAt(v, r.at);
        goOn |= v.size() > r.at;
      }
      if (!goOn) {
        std::sort(first, last,
                  [&values](const std::pair<std::uint64_t, std::uint32_t>& a,
                            const std::pair<std::uint64_t, std::uint32_t>& b) {
                    return values[a.second] < values[b.second];
                  });
        continue;
      }
      std::sort(first, last);
      pushRuns(r.first, r.last, r.at + 8);
    }
  }

  // The 8 bytes of v from `at`, big-endian, zeros past its end.
  static std::uint64_t bytesAt(const std::string& v, std::size_t at) {
#if defined(__GNUC__) && defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    if (at + 8 <= v.size()) {
      std::uint64_t word;
      std::memcpy(&word, v.data() + at, 8);
      return __builtin_bswap64(word);
    }
#endif
    std::uint64_t key = 0;
    for (std::size_t i = 0; i < 8; ++i) {
      key = key << 8 | (at + i < v.size() ? static_cast<unsigned char>(v[at + i]) : 0u);
    }
    return key;
  }
  std::size_t skip = 0;  // the bytes every value starts with
};

// Sorts the numbers first, first + 1, ... of `values` into order[first, end)
// by value: by (key, number) pairs, sorted where they lie in memory, then
// each run of equal keys by what follows; without a key, by the values, which
// a comparison sort reaches all over memory.
template <class S>
void sortNumbers(const std::vector<S>& values, std::size_t first, std::vector<std::uint32_t>& order,
                 std::true_type) {
  const sort_key<S> keyOf(values, first);
  std::vector<std::pair<std::uint64_t, std::uint32_t>> keyed(values.size() - first);
  for (std::size_t i = 0; i < keyed.size(); ++i) {
    const std::uint32_t id = static_cast<std::uint32_t>(first + i);
    keyed[i] = std::make_pair(keyOf(values[id]), id);
  }
  std::sort(keyed.begin(), keyed.end());
  keyOf.orderTies(values, keyed);
  for (std::size_t i = 0; i < keyed.size(); ++i) {
    order[first + i] = keyed[i].second;
  }
}
template <class S>
void sortNumbers(const std::vector<S>& values, std::size_t first, std::vector<std::uint32_t>& order,
                 std::false_type) {
  std::sort(order.begin() + static_cast<std::ptrdiff_t>(first), order.end(),
            [&values](std::uint32_t a, std::uint32_t b) { return values[a] < values[b]; });
}

// Sorts the values numbered by first appearance in place, ascending, and
// returns the rank of each first-appearance number. Values that came in
// ascending order (a graph's nodes, or an edge list as writeEdges writes
// it) are not sorted; where most of them did (a file that lists its values
// before its edges), only those that came after are, and the two runs are
// merged.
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
    const std::size_t first = prefix >= n / 2 ? prefix : 0;
    sortNumbers(values, first, order, std::integral_constant<bool, sort_key<S>::available>());
    if (first != 0) {
      std::inplace_merge(
          order.begin(), order.begin() + static_cast<std::ptrdiff_t>(first), order.end(),
          [&values](std::uint32_t a, std::uint32_t b) { return values[a] < values[b]; });
    }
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
