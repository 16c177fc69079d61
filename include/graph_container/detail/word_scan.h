// Internal: passing over text 8 bytes at a time, for the readers and writers
// that look for a few kinds of characters.

#ifndef GRAPH_CONTAINER_DETAIL_WORD_SCAN_H_
#define GRAPH_CONTAINER_DETAIL_WORD_SCAN_H_

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "graph_container/detail/inlining.h"

namespace graph_container {
inline namespace v1 {
namespace detail {

constexpr std::uint64_t kEachByte = 0x0101010101010101ull;

// The 8 bytes at p, and the 4, as they lie in memory.
inline std::uint64_t wordAt(const char* p) {
  std::uint64_t word;
  std::memcpy(&word, p, 8);
  return word;
}
inline std::uint32_t halfWordAt(const char* p) {
  std::uint32_t half;
  std::memcpy(&half, p, 4);
  return half;
}

// The high bit of each byte of `word` below n (at most 0x80): exact for the
// lowest such byte, while bytes above it may be flagged wrongly. So is the
// union of such masks exact for the lowest byte any of them flags.
inline std::uint64_t bytesBelow(std::uint64_t word, unsigned n) {
  return (word - kEachByte * n) & ~word & kEachByte * 0x80;
}
// The same for the bytes equal to c.
inline std::uint64_t bytesEqual(std::uint64_t word, char c) {
  return bytesBelow(word ^ kEachByte * static_cast<unsigned char>(c), 1);
}

// Moves p past the words of [p, last) that flagged(word), a mask as above,
// leaves at zero. True if p then stands at the first byte flagged (where the
// byte order lets the mask tell it); false if at the start of the word that
// holds it, or of the last few bytes, from where a byte at a time finds it.
template <class Flagged>
GRAPH_CONTAINER_ALWAYS_INLINE bool findFlagged(const char*& p, const char* last,
                                               const Flagged& flagged) {
  for (; last - p >= 8; p += 8) {
    const std::uint64_t mask = flagged(wordAt(p));
    if (mask != 0) {
#if defined(__GNUC__) && defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
      p += __builtin_ctzll(mask) / 8;
      return true;
#else
      return false;
#endif
    }
  }
  return false;
}

}  // namespace detail
}  // namespace v1
}  // namespace graph_container

#endif  // GRAPH_CONTAINER_DETAIL_WORD_SCAN_H_
