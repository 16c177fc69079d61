// Snapshots damaged on purpose, for snapshot_test and snapshot_fuzz: the
// layout a version 2 file's header gives, and its block sums made right
// again after its bytes were changed, so that the checks behind the sums are
// reached.

#ifndef GRAPH_CONTAINER_TESTS_SNAPSHOT_FORGE_H_
#define GRAPH_CONTAINER_TESTS_SNAPSHOT_FORGE_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <graph_container/snapshot.h>

namespace test_support {

namespace detail = graph_container::detail;

// The header and layout of a version 2 snapshot of this machine's byte
// order; false for anything else, or one whose size is not its layout's.
inline bool layoutOfBytes(const std::string& bytes, detail::snapshot_header& h,
                          detail::view_layout& L) {
  if (bytes.size() < 72 || bytes[8] != 2 || bytes[11] != 0) {
    return false;
  }
  h.kind = static_cast<unsigned char>(bytes[16]);
  h.width = static_cast<unsigned char>(bytes[17]);
  std::memcpy(&h.vertices, bytes.data() + 24, 8);
  std::memcpy(&h.edges, bytes.data() + 32, 8);
  std::memcpy(&h.valueBytes, bytes.data() + 40, 8);
  return (h.kind == detail::kString || h.width == 1 || h.width == 2 || h.width == 4 ||
          h.width == 8) &&
         h.vertices < detail::kNoVertex && detail::layoutOf(h, L) && L.end == bytes.size();
}

// An integer of `width` bytes at p, as this
// machine holds it, zero-extended.
inline std::uint64_t wordAt(const unsigned char* p, unsigned width) {
  std::uint8_t a;
  std::uint16_t b;
  std::uint32_t c;
  std::uint64_t d = 0;
  switch (width) {
    case 1:
      std::memcpy(&a, p, 1);
      return a;
    case 2:
      std::memcpy(&b, p, 2);
      return b;
    case 4:
      std::memcpy(&c, p, 4);
      return c;
    default:
      std::memcpy(&d, p, 8);
      return d;
  }
}

// A version 2 snapshot (this machine's byte order) with its block sums made
// right where its offsets allow them to be computed.
inline void resumVersion2(std::string& bytes) {
  detail::snapshot_header h;
  detail::view_layout L;
  if (!layoutOfBytes(bytes, h, L)) {
    return;
  }
  std::vector<std::uint64_t> words(bytes.size() / 8 + 1);
  std::memcpy(words.data(), bytes.data(), bytes.size());
  const unsigned char* base = reinterpret_cast<const unsigned char*>(words.data());
  const std::size_t n = static_cast<std::size_t>(h.vertices);
  std::vector<std::uint64_t> sums(static_cast<std::size_t>(L.sumWords()));
  const auto offsetsFit = [&](const std::uint64_t* o, std::size_t lo, std::size_t hi,
                              std::uint64_t max) {
    for (std::size_t i = lo; i <= hi; ++i) {
      if (o[i] > max || (i > lo && o[i] < o[i - 1])) {
        return false;
      }
    }
    return true;
  };
  for (std::size_t b = 0; b < L.blocks; ++b) {
    const std::size_t lo = b << detail::kRowBlockBits,
                      hi = std::min(n, lo + (std::size_t(1) << detail::kRowBlockBits));
    detail::block_sum sum;
    if (h.kind == detail::kString) {
      const std::uint64_t* o = reinterpret_cast<const std::uint64_t*>(base + L.values);
      if (offsetsFit(o, lo, hi, h.valueBytes)) {
        for (std::size_t i = lo; i <= hi; ++i) {
          sum.word(o[i]);
        }
        sum.bytes(base + L.strings + o[lo], static_cast<std::size_t>(o[hi] - o[lo]));
      }
    } else {
      for (std::size_t i = lo; i < hi; ++i) {
        sum.word(wordAt(base + L.values + i * h.width, h.width));
      }
    }
    detail::addMarks(sum, base + L.marks, lo, hi);
    sums[b * 3] = sum.value();
    const std::uint64_t rows[2][2] = {{L.outOffsets, L.outTargets}, {L.inOffsets, L.inSources}};
    for (int side = 0; side < 2; ++side) {
      const std::uint64_t* o = reinterpret_cast<const std::uint64_t*>(base + rows[side][0]);
      sums[b * 3 + 1 + side] =
          offsetsFit(o, lo, hi, h.edges)
              ? detail::rowBlockSum(reinterpret_cast<const std::size_t*>(o),
                                    reinterpret_cast<const std::uint32_t*>(base + rows[side][1]),
                                    lo, hi)
              : 0;
    }
  }
  detail::sealSums(sums.data(), L.blocks);
  std::memcpy(&bytes[static_cast<std::size_t>(L.sums)], sums.data(), sums.size() * 8);
}

}  // namespace test_support

#endif  // GRAPH_CONTAINER_TESTS_SNAPSHOT_FORGE_H_
