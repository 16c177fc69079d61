// graph_io.h
//
// Saving, loading and drawing a `graph<T>` from graph_container.h.
//
//   std::ofstream out("deps.txt");
//   writeEdges(out, g);                     // a text edge list
//   std::ifstream in("deps.txt");
//   graph<std::string> h;
//   readEdges(in, h);                       // h now equals g
//   writeDot(std::cout, g);                 // a Graphviz picture: dot -Tsvg
//
// The edge-list format, one entry a line:
//
//   # a comment: a line whose first non-blank character is '#'
//   a            a value of `nodes`
//   a b          the edge a -> b
//
// Fields are separated by spaces or tabs; blank lines are ignored; a line may
// end in CR LF. A value is written with T's `operator<<` and read with T's
// `operator>>` on a stream of its own in the classic locale; a std::string is
// its own text. A value whose text is empty or holds a blank, '#', '"', '\' or
// a line break is written in double quotes, with the escapes \" \\ \n \r \t;
// the reader accepts that form for any value. So writeEdges, then readEdges
// into an empty graph, rebuilds an equal graph (equal `nodes` and `edges`)
// for every value that T's `<<` and `>>` carry through text: any string, with
// blanks, quotes, line breaks, NUL bytes or UTF-8.
//
// `operator<<` and `operator>>` for T are needed only by the functions that
// use them; the rest of the requirements are the container's.

#ifndef GRAPH_IO_H_
#define GRAPH_IO_H_

#include <algorithm>
#include <cstddef>
#include <deque>
#include <initializer_list>
#include <istream>
#include <iterator>
#include <limits>
#include <locale>
#include <map>
#include <ostream>
#include <set>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "graph_container.h"

// graph_io_error
//
// What readEdges throws for input it cannot read: what() is "line N: " and
// the reason; line() is N, counted from 1.
class graph_io_error : public std::runtime_error {
 public:
  graph_io_error(std::size_t line, const std::string& reason)
      : std::runtime_error("line " + std::to_string(line) + ": " + reason), line_(line) {}
  std::size_t line() const noexcept { return line_; }

 private:
  std::size_t line_;
};

namespace graph_detail {

// Whether T can be written with `out << v` and read with `in >> v`.
template <class T, class = void>
struct has_insert : std::false_type {};
template <class T>
struct has_insert<T, decltype(void(std::declval<std::ostream&>() << std::declval<const T&>()))>
    : std::true_type {};
template <class T, class = void>
struct has_extract : std::false_type {};
template <class T>
struct has_extract<T, decltype(void(std::declval<std::istream&>() >> std::declval<T&>()))>
    : std::true_type {};

inline bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

// A value's text needs quotes when it is empty, or holds a field separator,
// a comment mark, a quote, a backslash or a line break.
inline bool needsQuotes(const std::string& text) {
  if (text.empty()) {
    return true;
  }
  for (const char c : text) {
    if (isBlank(c) || c == '#' || c == '"' || c == '\\' || c == '\n' || c == '\r') {
      return true;
    }
  }
  return false;
}

inline void appendField(std::string& out, const std::string& text) {
  if (!needsQuotes(text)) {
    out += text;
    return;
  }
  out += '"';
  for (const char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        out += c;
    }
  }
  out += '"';
}

// A stream buffer that appends to a string, and one that reads from a range
// of characters: formatting and parsing values without a copy per value.
class string_sink : public std::streambuf {
 public:
  std::string text;

 protected:
  int_type overflow(int_type c) override {
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      text += traits_type::to_char_type(c);
    }
    return traits_type::not_eof(c);
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    text.append(s, static_cast<std::size_t>(n));
    return n;
  }
};

class chars_source : public std::streambuf {
 public:
  void reset(const std::string& s) {
    char* begin = const_cast<char*>(s.data());  // only ever read
    setg(begin, begin, begin + s.size());
  }
};

