// graph_container/snapshot.h
//
// A graph_index<T> saved as a binary snapshot and loaded back, for a graph
// that is queried all day but changes seldom: loading costs about as much as
// reading the file's bytes, where the text edge list is parsed value by value.
//
//   graph_index<std::string> ix = readIndex<std::string>(text);
//   saveIndex("deps.gix", ix);
//   graph_index<std::string> again = loadIndex<std::string>("deps.gix");
//
// Values of any integer type but bool, and std::string. The format (version
// 2, laid out in detail/snapshot_view.h; version 1, in
// detail/snapshot_format.h, is still read) starts with the 8 bytes of
// `snapshot_magic`, then a version, the writer's byte order, the kind and
// width of the values, the counts and a checksum of the header; then the
// values, which vertices are nodes, the out-edge rows, the in-edge rows, and
// a checksum of each block of 64 vertices. A file written on a machine of
// the other byte order is read exactly. Every array is one an index reads as
// it is, so that openIndex reads a snapshot where it lies (a mapping of the
// file): a question then reads the blocks it needs, each checked when first
// read.
//
// Loading checks everything before it trusts it: the magic number, the
// version, the value type, each size against the bytes that remain (so that
// no file makes it allocate more than its bytes can fill; on a stream that
// cannot seek, memory grows only as bytes arrive), the checksums,
// and the structure the index relies on (values strictly ascending, rows
// strictly ascending within range, in-rows that are the out-rows turned
// around). Whatever is wrong, it throws graph_io_error (see
// <graph_container/io.h>), line() 0, what() starting with "snapshot: " and
// saying what is wrong: never undefined behaviour.
//
// Functions
//   saveIndex(out, ix)      writes the snapshot of ix to a binary stream
//   saveIndex(path, ix)     to a file, created or replaced whole
//   loadIndex<T>(in)        reads one snapshot from a binary stream
//   loadIndex<T>(path)      from a file, which must hold exactly one
//   openIndex<T>(data, size, owner)
//                           the snapshot in memory, read where it lies
//   snapshot_magic          the first 8 bytes of every snapshot

#ifndef GRAPH_CONTAINER_SNAPSHOT_H_
#define GRAPH_CONTAINER_SNAPSHOT_H_

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <istream>
#include <memory>
#if defined(__has_include) && __cplusplus >= 201703L
#if __has_include(<filesystem>)
#include <filesystem>
#include <system_error>
#define GRAPH_CONTAINER_HAS_FILESYSTEM 1
#endif
#endif
#if !defined(GRAPH_CONTAINER_HAS_FILESYSTEM)
#define GRAPH_CONTAINER_HAS_FILESYSTEM 0
#endif
#include <algorithm>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "graph_container/detail/prebuilt.h"
#include "graph_container/detail/snapshot_format.h"
#include "graph_container/detail/snapshot_view.h"
#include "graph_container/index.h"
#include "graph_container/io_error.h"

