// Internal: the words of a line of adjacency text, as Go's digraph tool
// splits them: separated by white space, a word in double quotes read as a Go
// string literal (escapes \a \b \f \n \r \t \v \\ \" \xHH \ooo \uHHHH
// \UHHHHHHHH). A backquote is an ordinary character, as it is to Go's tool.

#ifndef GRAPH_CONTAINER_DETAIL_GO_WORDS_H_
#define GRAPH_CONTAINER_DETAIL_GO_WORDS_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "graph_container/io_error.h"

namespace graph_container {
// Turns one line of text into a vector of words in a single left-to-right pass over its bytes. One
// index moves through the line: white space is skipped, then a word is read either up to its
// closing quote, with escapes decoded, or up to the next white space. Numeric escapes are
// bounds-checked as they are read, and code points are appended as UTF-8. The first malformed word
// throws graph_io_error, so no partial list is returned.
inline namespace v1 {
namespace detail {

// Does no range check: the caller must already have refused surrogates and values above 0x10FFFF.
// For example, 0x20AC takes the three-byte branch and gives E2 82 AC.
inline void appendUtf8(std::string& out, std::uint32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Splits `line` (the line numbered `number`) into its words.
inline std::vector<std::string> goWords(const std::string& line, std::size_t number) {
  std::vector<std::string> words;
  // `at` is a zero-based byte offset, so columns count bytes from 1. It always throws, and the
  // code after each call relies on that.
  const auto fail = [&](std::size_t at, const std::string& reason) {
    throw graph_io_error(number, "column " + std::to_string(at + 1) + ": " + reason);
  };
  const auto digits = [&](std::size_t at, std::size_t count, int base) {
    std::uint32_t value = 0;
    for (std::size_t k = 0; k < count; ++k) {
      // Past the end of the line a NUL stands in, which maps to 99 and fails in either base, so a
      // truncated escape is an error. Eight hex digits just fill `value` without overflow.
      const char c = at + k < line.size() ? line[at + k] : '\0';
      const int d = c >= '0' && c <= '9'   ? c - '0'
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                           : 99;
      if (d >= base) {
        fail(at + k, "a bad escape in a quoted word");
      }
      value = value * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(d);
    }
    return value;
  };
  std::size_t i = 0;
  for (;;) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r' ||
                               line[i] == '\v' || line[i] == '\f')) {
      ++i;
    }
    if (i == line.size()) {
      return words;
    }
    const std::size_t start = i;
    std::string word;
    if (line[i] == '"') {
      for (++i;; ++i) {
        if (i >= line.size()) {
          fail(start, "a quoted word is not closed");
        }
        const char c = line[i];
        if (c == '"') {
          // Steps past the quote and ends the word at once, so `"a"b` gives two words, and `""`
          // gives an empty one.
          ++i;
          break;
        }
        if (c != '\\') {
          word += c;
          continue;
        }
        const char e = i + 1 < line.size() ? line[i + 1] : '\0';
        static const char kFrom[] = "abfnrtv\\\"";
        static const char kTo[] = "\a\b\f\n\r\t\v\\\"";
        bool simple = false;
        // The bound of 9 leaves out the terminating NUL, which would otherwise match `e` when a
        // backslash ends the line.
        for (std::size_t k = 0; k < 9; ++k) {
          if (e == kFrom[k]) {
            word += kTo[k];
            simple = true;
          }
        }
        if (simple) {
          ++i;
        } else if (e == 'x') {
          word += static_cast<char>(digits(i + 2, 2, 16));
          // Stops on the escape's last digit, as the loop's own ++i moves past it.
          i += 3;
        } else if (e >= '0' && e <= '7') {
          const std::uint32_t v = digits(i + 1, 3, 8);
          // Three octal digits reach 511, but one byte is appended: \400 is 256 and is refused.
          if (v > 255) {
            fail(i, "an octal escape above \\377");
          }
          word += static_cast<char>(v);
          i += 3;
        } else if (e == 'u' || e == 'U') {
          const std::size_t n = e == 'u' ? 4 : 8;
          const std::uint32_t v = digits(i + 2, n, 16);
          if (v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) {
            fail(i, "an escape that is not a Unicode code point");
          }
          appendUtf8(word, v);
          i += 1 + n;
        } else {
          fail(i, "a bad escape in a quoted word");
        }
      }
    } else {
      // A quote inside an unquoted word is kept as it is: `a"b` is one word.
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' &&
             line[i] != '\v' && line[i] != '\f') {
        word += line[i++];
      }
    }
    words.push_back(std::move(word));
  }
}

}  // namespace detail
}  // namespace v1
}  // namespace graph_container

#endif  // GRAPH_CONTAINER_DETAIL_GO_WORDS_H_
