// Input and output for the command-line programs, in coreutils' manner: every
// read and write checked, and the system's own reason for each failure.

#ifndef GRAPH_CONTAINER_TOOL_IO_H_
#define GRAPH_CONTAINER_TOOL_IO_H_

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <ios>
#include <memory>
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

  // The first bytes left to read, as many as the buffer holds (fewer at the
  // end of the input); consumes nothing.
  std::string lookAhead() {
    fill(sizeof buffer_);
    return std::string(gptr(), egptr());
  }

  // Whether what is left to read starts with the n bytes at `prefix`; reads
  // ahead as far as it must, and consumes nothing. n is at most the buffer.
  bool startsWith(const char* prefix, std::size_t n) {
    return fill(n) && std::memcmp(gptr(), prefix, n) == 0;
  }

 private:
  // Reads ahead until n bytes are buffered or the input ends; whether they are.
  bool fill(std::size_t n) {
    const std::size_t kept = gptr() == nullptr ? 0 : static_cast<std::size_t>(egptr() - gptr());
    if (kept > 0 && gptr() != buffer_) {
      std::memmove(buffer_, gptr(), kept);
    }
    setg(buffer_, buffer_, buffer_ + kept);
    while (static_cast<std::size_t>(egptr() - gptr()) < n) {
      const ssize_t got =
          readSome(egptr(), sizeof buffer_ - static_cast<std::size_t>(egptr() - buffer_));
      if (got == 0) {
        return false;
      }
      setg(buffer_, buffer_, egptr() + got);
    }
    return true;
  }

 protected:
  // Where the stream stands, or moves to, in a file that can seek (not a
  // pipe, nor a terminal): so that a reader can tell the bytes that remain.
  pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode) override {
    const off_t buffered = static_cast<off_t>(egptr() - gptr());
    if (dir == std::ios_base::cur && off == 0) {
      const off_t at = ::lseek(fd_, 0, SEEK_CUR);
      return at < 0 ? pos_type(off_type(-1)) : pos_type(at - buffered);
    }
    const off_t at = dir == std::ios_base::beg   ? ::lseek(fd_, off, SEEK_SET)
                     : dir == std::ios_base::end ? ::lseek(fd_, off, SEEK_END)
                                                 : ::lseek(fd_, off - buffered, SEEK_CUR);
    if (at < 0) {
      return pos_type(off_type(-1));
    }
    setg(buffer_, buffer_, buffer_);
    return pos_type(at);
  }
  pos_type seekpos(pos_type pos, std::ios_base::openmode which) override {
    return seekoff(off_type(pos), std::ios_base::beg, which);
  }

  int_type underflow() override {
    const ssize_t n = readSome(buffer_, sizeof buffer_);
    if (n == 0) {
      return traits_type::eof();
    }
    setg(buffer_, buffer_, buffer_ + n);
    return traits_type::to_int_type(buffer_[0]);
  }

 private:
  // read(2) into [p, p + n), retried after a signal: the bytes read, 0 at
  // the end; throws when the read fails.
  ssize_t readSome(char* p, std::size_t n) {
    for (;;) {
      const ssize_t got = ::read(fd_, p, n);
      if (got >= 0) {
        return got;
      }
      if (errno != EINTR) {
        error_ = errno;
        throw std::ios_base::failure(std::strerror(error_));
      }
    }
  }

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

// The whole of the regular file open at `fd`, mapped read-only, where `fd`
// stands at its start; the mapping goes with the last copy of the pointer.
// Null (errno set) for anything else: a pipe, a file read partway, an empty
// file, a failed mmap. A file cut short under a mapping raises SIGBUS when
// a page past its new end is read; bytes changed under it are read as
// they are.
inline std::shared_ptr<const void> mapWhole(int fd, std::size_t& size) {
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0 ||
      ::lseek(fd, 0, SEEK_CUR) != 0) {
    return nullptr;
  }
  size = static_cast<std::size_t>(st.st_size);
  void* p = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  if (p == MAP_FAILED) {
    return nullptr;
  }
  const std::size_t length = size;
  return std::shared_ptr<const void>(
      p, [length](const void* q) { ::munmap(const_cast<void*>(q), length); });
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

// A file written whole or not at all: the bytes go to a new file beside the
// file `path` names, through symbolic links, which takes that file's place
// only at commit(), once every byte is written and the file is closed; a
// reader sees the old file or the new, never a part. The new file keeps the
// old one's permissions (and owner and group, where the process may set
// them), or has those a new file gets; a link stays a link, to the new file.
// Dropped uncommitted, the new file is removed. A path that names something
// other than a regular file (a device, a pipe) is written in place.
class replacing_file {
 public:
  explicit replacing_file(const std::string& path)
      : path_(resolved(path)), temp_(path_ + ".XXXXXX") {
    struct stat status;
    const bool exists = ::stat(path_.c_str(), &status) == 0;
    if (exists && !S_ISREG(status.st_mode)) {
      fd_ = ::open(path_.c_str(), O_WRONLY | O_TRUNC);
      return;
    }
    fd_ = ::mkstemp(&temp_[0]);
    made_ = fd_ >= 0;
    if (made_ && exists) {
      if (::fchown(fd_, status.st_uid, status.st_gid) != 0) {
        // Not allowed to give it the old owner: it stays the process's.
      }
      ::fchmod(fd_, status.st_mode & 07777);
    } else if (made_) {
      const mode_t mask = ::umask(0);
      ::umask(mask);
      ::fchmod(fd_, 0666 & ~mask);
    }
  }
  ~replacing_file() {
    if (fd_ >= 0) {
      ::close(fd_);
    }
    if (made_ && !committed_) {
      ::unlink(temp_.c_str());
    }
  }
  replacing_file(const replacing_file&) = delete;
  replacing_file& operator=(const replacing_file&) = delete;

  // The descriptor to write to; -1 (errno set) when the file cannot be made.
  int fd() const { return fd_; }

  // Closes the new file and puts it in path's place; false, errno set, if
  // either fails.
  bool commit() {
    const int fd = fd_;
    fd_ = -1;
    committed_ = ::close(fd) == 0 && (!made_ || ::rename(temp_.c_str(), path_.c_str()) == 0);
    return committed_;
  }

 private:
  // The file `path` names: where a chain of symbolic links ends (resolved
  // against each link's directory), even where that file is yet to be made.
  static std::string resolved(std::string path) {
    for (int links = 0; links < 40; ++links) {
      struct stat status;
      if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
        return path;
      }
      std::string target(static_cast<std::size_t>(status.st_size > 0 ? status.st_size : 4096) + 1,
                         '\0');
      const ssize_t n = ::readlink(path.c_str(), &target[0], target.size());
      if (n < 0 || static_cast<std::size_t>(n) >= target.size()) {
        return path;  // changed meanwhile: written as given, which then fails or replaces it
      }
      target.resize(static_cast<std::size_t>(n));
      const std::size_t slash = path.rfind('/');
      path = target[0] == '/' || slash == std::string::npos ? target
                                                            : path.substr(0, slash + 1) + target;
    }
    return path;
  }

  std::string path_, temp_;
  int fd_ = -1;
  bool made_ = false, committed_ = false;
};

// Writes all of `text` to standard output; false, with errno set, if it
// cannot.
inline bool writeAll(const std::string& text) {
  return writeAll(STDOUT_FILENO, text.data(), text.size());
}

}  // namespace tool_io

#endif  // GRAPH_CONTAINER_TOOL_IO_H_