namespace graph_container {
inline namespace v1 {

// The first 8 bytes of every snapshot, for a program that tells a snapshot
// from text by its start: "\x89GIX\r\n\x1a\n" (a byte that no text
// starts with, a name, and the line endings and end-of-file mark that a
// transfer in text mode would change).
static constexpr const char (&snapshot_magic)[9] = detail::kSnapshotMagic;

// saveIndex()
//
// Writes the snapshot of ix to `out`, which should be opened in binary mode;
// returns out. O(V + E) and the bytes of the values. Errors show in the
// state of `out`, as with any stream output.
template <class T>
std::ostream& saveIndex(std::ostream& out, const graph_index<T>& ix);

// Writes the snapshot of ix to the file at `path`, created or replaced.
// Throws graph_io_error with the path and the system's reason when the file
// cannot be opened or written to the end. In C++17 and later, a regular file
// is replaced whole or not at all: the snapshot is written to a new file
// beside it, which takes its place (keeping its permissions; a symbolic link
// is followed, and its target replaced) only once written and closed, so
// that a failure partway (a full disk) leaves the old file as it was. A
// device or a pipe, and any path in earlier standards, is written in place.
template <class T>
void saveIndex(const std::string& path, const graph_index<T>& ix);

// loadIndex()
//
// Reads one snapshot from `in` (opened in binary mode), leaving `in` just
// after it, and returns the index it holds. Throws graph_io_error for a
// stream that fails, bytes that are not a snapshot of T values, or a
// damaged or malformed one; then `in` is left where the reading stopped.
// O(bytes + E); memory: the file's bytes, which a version 2 index reads as
// they lie once they are checked (values() makes the values then, once),
// or, for version 1, the index, plus the out-edge rows and the strings'
// bytes while it is built.
template <class T>
graph_index<T> loadIndex(std::istream& in);

// The index held by the file at `path`, which must hold one snapshot and
// nothing after it. Throws graph_io_error as above, with the path.
template <class T>
graph_index<T> loadIndex(const std::string& path);

// openIndex()
//
// The index of the snapshot in the `size` bytes at `data`, read where they
// lie: a mapping of the file, say, which `owner` keeps (its deleter unmaps
// it) as long as the index or a copy of it lives. Opening checks the header,
// the size and the sum of the blocks' checksums, O(V / 64K); each block of
// 64 vertices (its values, node marks, out-rows, in-rows) is checked the
// first time the index reads it: its checksum, and offsets, vertex numbers
// and order. So a question that touches a few values reads a few blocks, and
// a damaged block throws graph_io_error (what() starting "snapshot: ") from
// the member or function that first reads it, never a wrong answer. The
// bytes must not change while the index lives: a block already checked is
// not checked again. A version 1 snapshot, or one of the other byte order or
// not 8-byte aligned, is read into memory of the index's own (version 1
// whole, as loadIndex does). Throws graph_io_error as loadIndex does.
template <class T>
graph_index<T> openIndex(const void* data, std::size_t size, std::shared_ptr<const void> owner);

// ---------------------------------------------------------------------------
// Implementation.

namespace detail {

// Reads bytes in memory.
class memory_source {
 public:
  memory_source(const void* data, std::size_t size)
      : at_(static_cast<const unsigned char*>(data)), left_(size) {}
  std::size_t read(void* p, std::size_t n) {
    const std::size_t got = static_cast<std::size_t>(std::min<std::uint64_t>(n, left_));
    if (got > 0) {
      std::memcpy(p, at_, got);
    }
    at_ += got;
    left_ -= got;
    return got;
  }
  std::uint64_t left() const { return left_; }

 private:
  const unsigned char* at_;
  std::uint64_t left_;
};

template <class T>
struct index_snapshot {
  static_assert(snapshot_value<T>::supported,
                "saveIndex, loadIndex, openIndex: values must be of an integer type (not bool) "
                "or std::string");

  template <class Sink>
  static void save(Sink& sink, const graph_index<T>& ix, bool foreign,
                   std::uint32_t version = kMappedVersion) {
    if (version == 1) {
      std::vector<bool> isNode(ix.size());
      for (const vertex v : ix.allVertices()) {
        isNode[v.number()] = ix.isNode(v);
      }
      writeSnapshot(sink, ix.values(), isNode, rowsOf(ix), foreign);
      return;
    }
    std::vector<unsigned char> marks((ix.size() + 7) / 8, 0);
    for (const vertex v : ix.allVertices()) {
      marks[v.number() / 8] = static_cast<unsigned char>(
          marks[v.number() / 8] | (ix.isNode(v) ? 1u << v.number() % 8 : 0u));
    }
    writeMappable(sink, ix.values(), marks, rowsOf(ix), foreign);
  }

  // The whole snapshot from a source, checked through.
  template <class Source>
  static graph_index<T> load(Source& source) {
    snapshot_reader<Source> r(source);
    snapshot_header h;
    const bool swap = readHeader(r, h, snapshot_value<T>::kind, snapshot_value<T>::width);
    if (h.version == 1) {
      return loadVersion1(r, h, swap);
    }
    view_layout layout;
    const std::shared_ptr<std::vector<std::uint64_t>> bytes = readMappable(r, h, swap, layout);
    return checkedWhole(viewOf(bytes, bytes->data(), layout.end, h));
  }

  // The snapshot in memory, read where it lies when it can be.
  static graph_index<T> open(const void* data, std::size_t size,
                             std::shared_ptr<const void> owner) {
    memory_source source(data, size);
    snapshot_reader<memory_source> r(source);
    snapshot_header h;
    const bool swap = readHeader(r, h, snapshot_value<T>::kind, snapshot_value<T>::width);
    if (h.version == 1) {
      graph_index<T> ix = loadVersion1(r, h, swap);
      if (source.left() != 0) {
        throw snapshotError("the file goes on after the snapshot's end");
      }
      return ix;
    }
    if (!swap && sizeof(std::size_t) == 8 && reinterpret_cast<std::uintptr_t>(data) % 8 == 0) {
      return externalIndex(viewOf(std::move(owner), data, size, h));
    }
    view_layout layout;
    const std::shared_ptr<std::vector<std::uint64_t>> bytes = readMappable(r, h, swap, layout);
    if (source.left() != 0) {
      throw snapshotError("the file goes on after the snapshot's end");
    }
    return externalIndex(viewOf(bytes, bytes->data(), layout.end, h));
  }

 private:
  template <class Source>
  static graph_index<T> loadVersion1(snapshot_reader<Source>& r, const snapshot_header& h,
                                     bool swap) {
    csr_arrays<T> arrays;
    std::vector<bool> isNode;
    readVersion1(r, h, swap, arrays, isNode);
    return index_access::fromArrays<T>(std::move(arrays), std::move(isNode));
  }

  static std::shared_ptr<const snapshot_view<T>> viewOf(std::shared_ptr<const void> owner,
                                                        const void* data, std::uint64_t size,
                                                        const snapshot_header& h) {
    return snapshot_view<T>::open(std::move(owner), static_cast<const unsigned char*>(data),
                                  static_cast<std::size_t>(size), h);
  }

  static graph_index<T> externalIndex(const std::shared_ptr<const snapshot_view<T>>& view) {
    return index_access::external<T>(view, view->rows());
  }

  // The index of a view held in memory the index owns, every block
  // checked, and the in-rows checked to be the out-rows turned around: the
  // sources of each vertex's in-row, ascending, are the vertices whose
  // out-rows name it, met in that order by a walk of the out-rows. O(E).
  static graph_index<T> checkedWhole(const std::shared_ptr<const snapshot_view<T>>& view) {
    graph_index<T> ix = externalIndex(view);
    view->touchAll();
    const raw_rows raw(rowsOf(ix));
    const std::size_t n = ix.size();
    std::vector<std::size_t> next(raw.offsets[1], raw.offsets[1] + n);
    for (std::size_t u = 0; u < n; ++u) {
      for (std::size_t e = raw.offsets[0][u]; e < raw.offsets[0][u + 1]; ++e) {
        const std::uint32_t w = raw.targets[0][e];
        if (next[w] == raw.offsets[1][w + 1] || raw.targets[1][next[w]] != u) {
          throw snapshotError("malformed: the in-edges are not the out-edges turned around");
        }
        ++next[w];
      }
    }
    return ix;
  }
};

// Writes to a std::ostream.
struct stream_sink {
  std::ostream& out;
  void operator()(const char* p, std::size_t n) {
    if (out) {
      out.write(p, static_cast<std::streamsize>(n));
    }
  }
};

// Writes to a C file, remembering the first failure's errno.
struct file_sink {
  explicit file_sink(std::FILE* f) : file(f) {}
  std::FILE* file;
  int error = 0;
  void operator()(const char* p, std::size_t n) {
    if (error == 0 && std::fwrite(p, 1, n, file) != n) {
      error = errno != 0 ? errno : EIO;
    }
  }
};

// Reads a C file whose size is known.
class file_source {
 public:
  static constexpr std::uint64_t kUnknown = stream_source::kUnknown;
  explicit file_source(std::FILE* file) : file_(file) {
    if (std::fseek(file_, 0, SEEK_END) == 0) {
      const long end = std::ftell(file_);
      left_ = end >= 0 ? static_cast<std::uint64_t>(end) : kUnknown;
    }
    std::rewind(file_);
  }
  std::size_t read(void* p, std::size_t n) {
    const std::size_t got = std::fread(p, 1, n, file_);
    if (got < n && std::ferror(file_)) {
      error = errno != 0 ? errno : EIO;
      throw snapshotError(std::string("cannot read: ") + std::strerror(error));
    }
    left_ -= left_ == kUnknown ? 0 : got;
    return got;
  }
  std::uint64_t left() const { return left_; }
  int error = 0;

 private:
  std::FILE* file_;
  std::uint64_t left_ = kUnknown;
};

// Closes a C file when it goes.
struct file_closer {
  std::FILE* file;
  ~file_closer() {
    if (file != nullptr) {
      std::fclose(file);
    }
  }
};

inline graph_io_error pathError(const std::string& path, const std::string& reason) {
  return graph_io_error(0, path + ": " + reason);
}

// A file written whole or not at all. Where <filesystem> is at hand, the
// bytes go to a new file beside the one `path` names (through symbolic
// links), which takes its place, with its permissions, only at commit(), once
// every byte is written and the file is closed: a failure partway leaves the
// old file as it was. Dropped uncommitted, the new file is removed. A path
// that names something other than a regular file (a device, a pipe), and
// every path without <filesystem>, is written in place.
class replacing_file {
 public:
  explicit replacing_file(const std::string& path) : path_(path) {
#if GRAPH_CONTAINER_HAS_FILESYSTEM
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path target = fs::weakly_canonical(fs::path(path), error);
    const fs::file_status old = error ? fs::file_status() : fs::status(target, error);
    if (!error &&
        (old.type() == fs::file_type::regular || old.type() == fs::file_type::not_found)) {
      target_ = target.string();
      keep_ = old.type() == fs::file_type::regular;
      permissions_ = old.permissions();
      // A name no other file has: "x" refuses one that exists.
      for (unsigned attempt = 0; attempt < 100 && file_ == nullptr; ++attempt) {
        temp_ = target_ + ".tmp" + std::to_string(reinterpret_cast<std::uintptr_t>(this) % 100000) +
                "-" + std::to_string(attempt);
        errno = 0;
        file_ = std::fopen(temp_.c_str(), "wbx");
        if (file_ == nullptr && errno != EEXIST) {
          break;
        }
      }
      if (file_ == nullptr) {
        temp_.clear();
        throw pathError(path_, std::strerror(errno != 0 ? errno : EIO));
      }
      return;
    }
#endif
    file_ = std::fopen(path.c_str(), "wb");
    if (file_ == nullptr) {
      throw pathError(path_, std::strerror(errno));
    }
  }
  ~replacing_file() {
    if (file_ != nullptr) {
      std::fclose(file_);
    }
    if (!temp_.empty()) {
      std::remove(temp_.c_str());
    }
  }
  replacing_file(const replacing_file&) = delete;
  replacing_file& operator=(const replacing_file&) = delete;

  std::FILE* file() const {
    return file_;
  }

  // Closes the file and puts it in place; throws graph_io_error with the
  // path and the system's reason for `error` (an errno of the writing, 0 for
  // none) or for what fails here, the old file then left as it was.
  void commit(int error) {
    std::FILE* file = file_;
    file_ = nullptr;
    errno = 0;
    if (std::fclose(file) != 0 && error == 0) {
      error = errno != 0 ? errno : EIO;
    }
#if GRAPH_CONTAINER_HAS_FILESYSTEM
    if (error == 0 && !temp_.empty()) {
      namespace fs = std::filesystem;
      std::error_code failed;
      if (keep_) {
        fs::permissions(temp_, permissions_, failed);
      }
      if (!failed) {
        fs::rename(temp_, target_, failed);
      }
      if (failed) {
        throw pathError(path_, failed.message());
      }
      temp_.clear();
    }
#endif
    if (error != 0) {
      throw pathError(path_, std::strerror(error));
    }
  }

 private:
  std::string path_, target_, temp_;  // temp_: the new file, while it is there
  std::FILE* file_ = nullptr;
#if GRAPH_CONTAINER_HAS_FILESYSTEM
  bool keep_ = false;  // the old file's permissions
  std::filesystem::perms permissions_ = std::filesystem::perms::none;
#endif
};

}  // namespace detail

template <class T>
std::ostream& saveIndex(std::ostream& out, const graph_index<T>& ix) {
  detail::stream_sink sink{out};
  detail::index_snapshot<T>::save(sink, ix, false);
  return out;
}

template <class T>
void saveIndex(const std::string& path, const graph_index<T>& ix) {
  detail::replacing_file file(path);
  detail::file_sink sink{file.file()};
  detail::index_snapshot<T>::save(sink, ix, false);
  file.commit(sink.error);
}

template <class T>
graph_index<T> loadIndex(std::istream& in) {
  detail::stream_source source(in);
  return detail::index_snapshot<T>::load(source);
}

template <class T>
graph_index<T> openIndex(const void* data, std::size_t size, std::shared_ptr<const void> owner) {
  return detail::index_snapshot<T>::open(data, size, std::move(owner));
}

template <class T>
graph_index<T> loadIndex(const std::string& path) {
  detail::file_closer closer{std::fopen(path.c_str(), "rb")};
  if (closer.file == nullptr) {
    throw detail::pathError(path, std::strerror(errno));
  }
  detail::file_source source(closer.file);
  try {
    graph_index<T> ix = detail::index_snapshot<T>::load(source);
    char extra;
    if (std::fread(&extra, 1, 1, closer.file) != 0) {
      throw detail::snapshotError("the file goes on after the snapshot's end");
    }
    return ix;
  } catch (const graph_io_error& e) {
    throw detail::pathError(path, e.what());
  }
}

}  // namespace v1
}  // namespace graph_container

#if defined(GRAPH_CONTAINER_EXTERN_TEMPLATE)
// Compiled once, in graph_container::compiled (detail/prebuilt.h).
namespace graph_container {
inline namespace v1 {
GRAPH_CONTAINER_EXTERN_TEMPLATE std::ostream& saveIndex(std::ostream&,
                                                        const graph_index<std::string>&);
GRAPH_CONTAINER_EXTERN_TEMPLATE void saveIndex(const std::string&, const graph_index<std::string>&);
GRAPH_CONTAINER_EXTERN_TEMPLATE graph_index<std::string> loadIndex<std::string>(std::istream&);
GRAPH_CONTAINER_EXTERN_TEMPLATE graph_index<std::string> loadIndex<std::string>(const std::string&);
GRAPH_CONTAINER_EXTERN_TEMPLATE graph_index<std::string> openIndex<std::string>(
    const void*, std::size_t, std::shared_ptr<const void>);
}  // namespace v1
}  // namespace graph_container
#endif

#endif  // GRAPH_CONTAINER_SNAPSHOT_H_
