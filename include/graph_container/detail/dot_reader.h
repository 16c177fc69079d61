// Internal: reading Graphviz's DOT language into names, nodes and edges.
//
// The grammar is Graphviz's (https://graphviz.org/doc/info/lang.html), all of
// it: `strict`, graph and digraph, every ID form (names, numerals, quoted
// strings with \" and line continuation, '+' joining quoted strings, HTML-like
// strings with nested brackets), comments (//, /* */, and lines that start
// with '#'), attribute statements, ID = ID, subgraphs named, anonymous and
// nested, edge chains whose operands are subgraphs, ports and compass points,
// optional ';' (',' separates attributes only, as for Graphviz). Subgraphs are kept on a stack of
// their own, never on the call stack, so nesting is bounded by memory alone.

#ifndef GRAPH_CONTAINER_DETAIL_DOT_READER_H_
#define GRAPH_CONTAINER_DETAIL_DOT_READER_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "graph_container/detail/char_window.h"
#include "graph_container/detail/name_table.h"
#include "graph_container/detail/word_scan.h"
#include "graph_container/io_error.h"

namespace graph_container {
inline namespace v1 {
namespace detail {

// What a DOT file says: its node names (alone: named in a node statement, or
// in no edge), their labels, and its edges.
struct dot_content : named_graph {
  std::vector<bool> labelled;
  std::vector<std::string> labels;  // the label attribute's text, \N not yet replaced
  bool directed = true;
};

// DOT's keywords, which match in any case and cannot be bare IDs.
constexpr const char* kDotKeywords[] = {"strict", "graph", "digraph", "node", "edge", "subgraph"};

class dot_lexer {
 public:
  // kStatement: a whole statement of one line in the shape machine-written
  // DOT takes, `A -> B [attributes];` or `A [attributes];` (see statement()),
  // which the reader takes as the tokens it stands for.
  enum kind {
    kEnd,
    kId,
    kOpen,
    kClose,
    kOpenList,
    kCloseList,
    kEquals,
    kSeparator,
    kColon,
    kEdge,
    kStatement
  };
  struct token {
    kind what = kEnd;
    // An ID's value (a statement's first, unless `repeat`); "->" or "--" for
    // kEdge.
    std::string text;
    bool plain = false;  // an ID written as a bare name, which may be a keyword
    std::size_t line = 1, column = 1;
    std::uint64_t tag = 0;  // an ID's, for `names`, where hasTag
    bool hasTag = false;
    // A statement's text after its first ID, copied at once; in it, the ID
    // after the edge operator and the last label of the attribute list (none
    // or empty: labelSize 0). The operator's second character ('>' or '-', or
    // none), at opColumn; whether an attribute list follows; whether a ';'
    // ends it.
    std::string tail;
    std::size_t secondAt = 0, secondSize = 0, labelAt = 0, labelSize = 0;
    char opEnd = '\0';
    std::size_t opColumn = 0;
    std::uint64_t secondTag = 0;
    bool hasSecondTag = false, list = false, semicolon = false;
    // A statement whose first ID is that of the statement lexed before it:
    // its text is not copied into `text`, nor hashed.
    bool repeat = false;
  };

  // Lexes up to kAhead tokens ahead of the reader, each into a place of a
  // ring that keeps its text's room. With `names`, the slots of the IDs ahead
  // start to load as they are lexed and their names halfway through the
  // queue, so that a name is in the caches when it is looked up (bench:
  // formats_run.py). An error met ahead is thrown when the reader comes to
  // it, so errors still come in the order of the text.
  explicit dot_lexer(std::istream& in, const name_table* names = nullptr)
      : w_(in), names_(names), ring_(kAhead) {}

  // The next token, not taken.
  const token& peek() {
    if (held_ == 0) {
      fill();
    }
    const token& t = ring_[head_];
    if (t.what == kEnd && failed_ && held_ == 1) {
      throw error_;
    }
    return t;
  }
  // Takes the next token, which stays as it is until take() is called again
  // (peek() leaves it be); the end, once reached, is taken again and again.
  const token& take() {
    lent_ = false;
    peek();
    const std::size_t at = head_;
    if (ring_[at].what != kEnd || held_ > 1) {
      head_ = (head_ + 1) % kAhead;
      --held_;
      lent_ = true;
      fill();
    }
    return ring_[at];
  }

  [[noreturn]] void fail(const token& at, const std::string& reason) const {
    fail(at.line, at.column, reason);
  }
  [[noreturn]] static void fail(std::size_t line, std::size_t column, const std::string& reason) {
    throw graph_io_error(line, "column " + std::to_string(column) + ": " + reason);
  }

 private:
  void advance() {
    if (w_.peek() == '\n') {
      ++line_;
      lineStart_ = w_.offset() + 1;
    }
    w_.skip();
  }

  // Skips blanks and comments: runs of blanks a block at a time.
  void skipSpace() {
    for (;;) {
      const char* run = nullptr;
      const std::size_t held = w_.held(run);
      std::size_t i = 0;
      for (; i < held; ++i) {
        if (run[i] == '\n') {
          ++line_;
          lineStart_ = w_.offset() + i + 1;
        } else if (run[i] != ' ' && run[i] != '\t' && run[i] != '\r') {
          break;
        }
      }
      w_.skip(i);
      if (i == held) {
        if (held == 0) {
          return;
        }
        continue;
      }
      const char c = run[i];
      if (c == '\f' || c == '\v') {
        advance();
      } else if (c == '#' && w_.offset() == lineStart_) {
        while (w_.has() && w_.peek() != '\n') {
          advance();
        }
      } else if (c == '/' && w_.peek(1) == '/') {
        while (w_.has() && w_.peek() != '\n') {
          advance();
        }
      } else if (c == '/' && w_.peek(1) == '*') {
        const std::size_t line = line_, column = this->column();
        advance();
        advance();
        while (w_.has() && !(w_.peek() == '*' && w_.peek(1) == '/')) {
          advance();
        }
        if (!w_.has()) {
          fail(line, column, "a comment /* is not closed");
        }
        advance();
        advance();
      } else {
        return;
      }
    }
  }

  std::size_t column() const { return w_.offset() - lineStart_ + 1; }

  static bool nameStart(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' ||
           static_cast<unsigned char>(c) >= 0x80;
  }
  static bool digit(char c) { return c >= '0' && c <= '9'; }

  // A quoted string from its opening quote: \" is a quote, a backslash
  // before a line break joins the lines, every other backslash stays with
  // what follows it, and a line break that stands alone between the opening
  // quote, a quote or a backslash and the next quote or backslash is dropped.
  void quoted(token& t) {
    const std::size_t line = line_, column = this->column();
    w_.skip();                             // the opening quote
    std::size_t runStart = t.text.size();  // the run of characters other than '"' and '\'
    const auto endRun = [&]() {
      if (t.text.size() - runStart == 1 && t.text.back() == '\n') {
        t.text.pop_back();
      }
    };
    for (;;) {
      const char* run = nullptr;
      const std::size_t held = w_.held(run);
      if (held == 0) {
        fail(line, column, "a quoted string is not closed");
      }
      std::size_t plain = 0;  // characters that need no more than a copy, at once
      while (plain < held && run[plain] != '"' && run[plain] != '\\' && run[plain] != '\n') {
        ++plain;
      }
      if (plain != 0) {
        t.text.append(run, plain);
        w_.skip(plain);
        continue;
      }
      const char c = w_.peek();
      if (c == '"') {
        endRun();
        w_.skip();
        return;
      }
      if (c == '\\') {
        endRun();
        const char n = w_.peek(1);
        advance();
        if (n == '"') {
          t.text += '"';
          advance();
        } else if (n == '\n') {
          advance();
        } else if (n == '\r' && w_.peek(1) == '\n') {
          advance();
          advance();
        } else {
          t.text += '\\';
        }
        runStart = t.text.size();
        continue;
      }
      t.text += c;
      advance();
    }
  }

  // The kind of a token of one character, or kEnd.
  static kind punctuation(char c) {
    switch (c) {
      case '{':
        return kOpen;
      case '}':
        return kClose;
      case '[':
        return kOpenList;
      case ']':
        return kCloseList;
      case '=':
        return kEquals;
      case ';':
      case ',':
        return kSeparator;
      case ':':
        return kColon;
      default:
        return kEnd;
    }
  }

  // The span [first, last) of text.
  struct span {
    const char* first = nullptr;
    const char* last = nullptr;
  };
  GRAPH_CONTAINER_ALWAYS_INLINE static void skipBlanks(const char*& p, const char* end) {
    while (p != end && (*p == ' ' || *p == '\t')) {
      ++p;
    }
  }
  static bool isKeywordSpan(const span& s) {
    const std::size_t n = static_cast<std::size_t>(s.last - s.first);
    if (n < 4 || n > 8) {
      return false;  // the keywords are of 4 to 8 letters
    }
    for (const char* k : kDotKeywords) {
      std::size_t i = 0;
      while (k[i] != '\0' && i < n && (s.first[i] | 0x20) == k[i]) {
        ++i;
      }
      if (k[i] == '\0' && i == n) {
        return true;
      }
    }
    return false;
  }
  // An ID at p, in a form whose text is its characters: quoted without a
  // backslash or line break (and no '+' after it), a name that is no
  // keyword, or digits. Moves p past it.
  GRAPH_CONTAINER_ALWAYS_INLINE static bool simpleId(const char*& p, const char* end, span& id) {
    const char* q = p;
    if (q == end) {
      return false;
    }
    if (*q == '"') {
      id.first = ++q;
      findFlagged(q, end, [](std::uint64_t word) {
        return bytesEqual(word, '"') | bytesEqual(word, '\\') | bytesEqual(word, '\n');
      });
      while (q != end && *q != '"' && *q != '\\' && *q != '\n') {
        ++q;
      }
      if (q == end || *q != '"') {
        return false;
      }
      id.last = q++;
      const char* after = q;
      skipBlanks(after, end);
      if (after == end || *after == '+') {
        return false;
      }
    } else if (nameStart(*q)) {
      id.first = q;
      while (q != end && (nameStart(*q) || digit(*q))) {
        ++q;
      }
      id.last = q;
      if (isKeywordSpan(id)) {
        return false;
      }
    } else if (digit(*q)) {
      id.first = q;
      while (q != end && digit(*q)) {
        ++q;
      }
      id.last = q;
      if (q != end && (*q == '.' || nameStart(*q))) {
        return false;
      }
    } else {
      return false;
    }
    p = q;
    return true;
  }

  // Reads a whole statement of one line into t as a kStatement, if the held
  // text starts with one in the shape machine-written DOT takes: an ID, then
  // either '->' or '--' and an ID, or an attribute list, or both; an
  // attribute list of `key = value` pairs split by ',' or ';'; each ID as
  // simpleId() takes it; the statement followed by ';', a line break or '}'
  // on its line, and after a line break by nothing that would go on with it.
  // Its tokens would be read one by one otherwise, to the same effect;
  // anything else (a chain, ports, escapes, comments, a second list) is left
  // to them. Called only where a statement starts.
  bool statement(token& t) {
    const char* begin = nullptr;
    const std::size_t held = w_.held(begin);
    const char* const end = begin + held;
    const char* p = begin;
    span first, second, op, label;
    bool list = false, hasLabel = false;
    if (!simpleId(p, end, first)) {
      return false;
    }
    skipBlanks(p, end);
    if (end - p >= 2 && p[0] == '-' && (p[1] == '>' || p[1] == '-')) {
      op.first = p;
      op.last = p += 2;
      skipBlanks(p, end);
      if (!simpleId(p, end, second)) {
        return false;
      }
      skipBlanks(p, end);
    }
    if (p != end && *p == '[') {
      list = true;
      ++p;
      skipBlanks(p, end);
      while (p != end && *p != ']') {
        span key, value;
        if (!simpleId(p, end, key)) {
          return false;
        }
        skipBlanks(p, end);
        if (p == end || *p != '=') {
          return false;
        }
        ++p;
        skipBlanks(p, end);
        if (!simpleId(p, end, value)) {
          return false;
        }
        if (key.last - key.first == 5 && std::equal(key.first, key.last, "label")) {
          label = value;
          hasLabel = true;
        }
        skipBlanks(p, end);
        if (p != end && (*p == ',' || *p == ';')) {
          ++p;
          skipBlanks(p, end);
        }
      }
      if (p == end) {
        return false;
      }
      ++p;  // the ']'
      skipBlanks(p, end);
    } else if (op.first == nullptr) {
      return false;
    }
    if (p == end || (*p != ';' && *p != '\n' && *p != '\r' && *p != '}')) {
      return false;
    }
    if (*p == '\n' || *p == '\r') {
      // Across a line break, the statement may go on: with a port of its
      // last ID, a quoted string joined to it, or a second list; or a
      // comment may stand before any of them.
      const char* next = p;
      while (next != end && (*next == ' ' || *next == '\t' || *next == '\r' || *next == '\n' ||
                             *next == '\f' || *next == '\v')) {
        ++next;
      }
      if (next == end || *next == ':' || *next == '+' || *next == '/' || *next == '#' ||
          (list && *next == '[')) {
        return false;
      }
    }
    t.what = kStatement;
    const std::size_t n = static_cast<std::size_t>(first.last - first.first);
    t.repeat = hasSource_ && n == source_.size() && sameBytes(first.first, source_.data(), n);
    if (!t.repeat) {
      t.text.assign(first.first, first.last);
      source_ = t.text;
    }
    hasSource_ = true;
    t.tail.assign(first.last, p);
    t.opEnd = '\0';
    if (op.first != nullptr) {
      t.opEnd = op.first[1];
      t.opColumn = t.column + static_cast<std::size_t>(op.first - begin);
      t.secondAt = static_cast<std::size_t>(second.first - first.last);
      t.secondSize = static_cast<std::size_t>(second.last - second.first);
    }
    t.list = list;
    t.labelSize = 0;
    if (hasLabel) {
      t.labelAt = static_cast<std::size_t>(label.first - first.last);
      t.labelSize = static_cast<std::size_t>(label.last - label.first);
    }
    t.semicolon = *p == ';';
    w_.skip(static_cast<std::size_t>(p - begin) + (t.semicolon ? 1 : 0));
    return true;
  }

  // Lexes the next token into t, whose text keeps its room.
  void scan(token& t) {
    skipSpace();
    t.what = kEnd;
    t.text.clear();
    t.plain = false;
    t.hasTag = false;
    t.hasSecondTag = false;
    t.line = line_;
    t.column = column();
    if (!w_.has()) {
      return;
    }
    const char c = w_.peek();
    if (boundary_ && statement(t)) {
      return;
    }
    t.what = punctuation(c);
    if (t.what != kEnd) {  // none is a line break: skip() rather than advance()
      t.text.assign(1, c);
      w_.skip();
      return;
    }
    t.what = kId;
    if (c == '-' && (w_.peek(1) == '>' || w_.peek(1) == '-')) {
      t.what = kEdge;
      t.text.assign(1, c).push_back(w_.peek(1));
      w_.skip(2);
    } else if (c == '"') {
      quoted(t);
      // "a" + "b" is one string.
      for (;;) {
        skipSpace();
        if (w_.peek() != '+') {
          break;
        }
        const std::size_t line = line_, column = this->column();
        advance();
        skipSpace();
        if (w_.peek() != '"') {
          fail(line, column, "'+' joins quoted strings only");
        }
        quoted(t);
      }
    } else if (c == '<') {
      advance();
      for (std::size_t depth = 1;;) {
        if (!w_.has()) {
          fail(t, "an HTML string <...> is not closed");
        }
        const char h = w_.peek();
        if (h == '<') {
          ++depth;
        } else if (h == '>' && --depth == 0) {
          advance();
          break;
        }
        t.text += h;
        advance();
      }
    } else if (nameStart(c)) {
      for (;;) {  // a run of the block at a time, never a line break
        const char* run = nullptr;
        const std::size_t held = w_.held(run);
        std::size_t n = 0;
        while (n < held && (nameStart(run[n]) || digit(run[n]))) {
          ++n;
        }
        t.text.append(run, n);
        w_.skip(n);
        if (n < held || held == 0) {
          break;
        }
      }
      t.plain = true;
    } else if (digit(c) ||
               ((c == '-' || c == '.') &&
                (digit(w_.peek(1)) || (w_.peek(1) == '.' && c == '-' && digit(w_.peek(2)))))) {
      if (c == '-') {
        t.text += '-';
        w_.skip();
      }
      bool dot = false;
      for (;;) {  // a run of the block at a time, as for names
        const char* run = nullptr;
        const std::size_t held = w_.held(run);
        std::size_t n = 0;
        for (; n < held && (digit(run[n]) || (run[n] == '.' && !dot)); ++n) {
          dot = dot || run[n] == '.';
        }
        t.text.append(run, n);
        w_.skip(n);
        if (n < held || held == 0) {
          break;
        }
      }
    } else {
      fail(t, std::string("unexpected '") + c + "'");
    }
  }

  static constexpr std::size_t kAhead = 32;

  // Lexes tokens into the free places of the queue (all but the one lent
  // by take()), up to the end of the text or the first error (either stands
  // as the last token, a kEnd).
  void fill() {
    for (; held_ + (lent_ ? 1 : 0) < kAhead && !ended_; ++held_) {
      token& t = ring_[(head_ + held_) % kAhead];
      try {
        scan(t);
      } catch (const graph_io_error& e) {
        error_ = e;
        failed_ = true;
        t.what = kEnd;
      }
      ended_ = t.what == kEnd;
      // An ID inside an attribute list is no node's: it is not looked up.
      inList_ = t.what == kOpenList || (inList_ && t.what != kCloseList);
      // A statement may start after ';' (but not one between '[' and ']'),
      // '{', '}', ']', or a statement.
      boundary_ = (t.what == kSeparator && t.text == ";" && !inList_) || t.what == kOpen ||
                  t.what == kClose || t.what == kCloseList || t.what == kStatement;
      if (names_ != nullptr && (t.what == kId || (t.what == kStatement && !t.repeat)) && !inList_) {
        t.tag = names_->prefetch(t.text);
        t.hasTag = true;
      }
      if (names_ != nullptr && t.what == kStatement && t.opEnd != '\0') {
        t.secondTag = names_->prefetch(t.tail.data() + t.secondAt, t.secondSize);
        t.hasSecondTag = true;
      }
      if (names_ != nullptr && held_ >= kAhead / 2) {
        const token& half = ring_[(head_ + held_ - kAhead / 2) % kAhead];
        if (half.hasTag) {
          names_->prefetchName(half.tag);
        }
        if (half.hasSecondTag) {
          names_->prefetchName(half.secondTag);
        }
      }
    }
  }

  char_window w_;
  std::size_t line_ = 1, lineStart_ = 0;  // the line, and the place its first character has
  const name_table* names_;
  // The tokens lexed ahead: held_ of them from ring_[head_] on; once ended_,
  // the last is kEnd, at the end of the text or for error_. While lent_, the
  // place before head_ holds the token take() returned last.
  std::vector<token> ring_;
  std::size_t head_ = 0, held_ = 0;
  bool ended_ = false, failed_ = false, lent_ = false;
  bool inList_ = false;    // the last token lexed lies between '[' and ']'
  bool boundary_ = false;  // a statement may start after the last token lexed
  std::string source_;     // the first ID of the last statement lexed whole, if hasSource_
  bool hasSource_ = false;
  graph_io_error error_{0, ""};
};

// Whether an ID written as a bare name is the keyword `word` (DOT's keywords
// are not case-sensitive).
inline bool isKeyword(const dot_lexer::token& t, const char* word) {
  if (t.what != dot_lexer::kId || !t.plain) {
    return false;
  }
  std::size_t i = 0;
  for (; word[i] != '\0'; ++i) {
    if (i >= t.text.size() || (t.text[i] | 0x20) != word[i]) {
      return false;
    }
  }
  return i == t.text.size();
}

inline bool isAnyKeyword(const dot_lexer::token& t) {
  if (t.what != dot_lexer::kId || !t.plain || t.text.size() < 4 || t.text.size() > 8) {
    return false;  // the keywords are bare names of 4 to 8 letters
  }
  for (const char* k : kDotKeywords) {
    if (isKeyword(t, k)) {
      return true;
    }
  }
  return false;
}

// Reads one graph of DOT text. Throws graph_io_error, with line and column,
// for text that is not DOT, for an undirected graph unless `undirected` is
// allowed (its edges then go both ways), and for a second graph after the
// first. `labels`: each node's label attribute is kept.
inline dot_content parseDot(std::istream& in, bool undirected, bool labels) {
  using token = dot_lexer::token;
  dot_content out;
  dot_lexer lex(in, &out.table);
  const auto nameAt = [&](const char* p, std::size_t n, bool hasTag, std::uint64_t tag,
                          std::size_t line) {
    return hasTag ? out.table.id(p, n, line, tag) : out.table.id(p, n, line);
  };
  const auto name = [&](const std::string& text, bool hasTag, std::uint64_t tag, std::size_t line) {
    return nameAt(text.data(), text.size(), hasTag, tag, line);
  };
  // The number of the first ID of the last statement read whole.
  std::uint32_t lastSourceId = kNoVertex;
  // The next token, an ID; valid until the next take.
  const auto expectId = [&](const char* what) -> const token& {
    const token& t = lex.take();
    if (t.what != dot_lexer::kId || isAnyKeyword(t)) {
      lex.fail(t, std::string("expected ") + what);
    }
    return t;
  };

  token head = lex.take();
  if (head.what == dot_lexer::kEnd) {
    lex.fail(head, "no graph: expected 'digraph {'");
  }
  if (isKeyword(head, "strict")) {
    head = lex.take();
  }
  if (isKeyword(head, "graph")) {
    if (!undirected) {
      lex.fail(head, "an undirected graph ('graph', not 'digraph'): its edges have no direction");
    }
    out.directed = false;
  } else if (!isKeyword(head, "digraph")) {
    lex.fail(head, "expected 'digraph' or 'graph'");
  }
  // An edge operator is "->" or "--"; its second character says which.
  const char edgeEnd = out.directed ? '>' : '-';
  if (lex.peek().what == dot_lexer::kId) {
    expectId("the graph's name");
  }
  if (lex.take().what != dot_lexer::kOpen) {
    lex.fail(lex.peek(), "expected '{' after the graph's name");
  }

  // One frame a statement list being read: the graph's, then each subgraph's.
  struct frame {
    std::vector<std::uint32_t> nodes;  // every node named inside
    std::vector<std::uint32_t> tail;   // the last operand of the statement
    bool hasTail = false;              // one stands before: an edge may follow
    bool wantOperand = false;          // after an edge operator
    bool pending = false;              // `tail` is one node that may be a node statement
    std::size_t id = 0;                // one a subgraph: a named one keeps its id
    bool named = false;
  };
  // A named subgraph is one subgraph however often its parent opens it (the
  // key: the parent's id and the name): as an operand, it stands for every
  // node it has held so far.
  std::size_t ids = 1;
  std::unordered_map<std::string, std::size_t> idOf;
  std::unordered_map<std::size_t, std::vector<std::uint32_t>> subgraphs;
  std::vector<frame> stack(1);
  const auto settle = [&](frame& f) {  // the statement ends: a lone node is declared
    if (f.pending) {
      out.table.alone[f.tail[0]] = true;
      f.pending = false;
    }
  };
  // The operand [first, last) of a statement in f. Only a subgraph needs the
  // nodes named inside it: the graph's own frame keeps none.
  const auto operand = [&](frame& f, const std::uint32_t* first, const std::uint32_t* last,
                           bool single) {
    if (f.wantOperand) {
      for (const std::uint32_t a : f.tail) {
        for (const std::uint32_t* b = first; b != last; ++b) {
          out.edges.emplace_back(a, *b);
          if (!out.directed) {
            out.edges.emplace_back(*b, a);
          }
        }
      }
      f.wantOperand = false;
      single = false;
    } else {
      settle(f);
    }
    if (&f != &stack.front()) {
      f.nodes.insert(f.nodes.end(), first, last);
    }
    f.tail.assign(first, last);
    f.hasTail = true;
    f.pending = single;
  };
  // Attribute lists [a=b, c=d][...], the first '[' taken already; *label,
  // if given, gets the last label.
  const auto attributes = [&](std::string* label) {
    for (bool first = true; first || lex.peek().what == dot_lexer::kOpenList; first = false) {
      if (!first) {
        lex.take();
      }
      while (lex.peek().what != dot_lexer::kCloseList) {
        const token& key = expectId("an attribute name or ']'");
        const bool isLabel = label != nullptr && key.text == "label";
        if (lex.peek().what != dot_lexer::kEquals) {
          lex.fail(key, "expected '=' after the attribute " + key.text);
        }
        lex.take();
        const token& value = expectId("an attribute value");
        if (isLabel) {
          *label = value.text;
        }
        if (lex.peek().what == dot_lexer::kSeparator) {
          lex.take();
        }
      }
      lex.take();
    }
  };

  for (;;) {
    frame& f = stack.back();
    const token& t = lex.take();  // valid until the next take
    if (f.wantOperand && t.what != dot_lexer::kOpen && !isKeyword(t, "subgraph") &&
        (t.what != dot_lexer::kId || isAnyKeyword(t))) {
      lex.fail(t, "expected a node or a subgraph after the edge operator");
    }
    if (t.what == dot_lexer::kEnd) {
      lex.fail(t, "the graph is not closed: expected '}'");
    } else if (t.what == dot_lexer::kClose) {
      settle(f);
      std::vector<std::uint32_t> nodes = std::move(f.nodes);
      if (f.named) {
        std::vector<std::uint32_t>& all = subgraphs[f.id];
        all.insert(all.end(), nodes.begin(), nodes.end());
        std::sort(all.begin(), all.end());
        all.erase(std::unique(all.begin(), all.end()), all.end());
        nodes = all;
      }
      stack.pop_back();
      if (stack.empty()) {
        break;
      }
      operand(stack.back(), nodes.data(), nodes.data() + nodes.size(), false);
    } else if (t.what == dot_lexer::kSeparator && t.text == ";") {
      settle(f);
      f.hasTail = false;
    } else if (t.what == dot_lexer::kOpen || isKeyword(t, "subgraph")) {
      const token opener = t;
      std::string subgraph;
      const bool named = opener.what != dot_lexer::kOpen && lex.peek().what == dot_lexer::kId;
      if (named) {
        subgraph = expectId("the subgraph's name").text;
      }
      if (opener.what != dot_lexer::kOpen && lex.take().what != dot_lexer::kOpen) {
        lex.fail(opener, "expected '{' after subgraph");
      }
      if (!f.wantOperand) {
        settle(f);
      }
      std::size_t id = ids++;
      if (named) {
        id = idOf.emplace(std::to_string(stack.back().id) + '\0' + subgraph, id).first->second;
      }
      stack.emplace_back();
      stack.back().id = id;
      stack.back().named = named;
    } else if (isKeyword(t, "graph") || isKeyword(t, "node") || isKeyword(t, "edge")) {
      settle(f);
      if (lex.peek().what != dot_lexer::kOpenList) {
        lex.fail(t, "expected '[' after " + t.text);
      }
      lex.take();
      attributes(nullptr);
      f.hasTail = false;
    } else if (t.what == dot_lexer::kId && !isAnyKeyword(t)) {
      if (lex.peek().what == dot_lexer::kEquals && !f.wantOperand) {
        settle(f);
        lex.take();
        expectId("a value after '='");
        f.hasTail = false;
        continue;
      }
      const std::uint32_t n = name(t.text, t.hasTag, t.tag, t.line);
      for (int part = 0; part < 2 && lex.peek().what == dot_lexer::kColon; ++part) {
        lex.take();
        expectId("a port or compass point after ':'");
      }
      operand(f, &n, &n + 1, true);
    } else if (t.what == dot_lexer::kEdge) {
      if (!f.hasTail) {
        lex.fail(t, "an edge operator with nothing before it");
      }
      if (t.text[1] != edgeEnd) {
        lex.fail(t, std::string("'") + t.text + "' in " + (out.directed ? "a digraph" : "a graph") +
                        ": edges are written " + (out.directed ? "'->'" : "'--'"));
      }
      f.pending = false;
      f.wantOperand = true;
    } else if (t.what == dot_lexer::kStatement) {
      // As the tokens it stands for: the ID, then the edge operator and the
      // second ID, then the attribute list, then ';'. Writers list a node's
      // edges together: its name is not looked up again while it repeats.
      if (!t.repeat) {
        lastSourceId = name(t.text, t.hasTag, t.tag, t.line);
      }
      const std::uint32_t a = lastSourceId;
      operand(f, &a, &a + 1, true);
      if (t.opEnd != '\0') {
        if (t.opEnd != edgeEnd) {
          lex.fail(t.line, t.opColumn,
                   std::string("'-") + t.opEnd + "' in " +
                       (out.directed ? "a digraph" : "a graph") + ": edges are written " +
                       (out.directed ? "'->'" : "'--'"));
        }
        f.pending = false;
        f.wantOperand = true;
        const std::uint32_t b =
            nameAt(t.tail.data() + t.secondAt, t.secondSize, t.hasSecondTag, t.secondTag, t.line);
        operand(f, &b, &b + 1, true);
      }
      if (t.list) {
        if (labels && f.pending && t.labelSize != 0) {
          out.labelled.resize(out.table.size(), false);
          out.labels.resize(out.table.size());
          out.labelled[f.tail[0]] = true;
          out.labels[f.tail[0]].assign(t.tail, t.labelAt, t.labelSize);
        }
        settle(f);
        f.hasTail = false;
      }
      if (t.semicolon) {
        settle(f);
        f.hasTail = false;
      }
    } else if (t.what == dot_lexer::kOpenList && f.hasTail) {
      std::string label;
      const bool node = f.pending;
      attributes(labels && node ? &label : nullptr);
      if (labels && node && !label.empty()) {
        out.labelled.resize(out.table.size(), false);
        out.labels.resize(out.table.size());
        out.labelled[f.tail[0]] = true;
        out.labels[f.tail[0]] = label;
      }
      settle(f);
      f.hasTail = false;
    } else {
      lex.fail(t, t.what == dot_lexer::kId ? "unexpected keyword " + t.text
                                           : "unexpected '" + t.text + "'");
    }
  }
  // A node that no edge holds stands alone, however it was named (a chain
  // whose other operand is an empty subgraph).
  out.table.aloneWithoutEdges(out.edges);
  out.labelled.resize(out.table.size(), false);
  out.labels.resize(out.table.size());
  const token after = lex.take();
  if (after.what != dot_lexer::kEnd) {
    lex.fail(after,
             isKeyword(after, "digraph") || isKeyword(after, "graph") || isKeyword(after, "strict")
                 ? "a second graph starts here: read one graph a file"
                 : "text after the graph's closing '}'");
  }
  return out;
}

}  // namespace detail
}  // namespace v1
}  // namespace graph_container

#endif  // GRAPH_CONTAINER_DETAIL_DOT_READER_H_