// How values become text: std::string is its own text; the standard integer
// types (not bool, not the character types) are converted directly, to and
// from exactly the text that operator<< and operator>> give in the classic
// locale with default flags; every other type goes through its operators on a
// stream of the library's own.
// A type without the operator a function needs is `unusable` there: the
// function says so once, and the stand-ins below keep the compiler quiet.
enum class value_kind { other, string, integer, unusable };

template <class T>
struct is_character
    : std::integral_constant<
          bool, std::is_same<T, char>::value || std::is_same<T, signed char>::value ||
                    std::is_same<T, unsigned char>::value || std::is_same<T, wchar_t>::value ||
                    std::is_same<T, char16_t>::value ||
#if defined(__cpp_char8_t)
                    std::is_same<T, char8_t>::value ||
#endif
                    std::is_same<T, char32_t>::value> {
};

template <class T>
constexpr value_kind kindOf() {
  return std::is_same<T, std::string>::value ? value_kind::string
         : std::is_integral<T>::value && !std::is_same<T, bool>::value && !is_character<T>::value
             ? value_kind::integer
             : value_kind::other;
}

template <class T>
bool isNegative(T v, std::true_type /*signed*/) {
  return v < 0;
}
template <class T>
bool isNegative(T, std::false_type /*unsigned*/) {
  return false;
}

// Formats values as text. The result is valid until the next call.
template <class T, value_kind = has_insert<T>::value ? kindOf<T>() : value_kind::unusable>
class formatter {
 public:
  formatter() : stream_(&sink_) { stream_.imbue(std::locale::classic()); }
  const std::string& operator()(const T& v) {
    sink_.text.clear();
    stream_ << v;
    return sink_.text;
  }

 private:
  string_sink sink_;
  std::ostream stream_;
};

template <class T>
class formatter<T, value_kind::unusable> {
 public:
  const std::string& operator()(const T&) const { return text_; }

 private:
  std::string text_;
};

template <class T>
class formatter<T, value_kind::string> {
 public:
  const std::string& operator()(const std::string& v) const { return v; }
};

// Appends the decimal text of an integer.
template <class T>
void appendInteger(std::string& out, T v) {
  using U = typename std::make_unsigned<T>::type;
  const bool negative = isNegative(v, std::is_signed<T>());
  U magnitude = negative ? static_cast<U>(U(0) - static_cast<U>(v)) : static_cast<U>(v);
  char digits[64];
  char* p = digits + sizeof digits;
  do {
    *--p = static_cast<char>('0' + magnitude % 10);
    magnitude = static_cast<U>(magnitude / 10);
  } while (magnitude != 0);
  if (negative) {
    *--p = '-';
  }
  out.append(p, digits + sizeof digits);
}

template <class T>
class formatter<T, value_kind::integer> {
 public:
  const std::string& operator()(T v) {
    text_.clear();
    appendInteger(text_, v);
    return text_;
  }

 private:
  std::string text_;
};

// Appends a value as an edge-list field: its text, quoted where needed. An
// integer's text never needs quotes and goes straight into `out`.
template <class T, value_kind = has_insert<T>::value ? kindOf<T>() : value_kind::unusable>
class field_writer {
 public:
  void operator()(std::string& out, const T& v) { appendField(out, format_(v)); }

 private:
  formatter<T> format_;
};

template <class T>
class field_writer<T, value_kind::integer> {
 public:
  void operator()(std::string& out, T v) const { appendInteger(out, v); }
};

// Parses a field's text into a value, which must take the whole text.
// Returns false when it cannot. `text` may be left changed.
template <class T, value_kind = has_extract<T>::value ? kindOf<T>() : value_kind::unusable>
class parser {
 public:
  parser() : stream_(&source_) {
    stream_.imbue(std::locale::classic());
    stream_.unsetf(std::ios_base::skipws);
  }
  bool operator()(std::string& text, T& v) {
    source_.reset(text);
    stream_.clear();
    stream_ >> v;
    return !stream_.fail() &&
           std::istream::traits_type::eq_int_type(stream_.peek(), std::istream::traits_type::eof());
  }

