// Tests of <graph_container/snapshot.h>: saveIndex then loadIndex or
// openIndex gives the same index, for every supported value type, byte order
// and version; every truncated, damaged or malformed file is refused with a
// graph_io_error that says why, without allocating more than the file holds;
// an index read in place finds damage in the blocks it reads, when it reads
// them.

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <new>
#include <random>
#include <sstream>
#include <streambuf>
#include <string>
#include <thread>
#include <vector>

#include <graph_container/algorithms.h>
#include <graph_container/dependencies.h>
#include <graph_container/snapshot.h>
#include "snapshot_forge.h"
#include "test_support.h"

using namespace graph_container;
using test_support::sameIndex;

// The largest single allocation since the counter was reset.
static std::size_t largestAllocation = 0;

// Replaces the allocation function for the whole program, so what the library and the standard
// containers request is measured too; the default array form ends up here as well. A request for 0
// bytes becomes 1, since malloc(0) may return null and would look like a failure. The memory must
// be released with std::free.
void* operator new(std::size_t n) {
  largestAllocation = n > largestAllocation ? n : largestAllocation;
  if (void* p = std::malloc(n == 0 ? 1 : n)) {
    return p;
  }
  throw std::bad_alloc();
}
// Requests through the nothrow form are counted in the same way, but failure is reported as null.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  largestAllocation = n > largestAllocation ? n : largestAllocation;
  return std::malloc(n == 0 ? 1 : n);
}
#include "malloc_delete.h"

namespace {

template <class T>
std::string saved(const graph_index<T>& ix) {
  std::ostringstream out;
  saveIndex(out, ix);
  EXPECT_TRUE(out.good());
  return out.str();
}

// The snapshot in the byte order other than this machine's.
template <class T>
std::string savedForeign(const graph_index<T>& ix) {
  // Calls the detail layer directly, where the last argument, true, picks the swapped byte order.
  std::ostringstream out;
  detail::stream_sink sink{out};
  detail::index_snapshot<T>::save(sink, ix, true);
  return out.str();
}

// The snapshot as version 1 writes it.
template <class T>
std::string savedVersion1(const graph_index<T>& ix, bool foreign = false) {
  std::ostringstream out;
  detail::stream_sink sink{out};
  detail::index_snapshot<T>::save(sink, ix, foreign, 1);
  return out.str();
}

// The index of `bytes` read in place, from a copy of them at `shift` bytes
// past an 8-byte boundary, which the index keeps.
template <class T>
graph_index<T> opened(const std::string& bytes, std::size_t shift = 0) {
  const std::shared_ptr<std::vector<std::uint64_t>> words =
      std::make_shared<std::vector<std::uint64_t>>(bytes.size() / 8 + 2);
  char* at = reinterpret_cast<char*>(words->data()) + shift;
  std::memcpy(at, bytes.data(), bytes.size());
  return openIndex<T>(at, bytes.size(), words);
}

// Reads every part of an index: each value, found again, each mark and row.
template <class T>
void readAll(const graph_index<T>& ix) {
  for (const vertex v : ix.allVertices()) {
    EXPECT_EQ(ix.find(ix.value(v)), v);
    static_cast<void>(ix.isNode(v));
    static_cast<void>(ix.successors(v));
    static_cast<void>(ix.predecessors(v));
  }
}

// The message of the graph_io_error that opening `bytes` in place, or then
// reading all of the index, throws; or "".
template <class T>
std::string openRefusal(const std::string& bytes) {
  try {
    readAll(opened<T>(bytes));
  } catch (const graph_io_error& e) {
    EXPECT_EQ(std::string(e.what()).compare(0, 10, "snapshot: "), 0) << e.what();
    return e.what();
  }
  return "";
}

template <class T>
graph_index<T> loaded(const std::string& bytes) {
  std::istringstream in(bytes);
  return loadIndex<T>(in);
}

// A stream that cannot seek, as a pipe: the reader cannot know how many
// bytes remain.
class unseekable_buffer : public std::streambuf {
 public:
  // The whole get area is set up once over the buffer's own copy of the bytes. The inherited seek
  // functions report failure and the inherited underflow reports end of file, which is how a pipe
  // looks to a reader. The pointers refer to this object's string, so a copy of the buffer would
  // read from the original.
  explicit unseekable_buffer(const std::string& bytes) : bytes_(bytes) {
    char* p = &bytes_[0];
    setg(p, p, p + bytes_.size());
  }

