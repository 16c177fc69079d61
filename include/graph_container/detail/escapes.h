// Internal: the edge list's quoted fields and their escapes, UTF-8 checks,
// and values shown safely in messages.

#ifndef GRAPH_CONTAINER_DETAIL_ESCAPES_H_
#define GRAPH_CONTAINER_DETAIL_ESCAPES_H_

#include <cstddef>
#include <cstdint>
#include <string>

#include "graph_container/detail/word_scan.h"

namespace graph_container {
inline namespace v1 {
namespace detail {

// Escapes: the one table of the edge list's quoted fields, which DOT labels
// share for the characters the two have in common.

struct escape_pair {
  char raw;
  char code;  // what follows the backslash
};

using escape_table = escape_pair[5];
inline const escape_table& escapes() {
  static const escape_table table = {
      {'"', '"'}, {'\\', '\\'}, {'\n', 'n'}, {'\r', 'r'}, {'\t', 't'}};
  return table;
}

// The code that stands for `raw` after a backslash, or 0 if it has none.
inline char escapeCode(char raw) {
  for (const escape_pair& e : escapes()) {
    if (e.raw == raw) {
      return e.code;
    }
  }
  return 0;
}

// The character that `\code` stands for; false for an unknown escape.
inline bool unescape(char code, char& raw) {
  for (const escape_pair& e : escapes()) {
    if (e.code == code) {
      raw = e.raw;
      return true;
    }
  }
  return false;
}

inline bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

// Whether c ends an unquoted field, as a blank or as a misplaced quote: one
// comparison a character (bench: io_bench read).
inline bool endsUnquoted(char c) {
  return static_cast<unsigned char>(c) <= '"' && (c == ' ' || c == '\t' || c == '"');
}

// A value's text needs quotes when it is empty, starts with a UTF-8
// byte-order mark, or holds a field separator, a comment mark, or a
// character of the escape table.
inline bool needsQuotes(const std::string& text) {
  // A byte-order mark that begins the file is skipped by readers: a value
  // that begins with one is quoted, wherever it stands.
  const std::size_t n = text.size();
  if (n == 0 || (n >= 3 && text[0] == '\xEF' && text[1] == '\xBB' && text[2] == '\xBF')) {
    return true;
  }
  // Each character that needs them is at or below '#', or is '\\': whole
  // words without one are passed, then the characters from there looked at.
  const char* p = text.data();
  const char* const last = p + n;
  findFlagged(p, last, [](std::uint64_t word) {
    return bytesBelow(word, '#' + 1) | bytesEqual(word, '\\');
  });
  for (; p != last; ++p) {
    if (*p == ' ' || *p == '#' || escapeCode(*p) != 0) {
      return true;
    }
  }
  return false;
}

// Appends `text` as an edge-list field: as it is, or quoted and escaped.
inline void appendField(std::string& out, const std::string& text) {
  if (!needsQuotes(text)) {
    out += text;
    return;
  }
  out += '"';
  for (const char c : text) {
    const char code = escapeCode(c);
    if (code != 0) {
      out += '\\';
      out += code;
    } else {
      out += c;
    }
  }
  out += '"';
}

// The length of the well-formed UTF-8 sequence at text[i], or 0 if the bytes
// there are not one (a stray continuation byte, a truncated or overlong
// sequence, a surrogate, or a code point above U+10FFFF).
inline std::size_t utf8Length(const std::string& text, std::size_t i) {
  const unsigned char b = static_cast<unsigned char>(text[i]);
  if (b < 0x80) {
    return 1;
  }
  std::size_t n;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  if (b >= 0xC2 && b <= 0xDF) {
    n = 2;
  } else if (b >= 0xE0 && b <= 0xEF) {
    n = 3;
    low = b == 0xE0 ? 0xA0 : 0x80;
    high = b == 0xED ? 0x9F : 0xBF;
  } else if (b >= 0xF0 && b <= 0xF4) {
    n = 4;
    low = b == 0xF0 ? 0x90 : 0x80;
    high = b == 0xF4 ? 0x8F : 0xBF;
  } else {
    return 0;
  }
  if (text.size() - i < n) {
    return 0;
  }
  for (std::size_t k = 1; k < n; ++k) {
    const unsigned char c = static_cast<unsigned char>(text[i + k]);
    if (c < (k == 1 ? low : 0x80) || c > (k == 1 ? high : 0xBF)) {
      return 0;
    }
  }
  return n;
}

inline bool isValidUtf8(const std::string& text) {
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t n = utf8Length(text, i);
    if (n == 0) {
      return false;
    }
    i += n;
  }
  return true;
}

inline void appendHexByte(std::string& out, unsigned char b) {
  const char* digits = "0123456789abcdef";
  out += "\\x";
  out += digits[b >> 4];
  out += digits[b & 15];
}

// Whether shown() writes text[i] as \xHH: a control byte with no field
// escape, or a byte that does not begin well-formed UTF-8 (n is
// utf8Length(text, i)).
inline bool shownAsHex(const std::string& text, std::size_t i, std::size_t n) {
  const unsigned char b = static_cast<unsigned char>(text[i]);
  return escapeCode(text[i]) == 0 && (n == 0 || b < 0x20 || b == 0x7F);
}

// Whether shown() writes some byte of `text` as \xHH.
inline bool hasUnprintable(const std::string& text) {
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t n = utf8Length(text, i);
    if (shownAsHex(text, i, n)) {
      return true;
    }
    i += n == 0 ? 1 : n;
  }
  return false;
}

// Text of a value for an error message, safe on a terminal: quoted, with the
// field escapes, every other control byte and every byte that is not part of
// well-formed UTF-8 as \xHH; cut after `limit` bytes of the value.
inline std::string shown(const std::string& text, std::size_t limit = 40) {
  std::string out = "\"";
  std::size_t i = 0;
  for (; i < text.size() && i < limit;) {
    const char code = escapeCode(text[i]);
    const std::size_t n = utf8Length(text, i);
    if (code != 0) {
      out += '\\';
      out += code;
      ++i;
    } else if (shownAsHex(text, i, n)) {
      appendHexByte(out, static_cast<unsigned char>(text[i]));
      ++i;
    } else {
      out.append(text, i, n);
      i += n;
    }
  }
  out += i < text.size() ? "\"..." : "\"";
  return out;
}

}  // namespace detail
}  // namespace v1
}  // namespace graph_container

#endif  // GRAPH_CONTAINER_DETAIL_ESCAPES_H_