 private:
  chars_source source_;
  std::istream stream_;
};

template <class T>
class parser<T, value_kind::unusable> {
 public:
  bool operator()(std::string&, T&) const { return false; }
};

template <class T>
class parser<T, value_kind::string> {
 public:
  bool operator()(std::string& text, std::string& v) const {
    v.swap(text);
    return true;
  }
};

// An optional sign and decimal digits, in range; a minus sign on an unsigned
// type is left to the stream, whose rules for it are its own.
template <class T>
class parser<T, value_kind::integer> {
 public:
  bool operator()(std::string& text, T& v) {
    using U = typename std::make_unsigned<T>::type;
    std::size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative && !std::is_signed<T>::value) {
      return general_(text, v);
    }
    if (!text.empty() && (text[0] == '+' || negative)) {
      ++i;
    }
    if (i == text.size()) {
      return false;
    }
    const U max = static_cast<U>(std::numeric_limits<T>::max());
    const U limit = negative ? static_cast<U>(max + 1) : max;
    U magnitude = 0;
    for (; i < text.size(); ++i) {
      const char c = text[i];
      if (c < '0' || c > '9') {
        return false;
      }
      const U digit = static_cast<U>(c - '0');
      if (magnitude > static_cast<U>((limit - digit) / 10)) {
        return false;
      }
      magnitude = static_cast<U>(magnitude * 10 + digit);
    }
    if (!negative) {
      v = static_cast<T>(magnitude);
    } else if (magnitude == 0) {
      v = 0;
    } else {
      v = static_cast<T>(-static_cast<T>(magnitude - 1) - 1);
    }
    return true;
  }

 private:
  parser<T, value_kind::other> general_;
};

// Splits one line (without its line end) into at most two fields, unquoting
// as it goes. Returns the number of fields, or throws graph_io_error.
inline std::size_t splitFields(const std::string& line, std::size_t lineNumber,
                               std::string (&fields)[2]) {
  std::size_t count = 0, i = 0;
  const std::size_t n = line.size();
  for (;;) {
    while (i < n && isBlank(line[i])) {
      ++i;
    }
    if (i == n || (count == 0 && line[i] == '#')) {
      return count;
    }
    if (count == 2) {
      throw graph_io_error(lineNumber, "expected one or two values, found more");
    }
    std::string& field = fields[count++];
    field.clear();
    if (line[i] != '"') {
      const std::size_t start = i;
      while (i < n && !isBlank(line[i])) {
        if (line[i] == '"') {
          throw graph_io_error(lineNumber, "a quote inside an unquoted value");
        }
        ++i;
      }
      field.assign(line, start, i - start);
      continue;
    }
    for (++i;; ++i) {
      if (i == n) {
        throw graph_io_error(lineNumber, "unterminated quoted value");
      }
      const char c = line[i];
      if (c == '"') {
        break;
      }
      if (c != '\\') {
        field += c;
        continue;
      }
      if (++i == n) {
        throw graph_io_error(lineNumber, "unterminated quoted value");
      }
      switch (line[i]) {
        case '"':
          field += '"';
          break;
        case '\\':
          field += '\\';
          break;
        case 'n':
          field += '\n';
          break;
        case 'r':
          field += '\r';
          break;
        case 't':
          field += '\t';
          break;
        default:
          throw graph_io_error(lineNumber,
                               std::string("unknown escape \\") + line[i] + " in a quoted value");
      }
    }
    ++i;  // the closing quote
    if (i < n && !isBlank(line[i])) {
      throw graph_io_error(lineNumber, "text right after a closing quote");
    }
  }
}

