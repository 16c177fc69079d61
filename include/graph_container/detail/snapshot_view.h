// Internal to <graph_container/snapshot.h>: a version 2 snapshot read where it
// lies. The bytes stay where the caller holds them (a mapping of the file,
// say); the index reads its rows and values straight from them, and checks
// each block of 2^kRowBlockBits vertices the first time it reads it: the
// block's checksum, and the structure it relies on (offsets within their
// sections, vertex numbers below V, rows and values strictly ascending).
//
// Layout, version 2, after the header of version 1 (byte 18 holding
// kRowBlockBits). Every section starts at a multiple of 8 bytes, padded with
// zero bytes; integers are in the writer's byte order.
//
//   values       V integers; or V + 1 offsets (8 bytes each) into the B bytes
//                of the strings that follow
//   node marks   (V + 7) / 8 bytes, bit i % 8 of byte i / 8 for vertex i
//   out-rows     V + 1 offsets (8 bytes each, 0 .. E), E targets (4 bytes)
//   in-rows      V + 1 offsets (8 bytes each, 0 .. E), E sources (4 bytes)
//   block sums   3 a block of vertices [lo, hi) (8 bytes each): of its
//                values and node marks, of its out-rows, of its in-rows
//   chunk sums   the sum of each run of kSumChunk block sums (the last
//                shorter), checked the first time one of its blocks is read
//   end - 8      the sum of the chunk sums
//
// A block's sum reads numbers as 8-byte words (an integer value, each offset
// lo..hi of the section), the vertex numbers of the rows lo..hi-1 two to a
// word (the last alone when they are odd), and bytes (the strings of
// lo..hi-1, then the node-mark bytes lo/8 .. (hi+7)/8) packed eight to a
// little-endian word, the last one padded with zero bytes. Word i goes to
// lane i % 4 of four, each word w making h = rotl((h ^ w) * K, 31); the count
// of words and the four lanes in turn end it. The sums are of numbers, not
// of bytes: a file of the other byte order is summed once its integers are
// turned.

#ifndef GRAPH_CONTAINER_DETAIL_SNAPSHOT_VIEW_H_
#define GRAPH_CONTAINER_DETAIL_SNAPSHOT_VIEW_H_

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <vector>

#include "graph_container/detail/adjacency.h"
#include "graph_container/detail/external_values.h"
#include "graph_container/detail/snapshot_format.h"

