// graph_container/io_error.h
//
// graph_io_error: the exception that the readers of <graph_container/io.h>
// and the snapshots of <graph_container/snapshot.h> throw for input they
// cannot read, with the line where it went wrong. Both headers include this
// one; include it alone to catch the error where neither is needed.
//
//   try {
//     graph<std::string> g = readEdges<std::string>(in);
//   } catch (const graph_io_error& e) {
//     std::cerr << "deps.txt: " << e.what() << '\n';  // "line 3: ..."
//   }
//
// Types
//   graph_io_error          a std::runtime_error with line()

#ifndef GRAPH_CONTAINER_IO_ERROR_H_
#define GRAPH_CONTAINER_IO_ERROR_H_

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

#endif  // GRAPH_CONTAINER_IO_ERROR_H_