// Adds entries to a std::set of values or a std::map from keys to a mark of
// 1, and records the iterator of each new entry in `added`. Entries that come
// in ascending order go in at once, with a hint that makes each O(1); any
// entry less than the one before waits in a vector, and finish() sorts those
// and adds them in order. So input in any order costs O(n log n) comparisons
// on contiguous memory rather than one tree search an entry.
template <class Container>
class sorted_inserter {
 public:
  using iterator = typename Container::iterator;
  using key_type = typename Container::key_type;

  sorted_inserter(Container& c, std::vector<iterator>& added)
      : c_(c), added_(added), greatest_(c.empty() ? c.end() : std::prev(c.end())), next_(c.end()) {}

  // Adds `key`, moving from it, unless an equivalent key is there already.
  void insert(key_type& key) {
    if (last_ != c_.end() && c_.key_comp()(key, keyOf(*last_))) {
      waiting_.push_back(std::move(key));
    } else {
      add(key);
    }
  }

  void finish() {
    // Sorting pointers moves 8 bytes a swap, whatever the size of a key.
    std::vector<key_type*> order;
    order.reserve(waiting_.size());
    for (key_type& key : waiting_) {
      order.push_back(&key);
    }
    const auto less = c_.key_comp();
    std::sort(order.begin(), order.end(),
              [&less](const key_type* a, const key_type* b) { return less(*a, *b); });
    last_ = c_.end();
    next_ = c_.end();
    for (key_type* key : order) {
      add(*key);
    }
  }

 private:
  void add(key_type& key) {
    if (added_.size() == added_.capacity()) {  // so that push_back cannot throw
      added_.reserve(2 * added_.size() + 64);
    }
    const bool greatest = greatest_ == c_.end() || c_.key_comp()(keyOf(*greatest_), key);
    const std::size_t before = c_.size();
    const iterator it = emplace(c_, greatest ? c_.end() : next_, key);
    if (c_.size() != before) {
      added_.push_back(it);
    }
    last_ = it;
    if (greatest) {
      greatest_ = it;
      next_ = c_.end();
    } else {
      next_ = std::next(it);
    }
  }

  template <class K>
  static typename std::set<K>::iterator emplace(std::set<K>& c, typename std::set<K>::iterator hint,
                                                K& key) {
    return c.emplace_hint(hint, std::move(key));
  }
  template <class K>
  static typename std::map<K, std::int32_t>::iterator emplace(
      std::map<K, std::int32_t>& c, typename std::map<K, std::int32_t>::iterator hint, K& key) {
    return c.emplace_hint(hint, std::move(key), 1);
  }

  template <class V>
  static const V& keyOf(const V& v) {
    return v;
  }
  template <class K, class V>
  static const K& keyOf(const std::pair<const K, V>& entry) {
    return entry.first;
  }

  Container& c_;
  std::vector<iterator>& added_;
  std::deque<key_type> waiting_;  // grows without moving what it holds
  iterator greatest_;             // the greatest entry, or end() when there is none
  iterator next_;                 // the hint for an entry that is not the greatest
  iterator last_ = c_.end();      // the entry added last, or end()
};

// Text of a value for an error message: quoted and escaped, cut at 40 bytes.
inline std::string shown(const std::string& text) {
  std::string out;
  appendField(out, text.size() > 40 ? text.substr(0, 40) + "..." : text);
  return out[0] == '"' ? out : '"' + out + '"';
}

}  // namespace graph_detail

// writeEdges()
//
// Writes g as an edge list: every value of `nodes`, one a line, then every
// edge as "from to", both ascending. Returns `out`; a failure of the stream
// shows in its state, as with any stream output. O(N + E) values formatted.
template <class T>
std::ostream& writeEdges(std::ostream& out, const graph<T>& g) {
  static_assert(graph_detail::has_insert<T>::value,
                "writeEdges: node type must have operator<< (std::ostream&, const T&)");
  graph_detail::field_writer<T> append;
  std::string buffer;
  const std::size_t flushAt = 1 << 16;
  const auto flush = [&] {
    out.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    buffer.clear();
  };
  for (const T& v : g.nodes) {
    append(buffer, v);
    buffer += '\n';
    if (buffer.size() >= flushAt) {
      flush();
    }
  }
  for (const auto& entry : g.edges) {
    append(buffer, entry.first.first);
    buffer += ' ';
    append(buffer, entry.first.second);
    buffer += '\n';
    if (buffer.size() >= flushAt) {
      flush();
    }
  }
  flush();
  return out;
}

