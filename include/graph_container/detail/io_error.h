// Internal: graph_io_error, shared by <graph_container/io.h> and
// <graph_container/snapshot.h>, which document it.

#ifndef GRAPH_CONTAINER_DETAIL_IO_ERROR_H_
#define GRAPH_CONTAINER_DETAIL_IO_ERROR_H_

#include <cstddef>
#include <stdexcept>
#include <string>

namespace graph_container {
inline namespace v1 {

// graph_io_error
//
// What readEdges, readIndex and loadIndex throw for input they cannot read.
// For a line of bad text, what() is "line N: " and the reason, and line() is
// N, counted from 1; for a stream that cannot be read at all, and for a
// snapshot, what() is the reason and line() is 0.
class graph_io_error : public std::runtime_error {
 public:
  graph_io_error(std::size_t line, const std::string& reason)
      : std::runtime_error(line == 0 ? reason : "line " + std::to_string(line) + ": " + reason),
        line_(line) {}
  std::size_t line() const noexcept { return line_; }

 private:
  std::size_t line_;
};

}  // namespace v1
}  // namespace graph_container

#endif  // GRAPH_CONTAINER_DETAIL_IO_ERROR_H_
