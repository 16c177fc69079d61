// depq: reading graphs, query files and durations, with the file's name
// and the system's reason in every error.

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <istream>
#include <limits>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include <graph_container/edit.h>
#include <graph_container/formats.h>
#include <graph_container/io.h>
#include <graph_container/snapshot.h>
#include "../tool_io.h"
#include "tool.h"

namespace depq {

using namespace graph_container;

namespace {

// Reads tsort's format: tokens separated by white space, taken in pairs.
void readTsort(std::istream& in, Graph& g) {
  std::string token, first;
  std::size_t line = 1, tokenLine = 1, firstLine = 1, count = 0;
  const auto pair = [&] {
    if (token.empty()) {
      return;
    }
    if (count++ % 2 == 0) {
      first.swap(token);
      firstLine = tokenLine;  // where an unpaired token stands
    } else if (first == token) {
      g.addNode(token);
    } else {
      g.addEdge(first, token);
    }
    token.clear();
  };
  char c;
  while (in.get(c)) {
    if (c == ' ' || (c >= '\t' && c <= '\r')) {
      pair();
      line += c == '\n' ? 1 : 0;
    } else {
      tokenLine = token.empty() ? line : tokenLine;
      token += c;
    }
  }
  pair();
  if (in.bad()) {
    throw graph_io_error(line, "the stream failed while reading");
  }
  if (count % 2 != 0) {
    throw graph_io_error(firstLine, "an odd number of tokens: the last one has no partner");
  }
}

// Reads the entries of an edge-list file (`-`: standard input), calling
// onNode(v) and onEdge(pair) with `line` holding the line's number.
template <class OnNode, class OnEdge>
Failure readEntriesOf(const std::string& file, const OnNode& onNode, const OnEdge& onEdge,
                      std::size_t& line) {
  const int fd = tool_io::openInput(file);
  if (fd < 0) {
    return Failure{2, file + ": " + std::strerror(errno)};
  }
  // A snapshot in a regular file is read where it lies: a question reads the
  // blocks it needs, not the whole file.
  std::size_t size = 0;
  const std::shared_ptr<const void> mapped = tool_io::mapWhole(fd, size);
  tool_io::fd_input buffer(fd);
  std::istream in(&buffer);
  try {
    readEntries<std::string>(in, onNode, onEdge, &line);
  } catch (const graph_io_error& e) {
    return Failure{2,
                   file + ": " + (buffer.error() != 0 ? std::strerror(buffer.error()) : e.what())};
  }
  return kAnswered;
}

// Whether text (a file's first bytes) starts as DOT does: with strict, graph
// or digraph, after blanks and comments.
bool looksLikeDot(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const bool lineStart = i == 0 || text[i - 1] == '\n';
    if (std::isspace(static_cast<unsigned char>(text[i]))) {
      ++i;
    } else if ((text[i] == '#' && lineStart) || text.compare(i, 2, "//") == 0) {
      i = std::min(text.find('\n', i), text.size());
    } else if (text.compare(i, 2, "/*") == 0) {
      i = std::min(text.find("*/", i + 2), text.size()) + 2;
    } else {
      break;
    }
  }
  std::string word;
  for (; i < text.size() && std::isalpha(static_cast<unsigned char>(text[i])); ++i) {
    word += static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
  }
  const bool ends = i == text.size() || !(std::isalnum(static_cast<unsigned char>(text[i])) ||
                                          text[i] == '_' || text[i] < 0);
  return ends && (word == "strict" || word == "graph" || word == "digraph");
}

// Whether text (a file's first bytes) starts as GraphML does: with an XML
// declaration, <graphml, a comment or a DOCTYPE, after a byte order mark and
// white space.
bool looksLikeGraphML(const std::string& text) {
  std::size_t first = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  first = text.find_first_not_of(" \t\r\n", first);
  if (first == std::string::npos) {
    return false;
  }
  for (const char* start : {"<?xml", "<graphml", "<!--", "<!DOCTYPE"}) {
    if (text.compare(first, std::strlen(start), start) == 0) {
      return true;
    }
  }
  return false;
}

// Whether text (a file's first bytes) starts as a JSON object does.
bool looksLikeJson(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  return first != std::string::npos && text[first] == '{';
}

// The part of an edge list about the edges of request.values, out of them
// (`outward`) or into them (see readInput), read without numbering the
// values: a pass that compares fields, where an index would look each one up.
void readAround(std::istream& in, const Request& request, bool outward, Index& index) {
  const std::vector<std::string>& values = request.values;
  const bool hashed = values.size() > 8;
  std::unordered_set<std::string> many;
  if (hashed) {
    many.insert(values.begin(), values.end());
  }
  // A few values are compared inline, byte by byte: most fields differ in
  // length or in their first bytes, where a call to memcmp would cost more.
  const auto same = [](const std::string& a, const std::string& b) {
    if (a.size() != b.size()) {
      return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (a[i] != b[i]) {
        return false;
      }
    }
    return true;
  };
  const auto wanted = [&](const std::string& v) {
    if (hashed) {
      return many.count(v) != 0;
    }
    for (const std::string& w : values) {
      if (same(v, w)) {
        return true;
      }
    }
    return false;
  };
  std::vector<par<std::string>> kept;
  std::vector<std::string> named;  // the values of `around` that the file names
  const auto name = [&](const std::string& v) {
    if (wanted(v)) {
      named.push_back(v);
    }
  };
  readEntries<std::string>(
      in, [&](std::string& v) { name(v); },
      [&](par<std::string>& e) {
        if (request.reverse) {
          e.first.swap(e.second);
        }
        if (wanted(outward ? e.first : e.second)) {
          kept.push_back(e);
        } else {
          name(e.first);
          name(e.second);
        }
      });
  // The edges in order, each put at the end of the map in O(1).
  std::sort(kept.begin(), kept.end());
  kept.erase(std::unique(kept.begin(), kept.end(),
                         [](const par<std::string>& a, const par<std::string>& b) {
                           return a.first == b.first && a.second == b.second;
                         }),
             kept.end());
  Graph g;
  for (par<std::string>& e : kept) {
    g.edges.emplace_hint(g.edges.end(), std::move(e), 1);
  }
  for (const std::string& v : named) {
    g.addNode(v);
  }
  index = Index(g);
}

}  // namespace