// readEdges()
//
// Reads an edge list from `in` to its end and adds its nodes and edges to g,
// keeping what g already holds. Returns the number of lines read. Input in
// ascending order, as writeEdges writes it, is added in O(1) amortized per
// entry; input in any other order is sorted first, in O(n log n).
//
// Throws graph_io_error, naming the line, for a line with three or more
// fields, an unterminated quote, an unknown escape, a field that T's
// operator>> does not consume whole, or a stream that fails while reading.
// Strong guarantee: on any exception, from this function, from T or from the
// allocator, g is exactly as it was before the call; entries of earlier lines
// that were added are taken out again.
template <class T>
std::size_t readEdges(std::istream& in, graph<T>& g) {
  static_assert(graph_detail::has_extract<T>::value,
                "readEdges: node type must have operator>> (std::istream&, T&)");
  // Entries in ascending order are added as their lines are read, the rest
  // once all lines are read (see sorted_inserter). What was new is
  // remembered, so that an error on a later line can take it out again.
  using node_it = typename std::set<T>::iterator;
  using edge_it = typename std::map<par<T>, std::int32_t>::iterator;
  std::vector<node_it> newNodes;
  std::vector<edge_it> newEdges;
  try {
    graph_detail::parser<T> parse;
    std::string line, fields[2];
    T node;
    par<T> key;
    // Where field i of a line with n fields is parsed to: targets[n - 1][i].
    T* const targets[2][2] = {{&node, &node}, {&key.first, &key.second}};
    graph_detail::sorted_inserter<std::set<T>> nodeAdder(g.nodes, newNodes);
    graph_detail::sorted_inserter<std::map<par<T>, std::int32_t>> edgeAdder(g.edges, newEdges);
    std::size_t lineNumber = 0;
    while (std::getline(in, line)) {
      ++lineNumber;
      if (!line.empty() && line[line.size() - 1] == '\r') {
        line.resize(line.size() - 1);
      }
      const std::size_t count = graph_detail::splitFields(line, lineNumber, fields);
      if (count == 0) {
        continue;
      }
      for (std::size_t i = 0; i < count; ++i) {
        if (!parse(fields[i], *targets[count - 1][i])) {
          throw graph_io_error(lineNumber,
                               "cannot read " + graph_detail::shown(fields[i]) + " as a value");
        }
      }
      if (count == 1) {
        nodeAdder.insert(node);
      } else {
        edgeAdder.insert(key);
      }
    }
    if (in.bad()) {
      throw graph_io_error(lineNumber + 1, "the stream failed while reading");
    }
    nodeAdder.finish();
    edgeAdder.finish();
    return lineNumber;
  } catch (...) {
    for (const edge_it& it : newEdges) {
      g.edges.erase(it);
    }
    for (const node_it& it : newNodes) {
      g.nodes.erase(it);
    }
    throw;
  }
}

