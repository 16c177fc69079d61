// Internal: values of any node type to and from their text.

#ifndef GRAPH_CONTAINER_DETAIL_VALUE_CODEC_H_
#define GRAPH_CONTAINER_DETAIL_VALUE_CODEC_H_

#include <cmath>
#include <cstddef>
#include <cstring>
#include <ios>
#include <istream>
#include <limits>
#include <locale>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <type_traits>
#include <utility>

#include "graph_container.h"
#include "graph_container/detail/escapes.h"

namespace graph_container {
inline namespace v1 {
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

  // parse() of the n bytes at p, which `text` may be used to hold.
  parse_status parse(const char* p, std::size_t n, std::string& text, T& v) {
    return parse(p, n, text, v, parse_tag());
  }

 private:
  template <class Tag>
  parse_status parse(const char* p, std::size_t n, std::string& text, T& v, Tag tag) {
    text.assign(p, n);
    return parse(text, v, tag);
  }
  parse_status parse(const char* p, std::size_t n, std::string&, std::string& v, string_tag) {
    v.assign(p, n);  // no copy to swap in
    return parse_status::ok;
  }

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

// Appends one value as an edge-list field: strings and integers directly, and
// a value_codec, with its two streams, only for the types that need one (a
// codec costs more to make than a short string costs to write).
template <class T>
bool appendOneField(const T& v, std::string& out, string_tag) {
  detail::appendField(out, v);
  return true;
}
template <class T>
bool appendOneField(const T& v, std::string& out, integer_tag) {
  appendInteger(out, v);
  return true;
}
template <class T, class Tag>
bool appendOneField(const T& v, std::string& out, Tag) {
  value_codec<T> codec;
  return codec.appendField(v, out);
}
template <class T>
bool appendOneField(const T& v, std::string& out) {
  return appendOneField(v, out, codec_tag<T, has_insert<T>::value>());
}

}  // namespace detail
}  // namespace v1
}  // namespace graph_container

#endif  // GRAPH_CONTAINER_DETAIL_VALUE_CODEC_H_