 private:
  std::string bytes_;
};

// The message of the graph_io_error that loading `bytes` throws, or "".
template <class T>
std::string refusal(const std::string& bytes, bool seekable = true) {
  // Both streams are built over the same bytes and one is chosen below. Exceptions of other types,
  // such as bad_alloc, are not caught and fail the calling test.
  unseekable_buffer buffer(bytes);
  std::istringstream seekableIn(bytes);
  std::istream pipeIn(&buffer);
  try {
    loadIndex<T>(seekable ? static_cast<std::istream&>(seekableIn) : pipeIn);
  } catch (const graph_io_error& e) {
    EXPECT_EQ(e.line(), 0u);
    EXPECT_EQ(std::string(e.what()).compare(0, 10, "snapshot: "), 0) << e.what();
    return e.what();
  }
  return "";
}

// Overwrites the bytes at `at` with x's, then makes both checksums right
// again: a file that is damaged on purpose, not by accident.
template <class U>
std::string forged(std::string bytes, std::size_t at, U x) {
  // The type of x decides how many bytes are overwritten, so callers spell out the width of the
  // field. The value is written in this machine's byte order, which matches what saved() produces;
  // `at` plus that width must stay inside the string.
  std::memcpy(&bytes[at], &x, sizeof x);
  const auto sum = [&](std::size_t first, std::size_t last, std::size_t into) {
    detail::snapshot_checksum c;
    c.add(bytes.data() + first, last - first);
    const std::uint64_t value = c.value();
    std::memcpy(&bytes[into], &value, 8);
  };
  // The header's checksum covers bytes 0 to 55 and sits at 56; the other covers byte 64 up to the
  // last 8 bytes, where it is stored. In a file of 152 bytes that is 64 to 143, with the sum at
  // 144.
  sum(0, 56, 56);
  sum(64, bytes.size() - 8, bytes.size() - 8);
  return bytes;
}

std::string text(int i) {
  static const char* const kOdd[] = {"",
                                     "a b",
                                     "\"quoted\"",
                                     "#",
                                     "\xff\xfe",
                                     "long value past "
                                     "any small-string "
                                     "buffer"};
  // The number keeps strings with the same stem apart: 8 gives "a b8". For a remainder of 6 the
  // length 8 is passed explicitly, as the nul would otherwise end the literal after three
  // characters; 13 gives that string followed by 'n'.
  return i % 7 < 6 ? kOdd[i % 7] + std::to_string(i) : std::string("nul\0byte", 8) + char('a' + i);
}

// A random graph on n values with m edge attempts: self-loops, cycles, nodes
// with and without edges, values that only edges name.
template <class T, class Make>
graph<T> randomGraph(int n, int m, unsigned seed, const Make& make) {
  // A fixed seed makes a failure repeatable. The order in which the two arguments of addEdge are
  // evaluated is up to the compiler, so the graph may differ between compilers and no test should
  // count on particular edges. n must be at least 1 when m is positive, as it is the divisor.
  std::mt19937 rng(seed);
  graph<T> g;
  for (int i = 0; i < n / 3; ++i) {
    g.addNode(make(static_cast<int>(rng() % static_cast<unsigned>(n))));
  }
  for (int i = 0; i < m; ++i) {
    g.addEdge(make(static_cast<int>(rng() % static_cast<unsigned>(n))),
              make(static_cast<int>(rng() % static_cast<unsigned>(n))));
  }
  return g;
}

template <class T>
void expectRoundTrips(const graph<T>& g) {
  const graph_index<T> ix(g);
  for (const std::string& bytes :
       {saved(ix), savedForeign(ix), savedVersion1(ix), savedVersion1(ix, true)}) {
    EXPECT_TRUE(sameIndex(loaded<T>(bytes), ix));
    EXPECT_TRUE(sameIndex(opened<T>(bytes), ix));
    EXPECT_TRUE(sameIndex(opened<T>(bytes, 4), ix));
  }
  // Saved again from where it lies, and its copies and turned form on their
  // own once the first is gone.
  std::unique_ptr<graph_index<T>> first(new graph_index<T>(opened<T>(saved(ix))));
  EXPECT_EQ(saved(*first), saved(ix));
  const graph_index<T> copy = *first;
  const graph_index<T> turned = reversed(*first);
  first.reset();
  EXPECT_TRUE(sameIndex(copy, ix));
  EXPECT_TRUE(sameIndex(turned, reversed(ix)));
  unseekable_buffer pipe(saved(ix));
  std::istream pipeIn(&pipe);
  EXPECT_TRUE(sameIndex(loadIndex<T>(pipeIn), ix));
}

template <class T>
void expectRoundTripsOf(const char* name) {
  SCOPED_TRACE(name);
  // Spreads the indices from the type's minimum upwards, so signed types get negative values and
  // wide types use their high bytes. For int the step is 7158279; for int8_t it is 1, and index
  // 199 gives -128 + 199 = 71. The casts bring results back to T after the promotion to int.
  const auto make = [](int i) {
    const T step = static_cast<T>(std::numeric_limits<T>::max() / 300 + 1);
    return static_cast<T>(std::numeric_limits<T>::min() + step * static_cast<T>(i));
  };
  expectRoundTrips(graph<T>());
  graph<T> nodesOnly;
  nodesOnly.addNode(make(3)).addNode(make(1));
  expectRoundTrips(nodesOnly);
  for (const unsigned seed : {1u, 2u, 3u}) {
    expectRoundTrips(randomGraph<T>(200, 900, seed, make));
  }
}

TEST(SnapshotTest, EveryIntegerTypeComesBackTheSame) {
  expectRoundTripsOf<int>("int");
  expectRoundTripsOf<std::int8_t>("int8_t");
  expectRoundTripsOf<std::uint16_t>("uint16_t");
  expectRoundTripsOf<long long>("long long");
  expectRoundTripsOf<std::uint64_t>("uint64_t");
  // In C++ char is a type distinct from both signed char and unsigned char, so it needs a case of
  // its own.
  expectRoundTripsOf<char>("char");
}

TEST(SnapshotTest, StringsComeBackTheSame) {
  expectRoundTrips(graph<std::string>());
  expectRoundTrips(test_support::packageGraph());
  graph<std::string> lone;
  lone.addNode("");
  expectRoundTrips(lone);
  for (const unsigned seed : {1u, 2u, 3u}) {
    expectRoundTrips(randomGraph<std::string>(300, 1500, seed, text));
  }
  // A file holds nothing of the machine that wrote it but its byte order.
  const graph_index<std::string> ix(test_support::packageGraph());
  EXPECT_NE(saved(ix), savedForeign(ix));
  EXPECT_EQ(saved(ix).compare(0, 8, snapshot_magic), 0);
}

TEST(SnapshotTest, FilesOnPathsComeBackTheSame) {
  const std::string path = ::testing::TempDir() + "snapshot_test.gix";
  const graph_index<std::string> ix(randomGraph<std::string>(100, 400, 7, text));
  saveIndex(path, ix);
  EXPECT_TRUE(sameIndex(loadIndex<std::string>(path), ix));
  saveIndex(path, graph_index<std::string>());  // replaced, not appended to
  EXPECT_EQ(loadIndex<std::string>(path).size(), 0u);

  {
    // One extra byte is enough for a refusal: a file named by path must end where its snapshot
    // ends, unlike a stream, which may go on with other data.
    std::ofstream out(path, std::ios::binary | std::ios::app);
    out << 'x';
  }
  // The inner handler compares the message and rethrows, so that EXPECT_THROW still sees the
  // exception and checks its type.
  EXPECT_THROW(
      {
        try {
          loadIndex<std::string>(path);
        } catch (const graph_io_error& e) {
          EXPECT_EQ(std::string(e.what()),
                    path + ": snapshot: the file goes on after the snapshot's end");
          throw;
        }
      },
      graph_io_error);
  std::remove(path.c_str());
}

TEST(SnapshotTest, PathsThatFailGiveTheSystemsReason) {
  // Takes a plain function pointer, to which the lambdas below convert because they capture
  // nothing. Without an exception it returns a text that matches none of the expectations.
  const auto message = [](void (*f)()) {
    try {
      f();
    } catch (const graph_io_error& e) {
      return std::string(e.what());
    }
    return std::string("no error");
  };
  EXPECT_EQ(message([] { loadIndex<int>("/nonexistent/deps.gix"); }),
            "/nonexistent/deps.gix: No such file or directory");
  EXPECT_EQ(message([] { saveIndex("/nonexistent/deps.gix", graph_index<int>()); }),
            "/nonexistent/deps.gix: No such file or directory");
  // On Linux, writes to /dev/full fail for lack of space, which tests an error that comes after a
  // successful open.
  EXPECT_EQ(message([] { saveIndex("/dev/full", graph_index<int>()); }),
            "/dev/full: No space left on device");
  EXPECT_EQ(message([] { loadIndex<int>("/dev/null"); }),
            "/dev/null: snapshot: not a snapshot: too short for the magic number");
  // A directory can be opened for reading on Linux, and the failure comes with the first read.
  EXPECT_EQ(message([] { loadIndex<int>("/"); }), "/: snapshot: cannot read: Is a directory");
}

// The names in the directory of `path` that start with its file name.
std::vector<std::string> namesBeside(const std::string& path) {
  // Matching by prefix also finds a leftover whose name extends the file's own name. The result is
  // sorted because directory iteration has no fixed order. `path` must include a directory, as an
  // empty parent cannot be iterated.
  std::vector<std::string> names;
  const std::filesystem::path p(path);
  for (const auto& entry : std::filesystem::directory_iterator(p.parent_path())) {
    const std::string name = entry.path().filename().string();
    if (name.compare(0, p.filename().string().size(), p.filename().string()) == 0) {
      names.push_back(name);
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST(SnapshotTest, SavingReplacesAFileWholeOrNotAtAll) {
  namespace fs = std::filesystem;
  const std::string dir = ::testing::TempDir() + "snapshot_test_replace";
  // Clears what an interrupted earlier run may have left, which would upset the count of names at
  // the end.
  fs::remove_all(dir);
  fs::create_directory(dir);
  const std::string path = dir + "/deps.gix", link = dir + "/deps.link";
  const graph_index<std::string> small(test_support::packageGraph());
  const graph_index<std::string> large(randomGraph<std::string>(2000, 8000, 5, text));
  saveIndex(path, small);
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // The target is relative and so resolves against the link's own directory. The link's name does
  // not start with deps.gix, which keeps it out of namesBeside().
  fs::create_symlink("deps.gix", link);

  // Through a link: its target is replaced, with its permissions.
  saveIndex(link, large);
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
  EXPECT_TRUE(sameIndex(loadIndex<std::string>(path), large));
  EXPECT_EQ(fs::status(path).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

  // A write that fails partway (here at a file size limit) leaves the old
  // file whole, and nothing beside it.
  struct rlimit before;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
  struct rlimit limit = before;
  // Lowering just the soft limit lets the process raise it again afterwards; an unprivileged
  // process could not undo a lower hard limit.
  limit.rlim_cur = 4096;
  // The default action of SIGXFSZ ends the process. With the signal ignored, the write that
  // crosses the limit fails with EFBIG, which is the error under test.
  void (*handler)(int) = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  std::string failure;
  try {
    // Puts the small index back at the path, which held the large one, so the check after the
    // failure can tell the old contents from the new.
    saveIndex(path, small);  // fits
    saveIndex(path, large);
  } catch (const graph_io_error& e) {
    failure = e.what();
  }
  // The limit holds for the whole process, so it is lifted before any check runs that might write
  // output.
  setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, handler);
  EXPECT_EQ(failure, path + ": File too large");
  EXPECT_TRUE(sameIndex(loadIndex<std::string>(path), small));
  EXPECT_EQ(namesBeside(path), (std::vector<std::string>{"deps.gix"}));
  fs::remove_all(dir);
}

// The message of loading `bytes` as T from a file made 32 GiB long by a hole
// after them (read as zeros, and using no disk).
template <class T>
std::string refusalInASparseFile(const std::string& bytes) {
  const std::string path = ::testing::TempDir() + "snapshot_test_sparse.gix";
  {
    // The block closes the stream, and so flushes the bytes, before the file is resized.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
  }
  std::filesystem::resize_file(path, std::uint64_t(32) << 30);
  std::string message;
  try {
    loadIndex<T>(path);
  } catch (const graph_io_error& e) {
    message = e.what();
    // Drops the path and the ": " after it, so that expectations do not depend on the temporary
    // directory.
    message.erase(0, path.size() + 2);
  }
  std::remove(path.c_str());
  return message;
}

// A forged header (right checksums) that announces about 2^31 values, in a
// sparse file large enough to pass the size check: refused at the first
// values that are wrong, after reading little, whatever the header says.
TEST(SnapshotTest, AHeaderThatAnnouncesMoreThanTheFileHoldsIsRefusedEarly) {
  const std::uint64_t most = 0x7FFFFFF0;
  const std::string strings = savedVersion1(graph_index<std::string>(test_support::packageGraph()));
  EXPECT_EQ(refusalInASparseFile<std::string>(forged(forged(strings, 24, most), 40, most)),
            "snapshot: malformed: the offsets of the values do not run from 0 up to the size in "
            "the header");
  const std::string ints =
      savedVersion1(graph_index<int>(randomGraph<int>(50, 100, 3, [](int i) { return i; })));
  EXPECT_EQ(refusalInASparseFile<int>(forged(forged(ints, 24, most), 40, most * 4)),
            "snapshot: malformed: the values are not strictly ascending");
}

TEST(SnapshotTest, StreamsHoldSnapshotsOneAfterAnother) {
  const graph_index<std::string> a(test_support::packageGraph());
  const graph_index<int> b(randomGraph<int>(50, 100, 3, [](int i) { return i; }));
  std::stringstream both;
  // saveIndex returns its stream, which allows the chaining. Loading must consume exactly the
  // bytes of one snapshot: reading ahead would cost the second index its start, or "rest" its
  // first letters.
  saveIndex(saveIndex(both, a), b) << "rest";
  EXPECT_TRUE(sameIndex(loadIndex<std::string>(both), a));
  EXPECT_TRUE(sameIndex(loadIndex<int>(both), b));
  std::string rest;
  both >> rest;
  EXPECT_EQ(rest, "rest");

  std::istringstream failed("");
  failed.setstate(std::ios::badbit);
  EXPECT_THROW(loadIndex<int>(failed), graph_io_error);
}

TEST(SnapshotTest, EveryTruncationAndEveryDamagedByteIsRefused) {
  const graph_index<std::string> ix(test_support::packageGraph());
  for (const std::string& bytes : {saved(ix), savedVersion1(ix)}) {
    for (std::size_t n = 0; n < bytes.size(); ++n) {
      SCOPED_TRACE(n);
      for (const bool seekable : {true, false}) {
        const std::string what = refusal<std::string>(bytes.substr(0, n), seekable);
        EXPECT_NE(what.find(n < 8 ? "too short" : "truncated"), std::string::npos) << what;
      }
      EXPECT_NE(openRefusal<std::string>(bytes.substr(0, n)), "");
    }
    for (std::size_t at = 0; at < bytes.size(); ++at) {
      for (const unsigned char flip : {0x01, 0x80}) {
        std::string damaged = bytes;
        damaged[at] = static_cast<char>(damaged[at] ^ flip);
        SCOPED_TRACE(at);
        EXPECT_NE(refusal<std::string>(damaged), "");
        EXPECT_NE(openRefusal<std::string>(damaged), "");
      }
    }
  }
}

TEST(SnapshotTest, MalformedFilesWithRightChecksumsAreRefused) {
  // int values 10, 20, 30, 40 (vertices 0..3), nodes 10 and 40; edges
  // 10 -> 20, 10 -> 30, 30 -> 40. Layout: header 64, values at 64 (16
  // bytes), marks at 80 (8), out offsets at 88 (5 x 8), targets at 128 (12
  // and 4 of padding), checksum at 144.
  graph<int> g;
  g.addNode(10).addNode(40).addEdge(10, 20).addEdge(10, 30).addEdge(30, 40);
  const std::string bytes = savedVersion1(graph_index<int>(g));
  ASSERT_EQ(bytes.size(), 152u);
  ASSERT_EQ(refusal<int>(forged(bytes, 64, 10)), "");  // forging alone changes nothing

  struct Case {
    std::string file;
    const char* reason;
  };
  const std::uint64_t huge = std::uint64_t(1) << 62;
  const Case cases[] = {
      {forged(bytes, 8, std::uint32_t(3)), "version 3; this library reads versions 1 and 2"},
      {forged(bytes, 12, std::uint32_t(0x01020305)), "unknown byte order"},
      {forged(bytes, 16, std::uint8_t(3)), "it holds strings, not 4-byte signed integers"},
      {forged(bytes, 17, std::uint8_t(8)), "it holds 8-byte signed integers, not 4-byte"},
      {forged(bytes, 20, std::uint8_t(1)), "reserved bytes"},
      {forged(bytes, 48, std::uint64_t(1)), "reserved bytes"},
      {forged(bytes, 24, std::uint64_t(0xFFFFFFFF)), "more than an index holds"},
      {forged(forged(bytes, 24, std::uint64_t(0x7FFFFFFF)), 40, std::uint64_t(0x7FFFFFFF) * 4),
       "truncated"},
      {forged(bytes, 32, huge), "more edges than pairs of vertices"},
      {forged(bytes, 40, huge), "the values' size does not match their count"},
      {forged(bytes, 32, std::uint64_t(17)), "more edges than pairs of vertices"},
      {forged(bytes, 64, 20), "values are not strictly ascending"},
      {forged(bytes, 80, std::uint8_t(0x19)), "node marks beyond the last vertex"},
      {forged(bytes, 96, std::uint64_t(3)), "offsets of the out-edges"},
      {forged(bytes, 128, std::uint32_t(4)), "out-edges of vertex 0"},
      {forged(bytes, 128, std::uint32_t(2)), "out-edges of vertex 0"},
      {forged(bytes, 140, std::uint32_t(7)), "padding after the out-edge targets"},
  };
  for (const Case& c : cases) {
    for (const bool seekable : {true, false}) {
      SCOPED_TRACE(c.reason);
      largestAllocation = 0;
      const std::string what = refusal<int>(c.file, seekable);
      EXPECT_NE(what.find(c.reason), std::string::npos) << what;
      EXPECT_LT(largestAllocation, std::size_t(1) << 20);
    }
  }
}

// No values, yet a header that counts bytes of strings, and those bytes
// there: the one offset (0) must equal that count. (Found by snapshot_fuzz:
// it loaded, and saved back as another file.)
TEST(SnapshotTest, StringBytesWithoutAValueAreRefused) {
  std::string bytes = savedVersion1(graph_index<std::string>());
  ASSERT_EQ(bytes.size(), 88u);
  bytes.insert(72, std::string(8, '\0'));  // one byte of strings, and padding
  EXPECT_NE(
      refusal<std::string>(forged(bytes, 40, std::uint64_t(1))).find("the offsets of the values"),
      std::string::npos);
}

// A version 2 snapshot whose block sums are made right again after
// `change` edits its bytes: damaged on purpose.
template <class Change>
std::string resummed(std::string bytes, const Change& change) {
  detail::snapshot_header h;
  detail::view_layout L;
  EXPECT_TRUE(test_support::layoutOfBytes(bytes, h, L));
  change(reinterpret_cast<unsigned char*>(&bytes[0]), L);
  test_support::resumVersion2(bytes);
  return bytes;
}

// 0 -> 1 -> ... -> 1999, and i -> i + 7 for every i divisible by 10: 32
// blocks of 64 vertices.
graph<int> longGraph() {
  graph<int> g;
  for (int i = 0; i + 1 < 2000; ++i) {
    g.addEdge(i, i + 1);
    if (i % 10 == 0 && i + 7 < 2000) {
      g.addEdge(i, i + 7);
    }
  }
  return g;
}

TEST(SnapshotTest, InPlaceAnIndexChecksTheBlocksItReadsWhenItReadsThem) {
  const graph_index<int> ix(longGraph());
  const std::string bytes = saved(ix);
  std::uint64_t outTargets, inOffsets;
  resummed(bytes, [&](unsigned char*, const detail::view_layout& L) {
    outTargets = L.outTargets;
    inOffsets = L.inOffsets;
  });
  // A bit flipped in the last out-edge, vertex 1998's: only a question that
  // reads the last block's out-rows finds it.
  std::string damaged = bytes;
  damaged[inOffsets - 8] = static_cast<char>(damaged[inOffsets - 8] ^ 1);
  const graph_index<int> open = opened<int>(damaged);
  EXPECT_EQ(successors(open, 0), (std::vector<int>{1, 7}));
  EXPECT_EQ(ancestors(open, 1999).size(), 1999u);                 // every in-row
  EXPECT_EQ(predecessors(open, 1999), (std::vector<int>{1998}));  // the in-rows are sound
  try {
    successors(open, 1998);
    ADD_FAILURE() << "the damage went unseen";
  } catch (const graph_io_error& e) {
    EXPECT_STREQ(e.what(),
                 "snapshot: corrupt: the checksum of the out-edges of block 31 does not match");
  }
  EXPECT_THROW(topologicalSort(open), graph_io_error);  // a whole-graph question reads it too
  EXPECT_NE(refusal<int>(damaged), "");

  // Malformed on purpose, every sum right: refused where it is read.
  struct Case {
    std::function<void(unsigned char*, const detail::view_layout&)> change;
    const char* reason;
  };
  const Case cases[] = {
      {[&](unsigned char* b, const detail::view_layout& L) {
         std::uint32_t beyond = 2000;
         std::memcpy(b + L.outTargets + 4 * 3, &beyond, 4);
       },
       "the out-edges of vertex 2 are not strictly ascending vertex numbers"},
      {[&](unsigned char* b, const detail::view_layout& L) {
         std::uint32_t same = 0;
         std::memcpy(b + L.outTargets + 4, &same, 4);  // 0 -> 1, 0 -> 0
       },
       "the out-edges of vertex 0 are not strictly ascending"},
      {[&](unsigned char* b, const detail::view_layout& L) {
         int low = -1;
         std::memcpy(b + L.values + 4 * 600, &low, 4);
       },
       "the values are not strictly ascending"},
      {[&](unsigned char* b, const detail::view_layout& L) {
         std::uint64_t past = 1 << 20;
         std::memcpy(b + L.inOffsets + 8 * 300, &past, 8);
       },
       "the offsets of the in-edges"},
  };
  // The header's counts, checked as in version 1. (Found by snapshot_fuzz:
  // a count of value bytes that ints do not use loaded, and saved back as
  // another file.)
  std::string header = bytes;
  header[43] = 0x4c;
  detail::snapshot_checksum headerSum;  // made right
  headerSum.add(header.data(), 56);
  const std::uint64_t sum = headerSum.value();
  std::memcpy(&header[56], &sum, 8);
  EXPECT_NE(refusal<int>(header).find("the values' size does not match their count"),
            std::string::npos);
  EXPECT_NE(openRefusal<int>(header).find("the values' size does not match their count"),
            std::string::npos);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    const std::string forgedFile = resummed(bytes, c.change);
    EXPECT_NE(refusal<int>(forgedFile).find(c.reason), std::string::npos)
        << refusal<int>(forgedFile);
    EXPECT_NE(openRefusal<int>(forgedFile).find(c.reason), std::string::npos)
        << openRefusal<int>(forgedFile);
  }
  // In-rows that are not the out-rows turned around, each row sound:
  // loadIndex, which checks the whole file, refuses them.
  const std::string swappedIn = resummed(bytes, [](unsigned char* b, const detail::view_layout& L) {
    std::uint32_t other = 0;  // 2 <- 0 rather than 2 <- 1
    std::memcpy(b + L.inSources + 4 * 1, &other, 4);
  });
  EXPECT_NE(refusal<int>(swappedIn).find("the in-edges are not the out-edges turned around"),
            std::string::npos);
}

TEST(SnapshotTest, InPlaceAnIndexIsReadFromSeveralThreadsAtOnce) {
  graph<std::string> g;
  for (int i = 0; i < 3000; ++i) {
    g.addEdge(text(i), text(i * 31 % 3000));
  }
  const graph_index<std::string> ix(g);
  const graph_index<std::string> open = opened<std::string>(saved(ix));
  std::vector<std::thread> threads;
  std::vector<int> wrong(4, 0);
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (const vertex v : open.allVertices()) {
        const vertex w(ix.size() - 1 - v.number() / 2 * 2 + static_cast<std::size_t>(t % 2));
        const vertex u = w.number() < ix.size() ? w : v;
        wrong[t] += open.value(u) != ix.value(u) || open.find(ix.value(u)) != u ||
                    open.successors(u).size() != ix.successors(u).size();
      }
    });
  }
  for (std::thread& t : threads) {
    t.join();
  }
  EXPECT_EQ(wrong, std::vector<int>(4, 0));
  EXPECT_TRUE(sameIndex(open, ix));
}

TEST(SnapshotTest, OtherInputIsNotTakenForASnapshot) {
  EXPECT_EQ(refusal<std::string>("a b\nb c\n"),
            "snapshot: not a snapshot: the file does not start with its magic number");
  EXPECT_EQ(refusal<std::string>(""), "snapshot: not a snapshot: too short for the magic number");
  // Even an empty index records its value type, so a wrong type is refused without any value to
  // look at.
  const std::string ints = saved(graph_index<int>());
  EXPECT_EQ(refusal<long>(ints),
            "snapshot: it holds 4-byte signed integers, not 8-byte signed "
            "integers");
  // The width is the same and just the signedness differs, which is enough for a refusal. The case
  // before it relies on long having 8 bytes, as on 64-bit Linux.
  EXPECT_EQ(refusal<unsigned>(ints),
            "snapshot: it holds 4-byte signed integers, not 4-byte "
            "unsigned integers");
}

}  // namespace
