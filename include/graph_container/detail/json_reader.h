// Internal: a pull reader of JSON text (RFC 8259), for the node-link reader.
// Strings are decoded (escapes, surrogate pairs; unpaired surrogates and
// bytes that are not UTF-8 are refused), numbers kept as written, and values
// the reader does not want are skipped with a stack of their own, so nesting
// is bounded by memory alone.

#ifndef GRAPH_CONTAINER_DETAIL_JSON_READER_H_
#define GRAPH_CONTAINER_DETAIL_JSON_READER_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <istream>
#include <string>
#include <vector>

#include "graph_container/detail/char_window.h"
#include "graph_container/detail/go_words.h"
#include "graph_container/detail/inlining.h"
#include "graph_container/detail/word_scan.h"
#include "graph_container/io_error.h"

namespace graph_container {
inline namespace v1 {
namespace detail {

class json_reader {
 public:
  explicit json_reader(std::istream& in) : w_(in) {}

  // Whether `text` is `word`, a literal.
  template <std::size_t N>
  static bool is(const std::string& text, const char (&word)[N]) {
    return text.size() == N - 1 && std::memcmp(text.data(), word, N - 1) == 0;
  }

  // The next character after white space, '\0' at the end.
  GRAPH_CONTAINER_ALWAYS_INLINE char peek() {
    const char c = w_.peek();
    return static_cast<unsigned char>(c) > ' ' ? c : skipSpace(c);
  }

  GRAPH_CONTAINER_ALWAYS_INLINE void expect(char c) {
    if (peek() != c) {
      fail(std::string("expected '") + c + "'");
    }
    advance();
  }

  // Takes c if it is next.
  bool take(char c) {
    if (peek() != c) {
      return false;
    }
    advance();
    return true;
  }

  // After '[' or '{' and each item: whether another item follows (taking
  // the ',' before it), or the `close` that ends them.
  bool more(char close, bool first) {
    if (take(close)) {
      return false;
    }
    if (!first) {
      expect(',');
    }
    return true;
  }

  std::string string() {
    std::string out;
    string(out);
    return out;
  }
  // The same into `out`, whose room is reused.
  void string(std::string& out) {
    expect('"');
    out.clear();
    for (;;) {
      const char* run = nullptr;
      const std::size_t held = w_.held(run);
      if (held == 0) {
        fail("a string is not closed");
      }
      // Printable ASCII but '"' and '\\', copied at once.
      const std::size_t plain = static_cast<std::size_t>(plainEnd(run, run + held) - run);
      if (plain != 0) {
        out.append(run, plain);
        w_.skip(plain);
        continue;
      }
      const unsigned char c = static_cast<unsigned char>(w_.peek());
      if (c == '"') {
        advance();
        return;
      }
      if (c < 0x20) {
        fail("a control character in a string");
      }
      if (c != '\\') {
        const std::size_t n = utf8Length();
        if (n == 0) {
          fail("a byte that is not UTF-8 in a string");
        }
        for (std::size_t k = 0; k < n; ++k) {
          out += w_.peek();
          w_.skip();
        }
        continue;
      }
      advance();
      const char e = w_.peek();
      static const char kFrom[] = "\"\\/bfnrt";
      static const char kTo[] = "\"\\/\b\f\n\r\t";
      bool simple = false;
      for (std::size_t k = 0; k < 8; ++k) {
        if (e == kFrom[k]) {
          out += kTo[k];
          simple = true;
        }
      }
      advance();
      if (simple) {
        continue;
      }
      if (e != 'u') {
        fail("a bad escape in a string");
      }
      std::uint32_t u = hex4();
      if (u >= 0xD800 && u <= 0xDBFF) {
        if (w_.peek() != '\\' || w_.peek(1) != 'u') {
          fail("an unpaired surrogate in a string");
        }
        w_.skip();
        w_.skip();
        const std::uint32_t low = hex4();
        if (low < 0xDC00 || low > 0xDFFF) {
          fail("an unpaired surrogate in a string");
        }
        u = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
      } else if (u >= 0xDC00 && u <= 0xDFFF) {
        fail("an unpaired surrogate in a string");
      }
      appendUtf8(out, u);
    }
  }

  // A number, as written.
  std::string number() {
    std::string out;
    number(out);
    return out;
  }
  void number(std::string& out) {
    peek();
    out.clear();
    const auto takeIf = [&](bool wanted) {
      if (wanted) {
        out += w_.peek();
        w_.skip();
      }
      return wanted;
    };
    takeIf(w_.peek() == '-');
    if (!takeIf(w_.peek() == '0') && !digits(out)) {
      fail("a bad number");
    }
    if (takeIf(w_.peek() == '.') && !digits(out)) {
      fail("a bad number");
    }
    if (takeIf(w_.peek() == 'e' || w_.peek() == 'E')) {
      takeIf(w_.peek() == '+' || w_.peek() == '-');
      if (!digits(out)) {
        fail("a bad number");
      }
    }
    if (w_.peek() >= '0' && w_.peek() <= '9') {
      fail("a bad number");
    }
  }

  // true, false or null: the word.
  std::string word() {
    peek();
    for (const char* w : {"true", "false", "null"}) {
      std::size_t n = 0;
      while (w[n] != '\0' && w_.peek(n) == w[n]) {
        ++n;
      }
      if (w[n] == '\0') {
        for (std::size_t k = 0; k < n; ++k) {
          w_.skip();
        }
        return w;
      }
    }
    fail("expected a value");
  }

  // Skips one value of any kind.
  void skip() {
    std::vector<char> open;  // the closing brackets of the arrays and objects inside
    std::vector<bool> first;
    for (;;) {
      const char c = peek();
      if (c == '[' || c == '{') {
        advance();
        open.push_back(c == '[' ? ']' : '}');
        first.push_back(true);
      } else if (c == '"') {
        string();
      } else if (c == '-' || (c >= '0' && c <= '9')) {
        number();
      } else {
        word();
      }
      while (!open.empty()) {
        if (!more(open.back(), first.back())) {
          open.pop_back();
          first.pop_back();
          continue;
        }
        first.back() = false;
        if (open.back() == '}') {
          string();
          expect(':');
        }
        break;
      }
      if (open.empty()) {
        return;
      }
    }
  }

  std::size_t line() const { return line_; }

  // The first character of [p, last) that a string cannot copy as it
  // stands: '"', '\\', a control character or a byte of 0x80 and above; or
  // last. 8 bytes at a time.
  static const char* plainEnd(const char* p, const char* last) {
    if (findFlagged(p, last, [](std::uint64_t word) {
          return bytesBelow(word, 0x20) | (word & kEachByte * 0x80) | bytesEqual(word, '"') |
                 bytesEqual(word, '\\');
        })) {
      return p;
    }
    for (unsigned char b; p != last && (b = static_cast<unsigned char>(*p)) >= 0x20 && b < 0x80 &&
                          b != '"' && b != '\\';) {
      ++p;
    }
    return p;
  }

  [[noreturn]] void fail(const std::string& reason) const {
    throw graph_io_error(line_,
                         "column " + std::to_string(w_.offset() - lineStart_ + 1) + ": " + reason);
  }

 private:
  GRAPH_CONTAINER_ALWAYS_INLINE void advance() {
    if (w_.peek() == '\n') {
      ++line_;
      lineStart_ = w_.offset() + 1;
    }
    w_.skip();
  }

  // peek() where c, the current character, may be white space.
  char skipSpace(char c) {
    while (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      advance();
      c = w_.peek();
    }
    return c;
  }

  // Appends the digits that come next to `out`; false if none do.
  bool digits(std::string& out) {
    const std::size_t start = out.size();
    for (char c = w_.peek(); c >= '0' && c <= '9'; c = w_.peek()) {
      out += c;
      w_.skip();
    }
    return out.size() > start;
  }

  std::uint32_t hex4() {
    std::uint32_t v = 0;
    for (int k = 0; k < 4; ++k, w_.skip()) {
      const char c = w_.peek();
      const int d = c >= '0' && c <= '9'   ? c - '0'
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                           : -1;
      if (d < 0) {
        fail("a bad \\u escape in a string");
      }
      v = v * 16 + static_cast<std::uint32_t>(d);
    }
    return v;
  }

  // The length of the well-formed UTF-8 character that comes next, or 0.
  std::size_t utf8Length() {
    const std::size_t i = 0;
    const auto at = [&](std::size_t k) { return static_cast<unsigned char>(w_.peek(k)); };
    const unsigned c = at(i);
    const auto cont = [&](std::size_t k, unsigned lo, unsigned hi) {
      return at(k) >= lo && at(k) <= hi;
    };
    if (c < 0x80) {
      return 1;
    }
    if (c >= 0xC2 && c <= 0xDF) {
      return cont(i + 1, 0x80, 0xBF) ? 2 : 0;
    }
    if (c >= 0xE0 && c <= 0xEF) {
      const unsigned lo = c == 0xE0 ? 0xA0 : 0x80, hi = c == 0xED ? 0x9F : 0xBF;
      return cont(i + 1, lo, hi) && cont(i + 2, 0x80, 0xBF) ? 3 : 0;
    }
    if (c >= 0xF0 && c <= 0xF4) {
      const unsigned lo = c == 0xF0 ? 0x90 : 0x80, hi = c == 0xF4 ? 0x8F : 0xBF;
      return cont(i + 1, lo, hi) && cont(i + 2, 0x80, 0xBF) && cont(i + 3, 0x80, 0xBF) ? 4 : 0;
    }
    return 0;
  }

  char_window w_;
  std::size_t line_ = 1, lineStart_ = 0;  // the line, and the place its first character has
};

}  // namespace detail
}  // namespace v1
}  // namespace graph_container

#endif  // GRAPH_CONTAINER_DETAIL_JSON_READER_H_
