// Internal: a pull reader of XML 1.0 text, for the GraphML reader. It hands
// out the start and end tags of a well-formed document, with element and
// attribute names as their local part (the prefix dropped) and attribute
// values decoded: character references, the five predefined entities and the
// internal entities the DOCTYPE declares, with attribute-value normalization.
// Comments, processing instructions and the DOCTYPE's other declarations
// are passed over; text and CDATA sections are checked, and kept (decoded)
// on request: the text between the last tag and the current one. Only UTF-8 is read; an external
// entity is never fetched (a reference to one is an error); entity expansion is bounded by a
// multiple of the text read. The stream is read a block at a time: what is held is the text
// from the current place past the next tag (or comment, processing instruction, CDATA section);
// a document with a DOCTYPE is held whole from there on. Nesting lives
// on a stack of the reader's own, so depth is bounded by memory alone.

#ifndef GRAPH_CONTAINER_DETAIL_XML_READER_H_
#define GRAPH_CONTAINER_DETAIL_XML_READER_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <istream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "graph_container/detail/char_window.h"
#include "graph_container/detail/escapes.h"
#include "graph_container/detail/go_words.h"
#include "graph_container/io_error.h"

namespace graph_container {
inline namespace v1 {
namespace detail {

struct xml_tag {
  bool end = false;  // an end tag; an empty-element tag gives a start, then an end
  std::string name;  // the local name
  std::size_t line = 0;
  std::vector<std::pair<std::string, std::string>> attributes;  // local names, values

  // The value of the attribute named `key` (no prefix), or null.
  const std::string* attribute(const char* key) const {
    for (const std::pair<std::string, std::string>& a : attributes) {
      if (a.first == key) {
        return &a.second;
      }
    }
    return nullptr;
  }
};

class xml_reader {
 public:
  explicit xml_reader(std::istream& in) : buffer_(in.rdbuf()) {
    if (in.tie() != nullptr) {
      in.tie()->flush();
    }
    while (s_.size() < 3 && readMore()) {
    }
    if (startsAt(0, "\xEF\xBB\xBF")) {
      pos_ = 3;
      bom_ = true;
    }
  }

  // Keeps the text between tags from now on, for text().
  void keepText() { keepText_ = true; }

  // With keepText(): the character data between the tag before the current
  // one and the current one, references decoded, CDATA sections as they
  // stand.
  const std::string& text() const { return text_; }

  // The next tag into `tag`; false at the end of the document, once the root
  // element has closed and only comments, processing instructions and white
  // space follow it.
  bool next(xml_tag& tag) {
    text_.clear();
    if (pendingEnd_) {
      pendingEnd_ = false;
      tag.end = true;
      tag.attributes.clear();
      return true;
    }
    for (;;) {
      holdItem();
      const std::size_t lt = s_.find('<', pos_);
      characters(pos_, lt == std::string::npos ? s_.size() : lt);
      if (lt == std::string::npos) {
        if (!rootSeen_) {
          fail(s_.size(), "no root element: this is not XML");
        }
        if (!open_.empty()) {
          fail(s_.size(), "<" + open_.back() + "> is not closed");
        }
        return false;
      }
      pos_ = lt;
      if (startsAt(pos_, "<!--")) {
        skipPast(pos_ + 4, "-->", "a comment is not closed");
      } else if (startsAt(pos_, "<?")) {
        processingInstruction();
      } else if (startsAt(pos_, "<![CDATA[")) {
        if (open_.empty()) {
          fail(pos_, "a CDATA section outside the root element");
        }
        const std::size_t start = pos_ + 9;
        skipPast(start, "]]>", "a CDATA section is not closed");
        if (keepText_) {
          text_.append(s_, start, pos_ - 3 - start);
        }
      } else if (startsAt(pos_, "<!DOCTYPE")) {
        if (rootSeen_ || doctypeSeen_) {
          fail(pos_, "a DOCTYPE out of place");
        }
        doctypeSeen_ = true;
        doctype();
      } else if (startsAt(pos_, "</")) {
        endTag(tag);
        return true;
      } else {
        startTag(tag);
        return true;
      }
    }
  }

  // Throws graph_io_error for the character at `at` in the text held.
  [[noreturn]] void fail(std::size_t at, const std::string& reason) const {
    const std::size_t end = std::min(at, s_.size());
    const auto newlines = [this](std::size_t from, std::size_t to) {
      return static_cast<std::size_t>(std::count(s_.begin() + from, s_.begin() + to, '\n'));
    };
    const std::size_t line = end >= countedTo_ ? countedLines_ + newlines(countedTo_, end)
                                               : countedLines_ - newlines(end, countedTo_);
    const std::size_t lineStart = end == 0 ? std::string::npos : s_.rfind('\n', end - 1);
    const std::size_t column =
        lineStart == std::string::npos ? start_ + end - lineStart_ + 1 : end - lineStart;
    throw graph_io_error(line, "column " + std::to_string(column) + ": " + reason);
  }

  // The line of `at`, which never goes back between calls.
  std::size_t lineAt(std::size_t at) {
    countedLines_ +=
        static_cast<std::size_t>(std::count(s_.begin() + countedTo_, s_.begin() + at, '\n'));
    countedTo_ = at;
    return countedLines_;
  }

 private:
  static bool space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

  // Whether the text held has `word` at i: a character at a time, as most
  // such questions are settled by the first or second.
  bool startsAt(std::size_t i, const char* word) const {
    for (; *word != '\0'; ++word, ++i) {
      if (i >= s_.size() || s_[i] != *word) {
        return false;
      }
    }
    return true;
  }

  // Whether c may stand in a name: anything but white space and the
  // characters of markup.
  static bool nameChar(char c) {
    return !space(c) && c != '<' && c != '>' && c != '/' && c != '=' && c != '"' && c != '\'' &&
           c != '&' && c != ';' && c != '[' && c != ']' && c != '%' && c != '?' && c != '!';
  }

  // The text held is UTF-8 of XML's characters up to `upTo`: no control
  // character but tab, line feed and carriage return, and no U+FFFE or
  // U+FFFF. Checks from checked_ on; upTo is the end of what is held, or
  // just past a '>', so no character is cut there.
  void checkCharacters(std::size_t upTo) {
    if (start_ + checked_ == 0 && (startsAt(0, "\xFE\xFF") || startsAt(0, "\xFF\xFE"))) {
      fail(0, "UTF-16 text: only UTF-8 is read");
    }
    std::size_t i = checked_;
    while (i < upTo) {
      const unsigned char c = static_cast<unsigned char>(s_[i]);
      if (c >= 0x20 && c < 0x80) {
        ++i;
        continue;
      }
      const std::size_t n = utf8Length(s_, i);
      if (n == 0) {
        fail(i, "a byte that is not UTF-8");
      }
      if ((n == 1 && c != '\t' && c != '\n' && c != '\r') ||
          (n == 3 && c == 0xEF && s_[i + 1] == '\xBF' &&
           (s_[i + 2] == '\xBE' || s_[i + 2] == '\xBF'))) {
        fail(i, "a character that XML does not allow");
      }
      i += n;
    }
    checked_ = i;
  }

  // Reads the next block of the stream after the text held, dropping what
  // lies before pos_ first (its lines counted); false at the end of the
  // stream. A buffer that throws is graph_io_error.
  bool readMore() {
    if (buffer_ == nullptr) {
      return false;
    }
    if (pos_ > 0) {
      countedLines_ +=
          static_cast<std::size_t>(std::count(s_.begin() + countedTo_, s_.begin() + pos_, '\n'));
      const std::size_t newline = s_.rfind('\n', pos_ - 1);
      if (newline != std::string::npos) {
        lineStart_ = start_ + newline + 1;
      }
      s_.erase(0, pos_);
      start_ += pos_;
      checked_ -= std::min(checked_, pos_);
      pos_ = 0;
      countedTo_ = 0;
    }
    return appendBlock(buffer_, s_);
  }

  // Where `end` first stands in the text held at or after `from` (not before
  // pos_), reading more as needed; npos if the stream ends first.
  std::size_t findAhead(const char* end, std::size_t from) {
    const std::size_t n = std::char_traits<char>::length(end);
    std::size_t ahead = from - pos_;  // as readMore moves pos_ to 0
    for (;;) {
      const std::size_t at = s_.find(end, pos_ + ahead);
      if (at != std::string::npos) {
        return at;
      }
      const std::size_t held = s_.size() - pos_;
      ahead = std::max(ahead, held >= n - 1 ? held - (n - 1) : 0);  // a part may be held
      if (!readMore()) {
        return std::string::npos;
      }
    }
  }

  // Makes the text held run from pos_ past the next '<' and the whole of the
  // markup it starts (a tag, comment, processing instruction, CDATA section
  // or DOCTYPE), or to the end of the stream: the rest of the reader then
  // looks at that text alone. Its characters are checked up to there, so
  // that errors come in the order of the text, however the stream hands it
  // out.
  void holdItem() { checkCharacters(holdTo()); }

  // holdItem's holding; where what it holds ends.
  std::size_t holdTo() {
    const std::size_t lt = findAhead("<", pos_);
    if (lt == std::string::npos) {
      return s_.size();
    }
    const std::size_t at = lt - pos_;  // readMore moves pos_ to 0
    while (s_.size() - pos_ < at + 9 && readMore()) {
    }
    const std::size_t item = pos_ + at;
    const auto past = [this](const char* end, std::size_t from) {
      const std::size_t found = findAhead(end, from);
      return found == std::string::npos ? s_.size() : found + std::char_traits<char>::length(end);
    };
    if (startsAt(item, "<!--")) {
      return past("-->", item + 4);
    }
    if (startsAt(item, "<?")) {
      return past("?>", item + 2);
    }
    if (startsAt(item, "<![CDATA[")) {
      return past("]]>", item + 9);
    }
    if (startsAt(item, "<!DOCTYPE")) {  // rare in GraphML, and hard to delimit: all of it
      while (readMore()) {
      }
      return s_.size();
    }
    return holdTag(at + 1);
  }

  // From `at` (counted from pos_): past the first '>' outside quotes, each
  // quoted value passed over at once.
  std::size_t holdTag(std::size_t at) {
    for (;; ++at) {
      while (pos_ + at >= s_.size()) {
        if (!readMore()) {
          return s_.size();
        }
      }
      const char c = s_[pos_ + at];
      if (c == '>') {
        return pos_ + at + 1;
      }
      while (c == '"' || c == '\'') {  // to the closing quote
        const char* const held = s_.data() + pos_;
        const void* const close = std::memchr(held + at + 1, c, s_.size() - pos_ - at - 1);
        if (close != nullptr) {
          at = static_cast<std::size_t>(static_cast<const char*>(close) - held);
          break;
        }
        at = s_.size() - pos_ - 1;  // all held is quoted: look on in what comes next
        if (!readMore()) {
          return s_.size();
        }
      }
    }
  }

  // Character data from `from` to `to`: white space alone outside the root
  // element; references checked, and the text kept with keepText().
  void characters(std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) {
      const char c = s_[i];
      if (open_.empty() && !space(c)) {
        fail(i, rootSeen_ ? "text after the root element" : "text before the root element");
      }
      if (c == '&') {
        i = reference(i, text_, kText) - 1;
      } else if (c == '>' && i >= from + 2 && startsAt(i - 2, "]]>")) {
        fail(i - 2, "']]>' in text");
      } else if (keepText_ && !open_.empty()) {
        // Line ends as XML reads them: CR LF and a lone CR are LF.
        text_ += c != '\r' ? c : '\n';
        i += c == '\r' && i + 1 < to && s_[i + 1] == '\n' ? 1 : 0;
      }
    }
  }

  void skipPast(std::size_t from, const char* end, const char* reason) {
    const std::size_t at = s_.find(end, from);
    if (at == std::string::npos) {
      fail(pos_, reason);
    }
    pos_ = at + std::char_traits<char>::length(end);
  }

  void processingInstruction() {
    const std::size_t start = pos_;
    skipPast(pos_ + 2, "?>", "a processing instruction is not closed");
    const std::string body = s_.substr(start + 2, pos_ - start - 4);
    if (body.compare(0, 3, "xml") != 0 || (body.size() > 3 && !space(body[3]))) {
      return;
    }
    if (start_ + start != 0 && !(start_ + start == 3 && bom_)) {
      fail(start, "an XML declaration that is not at the start");
    }
    const std::size_t at = body.find("encoding");
    if (at == std::string::npos) {
      return;
    }
    const std::size_t quote = body.find_first_of("\"'", at);
    const std::size_t close =
        quote == std::string::npos ? quote : body.find(body[quote], quote + 1);
    std::string encoding =
        close == std::string::npos ? "" : body.substr(quote + 1, close - quote - 1);
    for (char& c : encoding) {
      c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    if (encoding != "utf-8" && encoding != "utf8" && encoding != "us-ascii" &&
        encoding != "ascii") {
      fail(start, "the encoding '" + encoding + "': only UTF-8 is read");
    }
  }

  // A name at pos_; the position after it.
  std::string name(const char* what) {
    const std::size_t start = pos_;
    while (pos_ < s_.size() && nameChar(s_[pos_])) {
      ++pos_;
    }
    if (pos_ == start) {
      fail(start, std::string("expected ") + what);
    }
    return s_.substr(start, pos_ - start);
  }

  static std::string local(const std::string& qualified) {
    const std::size_t colon = qualified.find(':');
    return colon == std::string::npos ? qualified : qualified.substr(colon + 1);
  }

  void skipSpace() {
    while (pos_ < s_.size() && space(s_[pos_])) {
      ++pos_;
    }
  }

  void startTag(xml_tag& tag) {
    if (rootSeen_ && open_.empty()) {
      fail(pos_, "a second root element");
    }
    tag.line = lineAt(pos_);
    ++pos_;
    const std::string qualified = name("an element's name after '<'");
    tag.end = false;
    tag.name = local(qualified);
    tag.attributes.clear();
    seen_.clear();
    for (;;) {
      const std::size_t before = pos_;
      skipSpace();
      if (startsAt(pos_, "/>")) {
        pos_ += 2;
        pendingEnd_ = true;
        break;
      }
      if (pos_ < s_.size() && s_[pos_] == '>') {
        ++pos_;
        open_.push_back(qualified);
        break;
      }
      if (pos_ == before || pos_ >= s_.size()) {
        fail(pos_, pos_ >= s_.size() ? "<" + qualified + " is not closed"
                                     : "expected white space, '>' or '/>' in <" + qualified + ">");
      }
      const std::size_t at = pos_;
      const std::string key = name("an attribute's name");
      if (std::find(seen_.begin(), seen_.end(), key) != seen_.end()) {
        fail(at, "the attribute '" + key + "' twice in one tag");
      }
      seen_.push_back(key);
      skipSpace();
      if (pos_ >= s_.size() || s_[pos_] != '=') {
        fail(pos_, "expected '=' after the attribute '" + key + "'");
      }
      ++pos_;
      skipSpace();
      std::string value;
      attributeValue(value);
      tag.attributes.emplace_back(local(key), std::move(value));
    }
    rootSeen_ = true;
  }

  void endTag(xml_tag& tag) {
    tag.line = lineAt(pos_);
    const std::size_t at = pos_;
    pos_ += 2;
    const std::string qualified = name("an element's name after '</'");
    skipSpace();
    if (pos_ >= s_.size() || s_[pos_] != '>') {
      fail(pos_, "expected '>' to end </" + qualified);
    }
    ++pos_;
    if (open_.empty() || open_.back() != qualified) {
      fail(at, open_.empty() ? "</" + qualified + "> closes nothing"
                             : "</" + qualified + "> where </" + open_.back() + "> belongs");
    }
    open_.pop_back();
    tag.end = true;
    tag.name = local(qualified);
    tag.attributes.clear();
  }

  // A quoted attribute value at pos_, decoded and normalized into `out`.
  void attributeValue(std::string& out) {
    const char quote = pos_ < s_.size() ? s_[pos_] : '\0';
    if (quote != '"' && quote != '\'') {
      fail(pos_, "an attribute's value is not quoted");
    }
    for (std::size_t i = pos_ + 1;; ++i) {
      if (i >= s_.size()) {
        fail(pos_, "an attribute's value is not closed");
      }
      const char c = s_[i];
      if (c == quote) {
        pos_ = i + 1;
        return;
      }
      if (c == '<') {
        fail(i, "'<' in an attribute's value");
      }
      if (c == '&') {
        i = reference(i, out, kAttribute) - 1;
      } else if (c == '\r') {
        out += ' ';
        i += i + 1 < s_.size() && s_[i + 1] == '\n' ? 1 : 0;
      } else {
        out += space(c) ? ' ' : c;
      }
    }
  }

  // Where a reference stands: in an attribute's value, its white space
  // becomes spaces; in text, it is kept with keepText().
  enum context { kAttribute, kText };

  // The reference at `at` ('&' ...';'): its text appended to `out` (in an
  // attribute's value, white space as spaces and no '<'); the position
  // after it.
  std::size_t reference(std::size_t at, std::string& out, context where) {
    if (where == kText && !keepText_) {
      std::string ignored;
      return reference(at, ignored, kAttribute);
    }
    std::size_t end = at + 1;
    const std::string* entity = nullptr;
    std::string key;
    if (!decodeOne(s_, end, out, key, entity, at)) {
      fail(at, "'&' that starts no reference (write &amp;)");
    }
    if (entity == nullptr) {
      return end;
    }
    // An entity's replacement text, and those it names, on a stack.
    std::vector<std::pair<std::string, std::size_t>> stack{{key, 0}};
    std::vector<const std::string*> texts{entity};
    while (!stack.empty()) {
      const std::string& t = *texts.back();
      std::size_t& i = stack.back().second;
      if (i >= t.size()) {
        stack.pop_back();
        texts.pop_back();
        continue;
      }
      if (++expanded_ > 8 * (start_ + s_.size()) + 65536) {
        fail(at, "entities that expand beyond a multiple of the text read");
      }
      const char c = t[i];
      if (c == '&') {
        std::size_t j = i + 1;
        const std::string* inner = nullptr;
        std::string innerKey;
        if (!decodeOne(t, j, out, innerKey, inner, at)) {
          fail(at, "the entity '" + stack.back().first + "' holds '&' that starts no reference");
        }
        i = j;
        if (inner != nullptr) {
          for (const std::pair<std::string, std::size_t>& open : stack) {
            if (open.first == innerKey) {
              fail(at, "the entity '" + innerKey + "' refers to itself");
            }
          }
          stack.emplace_back(innerKey, 0);
          texts.push_back(inner);
        }
        continue;
      }
      if (c == '<') {
        fail(at, "the entity '" + stack.back().first + "' holds markup, which is not read");
      }
      ++i;
      out += where == kAttribute && space(c) ? ' ' : c;
    }
    return end;
  }

  // Decodes the reference after '&' at `i` in `t`: a character reference or
  // a predefined entity appended to `out`, or `entity` set to a declared
  // entity's replacement text (and `key` to its name). i moves past ';'.
  // An undeclared or external entity fails at `at`.
  bool decodeOne(const std::string& t, std::size_t& i, std::string& out, std::string& key,
                 const std::string*& entity, std::size_t at) {
    // A reference is a name (or # and digits) and ';': it ends at the first
    // character that cannot stand in a name.
    std::size_t semi = i;
    while (semi < t.size() && nameChar(t[semi])) {
      ++semi;
    }
    if (semi == t.size() || t[semi] != ';' || semi == i) {
      return false;
    }
    key = t.substr(i, semi - i);
    i = semi + 1;
    if (key[0] == '#') {
      std::uint32_t v = 0;
      const bool hex = key.size() > 1 && key[1] == 'x';
      std::size_t k = hex ? 2 : 1;
      if (k == key.size()) {
        return false;
      }
      for (; k < key.size(); ++k) {
        const char c = key[k];
        const int d = c >= '0' && c <= '9'          ? c - '0'
                      : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10
                      : hex && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                    : -1;
        if (d < 0 || v > 0x10FFFF) {
          return false;
        }
        v = v * (hex ? 16 : 10) + static_cast<std::uint32_t>(d);
      }
      const bool allowed = v == 0x9 || v == 0xA || v == 0xD || (v >= 0x20 && v <= 0xD7FF) ||
                           (v >= 0xE000 && v <= 0xFFFD) || (v >= 0x10000 && v <= 0x10FFFF);
      if (!allowed) {
        return false;
      }
      appendUtf8(out, v);
      return true;
    }
    static const char* const kNames[] = {"lt", "gt", "amp", "apos", "quot"};
    static const char kChars[] = "<>&'\"";
    for (std::size_t k = 0; k < 5; ++k) {
      if (key == kNames[k]) {
        out += kChars[k];
        return true;
      }
    }
    const auto found = entities_.find(key);
    if (found == entities_.end()) {
      fail(at, "the entity '" + key + "' is not declared");
    }
    if (found->second.first) {
      fail(at, "the entity '" + key + "' is external, and is not fetched");
    }
    entity = &found->second.second;
    return true;
  }

  // A quoted literal at pos_; the text between the quotes.
  std::string literal() {
    skipSpace();
    const char quote = pos_ < s_.size() ? s_[pos_] : '\0';
    const std::size_t close =
        quote == '"' || quote == '\'' ? s_.find(quote, pos_ + 1) : std::string::npos;
    if (close == std::string::npos) {
      fail(pos_, "expected a quoted literal in the DOCTYPE");
    }
    std::string text = s_.substr(pos_ + 1, close - pos_ - 1);
    pos_ = close + 1;
    return text;
  }

  // The DOCTYPE: its internal subset's general entities kept, the rest
  // passed over.
  void doctype() {
    const std::size_t start = pos_;
    pos_ += 9;
    skipSpace();
    name("the DOCTYPE's root element");
    for (;;) {
      skipSpace();
      if (pos_ >= s_.size()) {
        fail(start, "the DOCTYPE is not closed");
      }
      const char c = s_[pos_];
      if (c == '>') {
        ++pos_;
        return;
      }
      if (c == '"' || c == '\'') {
        literal();
      } else if (c == '[') {
        ++pos_;
        internalSubset(start);
      } else {
        name("the DOCTYPE's parts");
      }
    }
  }

  void internalSubset(std::size_t start) {
    for (;;) {
      skipSpace();
      if (pos_ >= s_.size()) {
        fail(start, "the DOCTYPE's internal subset is not closed");
      }
      if (s_[pos_] == ']') {
        ++pos_;
        return;
      }
      if (startsAt(pos_, "<!--")) {
        skipPast(pos_ + 4, "-->", "a comment is not closed");
      } else if (startsAt(pos_, "<?")) {
        skipPast(pos_ + 2, "?>", "a processing instruction is not closed");
      } else if (s_[pos_] == '%') {
        skipPast(pos_ + 1, ";", "a parameter entity reference is not closed");
      } else if (startsAt(pos_, "<!ENTITY")) {
        pos_ += 8;
        entityDeclaration();
      } else if (startsAt(pos_, "<!")) {
        pos_ += 2;
        markupDeclaration();
      } else {
        fail(pos_, "expected a declaration in the DOCTYPE");
      }
    }
  }

  // The rest of a declaration (<!ELEMENT, <!ATTLIST, <!NOTATION, or an
  // entity's after its value), past its '>'.
  void markupDeclaration() {
    for (; pos_ < s_.size() && s_[pos_] != '>'; ++pos_) {
      if (s_[pos_] == '"' || s_[pos_] == '\'') {
        literal();
        --pos_;
      }
    }
    if (pos_ >= s_.size()) {
      fail(s_.size(), "a declaration in the DOCTYPE is not closed");
    }
    ++pos_;
  }

  void entityDeclaration() {
    skipSpace();
    const bool parameter = pos_ < s_.size() && s_[pos_] == '%';
    if (parameter) {
      ++pos_;
      skipSpace();
    }
    const std::string key = name("an entity's name");
    skipSpace();
    std::pair<bool, std::string> entity;
    if (pos_ < s_.size() && (s_[pos_] == '"' || s_[pos_] == '\'')) {
      const std::size_t at = pos_ + 1;
      const std::string raw = literal();
      // Character references are replaced now; entity references when the
      // entity is used.
      for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '&' && i + 1 < raw.size() && raw[i + 1] == '#') {
          std::size_t j = i + 1;
          std::string ignoredKey;
          const std::string* ignored = nullptr;
          if (!decodeOne(raw, j, entity.second, ignoredKey, ignored, at + i)) {
            fail(at + i, "a bad character reference in an entity");
          }
          i = j - 1;
        } else {
          entity.second += raw[i];
        }
      }
    } else {
      entity.first = true;  // SYSTEM or PUBLIC: external
    }
    markupDeclaration();
    if (!parameter) {
      entities_.emplace(key, std::move(entity));  // the first declaration binds
    }
  }

  std::streambuf* buffer_;  // null once the stream has ended
  std::string s_;           // the text held: from pos_ on, what is not yet read
  std::size_t pos_ = 0;
  std::size_t start_ = 0;      // the place of s_[0] in the stream
  std::size_t checked_ = 0;    // s_ is known to be XML's characters up to here
  std::size_t lineStart_ = 0;  // the place in the stream of the line s_ starts on
  std::size_t countedTo_ = 0, countedLines_ = 1;  // s_[countedTo_] is on this line
  std::size_t expanded_ = 0;                      // characters that entity expansion has produced
  bool bom_ = false;
  bool rootSeen_ = false, doctypeSeen_ = false, pendingEnd_ = false, keepText_ = false;
  std::string text_;
  std::vector<std::string> open_;  // the qualified names of the open elements
  std::vector<std::string> seen_;  // the attribute names of the tag being read
  std::map<std::string, std::pair<bool, std::string>> entities_;  // external?, text
};

}  // namespace detail
}  // namespace v1
}  // namespace graph_container

#endif  // GRAPH_CONTAINER_DETAIL_XML_READER_H_
