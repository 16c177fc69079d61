// Internal: a pull reader of JSON text (RFC 8259), for the node-link reader.
// Strings are decoded (escapes, surrogate pairs; unpaired surrogates and
// bytes that are not UTF-8 are refused), numbers kept as written, and values
// the reader does not want are skipped with a stack of their own, so nesting
// is bounded by memory alone.

#ifndef GRAPH_CONTAINER_DETAIL_JSON_READER_H_
#define GRAPH_CONTAINER_DETAIL_JSON_READER_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "graph_container/detail/go_words.h"
#include "graph_container/io_error.h"

namespace graph_container {
inline namespace v1 {
namespace detail {

class json_reader {
 public:
  explicit json_reader(const std::string& text) : s_(text) {}

  // The next character after white space, '\0' at the end.
  char peek() {
    while (pos_ < s_.size() &&
           (s_[pos_] == ' ' || s_[pos_] == '\t' || s_[pos_] == '\n' || s_[pos_] == '\r')) {
      advance();
    }
    return pos_ < s_.size() ? s_[pos_] : '\0';
  }

  void expect(char c) {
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
    expect('"');
    std::string out;
    for (;;) {
      if (pos_ >= s_.size()) {
        fail("a string is not closed");
      }
      const unsigned char c = static_cast<unsigned char>(s_[pos_]);
      if (c == '"') {
        advance();
        return out;
      }
      if (c < 0x20) {
        fail("a control character in a string");
      }
      if (c != '\\') {
        const std::size_t n = utf8Length(pos_);
        if (n == 0) {
          fail("a byte that is not UTF-8 in a string");
        }
        out.append(s_, pos_, n);
        pos_ += n;
        continue;
      }
      advance();
      const char e = pos_ < s_.size() ? s_[pos_] : '\0';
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
        if (s_.compare(pos_, 2, "\\u") != 0) {
          fail("an unpaired surrogate in a string");
        }
        pos_ += 2;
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
    peek();
    const std::size_t start = pos_;
    if (pos_ < s_.size() && s_[pos_] == '-') {
      ++pos_;
    }
    if (pos_ < s_.size() && s_[pos_] == '0') {
      ++pos_;
    } else if (!digits()) {
      fail("a bad number");
    }
    if (pos_ < s_.size() && s_[pos_] == '.') {
      ++pos_;
      if (!digits()) {
        fail("a bad number");
      }
    }
    if (pos_ < s_.size() && (s_[pos_] == 'e' || s_[pos_] == 'E')) {
      ++pos_;
      if (pos_ < s_.size() && (s_[pos_] == '+' || s_[pos_] == '-')) {
        ++pos_;
      }
      if (!digits()) {
        fail("a bad number");
      }
    }
    if (pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '9') {
      fail("a bad number");
    }
    return s_.substr(start, pos_ - start);
  }

  // true, false or null: the word.
  std::string word() {
    peek();
    for (const char* w : {"true", "false", "null"}) {
      if (s_.compare(pos_, std::string(w).size(), w) == 0) {
        pos_ += std::string(w).size();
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

  [[noreturn]] void fail(const std::string& reason) const {
    throw graph_io_error(line_, "column " + std::to_string(pos_ - lineStart_ + 1) + ": " + reason);
  }

 private:
  void advance() {
    if (s_[pos_] == '\n') {
      ++line_;
      lineStart_ = pos_ + 1;
    }
    ++pos_;
  }

  bool digits() {
    const std::size_t start = pos_;
    while (pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '9') {
      ++pos_;
    }
    return pos_ > start;
  }

  std::uint32_t hex4() {
    std::uint32_t v = 0;
    for (int k = 0; k < 4; ++k, ++pos_) {
      const char c = pos_ < s_.size() ? s_[pos_] : '\0';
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

  // The length of the well-formed UTF-8 character at i, or 0.
  std::size_t utf8Length(std::size_t i) const {
    const auto at = [&](std::size_t k) {
      return k < s_.size() ? static_cast<unsigned char>(s_[k]) : 0u;
    };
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

  const std::string& s_;
  std::size_t pos_ = 0, line_ = 1, lineStart_ = 0;
};

}  // namespace detail
}  // namespace v1
}  // namespace graph_container

#endif  // GRAPH_CONTAINER_DETAIL_JSON_READER_H_