// Reads the graph into an index: straight from the file, or through a graph
// for the tsort format; or, for the edges of a few values, in one pass.
Failure readInput(const std::string& file, const Request& request, Index& index, Reads reads) {
  const int fd = tool_io::openInput(file);
  if (fd < 0) {
    return Failure{2, file + ": " + std::strerror(errno)};
  }
  // A snapshot in a regular file is read where it lies: a question reads the
  // blocks it needs, not the whole file.
  std::size_t size = 0;
  const std::shared_ptr<const void> mapped = tool_io::mapWhole(fd, size);
  tool_io::fd_input buffer(fd);
  std::istream in(&buffer);
  const auto readError = [&](const char* reason) {
    return Failure{2, file + ": " + (buffer.error() != 0 ? std::strerror(buffer.error()) : reason)};
  };
  format_options options;
  options.labels = request.label;
  try {
    if (mapped && size >= 8 && std::memcmp(mapped.get(), snapshot_magic, 8) == 0) {
      index = openIndex<std::string>(mapped.get(), size, mapped);
    } else if (buffer.startsWith(snapshot_magic, 8)) {
      index = loadIndex<std::string>(in);
      if (in.peek() != std::char_traits<char>::eof() || in.bad()) {
        return readError("snapshot: the file goes on after the snapshot's end");
      }
    } else if (request.tsort || request.from == "tsort") {
      Graph g;
      readTsort(in, g);
      index = Index(g);
    } else if (request.from == "dot" ||
               (request.from.empty() && looksLikeDot(buffer.lookAhead()))) {
      readDot(in, index, options);
    } else if (request.from == "graphml" ||
               (request.from.empty() && looksLikeGraphML(buffer.lookAhead()))) {
      readGraphML(in, index, options);
    } else if (request.from == "json" ||
               (request.from.empty() && looksLikeJson(buffer.lookAhead()))) {
      readNodeLink(in, index);
    } else if (request.from == "adjacency") {
      readAdjacency(in, index);
    } else if (reads == Reads::kEdgesOut || reads == Reads::kEdgesIn) {
      readAround(in, request, reads == Reads::kEdgesOut, index);
      return kAnswered;  // turned as it was read
    } else {
      index = readIndex<std::string>(in);
    }
  } catch (const graph_io_error& e) {
    return readError(e.what());
  } catch (const std::ios_base::failure&) {  // looking for a snapshot's first bytes
    return readError("cannot be read");
  }
  if (request.reverse != (reads == Reads::kTurned)) {
    index = reversed(std::move(index));
  }
  return kAnswered;
}

Failure readQueries(const std::string& file,
                    const std::function<void(const std::string&, const std::string&)>& ask) {
  std::size_t line = 0, loneLine = 0;
  std::string lone;
  const Failure read = readEntriesOf(
      file,
      [&](const std::string& v) {
        if (loneLine == 0) {
          lone = v;
          loneLine = line;
        }
      },
      [&ask](const par<std::string>& q) { ask(q.first, q.second); }, line);
  if (read.status == 0 && loneLine != 0) {
    return Failure{2, file + ": line " + std::to_string(loneLine) +
                          ": a query is two values, \"a b\"; " + shown(lone) + " stands alone"};
  }
  return read;
}

// Reads a durations file: lines "value duration" in the edge-list syntax, the
// duration any finite number 0 or more (subnormal ones too); a value of the
// graph with no line takes 0, a value on two lines is an error naming both.
Failure readDurations(const std::string& file, const Index& ix, std::vector<double>& out) {
  out.assign(ix.size(), 0.0);
  std::vector<std::size_t> lineOf(ix.size(), 0);  // where each value's duration was given
  std::size_t line = 0;
  Failure bad = kAnswered;
  const auto fail = [&](const std::string& reason) {
    if (bad.status == 0) {
      bad = Failure{2, file + ": line " + std::to_string(line) + ": " + reason};
    }
  };
  const Failure read = readEntriesOf(
      file, [&](const std::string& v) { fail(shown(v) + " has no duration"); },
      [&](const par<std::string>& e) {
        const char* text = e.second.c_str();
        char* end = nullptr;
        errno = 0;
        const double d = std::strtod(text, &end);
        // ERANGE with a finite result is an underflow: a subnormal number, or
        // 0, both taken as they read.
        const bool finite = d >= 0 && d <= std::numeric_limits<double>::max();
        const Index::vertex v = ix.find(e.first);
        if (*text == '\0' || *end != '\0' || !finite ||
            std::isspace(static_cast<unsigned char>(*text))) {
          fail(shown(e.second) + " is not a duration (a finite number, 0 or more)");
        } else if (v == Index::npos) {
          fail(shown(e.first) + " is not a value of the graph");
        } else if (lineOf[v.number()] != 0) {
          fail(shown(e.first) + " has a duration already, on line " +
               std::to_string(lineOf[v.number()]));
        } else {
          out[v.number()] = d;
          lineOf[v.number()] = line;
        }
      },
      line);
  return read.status != 0 ? read : bad;
}

}  // namespace depq
