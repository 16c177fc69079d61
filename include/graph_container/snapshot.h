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
// 1, laid out in detail/snapshot_format.h) starts with the 8 bytes of
// `snapshot_magic`, then a version, the writer's byte order, the kind and
// width of the values, the counts and a checksum of the header; then the
// values, which vertices are nodes, the out-edge rows and a checksum of
// them. A file written on a machine of the other byte order is read exactly.
//
// Loading checks everything before it trusts it: the magic number, the
// version, the value type, each size against the bytes that remain (so that
// no file makes it allocate more than its bytes can fill; on a stream that
// cannot seek, memory grows only as bytes arrive), both checksums,
// and the structure the index relies on (values strictly ascending, rows
// strictly ascending within range). Whatever is wrong, it throws
// graph_io_error (see <graph_container/io.h>), line() 0, what() starting with
// "snapshot: " and saying what is wrong: never undefined behaviour.
//
// Functions
//   saveIndex(out, ix)      writes the snapshot of ix to a binary stream
//   saveIndex(path, ix)     to a file, created or replaced
//   loadIndex<T>(in)        reads one snapshot from a binary stream
//   loadIndex<T>(path)      from a file, which must hold exactly one
//   snapshot_magic          the first 8 bytes of every snapshot

#ifndef GRAPH_CONTAINER_SNAPSHOT_H_
#define GRAPH_CONTAINER_SNAPSHOT_H_

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <istream>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "graph_container/detail/io_error.h"
#include "graph_container/detail/prebuilt.h"
#include "graph_container/detail/snapshot_format.h"
#include "graph_container/index.h"

namespace graph_container {

// saveIndex()
//
// Writes the snapshot of ix to `out`, which should be opened in binary mode;
// returns out. O(V + E) and the bytes of the values. Errors show in the
// state of `out`, as with any stream output.
template <class T>
std::ostream& saveIndex(std::ostream& out, const graph_index<T>& ix);

// Writes the snapshot of ix to the file at `path`, created or replaced.
// Throws graph_io_error with the path and the system's reason when the file
// cannot be opened or written to the end.
template <class T>
void saveIndex(const std::string& path, const graph_index<T>& ix);

// loadIndex()
//
// Reads one snapshot from `in` (opened in binary mode), leaving `in` just
// after it, and returns the index it holds. Throws graph_io_error for a
// stream that fails, bytes that are not a snapshot of T values, or a
// damaged or malformed one; then `in` is left where the reading stopped.
// O(bytes + E), plus O(V log V) for strings; memory: the index, plus the
// out-edge rows and the strings' bytes once more while it is built.
template <class T>
graph_index<T> loadIndex(std::istream& in);

// The index held by the file at `path`, which must hold one snapshot and
// nothing after it. Throws graph_io_error as above, with the path.
template <class T>
graph_index<T> loadIndex(const std::string& path);

// ---------------------------------------------------------------------------
// Implementation.

namespace detail {

template <class T>
struct index_snapshot {
  static_assert(snapshot_value<T>::supported,
                "saveIndex, loadIndex: values must be of an integer type (not bool) or "
                "std::string");

  template <class Sink>
  static void save(Sink& sink, const graph_index<T>& ix, bool foreign) {
    std::vector<bool> isNode(ix.size());
    for (const vertex v : ix.allVertices()) {
      isNode[v.number()] = ix.isNode(v);
    }
    writeSnapshot(sink, ix.values(), isNode, rowsOf(ix), foreign);
  }

  template <class Source>
  static graph_index<T> load(Source& source) {
    csr_arrays<T> arrays;
    std::vector<bool> isNode;
    readSnapshot(source, arrays, isNode);
    return graph_index<T>(std::move(arrays), std::move(isNode));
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

}  // namespace detail

template <class T>
std::ostream& saveIndex(std::ostream& out, const graph_index<T>& ix) {
  detail::stream_sink sink{out};
  detail::index_snapshot<T>::save(sink, ix, false);
  return out;
}

template <class T>
void saveIndex(const std::string& path, const graph_index<T>& ix) {
  detail::file_closer closer{std::fopen(path.c_str(), "wb")};
  if (closer.file == nullptr) {
    throw detail::pathError(path, std::strerror(errno));
  }
  detail::file_sink sink{closer.file};
  detail::index_snapshot<T>::save(sink, ix, false);
  std::FILE* file = closer.file;
  closer.file = nullptr;
  errno = 0;
  if (std::fclose(file) != 0 && sink.error == 0) {
    sink.error = errno != 0 ? errno : EIO;
  }
  if (sink.error != 0) {
    throw detail::pathError(path, std::strerror(sink.error));
  }
}

template <class T>
graph_index<T> loadIndex(std::istream& in) {
  detail::stream_source source(in);
  return detail::index_snapshot<T>::load(source);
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

}  // namespace graph_container

#if defined(GRAPH_CONTAINER_EXTERN_TEMPLATE)
// Compiled once, in graph_container::compiled (detail/prebuilt.h).
namespace graph_container {
GRAPH_CONTAINER_EXTERN_TEMPLATE std::ostream& saveIndex(std::ostream&,
                                                        const graph_index<std::string>&);
GRAPH_CONTAINER_EXTERN_TEMPLATE void saveIndex(const std::string&, const graph_index<std::string>&);
GRAPH_CONTAINER_EXTERN_TEMPLATE graph_index<std::string> loadIndex<std::string>(std::istream&);
GRAPH_CONTAINER_EXTERN_TEMPLATE graph_index<std::string> loadIndex<std::string>(const std::string&);
}  // namespace graph_container
#endif

#endif  // GRAPH_CONTAINER_SNAPSHOT_H_
