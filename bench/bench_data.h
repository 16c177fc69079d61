// Node values and edge sets shared by the benchmarks: the same fixed-seed data
// for graph<T> and for its baseline.

#ifndef BENCH_DATA_H_
#define BENCH_DATA_H_

#include <time.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace bench {

// Process CPU time in milliseconds, for the benchmarks that time a case by
// hand.
inline double cpuMs() {
  timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Strings that fit the small-string buffer (at most 15 characters here)...
struct ShortString {
  using type = std::string;
  static const char* name() { return "string_short"; }
  static type make(std::uint32_t v) { return "n" + std::to_string(v); }
};

// ...and strings that do not, sharing a prefix as real identifiers often do.
struct LongString {
  using type = std::string;
  static const char* name() { return "string_long"; }
  static type make(std::uint32_t v) { return "graph/node/identifier/" + std::to_string(v); }
};

struct Int {
  using type = int;
  static const char* name() { return "int"; }
  static type make(std::uint32_t v) { return static_cast<int>(v); }
};

// Vertex i of the algorithm and I/O benchmarks: the int i, or the string
// stringPrefix() + "v" + i. The prefix is empty by default (short enough for
// the small-string buffer); "graph/node/" makes values of 16+ characters.
inline std::string& stringPrefix() {
  static std::string prefix;
  return prefix;
}
template <class T>
T value(std::uint32_t i);
template <>
inline int value<int>(std::uint32_t i) {
  return static_cast<int>(i);
}
template <>
inline std::string value<std::string>(std::uint32_t i) {
  return stringPrefix() + "v" + std::to_string(i);
}

// Something read from a value, so that a walk over values is not optimized
// away: for a string, its size and first byte.
inline std::size_t sizeOf(int v) {
  return static_cast<std::size_t>(v) + 1;
}
inline std::size_t sizeOf(const std::string& s) {
  return s.size() + static_cast<unsigned char>(s[0]);
}

// `present` holds n distinct random pairs over about 2*sqrt(n) node values, in
// random order; `absent` holds n further pairs over the same values, none of
// them in `present`; `lookups` is `present` shuffled again, so queries do not
// follow insertion order.
template <class V>
struct EdgeSet {
  using T = typename V::type;
  std::vector<std::pair<T, T>> present, absent, lookups;
};

template <class V>
EdgeSet<V> makeEdgeSet(std::size_t n) {
  std::mt19937 rng(static_cast<std::uint32_t>(n) * 2654435761u + 12345u);
  std::uint32_t values = 2;
  while (static_cast<std::size_t>(values) * values < 4 * n) {
    values *= 2;
  }
  std::uniform_int_distribution<std::uint32_t> pick(0, values - 1);
  std::set<std::pair<std::uint32_t, std::uint32_t>> seen;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> raw;
  while (raw.size() < 2 * n) {
    const std::pair<std::uint32_t, std::uint32_t> p(pick(rng), pick(rng));
    if (seen.insert(p).second) {
      raw.push_back(p);
    }
  }
  EdgeSet<V> set;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    auto& out = i < n ? set.present : set.absent;
    out.emplace_back(V::make(raw[i].first), V::make(raw[i].second));
  }
  set.lookups = set.present;
  std::shuffle(set.lookups.begin(), set.lookups.end(), rng);
  return set;
}

// The data for one (node type, size), made once and shared by every case.
template <class V>
const EdgeSet<V>& edgeSet(std::size_t n) {
  static std::map<std::size_t, EdgeSet<V>> cache;
  auto it = cache.find(n);
  if (it == cache.end()) {
    it = cache.emplace(n, makeEdgeSet<V>(n)).first;
  }
  return it->second;
}

}  // namespace bench

#endif  // BENCH_DATA_H_
