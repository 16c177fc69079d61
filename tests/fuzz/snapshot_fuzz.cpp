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

#include "snapshot_forge.h"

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
    test_support::resumVersion2(bytes);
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
