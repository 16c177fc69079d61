// Internal: hashing values and comparing them for the tables that find them,
// and whether values of a type are found through a hash.

#ifndef GRAPH_CONTAINER_DETAIL_HASHING_H_
#define GRAPH_CONTAINER_DETAIL_HASHING_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>

#include "graph_container.h"
#include "graph_container/detail/inlining.h"
#include "graph_container/detail/word_scan.h"

namespace graph_container {
inline namespace v1 {
namespace detail {

template <class T>
using hash_result = decltype(std::hash<T>()(std::declval<const T&>()));
template <class T>
using has_hash = is_detected<hash_result, T>;

// Whether hash tables number the values of type S: where std::hash exists,
// but not for bool, whose std::vector holds no values to refer to (two values
// need no table). Tests set it off to check the two paths against each other.
template <class S>
struct use_hash_numbering
    : std::integral_constant<bool, has_hash<S>::value && !std::is_same<S, bool>::value> {};

// A hash of n bytes, 8 at a time, the last 8 read where they end (so that
// no read is of a length known only at run time): for the tables that
// number strings, which look values up by views of the text they are read
// from, and which mix the result once more before use (tagOfHash). Not stable across byte orders:
// nothing stores it.
GRAPH_CONTAINER_ALWAYS_INLINE std::uint64_t hashBytes(const char* p, std::size_t n) {
  std::uint64_t h = static_cast<std::uint64_t>(n) * 0x9E3779B97F4A7C15ull;
  const auto mix = [&h](std::uint64_t word) {
    h = (h ^ word) * 0xBF58476D1CE4E5B9ull;
    h ^= h >> 31;
  };
  if (n >= 8) {
    // The first word and the last (which overlaps it below 16 bytes), then
    // any between: a string of 8 to 16 bytes takes no loop.
    mix(wordAt(p));
    mix(wordAt(p + n - 8));
    for (std::size_t i = 8; i + 8 < n; i += 8) {
      mix(wordAt(p + i));
    }
  } else if (n >= 4) {
    mix(std::uint64_t(halfWordAt(p)) << 32 | halfWordAt(p + n - 4));
  } else if (n > 0) {
    const auto byte = [p](std::size_t i) {
      return static_cast<std::uint64_t>(static_cast<unsigned char>(p[i]));
    };
    mix(byte(0) << 16 | byte(n / 2) << 8 | byte(n - 1));
  }
  return h;
}

// 32 bits of a hash in which every bit of it counts (the finalizer of
// MurmurHash3, its high half), as the value tables take their tags: std::hash
// of an integer is the integer itself, and numbers that differ only in some
// bits (equal low bits, or multiples of a large power of two) must not pile
// up in one place.
GRAPH_CONTAINER_ALWAYS_INLINE std::uint64_t tagOfHash(std::uint64_t h) {
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDull;
  h ^= h >> 33;
  h *= 0xC4CEB9FE1A85EC53ull;
  h ^= h >> 33;
  return h >> 32;
}

// Whether the n bytes at a and at b are the same: 8 at a time, the last 8
// read where they end, as hashBytes reads them, inline, for the short
// strings that tables compare (a call to memcmp costs more than comparing 20
// bytes, and a loop over the bytes left a branch that guesses wrong).
GRAPH_CONTAINER_ALWAYS_INLINE bool sameBytes(const char* a, const char* b, std::size_t n) {
  if (n >= 8) {
    for (std::size_t i = 0; i + 8 < n; i += 8) {
      if (wordAt(a + i) != wordAt(b + i)) {
        return false;
      }
    }
    return wordAt(a + n - 8) == wordAt(b + n - 8);
  }
  if (n >= 4) {
    return halfWordAt(a) == halfWordAt(b) && halfWordAt(a + n - 4) == halfWordAt(b + n - 4);
  }
  for (; n != 0; ++a, ++b, --n) {
    if (*a != *b) {
      return false;
    }
  }
  return true;
}

// Whether a and b are one value under `<`: for strings, whether they are
// equal, which is one comparison where `<` takes two.
template <class S>
bool equivalent(const S& a, const S& b) {
  return !(a < b) && !(b < a);
}
inline bool equivalent(const std::string& a, const std::string& b) {
  return a.size() == b.size() && sameBytes(a.data(), b.data(), a.size());
}

// The hash the value tables use: std::hash, and hashBytes for strings.
template <class S>
struct value_hash {
  std::uint64_t operator()(const S& v) const {
    return static_cast<std::uint64_t>(std::hash<S>()(v));
  }
};
template <>
struct value_hash<std::string> {
  std::uint64_t operator()(const std::string& v) const { return hashBytes(v.data(), v.size()); }
};

}  // namespace detail
}  // namespace v1
}  // namespace graph_container

#endif  // GRAPH_CONTAINER_DETAIL_HASHING_H_
