// build_order: prints an order in which things can be built.
//
//   build_order [--dot] [FILE]
//
// Reads an edge list (graph_io.h's format) from FILE, or from standard input
// without one or with "-", where the line "a b" means that a comes before b
// and a line with one value names a value that nothing constrains. Prints
// every value, one a line, in the lexicographically smallest order that puts
// each value after all that must come before it. With --dot, prints the
// graph as a Graphviz picture instead.
//
// Exit status: 0 on success; 1 when the input has a cycle, which is printed
// to standard error as "cycle: a -> b -> c -> a"; 2 for a wrong command line,
// input that cannot be read ("build_order: NAME: line N: reason"), a file
// that cannot be opened or read ("build_order: NAME: reason", the system's
// reason), or output that cannot be written ("build_order: write error:
// reason").

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <sstream>
#include <streambuf>
#include <string>

#include "graph_algorithms.h"
#include "graph_io.h"

namespace {

const char* const kProgram = "build_order";

// Reads a file descriptor with read(2). A failed read records errno and
// throws, so that the stream reports it (badbit) rather than a short file.
class fd_input : public std::streambuf {
 public:
  explicit fd_input(int fd) : fd_(fd) {}
  int error() const { return error_; }

 protected:
  int_type underflow() override {
    for (;;) {
      const ssize_t n = ::read(fd_, buffer_, sizeof buffer_);
      if (n > 0) {
        setg(buffer_, buffer_, buffer_ + n);
        return traits_type::to_int_type(buffer_[0]);
      }
      if (n == 0) {
        return traits_type::eof();
      }
      if (errno != EINTR) {
        error_ = errno;
        throw std::ios_base::failure(std::strerror(error_));
      }
    }
  }

 private:
  int fd_;
  int error_ = 0;
  char buffer_[1 << 16];
};

// Writes all of `text` to standard output; false, with errno set, if it
// cannot.
bool writeAll(const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(STDOUT_FILENO, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n <= 0) {
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

int fail(const std::string& message) {
  std::cerr << kProgram << ": " << message << '\n';
  return 2;
}

int run(int fd, const std::string& name, bool dot) {
  fd_input buffer(fd);
  std::istream in(&buffer);
  graph<std::string> g;
  try {
    readEdges(in, g);
  } catch (const graph_io_error& e) {
    return fail(name + ": " + (buffer.error() != 0 ? std::strerror(buffer.error()) : e.what()));
  }
  std::string out;
  if (dot) {
    std::ostringstream picture;
    writeDot(picture, g);
    out = picture.str();
  } else {
    const topological_sort_result<std::string> sorted = topologicalSort(g);
    if (!sorted.cycle.empty()) {
      std::cerr << "cycle:";
      for (const std::string& v : sorted.cycle) {
        std::cerr << ' ' << v << " ->";
      }
      std::cerr << ' ' << sorted.cycle.front() << '\n';
      return 1;
    }
    for (const std::string& v : sorted.order) {
      out += v;
      out += '\n';
    }
  }
  if (!writeAll(out)) {
    return fail(std::string("write error: ") + std::strerror(errno));
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  bool dot = false;
  const char* file = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--dot") == 0) {
      dot = true;
    } else if (file == nullptr && (argv[i][0] != '-' || argv[i][1] == '\0')) {
      file = argv[i];
    } else {
      std::cerr << "usage: build_order [--dot] [FILE]\n";
      return 2;
    }
  }
  if (file == nullptr || std::strcmp(file, "-") == 0) {
    return run(STDIN_FILENO, "-", dot);
  }
  const int fd = ::open(file, O_RDONLY);
  if (fd < 0) {
    return fail(std::string(file) + ": " + std::strerror(errno));
  }
  const int status = run(fd, file, dot);
  ::close(fd);
  return status;
}
