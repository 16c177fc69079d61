// Internal to <graph_container/snapshot.h>: the snapshot's layout, its
// checksum, byte order, and the reading and writing of its sections.
//
// Layout, version 1. Integers are in the byte order of the machine that wrote
// the file, which the byte-order field shows; a reader of the other order
// swaps them. Every section starts at a multiple of 8 bytes, padded with zero
// bytes, which a reader checks.
//
//   offset  bytes  field
//   0       8      magic: 89 47 49 58 0D 0A 1A 0A  ("\x89GIX\r\n\x1a\n")
//   8       4      version: 1
//   12      4      byte order: 0x01020304 as the writer stores a 4-byte integer
//   16      1      value kind: 1 signed integer, 2 unsigned integer, 3 string
//   17      1      value width: bytes an integer (1, 2, 4 or 8); 0 for strings
//   18      6      zero
//   24      8      V, the vertices
//   32      8      E, the edges
//   40      8      B, the bytes of the values: V * width, or the strings' total
//   48      8      zero
//   56      8      checksum of bytes 0 to 55
//   64             values, ascending: V integers; or V + 1 offsets (8 bytes
//                  each, 0 .. B) into the B bytes of the strings that follow
//                  node marks: (V + 7) / 8 bytes, bit i % 8 of byte i / 8 set
//                  when vertex i is a node
//                  out-edge offsets: V + 1 (8 bytes each, 0 .. E)
//                  out-edge targets: E vertex numbers (4 bytes each), each
//                  row strictly ascending
//   end - 8 8      checksum of bytes 64 to end - 8
//
// The checksum reads its bytes as 8-byte little-endian words w and computes
// h = rotl((h ^ w) * K, 31) from a fixed start, then mixes in the length:
// every step is a bijection, so any change of one word changes the sum. It
// finds damage, not tampering: a reader checks the structure as well.

#ifndef GRAPH_CONTAINER_DETAIL_SNAPSHOT_FORMAT_H_
#define GRAPH_CONTAINER_DETAIL_SNAPSHOT_FORMAT_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <istream>
#include <limits>
#include <ostream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "graph_container/detail/adjacency.h"
#include "graph_container/index.h"
#include "graph_container/io_error.h"

