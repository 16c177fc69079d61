// Internal: values as JSON strings.

#ifndef GRAPH_CONTAINER_DETAIL_JSON_H_
#define GRAPH_CONTAINER_DETAIL_JSON_H_

#include <cstddef>
#include <string>

#include "graph_container/detail/escapes.h"

namespace graph_container {
inline namespace v1 {
namespace detail {

// Appends `text` as a JSON string: quoted, with '"' and '\' escaped, control
// characters as \n, \t, \r, \b, \f or \u00XX, and each byte that is not part
// of well-formed UTF-8 as U+FFFD (the replacement character), so that the
// document is valid whatever the value holds.
inline void appendJsonString(std::string& out, const std::string& text) {
  static const char kHex[] = "0123456789abcdef";
  out += '"';
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t n = utf8Length(text, i);
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (n == 0) {
      out += "\\ufffd";
      ++i;
      continue;
    }
    if (n > 1) {
      out.append(text, i, n);
    } else if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c >= 0x20) {
      out += static_cast<char>(c);
    } else if (c == '\n' || c == '\t' || c == '\r' || c == '\b' || c == '\f') {
      out += '\\';
      out += c == '\n' ? 'n' : c == '\t' ? 't' : c == '\r' ? 'r' : c == '\b' ? 'b' : 'f';
    } else {
      out += "\\u00";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
    i += n;
  }
  out += '"';
}

}  // namespace detail
}  // namespace v1
}  // namespace graph_container

#endif  // GRAPH_CONTAINER_DETAIL_JSON_H_