namespace graph_container {
inline namespace v1 {
namespace detail {

constexpr std::uint32_t kMappedVersion = 2;

// The sum of a block: numbers as words, bytes packed into words. Word i goes
// to lane i % 4, so that four chains of multiplies run at once.
class block_sum {
 public:
  void word(std::uint64_t w) {
    endBytes();
    mix(w);
  }
  // Vertex numbers, two to a word (the first in the low half), the last one
  // alone when n is odd.
  void pairs(const std::uint32_t* p, std::size_t n) {
    endBytes();
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
      mix(pair(p + i));
      mix(pair(p + i + 2));
      mix(pair(p + i + 4));
      mix(pair(p + i + 6));
    }
    for (; i + 2 <= n; i += 2) {
      mix(pair(p + i));
    }
    if (i < n) {
      mix(p[i]);
    }
  }
  void bytes(const void* data, std::size_t n) {
    const unsigned char* p = static_cast<const unsigned char*>(data);
    for (; n > 0 && used_ != 0; --n) {
      addByte(*p++);
    }
    const bool little = littleEndianHost();
    for (; n >= 8; n -= 8, p += 8) {
      std::uint64_t w;
      std::memcpy(&w, p, 8);
      mix(little ? w : byteSwap(w));
    }
    for (; n > 0; --n) {
      addByte(*p++);
    }
  }
  std::uint64_t value() {
    endBytes();
    std::uint64_t h = words_;
    for (const std::uint64_t lane : h_) {
      h = (h ^ lane) * 0x9E3779B97F4A7C15ull;
      h = h << 31 | h >> 33;
    }
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    return h ^ (h >> 29);
  }

 private:
  static std::uint64_t pair(const std::uint32_t* p) {
    return static_cast<std::uint64_t>(p[1]) << 32 | p[0];
  }
  void mix(std::uint64_t w) {
    std::uint64_t& h = h_[words_ & 3];
    const std::uint64_t x = (h ^ w) * 0x9E3779B97F4A7C15ull;
    h = x << 31 | x >> 33;
    ++words_;
  }
  void addByte(unsigned char b) {
    pending_ |= static_cast<std::uint64_t>(b) << (8 * used_);
    if (++used_ == 8) {
      endBytes();
    }
  }
  void endBytes() {
    if (used_ != 0) {
      const std::uint64_t w = pending_;
      pending_ = 0;
      used_ = 0;
      mix(w);
    }
  }
  std::uint64_t h_[4] = {0x452821E638D01377ull, 0xBE5466CF34E90C6Cull, 0xC0AC29B7C97C50DDull,
                         0x3F84D5B5B5470917ull};
  std::uint64_t words_ = 0, pending_ = 0;
  unsigned used_ = 0;
};

// Where each section of a version 2 snapshot starts, in bytes from the
// file's start, and where the file ends.
struct view_layout {
  std::uint64_t values = kHeaderBytes, strings = 0, marks = 0, outOffsets = 0, outTargets = 0,
                inOffsets = 0, inSources = 0, sums = 0, end = 0, blocks = 0, chunks = 0;
  // The words from `sums` on: block sums, chunk sums, their sum.
  std::uint64_t sumWords() const { return blocks * 3 + chunks + 1; }
};

// Block sums a chunk sum covers: those of 1024 blocks.
constexpr std::uint64_t kSumChunk = 3 * 1024;

// Given the 3 * blocks block sums at `sums`, writes the chunk sums and their
// sum after them.
inline void sealSums(std::uint64_t* sums, std::uint64_t blocks) {
  const std::uint64_t words = blocks * 3;
  const std::uint64_t chunks = (words + kSumChunk - 1) / kSumChunk;
  block_sum all;
  for (std::uint64_t c = 0; c < chunks; ++c) {
    block_sum chunk;
    for (std::uint64_t i = c * kSumChunk; i < std::min(words, (c + 1) * kSumChunk); ++i) {
      chunk.word(sums[i]);
    }
    sums[words + c] = chunk.value();
    all.word(sums[words + c]);
  }
  sums[words + chunks] = all.value();
}

inline std::uint64_t padded(std::uint64_t n) {
  return n + padding(n);
}

// The layout of a version 2 file with header h; false when it would not fit
// in 64 bits.
inline bool layoutOf(const snapshot_header& h, view_layout& L) {
  const std::uint64_t v = h.vertices, max = std::numeric_limits<std::uint64_t>::max() / 16;
  if (v > max || h.edges > max || h.valueBytes > max) {
    return false;
  }
  L.blocks = (v + (1u << kRowBlockBits) - 1) >> kRowBlockBits;
  L.chunks = (L.blocks * 3 + kSumChunk - 1) / kSumChunk;
  if (h.kind == kString) {
    L.strings = L.values + (v + 1) * 8;
    L.marks = L.strings + padded(h.valueBytes);
  } else {
    L.marks = L.values + padded(v * h.width);
  }
  L.outOffsets = L.marks + padded((v + 7) / 8);
  L.outTargets = L.outOffsets + (v + 1) * 8;
  L.inOffsets = L.outTargets + padded(h.edges * 4);
  L.inSources = L.inOffsets + (v + 1) * 8;
  L.sums = L.inSources + padded(h.edges * 4);
  L.end = L.sums + L.sumWords() * 8;
  return true;
}

// The sum of block [lo, hi) of rows with offsets o (whose lo..hi are checked)
// and targets t.
inline std::uint64_t rowBlockSum(const std::size_t* o, const std::uint32_t* t, std::size_t lo,
                                 std::size_t hi) {
  block_sum sum;
  for (std::size_t i = lo; i <= hi; ++i) {
    sum.word(o[i]);
  }
  sum.pairs(t + o[lo], o[hi] - o[lo]);
  return sum.value();
}

// The node-mark bytes of block [lo, hi) added to its sum.
inline void addMarks(block_sum& sum, const unsigned char* marks, std::size_t lo, std::size_t hi) {
  sum.bytes(marks + lo / 8, (hi + 7) / 8 - lo / 8);
}

template <class U>
std::uint64_t asWord(U x) {
  return static_cast<std::uint64_t>(static_cast<typename std::make_unsigned<U>::type>(x));
}

// The values of a view: V integers where they lie.
template <class S>
class value_column {
 public:
  void bind(const unsigned char* base, const view_layout& L, const snapshot_header&) {
    values_ = reinterpret_cast<const S*>(base + L.values);
  }
  // Block [lo, hi) of n: its words added to sum; ascending through hi.
  void check(block_sum& sum, std::size_t lo, std::size_t hi, std::size_t n) const {
    for (std::size_t i = lo; i < hi; ++i) {
      sum.word(asWord(values_[i]));
      if (i + 1 < n && !(values_[i] < values_[i + 1])) {
        notAscending();
      }
    }
  }
  // What check() adds for block [lo, hi) of values about to be written.
  static void sumOf(block_sum& sum, const std::vector<S>& values, std::size_t lo, std::size_t hi,
                    std::uint64_t&) {
    for (std::size_t i = lo; i < hi; ++i) {
      sum.word(asWord(values[i]));
    }
  }
  const S& value(std::size_t i) const { return values_[i]; }
  S copy(std::size_t i) const { return values_[i]; }
  // <0, 0, >0 as x is below, at or above value i.
  int compare(const S& x, std::size_t i) const { return x < values_[i] ? -1 : values_[i] < x; }

 private:
  const S* values_ = nullptr;
};

// The values of a view: strings made the first time each is asked for, kept
// in pages of pointers made as they are first needed.
template <>
class value_column<std::string> {
 public:
  value_column() = default;
  value_column(const value_column&) = delete;
  value_column& operator=(const value_column&) = delete;
  ~value_column() {
    for (std::size_t p = 0; p < pageCount_; ++p) {
      if (page* made = pages_[p].load(std::memory_order_relaxed)) {
        for (const std::atomic<const std::string*>& s : made->slots) {
          delete s.load(std::memory_order_relaxed);
        }
        delete made;
      }
    }
  }

  void bind(const unsigned char* base, const view_layout& L, const snapshot_header& h) {
    offsets_ = reinterpret_cast<const std::uint64_t*>(base + L.values);
    bytes_ = reinterpret_cast<const char*>(base + L.strings);
    size_ = h.valueBytes;
    pageCount_ = static_cast<std::size_t>((h.vertices >> kPageBits) + 1);
    pages_.reset(new std::atomic<page*>[pageCount_]);
    for (std::size_t p = 0; p < pageCount_; ++p) {
      pages_[p].store(nullptr, std::memory_order_relaxed);
    }
  }
  void check(block_sum& sum, std::size_t lo, std::size_t hi, std::size_t n) const {
    const std::uint64_t* o = offsets_;
    // Through the first of the next block, whose value the last of this one
    // is compared with.
    checkOffsets(o, lo, std::min(hi + 2, n + 1), n, size_, true, "the values");
    for (std::size_t i = lo; i <= hi; ++i) {
      sum.word(o[i]);
    }
    sum.bytes(bytes_ + o[lo], static_cast<std::size_t>(o[hi] - o[lo]));
    for (std::size_t i = lo; i + 1 < std::min(hi + 1, n); ++i) {
      const std::size_t a = static_cast<std::size_t>(o[i + 1] - o[i]);
      const std::size_t b = static_cast<std::size_t>(o[i + 2] - o[i + 1]);
      const int c = std::memcmp(bytes_ + o[i], bytes_ + o[i + 1], std::min(a, b));
      if (c > 0 || (c == 0 && a >= b)) {
        notAscending();
      }
    }
  }
  // offset: where value lo starts, moved on to where value hi starts.
  static void sumOf(block_sum& sum, const std::vector<std::string>& values, std::size_t lo,
                    std::size_t hi, std::uint64_t& offset) {
    for (std::size_t i = lo; i <= hi; ++i) {
      sum.word(offset);
      offset += i < hi ? values[i].size() : 0;
    }
    for (std::size_t i = lo; i < hi; ++i) {
      sum.bytes(values[i].data(), values[i].size());
    }
  }
  const std::string& value(std::size_t i) const {
    std::atomic<page*>& slot = pages_[i >> kPageBits];
    page* p = slot.load(std::memory_order_acquire);
    if (p == nullptr) {
      std::unique_ptr<page> made(new page());
      if (slot.compare_exchange_strong(p, made.get(), std::memory_order_acq_rel)) {
        p = made.release();
      }
    }
    std::atomic<const std::string*>& s = p->slots[i & (kPage - 1)];
    const std::string* made = s.load(std::memory_order_acquire);
    if (made == nullptr) {
      std::unique_ptr<const std::string> fresh(new std::string(copy(i)));
      if (s.compare_exchange_strong(made, fresh.get(), std::memory_order_acq_rel)) {
        made = fresh.release();
      }
    }
    return *made;
  }
  std::string copy(std::size_t i) const {
    return std::string(bytes_ + offsets_[i],
                       static_cast<std::size_t>(offsets_[i + 1] - offsets_[i]));
  }
  int compare(const std::string& x, std::size_t i) const {
    const std::size_t n = static_cast<std::size_t>(offsets_[i + 1] - offsets_[i]);
    const int c = std::memcmp(x.data(), bytes_ + offsets_[i], std::min(x.size(), n));
    return c != 0 ? c : x.size() < n ? -1 : x.size() > n;
  }

 private:
  static constexpr unsigned kPageBits = 6;
  static constexpr std::size_t kPage = std::size_t(1) << kPageBits;
  struct page {
    std::atomic<const std::string*> slots[kPage];
    page() {
      for (std::atomic<const std::string*>& s : slots) {
        s.store(nullptr, std::memory_order_relaxed);
      }
    }
  };
  const std::uint64_t* offsets_ = nullptr;
  const char* bytes_ = nullptr;
  std::uint64_t size_ = 0;
  std::size_t pageCount_ = 0;
  std::unique_ptr<std::atomic<page*>[]> pages_;
};

// A version 2 snapshot in memory of this machine's byte order, 8-byte
// aligned: the values of an index, and (rows()) its rows.
template <class S>
class snapshot_view : public external_values<S>,
                      public std::enable_shared_from_this<snapshot_view<S>> {
 public:
  // Checks what a question needs before its first block: the header, the
  // size, the block sums' own sum, the ends of every section. Throws
  // graph_io_error.
  static std::shared_ptr<snapshot_view> open(std::shared_ptr<const void> owner,
                                             const unsigned char* base, std::size_t size,
                                             const snapshot_header& h) {
    std::shared_ptr<snapshot_view> view(new snapshot_view());
    view->owner_ = std::move(owner);
    view->base_ = base;
    view->header_ = h;
    view_layout& L = view->layout_;
    if (!layoutOf(h, L) || size < L.end) {
      throw snapshotError("truncated: the header announces more bytes than the file holds");
    }
    if (size > L.end) {
      throw snapshotError("the file goes on after the snapshot's end");
    }
    view->n_ = static_cast<std::size_t>(h.vertices);
    view->sums_ = reinterpret_cast<const std::uint64_t*>(base + L.sums);
    block_sum all;
    for (std::uint64_t c = 0; c < L.chunks; ++c) {
      all.word(view->sums_[L.blocks * 3 + c]);
    }
    if (all.value() != view->sums_[L.blocks * 3 + L.chunks]) {
      throw snapshotError("corrupt: the sum of the block sums does not match");
    }
    view->checkPadding();
    view->column_.bind(base, L, h);
    view->marks_ = base + L.marks;
    if (h.vertices % 8 != 0 && (view->marks_[h.vertices / 8] >> (h.vertices % 8)) != 0) {
      throw snapshotError("malformed: node marks beyond the last vertex");
    }
    if (h.kind == kString) {
      const std::uint64_t* o = reinterpret_cast<const std::uint64_t*>(base + L.values);
      if (o[0] != 0 || o[h.vertices] != h.valueBytes) {
        badOffsets("the values");
      }
    }
    for (int side = 0; side < 2; ++side) {
      const std::size_t* o = view->offsets(side);
      if (o[0] != 0 || o[h.vertices] != h.edges) {
        badOffsets(sideName(side));
      }
    }
    view->ready_.reset(new std::atomic<unsigned char>[L.blocks * 3 + L.chunks]);
    for (std::uint64_t i = 0; i < L.blocks * 3 + L.chunks; ++i) {
      view->ready_[i].store(0, std::memory_order_relaxed);
    }
    return view;
  }

  // The rows, which keep this view alive.
  std::shared_ptr<const external_rows> rows() const {
    return std::make_shared<view_rows>(this->shared_from_this(), 0);
  }

  const S& value(std::uint32_t v) const override {
    touchValues(v >> kRowBlockBits);
    return column_.value(v);
  }
  S copy(std::uint32_t v) const override {
    touchValues(v >> kRowBlockBits);
    return column_.copy(v);
  }
  bool isNode(std::uint32_t v) const override {
    touchValues(v >> kRowBlockBits);
    return (marks_[v / 8] >> (v % 8) & 1) != 0;
  }
  std::uint32_t find(const S& x) const override {
    std::size_t lo = 0, hi = n_;
    while (lo < hi) {
      const std::size_t mid = lo + (hi - lo) / 2;
      touchValues(mid >> kRowBlockBits);
      const int c = column_.compare(x, mid);
      if (c == 0) {
        return static_cast<std::uint32_t>(mid);
      }
      if (c < 0) {
        hi = mid;
      } else {
        lo = mid + 1;
      }
    }
    return kNoVertex;
  }
  const std::vector<S>& all() const override {
    std::call_once(allMade_, [this] {
      std::vector<S> made;
      made.reserve(n_);
      for (std::size_t v = 0; v < n_; ++v) {
        touchValues(v >> kRowBlockBits);
        made.push_back(column_.copy(v));
      }
      all_.swap(made);
    });
    return all_;
  }

  // Checks every block.
  void touchAll() const {
    for (std::size_t b = 0; b < layout_.blocks; ++b) {
      touchValues(b);
      touchRows(0, b);
      touchRows(1, b);
    }
  }

 private:
  snapshot_view() = default;

  // The rows of the view as an index reads them: side outSide as out-rows.
  class view_rows : public external_rows {
   public:
    view_rows(std::shared_ptr<const snapshot_view> view, int outSide) : view_(std::move(view)) {
      outSide_ = outSide;
      vertices = static_cast<std::uint32_t>(view_->n_);
      edges = static_cast<std::size_t>(view_->header_.edges);
      outOffsets = view_->offsets(outSide);
      outTargets = view_->targets(outSide);
      inOffsets = view_->offsets(1 - outSide);
      inSources = view_->targets(1 - outSide);
      ready_[0] = view_->ready_.get() + view_->layout_.blocks;
      ready_[1] = view_->ready_.get() + view_->layout_.blocks * 2;
    }
    std::shared_ptr<const external_rows> reversed() const override {
      return std::make_shared<view_rows>(view_, 1 - outSide_);
    }

   private:
    void check(int side, std::size_t block) const override { view_->touchRows(side, block); }
    std::shared_ptr<const snapshot_view> view_;
  };

  static const char* sideName(int side) { return side == 0 ? "the out-edges" : "the in-edges"; }
  const std::size_t* offsets(int side) const {
    return reinterpret_cast<const std::size_t*>(
        base_ + (side == 0 ? layout_.outOffsets : layout_.inOffsets));
  }
  const std::uint32_t* targets(int side) const {
    return reinterpret_cast<const std::uint32_t*>(
        base_ + (side == 0 ? layout_.outTargets : layout_.inSources));
  }
  std::pair<std::size_t, std::size_t> blockRange(std::size_t block) const {
    const std::size_t lo = block << kRowBlockBits;
    return std::make_pair(lo, std::min(n_, lo + (std::size_t(1) << kRowBlockBits)));
  }
  // Sum k of a block, once the chunk that holds it is checked.
  std::uint64_t blockSum(std::size_t block, int k) const {
    const std::uint64_t c = block * 3 / kSumChunk;
    std::atomic<unsigned char>& ready = ready_[layout_.blocks * 3 + c];
    if (ready.load(std::memory_order_acquire) == 0) {
      const std::uint64_t words = layout_.blocks * 3;
      block_sum chunk;
      for (std::uint64_t i = c * kSumChunk; i < std::min(words, (c + 1) * kSumChunk); ++i) {
        chunk.word(sums_[i]);
      }
      if (chunk.value() != sums_[words + c]) {
        throw snapshotError("corrupt: the checksum of block sums " + std::to_string(c) +
                            " does not match");
      }
      ready.store(1, std::memory_order_release);
    }
    return sums_[block * 3 + static_cast<std::size_t>(k)];
  }
  static void mismatch(const char* what, std::size_t block) {
    throw snapshotError(std::string("corrupt: the checksum of ") + what + " of block " +
                        std::to_string(block) + " does not match");
  }

  void touchValues(std::size_t block) const {
    std::atomic<unsigned char>& ready = ready_[block];
    if (ready.load(std::memory_order_acquire) != 0) {
      return;
    }
    const std::pair<std::size_t, std::size_t> r = blockRange(block);
    block_sum sum;
    column_.check(sum, r.first, r.second, n_);
    addMarks(sum, marks_, r.first, r.second);
    if (sum.value() != blockSum(block, 0)) {
      mismatch("the values", block);
    }
    ready.store(1, std::memory_order_release);
  }

  void touchRows(int side, std::size_t block) const {
    std::atomic<unsigned char>& ready = ready_[layout_.blocks * (1 + side) + block];
    if (ready.load(std::memory_order_acquire) != 0) {
      return;
    }
    const std::pair<std::size_t, std::size_t> r = blockRange(block);
    const std::size_t* o = offsets(side);
    const std::uint32_t* t = targets(side);
    checkOffsets(o, r.first + 1, r.second + 1, n_, header_.edges, false, sideName(side));
    for (std::size_t v = r.first; v < r.second; ++v) {
      for (std::size_t e = o[v]; e < o[v + 1]; ++e) {
        if (t[e] >= n_ || (e > o[v] && t[e] <= t[e - 1])) {
          throw snapshotError(std::string("malformed: ") + sideName(side) + " of vertex " +
                              std::to_string(v) + " are not strictly ascending vertex numbers");
        }
      }
    }
    if (rowBlockSum(o, t, r.first, r.second) != blockSum(block, 1 + side)) {
      mismatch(sideName(side), block);
    }
    ready.store(1, std::memory_order_release);
  }

  // The zero bytes that end each section short of a multiple of 8.
  void checkPadding() const {
    const view_layout& L = layout_;
    const std::uint64_t ends[4][2] = {
        {header_.kind == kString ? L.strings + header_.valueBytes
                                 : L.values + header_.vertices * header_.width,
         L.marks},
        {L.marks + (header_.vertices + 7) / 8, L.outOffsets},
        {L.outTargets + header_.edges * 4, L.inOffsets},
        {L.inSources + header_.edges * 4, L.sums}};
    for (const auto& span : ends) {
      for (std::uint64_t i = span[0]; i < span[1]; ++i) {
        if (base_[i] != 0) {
          throw snapshotError("corrupt: padding between sections is not zero");
        }
      }
    }
  }

  std::shared_ptr<const void> owner_;
  const unsigned char* base_ = nullptr;
  snapshot_header header_;
  view_layout layout_;
  std::size_t n_ = 0;
  const std::uint64_t* sums_ = nullptr;
  const unsigned char* marks_ = nullptr;
  value_column<S> column_;
  // A flag a block: the values, then the out-rows, then the in-rows; then a
  // flag a chunk of block sums.
  std::unique_ptr<std::atomic<unsigned char>[]> ready_;
  mutable std::once_flag allMade_;
  mutable std::vector<S> all_;
};

// The rows of an index as arrays: side 0 the out-rows, side 1 the in-rows
// (every block of external rows checked first).
struct raw_rows {
  const std::size_t* offsets[2];
  const std::uint32_t* targets[2];
  explicit raw_rows(const adjacency& rows) {
    if (const external_rows* x = rows.external.get()) {
      x->touchAll();
      offsets[0] = x->outOffsets;
      offsets[1] = x->inOffsets;
      targets[0] = x->outTargets;
      targets[1] = x->inSources;
    } else {
      offsets[0] = rows.outOffsets.data();
      offsets[1] = rows.inOffsets.data();
      targets[0] = rows.outTargets.data();
      targets[1] = rows.inSources.data();
    }
  }
};

// Writes the version 2 snapshot of an index given by its parts: its values,
// its node marks as the file holds them, and its rows (both sides).
template <class S, class Sink>
void writeMappable(Sink& sink, const std::vector<S>& values,
                   const std::vector<unsigned char>& marks, const adjacency& rows, bool foreign) {
  const std::size_t n = values.size();
  const raw_rows raw(rows);
  const std::size_t blocks = (n + (1u << kRowBlockBits) - 1) >> kRowBlockBits;
  std::vector<std::uint64_t> sums(blocks * 3 + (blocks * 3 + kSumChunk - 1) / kSumChunk + 1);
  std::uint64_t offset = 0;
  for (std::size_t b = 0; b < blocks; ++b) {
    const std::size_t lo = b << kRowBlockBits;
    const std::size_t hi = std::min(n, lo + (std::size_t(1) << kRowBlockBits));
    block_sum sum;
    value_column<S>::sumOf(sum, values, lo, hi, offset);
    addMarks(sum, marks.data(), lo, hi);
    sums[b * 3] = sum.value();
    for (int side = 0; side < 2; ++side) {
      sums[b * 3 + 1 + side] = rowBlockSum(raw.offsets[side], raw.targets[side], lo, hi);
    }
  }
  sealSums(sums.data(), blocks);

  snapshot_writer<Sink> w(sink, foreign);
  w.raw(kSnapshotMagic, 8);
  w.integer(kMappedVersion);
  w.integer(kByteOrderMark);
  const unsigned char kind[8] = {snapshot_value<S>::kind, snapshot_value<S>::width,
                                 static_cast<unsigned char>(kRowBlockBits)};
  w.raw(kind, 8);
  w.integer(static_cast<std::uint64_t>(n));
  w.integer(static_cast<std::uint64_t>(rows.countEdges()));
  w.integer(value_section<S>::bytes(values));
  w.integer(std::uint64_t(0));
  w.checksum();
  value_section<S>::write(w, values);
  w.raw(marks.data(), marks.size());
  w.pad();
  for (int side = 0; side < 2; ++side) {
    for (std::size_t i = 0; i <= n; ++i) {
      w.integer(static_cast<std::uint64_t>(raw.offsets[side][i]));
    }
    for (std::size_t e = 0; e < rows.countEdges(); ++e) {
      w.integer(raw.targets[side][e]);
    }
    w.pad();
  }
  for (const std::uint64_t sum : sums) {
    w.integer(sum);
  }
  w.flush();
}

// Turns the integers of a version 2 snapshot in memory (words, the file's
// bytes) to the other byte order.
inline void turnSections(unsigned char* base, const view_layout& L, const snapshot_header& h) {
  if (h.kind == kString) {
    swapEach(base + L.values, static_cast<std::size_t>(h.vertices + 1), 8);
  } else {
    swapEach(base + L.values, static_cast<std::size_t>(h.vertices), h.width);
  }
  const std::uint64_t rows[2][2] = {{L.outOffsets, L.outTargets}, {L.inOffsets, L.inSources}};
  for (const auto& side : rows) {
    swapEach(base + side[0], static_cast<std::size_t>(h.vertices + 1), 8);
    swapEach(base + side[1], static_cast<std::size_t>(h.edges), 4);
  }
  swapEach(base + L.sums, static_cast<std::size_t>(L.sumWords()), 8);
}

// Reads the rest of a version 2 snapshot whose header h was read: into words
// of memory, the header's 64 bytes left zero, turned to this machine's byte
// order. Memory grows only as bytes arrive.
template <class Source>
std::shared_ptr<std::vector<std::uint64_t>> readMappable(snapshot_reader<Source>& r,
                                                         const snapshot_header& h, bool swap,
                                                         view_layout& L) {
  if (!layoutOf(h, L) || L.end - kHeaderBytes > r.left()) {
    throw snapshotError("truncated: the header announces more bytes than the file holds");
  }
  const std::uint64_t words = L.end / 8;
  if (words > std::numeric_limits<std::size_t>::max()) {
    throw snapshotError("too large for this machine");
  }
  std::shared_ptr<std::vector<std::uint64_t>> bytes =
      std::make_shared<std::vector<std::uint64_t>>(kHeaderBytes / 8, 0);
  std::uint64_t done = kHeaderBytes / 8;
  while (done < words) {
    const std::uint64_t step = std::min(words - done, std::max<std::uint64_t>(done, 1 << 13));
    bytes->resize(static_cast<std::size_t>(done + step));
    r.exact(bytes->data() + done, static_cast<std::size_t>(step * 8), "the snapshot");
    done += step;
  }
  if (swap) {
    turnSections(reinterpret_cast<unsigned char*>(bytes->data()), L, h);
  }
  return bytes;
}

}  // namespace detail
}  // namespace v1
}  // namespace graph_container

#endif  // GRAPH_CONTAINER_DETAIL_SNAPSHOT_VIEW_H_