namespace graph_container {
inline namespace v1 {

namespace detail {

// The first 8 bytes of every snapshot (snapshot_magic).
constexpr char kSnapshotMagic[9] = "\x89GIX\r\n\x1a\n";

constexpr std::uint32_t kSnapshotVersion = 1;
constexpr std::uint32_t kByteOrderMark = 0x01020304u;
constexpr std::size_t kHeaderBytes = 64;

enum snapshot_kind : unsigned char { kSigned = 1, kUnsigned = 2, kString = 3 };

// What a snapshot of T holds: kind and width. `supported` is false for the
// types without a snapshot form.
template <class T, class = void>
struct snapshot_value {
  static constexpr bool supported = false;
};
template <class T>
struct snapshot_value<
    T, typename std::enable_if<std::is_integral<T>::value && !std::is_same<T, bool>::value>::type> {
  static constexpr bool supported = true;
  static constexpr unsigned char kind = std::is_signed<T>::value ? kSigned : kUnsigned;
  static constexpr unsigned char width = sizeof(T);
};
template <>
struct snapshot_value<std::string> {
  static constexpr bool supported = true;
  static constexpr unsigned char kind = kString;
  static constexpr unsigned char width = 0;
};

inline std::string kindName(unsigned kind, unsigned width) {
  return kind == kString     ? std::string("strings")
         : kind == kSigned   ? std::to_string(width) + "-byte signed integers"
         : kind == kUnsigned ? std::to_string(width) + "-byte unsigned integers"
                             : "values of unknown kind " + std::to_string(kind);
}

inline graph_io_error snapshotError(const std::string& reason) {
  return graph_io_error(0, "snapshot: " + reason);
}

inline bool littleEndianHost() {
  const std::uint32_t one = 1;
  unsigned char first;
  std::memcpy(&first, &one, 1);
  return first == 1;
}

inline std::uint16_t byteSwap(std::uint16_t x) {
  return static_cast<std::uint16_t>(x << 8 | x >> 8);
}
inline std::uint32_t byteSwap(std::uint32_t x) {
  return (x << 24) | ((x << 8) & 0x00FF0000u) | ((x >> 8) & 0x0000FF00u) | (x >> 24);
}
inline std::uint64_t byteSwap(std::uint64_t x) {
  return static_cast<std::uint64_t>(byteSwap(static_cast<std::uint32_t>(x))) << 32 |
         byteSwap(static_cast<std::uint32_t>(x >> 32));
}

// Integers of `width` bytes at p, swapped in place.
inline void swapEach(void* p, std::size_t count, std::size_t width) {
  unsigned char* bytes = static_cast<unsigned char*>(p);
  for (std::size_t i = 0; i < count; ++i, bytes += width) {
    std::reverse(bytes, bytes + width);
  }
}
template <class U>
void swapEach(std::vector<U>& v) {
  for (U& x : v) {
    x = static_cast<U>(byteSwap(
        static_cast<typename std::conditional<sizeof(U) == 8, std::uint64_t, std::uint32_t>::type>(
            x)));
  }
}

class snapshot_checksum {
 public:
  // n is a multiple of 8.
  void add(const void* data, std::size_t n) {
    const unsigned char* p = static_cast<const unsigned char*>(data);
    const bool little = littleEndianHost();
    std::uint64_t h = h_;
    for (std::size_t i = 0; i < n; i += 8) {
      std::uint64_t w;
      std::memcpy(&w, p + i, 8);
      w = little ? w : byteSwap(w);
      h = (h ^ w) * 0x9E3779B97F4A7C15ull;
      h = h << 31 | h >> 33;
    }
    h_ = h;
    length_ += n;
  }
  std::uint64_t value() const {
    std::uint64_t h = h_ ^ length_;
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ull;
    return h ^ (h >> 33);
  }

 private:
  std::uint64_t h_ = 0x243F6A8885A308D3ull;
  std::uint64_t length_ = 0;
};

inline std::size_t padding(std::uint64_t bytes) {
  return static_cast<std::size_t>((8 - bytes % 8) % 8);
}

// a * b + c, or false when it does not fit in 64 bits.
inline bool checkedMulAdd(std::uint64_t a, std::uint64_t b, std::uint64_t c, std::uint64_t& out) {
  const std::uint64_t max = std::numeric_limits<std::uint64_t>::max();
  if (b != 0 && a > (max - c) / b) {
    return false;
  }
  out = a * b + c;
  return true;
}

// The header's fields.
struct snapshot_header {
  std::uint32_t version = kSnapshotVersion;
  unsigned char kind = 0, width = 0;
  std::uint64_t vertices = 0, edges = 0, valueBytes = 0;
};

// ---------------------------------------------------------------------------
// Writing.

// Buffers the file's bytes, adds them to the checksum, and hands them to a
// sink: a callable taking (const char*, std::size_t). When `foreign`, writes
// integers in the byte order other than this machine's (for tests of
// readers on such machines).
template <class Sink>
class snapshot_writer {
 public:
  snapshot_writer(Sink& sink, bool foreign) : sink_(sink), foreign_(foreign) {}

  template <class U>
  void integer(U x) {
    unsigned char bytes[sizeof(U)];
    std::memcpy(bytes, &x, sizeof(U));
    if (foreign_) {
      std::reverse(bytes, bytes + sizeof(U));
    }
    raw(bytes, sizeof(U));
  }
  void raw(const void* data, std::size_t n) {
    const unsigned char* p = static_cast<const unsigned char*>(data);
    while (n > 0) {
      const std::size_t step = std::min(n, sizeof buffer_ - used_);
      std::memcpy(buffer_ + used_, p, step);
      used_ += step;
      p += step;
      n -= step;
      if (used_ == sizeof buffer_) {
        flush();
      }
    }
  }
  // Zero bytes up to the next multiple of 8 of what was written.
  void pad() {
    static const unsigned char kZeros[8] = {};
    raw(kZeros, padding(written_ + used_));
  }
  // Ends a part: writes the checksum of the bytes since the last one (a
  // multiple of 8), which is not itself summed.
  void checksum() {
    flush();
    std::uint64_t sum = sum_.value();
    sum = foreign_ ? byteSwap(sum) : sum;
    sink_(reinterpret_cast<const char*>(&sum), 8);
    written_ += 8;
    sum_ = snapshot_checksum();
  }
  void flush() {
    const std::size_t whole = used_ - used_ % 8;
    sum_.add(buffer_, whole);
    sink_(reinterpret_cast<const char*>(buffer_), whole);
    written_ += whole;
    std::memmove(buffer_, buffer_ + whole, used_ - whole);
    used_ -= whole;
  }

 private:
  Sink& sink_;
  bool foreign_;
  snapshot_checksum sum_;
  std::uint64_t written_ = 0;
  std::size_t used_ = 0;
  unsigned char buffer_[1 << 16];
};

template <class S>
struct value_section {
  template <class Writer>
  static void write(Writer& w, const std::vector<S>& values) {
    for (const S& v : values) {
      w.integer(v);
    }
    w.pad();
  }
  static std::uint64_t bytes(const std::vector<S>& values) { return values.size() * sizeof(S); }
};

template <>
struct value_section<std::string> {
  template <class Writer>
  static void write(Writer& w, const std::vector<std::string>& values) {
    std::uint64_t offset = 0;
    w.integer(offset);
    for (const std::string& v : values) {
      offset += v.size();
      w.integer(offset);
    }
    for (const std::string& v : values) {
      w.raw(v.data(), v.size());
    }
    w.pad();
  }
  static std::uint64_t bytes(const std::vector<std::string>& values) {
    std::uint64_t total = 0;
    for (const std::string& v : values) {
      total += v.size();
    }
    return total;
  }
};

// Writes the version 1 snapshot of an index given by its parts.
template <class S, class Sink>
void writeSnapshot(Sink& sink, const std::vector<S>& values, const std::vector<bool>& isNode,
                   const adjacency& rows, bool foreign) {
  snapshot_writer<Sink> w(sink, foreign);
  w.raw(kSnapshotMagic, 8);
  w.integer(kSnapshotVersion);
  w.integer(kByteOrderMark);
  const unsigned char kind[8] = {snapshot_value<S>::kind, snapshot_value<S>::width};
  w.raw(kind, 8);
  w.integer(static_cast<std::uint64_t>(values.size()));
  w.integer(static_cast<std::uint64_t>(rows.countEdges()));
  w.integer(value_section<S>::bytes(values));
  w.integer(std::uint64_t(0));
  w.checksum();

  value_section<S>::write(w, values);
  unsigned char byte = 0;
  for (std::size_t i = 0; i < isNode.size(); ++i) {
    byte = static_cast<unsigned char>(byte | (isNode[i] ? 1u << (i % 8) : 0u));
    if (i % 8 == 7 || i + 1 == isNode.size()) {
      w.raw(&byte, 1);
      byte = 0;
    }
  }
  w.pad();
  std::uint64_t offset = 0;
  w.integer(offset);
  for (std::uint32_t u = 0; u < rows.size(); ++u) {
    offset += rows.outDegree(u);
    w.integer(offset);
  }
  for (std::uint32_t u = 0; u < rows.size(); ++u) {
    for (const std::uint32_t target : rows.successors(u)) {
      w.integer(target);
    }
  }
  w.pad();
  w.checksum();
}

// ---------------------------------------------------------------------------
// Reading.

// Reads a std::istream: left() is what remains when the stream can seek,
// unknown (the largest number) otherwise.
class stream_source {
 public:
  explicit stream_source(std::istream& in) : in_(in) {
    if (!in_) {
      throw snapshotError("the stream cannot be read: it has already failed");
    }
    const std::istream::pos_type here = in_.tellg();
    if (here != std::istream::pos_type(-1) && in_.seekg(0, std::ios_base::end)) {
      const std::istream::pos_type end = in_.tellg();
      in_.seekg(here);
      if (end != std::istream::pos_type(-1) && in_ && end >= here) {
        left_ = static_cast<std::uint64_t>(end - here);
      }
    }
    in_.clear(in_.rdstate() & ~std::ios_base::failbit);
  }
  // Reads up to n bytes; fewer only at the end of the stream.
  std::size_t read(void* p, std::size_t n) {
    in_.read(static_cast<char*>(p), static_cast<std::streamsize>(n));
    const std::size_t got = static_cast<std::size_t>(in_.gcount());
    if (in_.bad()) {
      throw snapshotError("the stream failed while reading");
    }
    left_ -= left_ == kUnknown ? 0 : got;
    return got;
  }
  std::uint64_t left() const { return left_; }
  static constexpr std::uint64_t kUnknown = std::numeric_limits<std::uint64_t>::max();

 private:
  std::istream& in_;
  std::uint64_t left_ = kUnknown;
};

// Reads the sections of a snapshot from a source (read(p, n), left()),
// summing them, and checks each against the bytes that remain before it
// allocates for it.
template <class Source>
class snapshot_reader {
 public:
  explicit snapshot_reader(Source& source) : source_(source) {}

  void exact(void* p, std::size_t n, const char* what) {
    if (source_.read(p, n) != n) {
      throw snapshotError(std::string("truncated: the file ends inside ") + what);
    }
  }

  // n elements of U into v, each turned to this machine's byte order if
  // `swap`. They are read in pieces that double in size, from 2^16
  // elements, each summed, turned and handed to check(v.data(), from, to) for
  // the elements [from, to) before the next is read: what is allocated and
  // read grows only as the bytes before it prove valid, so that a header
  // that announces far more than the file really holds (a sparse file, say)
  // fails at the first piece that is wrong, not after reading it all.
  template <class U, class Check>
  void array(std::vector<U>& v, std::uint64_t n, const char* what, bool swap, Check check) {
    std::uint64_t bytes;
    if (!checkedMulAdd(n, sizeof(U), 0, bytes) || bytes > source_.left()) {
      throw snapshotError(std::string("truncated: too few bytes left for ") + what);
    }
    v.clear();
    std::uint64_t done = 0;
    while (done < n) {
      // Every piece but the last is a multiple of 8 bytes, as sum() needs.
      const std::uint64_t step = std::min(n - done, std::max<std::uint64_t>(done, 1 << 16));
      v.resize(static_cast<std::size_t>(done + step));
      U* piece = v.data() + done;
      exact(piece, static_cast<std::size_t>(step * sizeof(U)), what);
      sum(piece, static_cast<std::size_t>(step * sizeof(U)), what);
      if (swap) {
        swapEach(piece, static_cast<std::size_t>(step), sizeof(U));
      }
      check(v.data(), static_cast<std::size_t>(done), static_cast<std::size_t>(done + step));
      done += step;
    }
  }
  template <class U>
  void array(std::vector<U>& v, std::uint64_t n, const char* what, bool swap) {
    array(v, n, what, swap, [](const U*, std::size_t, std::size_t) {});
  }

  // Reads n bytes into p; false if the source ends first (errors still throw).
  bool tryExact(void* p, std::size_t n) { return source_.read(p, n) == n; }

  // Adds bytes read to the checksum, with the zero padding that follows them.
  void sum(const void* p, std::size_t n, const char* what) {
    const std::size_t whole = n - n % 8;
    sum_.add(p, whole);
    if (n % 8 != 0) {
      unsigned char tail[8] = {};
      std::memcpy(tail, static_cast<const unsigned char*>(p) + whole, n % 8);
      exact(tail + n % 8, 8 - n % 8, what);
      for (std::size_t i = n % 8; i < 8; ++i) {
        if (tail[i] != 0) {
          throw snapshotError(std::string("corrupt: padding after ") + what + " is not zero");
        }
      }
      sum_.add(tail, 8);
    }
  }

  // Reads the 8-byte checksum that ends a part and compares it with the sum.
  void checksum(bool swap, const char* what) {
    std::uint64_t stored;
    exact(&stored, 8, what);
    stored = swap ? byteSwap(stored) : stored;
    if (stored != sum_.value()) {
      throw snapshotError(std::string("corrupt: the checksum of ") + what + " does not match");
    }
    sum_ = snapshot_checksum();
  }

  std::uint64_t left() const { return source_.left(); }

 private:
  Source& source_;
  snapshot_checksum sum_;
};

// Reads and checks the header; returns whether the file's byte order is the
// other one.
template <class Source>
bool readHeader(snapshot_reader<Source>& r, snapshot_header& h, unsigned char kind,
                unsigned char width) {
  unsigned char bytes[kHeaderBytes - 8];
  unsigned char magic[8];
  if (!r.tryExact(magic, 8)) {
    throw snapshotError("not a snapshot: too short for the magic number");
  }
  if (std::memcmp(magic, kSnapshotMagic, 8) != 0) {
    throw snapshotError("not a snapshot: the file does not start with its magic number");
  }
  std::memcpy(bytes, magic, 8);
  r.exact(bytes + 8, sizeof bytes - 8, "the header");
  r.sum(bytes, sizeof bytes, "the header");
  std::uint32_t order;
  std::memcpy(&order, bytes + 12, 4);
  const bool swap = order != kByteOrderMark;
  if (swap && order != byteSwap(kByteOrderMark)) {
    throw snapshotError("corrupt: unknown byte order in the header");
  }
  r.checksum(swap, "the header");
  const auto field32 = [&](std::size_t at) {
    std::uint32_t x;
    std::memcpy(&x, bytes + at, 4);
    return swap ? byteSwap(x) : x;
  };
  const auto field64 = [&](std::size_t at) {
    std::uint64_t x;
    std::memcpy(&x, bytes + at, 8);
    return swap ? byteSwap(x) : x;
  };
  h.version = field32(8);
  if (h.version != 1 && h.version != 2) {
    throw snapshotError("version " + std::to_string(h.version) +
                        "; this library reads versions 1 and 2");
  }
  h.kind = bytes[16];
  h.width = bytes[17];
  if (h.kind != kind || h.width != width) {
    throw snapshotError("it holds " + kindName(h.kind, h.width) + ", not " + kindName(kind, width));
  }
  h.vertices = field64(24);
  h.edges = field64(32);
  h.valueBytes = field64(40);
  // Version 2 holds the bits of its block size at byte 18.
  if (h.version == 2 && bytes[18] != kRowBlockBits) {
    throw snapshotError("corrupt: blocks of 2^" + std::to_string(bytes[18]) +
                        " vertices; this library reads blocks of 2^" +
                        std::to_string(kRowBlockBits));
  }
  for (std::size_t i = h.version == 2 ? 19 : 18; i < 24; ++i) {
    if (bytes[i] != 0) {
      throw snapshotError("corrupt: reserved bytes of the header are not zero");
    }
  }
  if (field64(48) != 0) {
    throw snapshotError("corrupt: reserved bytes of the header are not zero");
  }
  if (h.vertices >= kNoVertex) {
    throw snapshotError("corrupt: " + std::to_string(h.vertices) +
                        " vertices, more than an index holds");
  }
  if (h.kind != kString && h.valueBytes != h.vertices * h.width) {
    throw snapshotError("corrupt: the values' size does not match their count");
  }
  if (h.edges > h.vertices * h.vertices) {
    throw snapshotError("corrupt: more edges than pairs of vertices");
  }
  return swap;
}

[[noreturn]] inline void badOffsets(const char* what) {
  throw snapshotError(std::string("malformed: the offsets of ") + what +
                      " do not run from 0 up to the size in the header");
}

// Checks offsets[from, to) of `count` + 1 offsets that must run from 0 up to
// `last`, never down; with `strictAfterFirst`, only the first step may be 0
// (values strictly ascending hold at most one empty string, the first).
template <class O>
void checkOffsets(const O* offsets, std::size_t from, std::size_t to, std::size_t count,
                  std::uint64_t last, bool strictAfterFirst, const char* what) {
  for (std::size_t i = from; i < to; ++i) {
    const bool ok = i == 0
                        ? offsets[0] == 0 && (count > 0 || last == 0)
                        : offsets[i] >= offsets[i - 1] + (strictAfterFirst && i >= 2 ? 1u : 0u) &&
                              offsets[i] <= last && (i < count || offsets[i] == last);
    if (!ok) {
      badOffsets(what);
    }
  }
}

inline void notAscending() {
  throw snapshotError("malformed: the values are not strictly ascending");
}

template <class S>
struct value_reader {
  template <class Source>
  static void read(snapshot_reader<Source>& r, const snapshot_header& h, bool swap,
                   std::vector<S>& values) {
    r.array(values, h.vertices, "the values", swap,
            [](const S* v, std::size_t from, std::size_t to) {
              for (std::size_t i = from == 0 ? 1 : from; i < to; ++i) {
                if (!(v[i - 1] < v[i])) {
                  notAscending();
                }
              }
            });
  }
};

template <>
struct value_reader<std::string> {
  template <class Source>
  static void read(snapshot_reader<Source>& r, const snapshot_header& h, bool swap,
                   std::vector<std::string>& values) {
    std::vector<std::uint64_t> offsets;
    const std::size_t count = static_cast<std::size_t>(h.vertices);
    r.array(offsets, h.vertices + 1, "the values' offsets", swap,
            [&](const std::uint64_t* o, std::size_t from, std::size_t to) {
              checkOffsets(o, from, to, count, h.valueBytes, true, "the values");
            });
    // Each value compared with the one before once its last byte is in.
    std::vector<char> bytes;
    std::size_t next = 1;  // the next value to compare with the one before
    r.array(bytes, h.valueBytes, "the values", false,
            [&](const char* b, std::size_t, std::size_t to) {
              for (; next < count && offsets[next + 1] <= to; ++next) {
                const std::size_t a = static_cast<std::size_t>(offsets[next - 1]);
                const std::size_t m = static_cast<std::size_t>(offsets[next]);
                const std::size_t z = static_cast<std::size_t>(offsets[next + 1]);
                const int c = std::memcmp(b + a, b + m, std::min(m - a, z - m));
                if (c > 0 || (c == 0 && m - a >= z - m)) {
                  notAscending();
                }
              }
            });
    values.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
      values.emplace_back(bytes.data() + offsets[i],
                          static_cast<std::size_t>(offsets[i + 1] - offsets[i]));
    }
  }
};

// Reads the rest of a version 1 snapshot of S values, whose header h was
// read, into its parts, checking it all.
template <class S, class Source>
void readVersion1(snapshot_reader<Source>& r, const snapshot_header& h, bool swap,
                  csr_arrays<S>& arrays, std::vector<bool>& isNode) {
  // Every size against the bytes that remain, before anything is allocated:
  // at least the values, the node marks, the out-edge rows and the checksum.
  std::uint64_t need = 0;
  const bool fits = checkedMulAdd(h.vertices + 1, 8, h.vertices / 8 + 8, need) &&
                    checkedMulAdd(h.edges, 4, need, need) &&
                    checkedMulAdd(h.valueBytes, 1, need, need);
  if (!fits || need > r.left()) {
    throw snapshotError("truncated: the header announces more bytes than the file holds");
  }

  value_reader<S>::read(r, h, swap, arrays.values);
  std::vector<unsigned char> marks;
  r.array(marks, (h.vertices + 7) / 8, "the node marks", false);
  if (h.vertices % 8 != 0 && (marks.back() >> (h.vertices % 8)) != 0) {
    throw snapshotError("malformed: node marks beyond the last vertex");
  }
  // Straight into the index's offsets where those are 8 bytes wide.
  const std::size_t n = static_cast<std::size_t>(h.vertices);
  std::vector<std::uint64_t> wide;
  std::vector<std::size_t>& offsets = arrays.outOffsets;
  const auto checkRows = [&](const std::size_t* o, std::size_t from, std::size_t to) {
    checkOffsets(o, from, to, n, h.edges, false, "the out-edges");
  };
  const auto checkWide = [&](const std::uint64_t* o, std::size_t from, std::size_t to) {
    checkOffsets(o, from, to, n, h.edges, false, "the out-edges");
  };
  if (sizeof(std::size_t) == 8) {
    r.array(offsets, h.vertices + 1, "the out-edge offsets", swap, checkRows);
  } else {
    if (h.edges > std::numeric_limits<std::size_t>::max()) {
      throw snapshotError("too large for this machine: " + std::to_string(h.edges) + " edges");
    }
    r.array(wide, h.vertices + 1, "the out-edge offsets", swap, checkWide);
    offsets.assign(wide.begin(), wide.end());
  }
  // Each row's targets strictly ascending vertex numbers, checked as they
  // arrive.
  std::size_t row = 0;
  r.array(arrays.outTargets, h.edges, "the out-edge targets", swap,
          [&](const std::uint32_t* t, std::size_t from, std::size_t to) {
            for (std::size_t e = from; e < to; ++e) {
              while (offsets[row + 1] <= e) {
                ++row;
              }
              if (t[e] >= n || (e > offsets[row] && t[e] <= t[e - 1])) {
                throw snapshotError("malformed: the out-edges of vertex " + std::to_string(row) +
                                    " are not strictly ascending vertex numbers");
              }
            }
          });
  r.checksum(swap, "the body");
  isNode.resize(static_cast<std::size_t>(h.vertices));
  for (std::size_t i = 0; i < isNode.size(); ++i) {
    isNode[i] = (marks[i / 8] >> (i % 8) & 1) != 0;
  }
}

}  // namespace detail
}  // namespace v1
}  // namespace graph_container

#endif  // GRAPH_CONTAINER_DETAIL_SNAPSHOT_FORMAT_H_
