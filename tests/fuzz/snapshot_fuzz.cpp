// Fuzz target for loadIndex: arbitrary bytes loaded as a snapshot of strings,
// of ints and of bytes, as they come and with both checksums made right (so
// that the structural checks behind them are reached). Each load either
// throws graph_io_error or gives an index that saveIndex writes back as the
// very bytes it read (the format has one form for each index, in this
// machine's byte order), and that loads again the same.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

#include <graph_container/snapshot.h>

using namespace graph_container;

namespace {

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "snapshot_fuzz: %s\n", what);
  std::abort();
}

template <class T>
void check(const std::string& input) {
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
  const std::size_t used = static_cast<std::size_t>(in.tellg());
  std::ostringstream out;
  saveIndex(out, ix);
  const bool native = input.compare(12, 4, out.str(), 12, 4) == 0;
  if (native && input.compare(0, used, out.str()) != 0) {
    fail("saveIndex did not write back the bytes loadIndex read");
  }
  std::istringstream again(out.str());
  const graph_index<T> back = loadIndex<T>(again);
  if (back.values() != ix.values() || back.countEdges() != ix.countEdges()) {
    fail("the saved index did not load back the same");
  }
  for (const vertex v : ix.allVertices()) {
    if (back.isNode(v) != ix.isNode(v) || back.outDegree(v) != ix.outDegree(v) ||
        back.inDegree(v) != ix.inDegree(v)) {
      fail("the saved index did not load back the same");
    }
  }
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
  sum(64, bytes.size() - 8, bytes.size() - 8);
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