namespace graph_detail {

// Whether the backslash at text[i] cannot stand as it is in a quoted DOT
// string: Graphviz reads \" as a quote and drops a backslash before a line
// break, and one at the end would escape the closing quote.
inline bool loneBackslashAt(const std::string& text, std::size_t i) {
  return text[i] == '\\' && (i + 1 == text.size() || text[i + 1] == '"' || text[i + 1] == '\n');
}

// A DOT identifier that Graphviz reads back as exactly `text`. In a quoted
// DOT string only \" is an escape, so a quoted identifier carries any text
// but one with a backslash that loneBackslashAt finds; such text goes into an
// HTML-like identifier <...>, which Graphviz takes as it stands, when it has
// no angle brackets. Text with both is written quoted with those backslashes
// doubled: valid DOT, but Graphviz then reads them as two.
inline void appendDotNode(std::string& out, const std::string& text) {
  bool lone = false, angle = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    lone = lone || loneBackslashAt(text, i);
    angle = angle || text[i] == '<' || text[i] == '>';
  }
  if (lone && !angle) {
    out += '<';
    out += text;
    out += '>';
    return;
  }
  out += '"';
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '"' || loneBackslashAt(text, i)) {
      out += '\\';
    }
    out += text[i];
  }
  out += '"';
}

inline bool needsLabel(const std::string& text) {
  for (const char c : text) {
    if (c == '\\' || c == '\n' || c == '\r') {
      return true;
    }
  }
  return false;
}

// The text as a DOT label that draws it as it is: backslashes and quotes
// escaped, line breaks as centred line breaks.
inline void appendDotLabel(std::string& out, const std::string& text) {
  out += "label=\"";
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\\' || c == '"') {
      out += '\\';
      out += c;
    } else if (c == '\n' || c == '\r') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
        continue;
      }
      out += "\\n";
    } else {
      out += c;
    }
  }
  out += '"';
}

template <class T>
struct deref_less {
  bool operator()(const T* a, const T* b) const { return *a < *b; }
};

}  // namespace graph_detail

// writeDot()
//
// Writes g in the Graphviz DOT language, for `dot -Tsvg` and the like: each
// value of `nodes` as a node, each value that only edges name as a node with a
// dashed outline, then each edge; all ascending, so equal graphs give equal
// bytes. Every value is a quoted identifier (or, for the few texts that a
// quoted one cannot carry, an HTML-like one) that Graphviz reads back as the
// value's text, so keywords, the empty string, quotes, backslashes and line
// breaks stay themselves; the drawn label shows the text as it is. Two kinds
// of text cannot be named exactly in DOT: one with a NUL byte, and one with
// both an angle bracket and a backslash before a quote, a line break or its
// end (Graphviz reads that backslash doubled). Values are
// formatted as for writeEdges. Returns `out`. O(N + E log E).
template <class T>
std::ostream& writeDot(std::ostream& out, const graph<T>& g) {
  static_assert(graph_detail::has_insert<T>::value,
                "writeDot: node type must have operator<< (std::ostream&, const T&)");
  std::set<const T*, graph_detail::deref_less<T>> edgeOnly;
  for (const auto& entry : g.edges) {
    for (const T* v : {&entry.first.first, &entry.first.second}) {
      if (g.nodes.find(*v) == g.nodes.end()) {
        edgeOnly.insert(v);
      }
    }
  }
  graph_detail::formatter<T> format;
  std::string text;
  const auto node = [&](const T& v, bool dashed) {
    const std::string& name = format(v);
    text += "  ";
    graph_detail::appendDotNode(text, name);
    if (dashed || graph_detail::needsLabel(name)) {
      text += " [";
      if (graph_detail::needsLabel(name)) {
        graph_detail::appendDotLabel(text, name);
        text += dashed ? ", " : "";
      }
      text += dashed ? "style=dashed" : "";
      text += ']';
    }
    text += ";\n";
  };
  text += "digraph {\n";
  for (const T& v : g.nodes) {
    node(v, false);
  }
  for (const T* v : edgeOnly) {
    node(*v, true);
  }
  for (const auto& entry : g.edges) {
    text += "  ";
    graph_detail::appendDotNode(text, format(entry.first.first));
    text += " -> ";
    graph_detail::appendDotNode(text, format(entry.first.second));
    text += ";\n";
  }
  text += "}\n";
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  return out;
}

#endif  // GRAPH_IO_H_
