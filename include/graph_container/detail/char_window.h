// Internal: a stream read a character at a time, with a few characters of
// lookahead, a block at a time, for the readers of other formats.

#ifndef GRAPH_CONTAINER_DETAIL_CHAR_WINDOW_H_
#define GRAPH_CONTAINER_DETAIL_CHAR_WINDOW_H_

#include <cstddef>
#include <istream>
#include <streambuf>
#include <string>

#include "graph_container/detail/inlining.h"
#include "graph_container/io_error.h"

namespace graph_container {
inline namespace v1 {
namespace detail {

// Appends to `text` what one read of `buffer` gives, up to a block; at the
// end of the stream, sets `buffer` to null and returns false. A buffer that
// throws is graph_io_error(0, ...).
inline bool appendBlock(std::streambuf*& buffer, std::string& text) {
  constexpr std::size_t kBlock = std::size_t(1) << 16;
  if (buffer == nullptr) {
    return false;
  }
  const std::size_t held = text.size();
  text.resize(held + kBlock);
  std::streamsize got = 0;
  try {
    got = buffer->sgetn(&text[held], static_cast<std::streamsize>(kBlock));
  } catch (...) {
    throw graph_io_error(0, "the stream failed while reading");
  }
  text.resize(held + static_cast<std::size_t>(got > 0 ? got : 0));
  if (got <= 0) {
    buffer = nullptr;
  }
  return got > 0;
}

// The unread characters of a stream's buffer: the current one and those
// after it, read ahead a block at a time as they are looked at, so that
// memory is one block whatever the size of the stream. A buffer that throws
// while it is read is graph_io_error(0, ...).
class char_window {
 public:
  explicit char_window(std::istream& in) : buffer_(in.rdbuf()) {
    if (in.tie() != nullptr) {
      in.tie()->flush();
    }
  }

  // Whether the stream holds a character k places after the current one.
  GRAPH_CONTAINER_ALWAYS_INLINE bool has(std::size_t k = 0) {
    return pos_ + k < text_.size() || readFor(k);
  }
  // That character, or '\0' past the end of the stream.
  GRAPH_CONTAINER_ALWAYS_INLINE char peek(std::size_t k = 0) {
    return has(k) ? text_[pos_ + k] : '\0';
  }
  // Moves past the current character, which must be there.
  void skip() { ++pos_; }

  // The characters held from the current one on, reading a block if none
  // is: [first, first + the count returned), valid until the window reads
  // again; 0 at the end of the stream. For scanning runs a block at a time.
  std::size_t held(const char*& first) {
    if (!has()) {
      return 0;
    }
    first = text_.data() + pos_;
    return text_.size() - pos_;
  }
  // Moves past n held characters.
  void skip(std::size_t n) { pos_ += n; }
  // The place of the current character in the stream.
  std::size_t offset() const { return start_ + pos_; }

 private:
  // Reads blocks until there is a character k places on, or the stream ends;
  // drops what is behind the current character first. Once a block, and so
  // kept out of line, so that peek() is inlined where it is called.
  GRAPH_CONTAINER_COLD bool readFor(std::size_t k) {
    text_.erase(0, pos_);
    start_ += pos_;
    pos_ = 0;
    while (text_.size() <= k && appendBlock(buffer_, text_)) {
    }
    return k < text_.size();
  }

  std::streambuf* buffer_;  // null once it has ended
  std::string text_;        // text_[pos_] is the current character
  std::size_t pos_ = 0;
  std::size_t start_ = 0;  // the place of text_[0] in the stream
};

}  // namespace detail
}  // namespace v1
}  // namespace graph_container

#endif  // GRAPH_CONTAINER_DETAIL_CHAR_WINDOW_H_
