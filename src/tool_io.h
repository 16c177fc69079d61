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

// Whether standard input was closed when the program started.
inline bool& standardInputClosed() {
  static bool closed = false;
  return closed;
}

// Called first in main: if standard input is closed, records it and puts
// /dev/null on descriptor 0, so that no file opened later takes that
// descriptor and is then read as standard input.
inline void reserveStandardInput() {
  if (::fcntl(STDIN_FILENO, F_GETFD) == -1 && errno == EBADF) {
    standardInputClosed() = true;
    const int placeholder = ::open("/dev/null", O_RDONLY);  // the lowest free: 0
    (void)placeholder;
  }
}

// Opens `name` for reading ("-": standard input). Returns the descriptor, or
// -1 with errno set (EBADF for a standard input that was closed).
inline int openInput(const std::string& name) {
  if (name != "-") {
    return ::open(name.c_str(), O_RDONLY);
  }
  if (standardInputClosed()) {
    errno = EBADF;
    return -1;
  }
  return STDIN_FILENO;
}

// Writes all of [data, data + size) to `fd`, retrying after a signal; false,
// with errno set, if it cannot.
inline bool writeAll(int fd, const char* data, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(fd, data + done, size - done);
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

// Writes to a file descriptor with write(2) through a buffer. A failed write
// records errno and fails the stream (badbit); error() gives the reason.
class fd_output : public std::streambuf {
 public:
  explicit fd_output(int fd) : fd_(fd) { setp(buffer_, buffer_ + sizeof buffer_); }
  fd_output(const fd_output&) = delete;
  fd_output& operator=(const fd_output&) = delete;

  // The errno of the write that failed, or 0.
  int error() const { return error_; }

 protected:
  int_type overflow(int_type c) override {
    if (sync() != 0) {
      return traits_type::eof();
    }
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }

  int sync() override {
    const std::size_t size = static_cast<std::size_t>(pptr() - pbase());
    setp(buffer_, buffer_ + sizeof buffer_);
    if (error_ != 0 || !writeAll(fd_, buffer_, size)) {
      error_ = error_ != 0 ? error_ : errno;
      return -1;
    }
    return 0;
  }

 private:
  int fd_;
  int error_ = 0;
  char buffer_[1 << 16];
};

// Writes all of `text` to standard output; false, with errno set, if it
// cannot.
inline bool writeAll(const std::string& text) {
  return writeAll(STDOUT_FILENO, text.data(), text.size());
}

}  // namespace tool_io

#endif  // GRAPH_CONTAINER_TOOL_IO_H_
