// Internal: reading an edge list line by line, and splitting a line into
// its fields.

#ifndef GRAPH_CONTAINER_DETAIL_LINE_READER_H_
#define GRAPH_CONTAINER_DETAIL_LINE_READER_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <istream>
#include <streambuf>
#include <string>
#include <vector>

#include "graph_container/detail/escapes.h"
#include "graph_container/detail/word_scan.h"

namespace graph_container {
inline namespace v1 {
namespace detail {

// Reading an edge-list line.

// A run of characters that some other storage holds.
struct text_view {
  const char* data = nullptr;
  std::size_t size = 0;

  std::string text() const { return std::string(data, size); }
};

// The first character of [p, last) at or below '"' (a blank, a quote, a line
// end, a control character or '!'), or last: 8 characters at a time.
inline const char* lowCharacter(const char* p, const char* last) {
  if (findFlagged(p, last, [](std::uint64_t word) { return bytesBelow(word, '"' + 1); })) {
    return p;
  }
  while (p != last && static_cast<unsigned char>(*p) > '"') {
    ++p;
  }
  return p;
}

// Hands out the lines of a stream without their '\n', taking from its buffer
// what it holds at a time: a line that lies whole in such a block is not
// copied (bench: io_bench read). Reading stops at the end of the stream, or
// when its buffer throws, which sets badbit, as the stream's own reads would.
class line_reader {
 public:
  explicit line_reader(std::istream& in) : in_(in), block_(std::size_t(1) << 16) {
    if (in.tie() != nullptr) {
      in.tie()->flush();
    }
  }

  // The next line as [first, last), valid until the next call; false at the
  // end of the stream.
  bool next(const char*& first, const char*& last) {
    if (carried_) {
      carry_.clear();
      carried_ = false;
    }
    for (;;) {
      const char* const begin = block_.data() + start_;
      const char* const end = block_.data() + end_;
      const char* const newline =
          static_cast<const char*>(std::memchr(begin, '\n', static_cast<std::size_t>(end - begin)));
      if (newline != nullptr) {
        start_ += static_cast<std::size_t>(newline - begin) + 1;
        if (carry_.empty()) {
          first = begin;
          last = newline;
          return true;
        }
        carry_.append(begin, newline);
        return handOutCarry(first, last);
      }
      carry_.append(begin, end);
      if (!refill()) {  // a last line without '\n' counts, unless reading failed
        return !carry_.empty() && !in_.bad() && handOutCarry(first, last);
      }
    }
  }

  // Takes the next line if it is plain and lies whole in the block held: one
  // field, or two split by one blank, each unquoted and free of characters
  // at or below '"', then '\n'. Returns the number of fields, viewed in the
  // block until the next call; 0, taking nothing, for any other line, which
  // next() and splitFields then read. One pass over the line's characters.
  std::size_t plainLine(text_view (&fields)[2]) {
    const char* const begin = block_.data() + start_;
    const char* const end = block_.data() + end_;
    if (begin == end || static_cast<unsigned char>(*begin) <= '"' || *begin == '#') {
      return 0;
    }
    const char* const gap = lowCharacter(begin, end);
    if (gap == end) {
      return 0;
    }
    fields[0].data = begin;
    fields[0].size = static_cast<std::size_t>(gap - begin);
    if (*gap == '\n') {
      take(gap);
      return 1;
    }
    const char* const second = gap + 1;
    if (!isBlank(*gap) || second == end || static_cast<unsigned char>(*second) <= '"') {
      return 0;
    }
    const char* const stop = lowCharacter(second, end);
    if (stop == end || *stop != '\n') {
      return 0;
    }
    fields[1].data = second;
    fields[1].size = static_cast<std::size_t>(stop - second);
    take(stop);
    return 2;
  }

 private:
  // Moves past a line of the block that ends at `newline`.
  void take(const char* newline) {
    if (carried_) {
      carry_.clear();
      carried_ = false;
    }
    start_ = static_cast<std::size_t>(newline - block_.data()) + 1;
  }

  bool handOutCarry(const char*& first, const char*& last) {
    first = carry_.data();
    last = first + carry_.size();
    carried_ = true;
    return true;
  }

  // Takes what the stream's buffer holds (one character from a buffer
  // without a get area), so that a throw from the buffer loses nothing read
  // before it.
  bool refill() {
    start_ = end_ = 0;
    std::streambuf* const buffer = in_.rdbuf();
    try {
      if (std::char_traits<char>::eq_int_type(buffer->sgetc(), std::char_traits<char>::eof())) {
        return false;
      }
      std::streamsize take = buffer->in_avail();
      if (take <= 0) {  // a buffer without a get area
        take = 1;
      }
      take = std::min(take, static_cast<std::streamsize>(block_.size()));
      end_ = static_cast<std::size_t>(buffer->sgetn(block_.data(), take));
    } catch (...) {
      in_.setstate(std::ios::badbit);
      return false;
    }
    return end_ > 0;
  }

  std::istream& in_;
  std::vector<char> block_;
  std::size_t start_ = 0, end_ = 0;  // the unread part of block_
  std::string carry_;                // a line that crosses blocks
  bool carried_ = false;             // carry_ was handed out
};

// The first character of [p, last) that ends an unquoted field, or last.
inline const char* unquotedEnd(const char* p, const char* last) {
  for (p = lowCharacter(p, last); p != last && !endsUnquoted(*p); p = lowCharacter(p + 1, last)) {
    // a control character, or '!', inside the field
  }
  return p;
}

// Splits one line [first, last) (without its line end) into at most two
// fields: an unquoted field as a view of the line, a quoted one unquoted into
// scratch[i] and viewed there. Returns the number of fields; on malformed
// text, sets `error` and returns 0.
inline std::size_t splitFields(const char* first, const char* last, text_view (&fields)[2],
                               std::string (&scratch)[2], std::string& error) {
  std::size_t count = 0;
  const char* p = first;
  for (;;) {
    while (p != last && isBlank(*p)) {
      ++p;
    }
    if (p == last || (count == 0 && *p == '#')) {
      return count;
    }
    if (count == 2) {
      error = *p == '#'
                  ? "expected one or two values, found more (a comment takes a line of its own)"
                  : "expected one or two values, found more";
      return 0;
    }
    text_view& view = fields[count];
    std::string& field = scratch[count++];
    if (*p != '"') {
      const char* const start = p;
      p = unquotedEnd(p, last);
      if (p != last && *p == '"') {
        error = "a quote inside an unquoted value";
        return 0;
      }
      view.data = start;
      view.size = static_cast<std::size_t>(p - start);
      continue;
    }
    field.clear();
    for (++p;; ++p) {
      if (p == last) {
        error = "unterminated quoted value";
        return 0;
      }
      const char c = *p;
      if (c == '"') {
        break;
      }
      if (c != '\\') {
        field += c;
        continue;
      }
      if (++p == last) {
        error = "unterminated quoted value";
        return 0;
      }
      char raw;
      if (!unescape(*p, raw)) {
        const std::string code = shown(std::string(1, *p));
        error = "unknown escape \\" + code.substr(1, code.size() - 2) + " in a quoted value";
        return 0;
      }
      field += raw;
    }
    ++p;  // the closing quote
    if (p != last && !isBlank(*p)) {
      error = "text right after a closing quote";
      return 0;
    }
    view.data = field.data();
    view.size = field.size();
  }
}

}  // namespace detail
}  // namespace v1
}  // namespace graph_container

#endif  // GRAPH_CONTAINER_DETAIL_LINE_READER_H_
