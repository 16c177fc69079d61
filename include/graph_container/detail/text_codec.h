// Internal to graph_io.h: values to and from text, the quoted-field escapes,
// the splitting of an edge-list line into fields, and DOT identifiers.

#ifndef GRAPH_CONTAINER_DETAIL_TEXT_CODEC_H_
#define GRAPH_CONTAINER_DETAIL_TEXT_CODEC_H_

#if !defined(GRAPH_CONTAINER_IO_H_)
#error "graph_container/detail/text_codec.h is internal: include <graph_container/io.h>"
#endif

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <ios>
#include <istream>
#include <limits>
#include <locale>
#include <ostream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace graph_container {
namespace detail {

// Whether T can be written with `out << v` and read with `in >> v`.
template <class T>
using insert_result = decltype(std::declval<std::ostream&>() << std::declval<const T&>());
template <class T>
using extract_result = decltype(std::declval<std::istream&>() >> std::declval<T&>());
template <class T>
using has_insert = is_detected<insert_result, T>;
template <class T>
using has_extract = is_detected<extract_result, T>;

// ---------------------------------------------------------------------------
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

// A value's text needs quotes when it is empty, or holds a field separator,
// a comment mark, or a character of the escape table.
inline bool needsQuotes(const std::string& text) {
  if (text.empty()) {
    return true;
  }
  for (const char c : text) {
    if (c == ' ' || c == '#' || escapeCode(c) != 0) {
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

// Text of a value for an error message, safe on a terminal: quoted, with the
// field escapes, every other control byte and every byte that is not part of
// well-formed UTF-8 as \xHH; cut after 40 bytes of the value.
inline std::string shown(const std::string& text) {
  std::string out = "\"";
  std::size_t i = 0;
  for (; i < text.size() && i < 40;) {
    const unsigned char b = static_cast<unsigned char>(text[i]);
    const char code = escapeCode(text[i]);
    const std::size_t n = utf8Length(text, i);
    if (code != 0) {
      out += '\\';
      out += code;
      ++i;
    } else if (n == 0 || b < 0x20 || b == 0x7F) {
      appendHexByte(out, b);
      ++i;
    } else {
      out.append(text, i, n);
      i += n;
    }
  }
  out += i < text.size() ? "\"..." : "\"";
  return out;
}

// ---------------------------------------------------------------------------
// Values to and from text. One overload set, picked by tag: a std::string is
// its own text; the standard integer types (not bool, not the character
// types) are converted directly, to and from exactly what the stream
// operators give; floating-point values use the stream with as many digits as
// it takes to read back equal; every other type uses its own operators. All
// streams are in the classic locale, and every value is formatted and parsed
// from the default stream state, so that any T whose `>>` reads back what its
// `<<` writes through a default std::stringstream round-trips.

struct string_tag {};
struct integer_tag {};
struct floating_tag {};
struct stream_tag {};
struct no_codec_tag {};  // T lacks the operator: reported once by the caller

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

template <class T, bool Usable>
using codec_tag = typename std::conditional<
    !Usable, no_codec_tag,
    typename std::conditional<
        std::is_same<T, std::string>::value, string_tag,
        typename std::conditional<
            std::is_integral<T>::value && !std::is_same<T, bool>::value && !is_character<T>::value,
            integer_tag,
            typename std::conditional<std::is_floating_point<T>::value, floating_tag,
                                      stream_tag>::type>::type>::type>::type;

// Appends to a string: formatting without a copy per value.
class string_sink : public std::streambuf {
 public:
  std::string* text = nullptr;

 protected:
  int_type overflow(int_type c) override {
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *text += traits_type::to_char_type(c);
    }
    return traits_type::not_eof(c);
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    text->append(s, static_cast<std::size_t>(n));
    return n;
  }
};

// Reads a string in place.
class chars_source : public std::streambuf {
 public:
  void reset(const std::string& s) {
    char* begin = const_cast<char*>(s.data());  // only ever read
    setg(begin, begin, begin + s.size());
  }
  bool exhausted() const { return gptr() == egptr(); }
};

// Whether the classic locale counts c as white space, as `std::ws` does.
inline bool isSpace(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

template <class T>
bool isNegative(T v, std::true_type /*signed*/) {
  return v < 0;
}
template <class T>
bool isNegative(T, std::false_type /*unsigned*/) {
  return false;
}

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

enum class parse_status { ok, bad, unordered };

// Formats and parses values; holds the one stream it reuses for types that
// need one. format() appends the text of v and returns false if T's
// operator<< failed; parse() reads v from the whole of `text` (white space
// around it aside, as a stream skips it) and may leave `text` changed.
template <class T>
class value_codec {
 public:
  value_codec() : out_(&sink_), in_(&source_) {
    out_.imbue(std::locale::classic());
    in_.imbue(std::locale::classic());
  }
  value_codec(const value_codec&) = delete;
  value_codec& operator=(const value_codec&) = delete;

  bool format(const T& v, std::string& text) { return format(v, text, format_tag()); }

  // Appends v as an edge-list field, quoted where needed.
  bool appendField(const T& v, std::string& out) { return appendField(v, out, format_tag()); }

  parse_status parse(std::string& text, T& v) { return parse(text, v, parse_tag()); }

 private:
  using format_tag = codec_tag<T, has_insert<T>::value>;
  using parse_tag = codec_tag<T, has_extract<T>::value>;

  // The default state of a fresh stream, so that one value's formatting
  // (a std::hex left set, a failed write) never changes another's.
  template <class Stream>
  static Stream& reset(Stream& s) {
    s.clear();
    s.flags(std::ios_base::skipws | std::ios_base::dec);
    s.width(0);
    s.precision(6);
    s.fill(' ');
    return s;
  }

  bool streamFormat(const T& v, std::string& text) {
    sink_.text = &text;
    reset(out_) << v;
    return !out_.fail();
  }

  bool streamParse(const std::string& text, T& v) {
    source_.reset(text);
    reset(in_) >> v;
    if (in_.fail()) {
      return false;
    }
    in_ >> std::ws;
    return source_.exhausted();
  }

  bool format(const std::string& v, std::string& text, string_tag) {
    text += v;
    return true;
  }
  bool appendField(const std::string& v, std::string& out, string_tag) {
    detail::appendField(out, v);
    return true;
  }
  parse_status parse(std::string& text, std::string& v, string_tag) {
    v.swap(text);
    return parse_status::ok;
  }

  // The integer codec: 2x on reading and writing against the stream
  // (bench: io_bench read and write_loaded, int).
  bool format(T v, std::string& text, integer_tag) {
    appendInteger(text, v);
    return true;
  }
  bool appendField(T v, std::string& out, integer_tag) {
    appendInteger(out, v);  // never needs quotes
    return true;
  }
  // An optional sign and decimal digits, in range, white space around them
  // skipped; a minus sign on an unsigned type is left to the stream, whose
  // rules for it are its own.
  parse_status parse(std::string& text, T& v, integer_tag) {
    using U = typename std::make_unsigned<T>::type;
    std::size_t i = 0, end = text.size();
    while (i < end && isSpace(text[i])) {
      ++i;
    }
    while (end > i && isSpace(text[end - 1])) {
      --end;
    }
    const bool negative = i < end && text[i] == '-';
    if (negative && !std::is_signed<T>::value) {
      return streamParse(text, v) ? parse_status::ok : parse_status::bad;
    }
    if (i < end && (text[i] == '+' || negative)) {
      ++i;
    }
    if (i == end) {
      return parse_status::bad;
    }
    const U max = static_cast<U>(std::numeric_limits<T>::max());
    const U limit = negative ? static_cast<U>(max + 1) : max;
    U magnitude = 0;
    for (; i < end; ++i) {
      const char c = text[i];
      if (c < '0' || c > '9') {
        return parse_status::bad;
      }
      const U digit = static_cast<U>(c - '0');
      if (magnitude > static_cast<U>((limit - digit) / 10)) {
        return parse_status::bad;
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
    return parse_status::ok;
  }

  // The fewest significant digits, from digits10 up to max_digits10, that
  // read back as the same value; "inf" and "-inf" for the infinities.
  bool format(T v, std::string& text, floating_tag) {
    const std::size_t start = text.size();
    int digits = std::numeric_limits<T>::digits10;
    for (;; ++digits) {
      text.resize(start);
      sink_.text = &text;
      reset(out_).precision(digits);
      out_ << v;
      T back;
      if (digits >= std::numeric_limits<T>::max_digits10 || std::isnan(v) ||
          (streamParseFloating(text.substr(start), back) && back == v)) {
        return !out_.fail();
      }
    }
  }
  bool appendField(T v, std::string& out, floating_tag) {
    return format(v, out, floating_tag());  // never needs quotes
  }
  parse_status parse(std::string& text, T& v, floating_tag) {
    std::size_t i = 0, end = text.size();
    while (i < end && isSpace(text[i])) {
      ++i;
    }
    while (end > i && isSpace(text[end - 1])) {
      --end;
    }
    const std::string word = text.substr(i, end - i);
    if (word == "nan" || word == "-nan" || word == "+nan") {
      return parse_status::unordered;
    }
    return streamParseFloating(word, v) ? parse_status::ok : parse_status::bad;
  }
  bool streamParseFloating(const std::string& word, T& v) {
    if (word == "inf" || word == "+inf" || word == "-inf") {
      v = word[0] == '-' ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
      return true;
    }
    return streamParse(word, v);
  }

  bool format(const T& v, std::string& text, stream_tag) { return streamFormat(v, text); }
  bool appendField(const T& v, std::string& out, stream_tag) {
    scratch_.clear();
    if (!streamFormat(v, scratch_)) {
      return false;
    }
    detail::appendField(out, scratch_);
    return true;
  }
  parse_status parse(std::string& text, T& v, stream_tag) {
    return streamParse(text, v) ? parse_status::ok : parse_status::bad;
  }

  // Stand-ins for a T without the operators, so that the one static_assert
  // of the calling function is the only message.
  bool format(const T&, std::string&, no_codec_tag) { return false; }
  bool appendField(const T&, std::string&, no_codec_tag) { return false; }
  parse_status parse(std::string&, T&, no_codec_tag) { return parse_status::bad; }

  string_sink sink_;
  chars_source source_;
  std::ostream out_;
  std::istream in_;
  std::string scratch_;
};

// ---------------------------------------------------------------------------
// Reading an edge-list line.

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

 private:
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

// Splits one line [first, last) (without its line end) into at most two
// fields, unquoting as it goes. Returns the number of fields; on malformed
// text, sets `error` and returns 0.
inline std::size_t splitFields(const char* first, const char* last, std::string (&fields)[2],
                               std::string& error) {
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
      error = "expected one or two values, found more";
      return 0;
    }
    std::string& field = fields[count++];
    if (*p != '"') {
      const char* const start = p;
      while (p != last && !endsUnquoted(*p)) {
        ++p;
      }
      if (p != last && *p == '"') {
        error = "a quote inside an unquoted value";
        return 0;
      }
      field.assign(start, p);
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
  }
}

// ---------------------------------------------------------------------------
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
}  // namespace graph_container

#endif  // GRAPH_CONTAINER_DETAIL_TEXT_CODEC_H_
