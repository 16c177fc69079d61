// Fuzz target for loadIndex and openIndex: arbitrary bytes loaded as a
// snapshot of strings, of ints and of bytes, as they come and with their
// checksums made right (so that the structural checks behind them are
// reached). Each load either throws graph_io_error or gives an index that
// saveIndex writes back, in the same version, as the very bytes it read (the
// format has one form for each index, in this machine's byte order), and that
// loads again the same. The same bytes read in place give the same index
// wherever loadIndex gives one, and otherwise throw graph_io_error or answer
// without reading out of bounds (what the sanitizers check).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <graph_container/snapshot.h>

using namespace graph_container;

namespace {

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "snapshot_fuzz: %s\n", what);
  std::abort();
}

template <class T>
bool same(const graph_index<T>& a, const graph_index<T>& b) {
  if (a.size() != b.size() || a.countEdges() != b.countEdges()) {
    return false;
  }
  for (const vertex v : a.allVertices()) {
    const auto as = a.successors(v), bs = b.successors(v);
    const auto ap = a.predecessors(v), bp = b.predecessors(v);
    if (!(a.value(v) == b.value(v)) || a.isNode(v) != b.isNode(v) ||
        !std::equal(as.begin(), as.end(), bs.begin(), bs.end()) ||
        !std::equal(ap.begin(), ap.end(), bp.begin(), bp.end()) || b.find(a.value(v)) != v) {
      return false;
    }
  }
  return true;
}

// The input read in place, every part of it read; false if that throws.
template <class T>
bool openAll(const std::string& input, graph_index<T>& ix) {
  const std::shared_ptr<std::vector<std::uint64_t>> words =
      std::make_shared<std::vector<std::uint64_t>>(input.size() / 8 + 1);
  std::memcpy(words->data(), input.data(), input.size());
  try {
    ix = openIndex<T>(words->data(), input.size(), words);
    for (const vertex v : ix.allVertices()) {
      if (ix.find(ix.value(v)) != v) {
        fail("a value read in place was not found where it is");
      }
      static_cast<void>(ix.isNode(v));
      static_cast<void>(ix.successors(v).size() + ix.predecessors(v).size());
    }
  } catch (const graph_io_error& e) {
    if (std::strncmp(e.what(), "snapshot: ", 10) != 0) {
      fail("a refusal without the snapshot: prefix");
    }
    return false;
  }
  return true;
}

template <class T>
void check(const std::string& input) {
  graph_index<T> open;
  const bool opened = openAll(input, open);
  std::istringstream in(input);
  graph_index<T> ix;
  try {
    ix = loadIndex<T>(in);
  } catch (const graph_io_error& e) {
    if (std::strncmp(e.what(), "snapshot: ", 10) != 0) {
      fail("a refusal without the snapshot: prefix");
    }
    return;
  }
  if (!opened && static_cast<std::size_t>(in.tellg()) == input.size()) {
    fail("openIndex refused what loadIndex read");
  }
  if (opened && !same(open, ix)) {
    fail("openIndex and loadIndex read different indexes");
  }
  const std::size_t used = static_cast<std::size_t>(in.tellg());
  const std::uint32_t version = input[8] == 1 || input[11] == 1 ? 1 : 2;
  std::ostringstream out;
  detail::stream_sink sink{out};
  detail::index_snapshot<T>::save(sink, ix, false, version);
  const bool native = input.compare(12, 4, out.str(), 12, 4) == 0;
  if (native && input.compare(0, used, out.str()) != 0) {
    fail("saveIndex did not write back the bytes loadIndex read");
  }
  std::istringstream again(out.str());
  const graph_index<T> back = loadIndex<T>(again);
  if (!same(back, ix)) {
    fail("the saved index did not load back the same");
  }
}

// An integer of `width` bytes at p, as this
// machine holds it, zero-extended.
std::uint64_t wordAt(const unsigned char* p, unsigned width) {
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
void resumVersion2(std::string& bytes) {
  if (bytes.size() < 72 || bytes[8] != 2 || bytes[11] != 0) {
    return;
  }
  std::vector<std::uint64_t> words(bytes.size() / 8 + 1);
  std::memcpy(words.data(), bytes.data(), bytes.size());
  const unsigned char* base = reinterpret_cast<const unsigned char*>(words.data());
  detail::snapshot_header h;
  h.kind = base[16];
  h.width = base[17];
  std::memcpy(&h.vertices, base + 24, 8);
  std::memcpy(&h.edges, base + 32, 8);
  std::memcpy(&h.valueBytes, base + 40, 8);
  detail::view_layout L;
  if ((h.kind != detail::kString && h.width != 1 && h.width != 2 && h.width != 4 && h.width != 8) ||
      h.vertices >= detail::kNoVertex || !detail::layoutOf(h, L) || L.end != bytes.size()) {
    return;
  }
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

// The input with its header checksum and its last 8 bytes made the sums a
// writer would have written there.
std::string withChecksums(std::string bytes) {
  if (bytes.size() < 72 || bytes.size() % 8 != 0) {
    return bytes;
  }
  const auto sum = [&](std::size_t first, std::size_t last, std::size_t into) {
    detail::snapshot_checksum c;
    c.add(bytes.data() + first, last - first);
    std::uint64_t value = c.value();
    std::uint32_t order;
    std::memcpy(&order, &bytes[12], 4);
    value = order == detail::byteSwap(detail::kByteOrderMark) ? detail::byteSwap(value) : value;
    std::memcpy(&bytes[into], &value, 8);
  };
  sum(0, 56, 56);
  if (bytes[8] == 2 && bytes[11] == 0) {
    resumVersion2(bytes);
  } else {
    sum(64, bytes.size() - 8, bytes.size() - 8);
  }
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::string repaired = withChecksums(input);
  for (const std::string* bytes : {&input, &repaired}) {
    check<std::string>(*bytes);
    check<int>(*bytes);
    check<std::uint8_t>(*bytes);
  }
  return 0;
}
