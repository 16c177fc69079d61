// Internal: values as identifiers and labels of Graphviz's DOT language.

#ifndef GRAPH_CONTAINER_DETAIL_DOT_H_
#define GRAPH_CONTAINER_DETAIL_DOT_H_

#include <cstddef>
#include <string>

#include "graph_container/detail/escapes.h"

namespace graph_container {
inline namespace v1 {
namespace detail {

// DOT identifiers and labels.
//
// Graphviz (2.43 measured) reads a quoted ID as written except that `\"` is a
// quote, `\\` stays two backslashes, a backslash before a line break joins
// the lines, and a line break that stands alone between the opening quote, a
// quote or a backslash and the next quote or backslash is dropped. An
// HTML-like ID <...> is taken as it stands, if its angle brackets nest.

// Whether the backslash at text[i] cannot stand as it is in a quoted ID.
inline bool loneBackslashAt(const std::string& text, std::size_t i) {
  return text[i] == '\\' && (i + 1 == text.size() || text[i + 1] == '"' || text[i + 1] == '\n');
}

// Whether Graphviz reads `text` back as itself from a quoted ID.
inline bool quotedDotReadsBack(const std::string& text) {
  std::size_t runStart = 0;  // the start of the run of characters other than '"' and '\'
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && loneBackslashAt(text, i)) {
      return false;
    }
    if (i == text.size() || text[i] == '"' || text[i] == '\\') {
      if (i - runStart == 1 && text[runStart] == '\n') {
        return false;
      }
      runStart = i + 1;
    }
  }
  return true;
}

// A DOT identifier that Graphviz reads back as exactly `text`, where there is
// one: quoted when that reads back, otherwise HTML-like when the text has no
// angle brackets. Otherwise (text with an angle bracket and a lone backslash
// or lone line break) quoted with each lone backslash doubled: valid DOT, but
// read back changed.
inline void appendDotId(std::string& out, const std::string& text) {
  const bool quoted = quotedDotReadsBack(text);
  if (!quoted && text.find_first_of("<>") == std::string::npos) {
    out += '<';
    out += text;
    out += '>';
    return;
  }
  out += '"';
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '"') {
      out += '\\';
    } else if (!quoted && text[i] == '\\') {
      // A run of backslashes that ends at a quote, a line break or the end
      // is doubled whole, so that no backslash escapes what follows.
      std::size_t j = i;
      while (j < text.size() && text[j] == '\\') {
        ++j;
      }
      if (j == text.size() || text[j] == '"' || text[j] == '\n') {
        out.append(2 * (j - i), '\\');
        i = j - 1;
        continue;
      }
    }
    out += text[i];
  }
  out += '"';
}

// Whether the drawn label must be given: Graphviz would otherwise take the
// ID's backslashes and line breaks as label escapes, or warn about bytes
// that are not UTF-8.
inline bool needsDotLabel(const std::string& text) {
  return text.find_first_of("\\\n\r") != std::string::npos || !isValidUtf8(text);
}

// The text as a DOT label that draws it as it is: backslashes and quotes
// escaped, line breaks as centred line breaks, bytes that are not UTF-8 as
// \xHH.
inline void appendDotLabel(std::string& out, const std::string& text) {
  out += "label=\"";
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    const std::size_t n = utf8Length(text, i);
    if (c == '\\' || c == '"' || c == '\n') {
      out += '\\';
      out += escapeCode(c);
    } else if (c == '\r') {
      if (i + 1 == text.size() || text[i + 1] != '\n') {
        out += "\\n";
      }
    } else if (n == 0) {
      out += '\\';  // "\\x.." draws as \x..
      appendHexByte(out, static_cast<unsigned char>(c));
      ++i;
      continue;
    } else {
      out.append(text, i, n);
      i += n;
      continue;
    }
    ++i;
  }
  out += '"';
}

}  // namespace detail
}  // namespace v1
}  // namespace graph_container

#endif  // GRAPH_CONTAINER_DETAIL_DOT_H_
