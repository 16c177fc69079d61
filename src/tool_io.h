// Input and output for the command-line programs, in coreutils' manner: every
// read and write checked, and the system's own reason for each failure.

#ifndef GRAPH_CONTAINER_TOOL_IO_H_
#define GRAPH_CONTAINER_TOOL_IO_H_

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <ios>
#include <streambuf>
#include <string>

namespace tool_io {

// Reads a file descriptor with read(2). A failed read records errno and
// throws, so that the stream reports it (badbit) rather than a short file.
class fd_input : public std::streambuf {
 public:
  explicit fd_input(int fd) : fd_(fd) {}
  ~fd_input() override {
    if (fd_ != STDIN_FILENO) {
      ::close(fd_);
    }
  }
  fd_input(const fd_input&) = delete;
  fd_input& operator=(const fd_input&) = delete;

  // The errno of the read that failed, or 0.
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

// Opens `name` for reading ("-": standard input). Returns the descriptor, or
// -1 with errno set.
inline int openInput(const std::string& name) {
  return name == "-" ? STDIN_FILENO : ::open(name.c_str(), O_RDONLY);
}

// Writes all of `text` to standard output; false, with errno set, if it
// cannot.
inline bool writeAll(const std::string& text) {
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

}  // namespace tool_io

#endif  // GRAPH_CONTAINER_TOOL_IO_H_
