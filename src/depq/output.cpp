// depq: the printer, and the text of values and numbers.

#include "output.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <graph_container/formats.h>
#include <graph_container/io.h>

namespace depq {

namespace {
// How much text the printer gathers before it writes.
constexpr std::size_t kBlockBytes = std::size_t(1) << 16;
}  // namespace

using graph_container::jsonString;

// Status 0 with an empty message. kDiffer's message is empty too, so only the status tells the two
// apart. The extern declarations in tool.h give these const objects external linkage.
const Failure kAnswered{0, ""};
const Failure kDiffer{1, ""};

Failure usageError(const std::string& reason) {
  return Failure{2, reason + " (depq --help for usage)"};
}

std::string text(const std::string& v) {
  return graph_container::edgeListText(v);
}

// As the edge list writes it, unless it holds control bytes or bytes that
// are not UTF-8; then quoted, with those bytes as \xHH, as the library's read
// errors show them. Nothing a value holds reaches the terminal raw.
std::string shown(const std::string& v) {
  return graph_container::messageText(v);
}

// Three ranges in turn: whole numbers below 2^53 through long long, larger whole numbers below
// 1e21 in plain digits, and the rest as the shortest %g text that reads back. So 3.0 gives "3",
// 1e20 gives "100000000000000000000" and 0.1 gives "0.1".
std::string number(double x) {
  // The range test must come before the cast, which is undefined for a double that long long
  // cannot hold.
  if (x == std::trunc(x) && std::fabs(x) < 9007199254740992.0) {  // 2^53: every integer exact
    return std::to_string(static_cast<long long>(x));             // -0 as 0
  }
  char text[32];
  // %g would turn 1e20 into "1e+20" at its first try. Below 1e21 there are at most 21 digits, so
  // sign and terminator still fit in the buffer.
  if (x == std::trunc(x) && std::fabs(x) < 1e21) {  // as JavaScript prints numbers
    std::snprintf(text, sizeof text, "%.0f", x == 0 ? 0.0 : x);
    return text;
  }
  // 17 significant digits are enough for a double to read back exactly, so the last round needs no
  // fallback.
  for (int digits = 1; digits <= 17; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, x);
    if (std::strtod(text, nullptr) == x) {
      break;
    }
  }
  return text;
}

// The first value is written again at the end to close the cycle, so the cycle must not be empty.
std::string cycleLine(const std::vector<std::string>& cycle) {
  std::string line = "cycle:";
  for (const std::string& v : cycle) {
    line += ' ' + shown(v) + " ->";
  }
  return line + ' ' + shown(cycle.front());
}

// A cycle found in the turned graph runs against the file's edges. Reversing all but the first
// value turns it back and keeps its starting point: for a -> b -> c -> a in the file, the turned
// index may give {a, c, b}, which becomes {a, b, c}.
std::vector<std::string> Input::asRead(std::vector<std::string> cycle) const {
  if (turned && !cycle.empty()) {
    std::reverse(cycle.begin() + 1, cycle.end());
  }
  return cycle;
}

// Takes the cycle as found in in.index and turns it here, so a caller must not apply asRead first.
// The second line carries its own "depq: ", since a cycle's message is printed without that
// prefix.
Failure cycleFailure(const Input& in, const std::vector<std::string>& cycle) {
  return Failure{1, cycleLine(in.asRead(cycle)) +
                        "\ndepq: the graph has a cycle; --condense answers all the same"};
}

// Returns the text without a newline, so that groups() and changes() can set it inside a larger
// document. {{a, b}, {c}} gives [["a","b"],["c"]], and no lists give [].
std::string jsonLists(const std::vector<std::vector<std::string>>& lines) {
  std::string json = "[";
  for (std::size_t i = 0; i < lines.size(); ++i) {
    json += i == 0 ? "[" : ",[";
    for (std::size_t k = 0; k < lines[i].size(); ++k) {
      json += k == 0 ? "" : ",";
      json += jsonString(lines[i][k]);
    }
    json += ']';
  }
  return json + ']';
}

namespace {
// These two overloads let list() and valueList() take strings or pointers to strings through one
// template, without copying a value.
const std::string& valueIn(const std::string& v) {
  return v;
}
const std::string& valueIn(const std::string* v) {
  return *v;
}
}  // namespace

// Writes no newline, because lines(), graph() and pathAndLength() place the array inside a larger
// document; valueList() adds its own.
template <class Values>
void Printer::list(const Values& values) {
  out_ << '[';
  for (std::size_t i = 0; i < values.size(); ++i) {
    out_ << (i == 0 ? "" : ",") << jsonString(valueIn(values[i]));
  }
  out_ << ']';
}

// One value a line; a JSON array. Values: strings, or pointers to them.
template <class Values>
void Printer::valueList(const Values& values) {
  if (json_) {
    list(values);
    out_ << '\n';
    return;
  }
  // Lines gathered into blocks: one write a block, not two insertions a line.
  std::string block;
  for (const auto& v : values) {
    block += text(valueIn(v));
    block += '\n';
    // Tested after a whole line is added, so a block may run past kBlockBytes by part of a line
    // but never ends in the middle of one.
    if (block.size() >= kBlockBytes) {
      out_.write(block.data(), static_cast<std::streamsize>(block.size()));
      block.clear();
    }
  }
  // The last, partly filled block; without this write a short answer would not appear at all.
  out_.write(block.data(), static_cast<std::streamsize>(block.size()));
}

void Printer::values(const std::vector<std::string>& values) {
  valueList(values);
}

// `chosen` is indexed by vertex number and needs an entry for every vertex of ix. Only pointers
// into ix are gathered, and they are used before this returns.
void Printer::values(const Index& ix, const std::vector<bool>& chosen) {
  std::vector<const std::string*> picked;
  for (const Index::vertex v : ix.allVertices()) {
    if (chosen[v.number()]) {
      picked.push_back(&ix.value(v));
    }
  }
  valueList(picked);
}

// One list a line, its values separated by a space; an array of arrays.
void Printer::lines(const std::vector<std::vector<std::string>>& lines) {
  if (json_) {
    out_ << '[';
    for (std::size_t i = 0; i < lines.size(); ++i) {
      out_ << (i == 0 ? "" : ",");
      list(lines[i]);
    }
    out_ << "]\n";
    return;
  }
  for (const std::vector<std::string>& line : lines) {
    for (std::size_t i = 0; i < line.size(); ++i) {
      out_ << (i == 0 ? "" : " ") << text(line[i]);
    }
    out_ << '\n';
  }
}

// As an edge list: the values with no edge, one a line ("a a" in tsort's
// format), then the edges "a b", each ascending. As JSON:
// {"values": [every value], "edges": [[a, b], ...]}.
void Printer::graph(const Index& ix, bool tsort, const char* key, bool flag) {
  // `to` is tested before --json, so it wins when both are given. None of these three forms writes
  // `key` and `flag`.
  if (to_ == "dot" || to_ == "json" || to_ == "graphml") {
    const Graph g = graph_container::toGraph(ix);
    if (to_ == "dot") {
      graph_container::writeDot(out_, g);
    } else if (to_ == "graphml") {
      // A stream that had failed already must not be taken for a refusal by the GraphML writer. A
      // refusal is a new fail without bad: it is cleared, so the stream works again, and the
      // reason is kept for refused(). A real write error stays set.
      const bool failedBefore = out_.fail();
      graph_container::writeGraphML(out_, g);
      if (!failedBefore && out_.fail() && !out_.bad()) {  // refused, nothing written
        out_.clear();
        refused_ =
            "a value that XML cannot hold (a control character, or a byte that is not UTF-8): "
            "write this graph --to edges, dot or json";
      }
    } else {
      graph_container::writeNodeLink(out_, g);
    }
    return;
  }
  // With `to` "edges" this is skipped even under --json, and the plain edge list below is written.
  if (json_ && to_.empty()) {
    out_ << "{\"values\":";
    list(ix.values());
    out_ << ",\"edges\":[";
    // Kept across both loops: a vertex may have no successors, so neither loop's position tells
    // whether an edge has been written yet.
    const char* separator = "";
    for (const Index::vertex u : ix.allVertices()) {
      for (const Index::vertex w : ix.successors(u)) {
        out_ << separator << '[' << jsonString(ix.value(u)) << ',' << jsonString(ix.value(w))
             << ']';
        separator = ",";
      }
    }
    out_ << ']';
    if (key != nullptr) {
      out_ << ",\"" << key << "\":" << (flag ? "true" : "false");
    }
    out_ << "}\n";
    return;
  }
  // Values that have an edge are left out here, since the edge lines below name them.
  for (const Index::vertex v : ix.allVertices()) {
    if (ix.outDegree(v) == 0 && ix.inDegree(v) == 0) {
      const std::string value = text(ix.value(v));
      out_ << value << (tsort ? " " + value : "") << '\n';
    }
  }
  std::string line;  // one write a line, not one a field
  for (const Index::vertex u : ix.allVertices()) {
    const std::string from = text(ix.value(u)) + ' ';
    for (const Index::vertex w : ix.successors(u)) {
      line.assign(from).append(text(ix.value(w))).push_back('\n');
      out_.write(line.data(), static_cast<std::streamsize>(line.size()));
    }
  }
}

// "true" or "false" a line; an array of booleans.
void Printer::booleans(const std::vector<bool>& answers) {
  if (json_) {
    out_ << '[';
    for (std::size_t i = 0; i < answers.size(); ++i) {
      out_ << (i == 0 ? "" : ",") << (answers[i] ? "true" : "false");
    }
    out_ << "]\n";
    return;
  }
  for (const bool answer : answers) {
    out_ << (answer ? "true\n" : "false\n");
  }
}

// "a b" a line; an object {"a": "b", ...}.
void Printer::pairs(const std::vector<std::pair<std::string, std::string>>& pairs) {
  if (json_) {
    out_ << '{';
    for (std::size_t i = 0; i < pairs.size(); ++i) {
      out_ << (i == 0 ? "" : ",") << jsonString(pairs[i].first) << ':'
           << jsonString(pairs[i].second);
    }
    out_ << "}\n";
    return;
  }
  for (const std::pair<std::string, std::string>& p : pairs) {
    out_ << text(p.first) << ' ' << text(p.second) << '\n';
  }
}

// In the forms that go through graph(), standsOut has no effect.
void Printer::picture(const Graph& g, const std::string* standsOut) {
  if (json_ || to_ == "edges" || to_ == "json" || to_ == "graphml") {
    graph(Index(g), false);
    return;
  }
  if (standsOut == nullptr) {
    graph_container::writeDot(out_, g);
    return;
  }
  std::ostringstream picture;
  graph_container::writeDot(picture, g);
  std::string text = picture.str();
  // Counts on the DOT text ending in "}" and a newline: the node's line goes in before those two
  // characters, inside the graph's braces.
  text.insert(text.size() - 2,
              "  " + graph_container::dotId(*standsOut) + " [penwidth=3, color=blue];\n");
  out_ << text;
}

void Printer::groups(const std::vector<std::vector<std::vector<std::string>>>& lines) {
  if (json_) {
    out_ << '[';
    for (std::size_t i = 0; i < lines.size(); ++i) {
      out_ << (i == 0 ? "" : ",") << jsonLists(lines[i]);
    }
    out_ << "]\n";
    return;
  }
  for (const std::vector<std::vector<std::string>>& line : lines) {
    for (std::size_t i = 0; i < line.size(); ++i) {
      // Braces mark only groups of two or more: {{a}, {b, c}} is written "a {b c}".
      out_ << (i == 0 ? "" : " ") << (line[i].size() > 1 ? "{" : "");
      for (std::size_t k = 0; k < line[i].size(); ++k) {
        out_ << (k == 0 ? "" : " ") << text(line[i][k]);
      }
      out_ << (line[i].size() > 1 ? "}" : "");
    }
    out_ << '\n';
  }
}

void Printer::pathAndLength(const std::vector<std::string>& path, double length) {
  if (json_) {
    out_ << "{\"path\":";
    list(path);
    out_ << ",\"length\":" << number(length) << "}\n";
    return;
  }
  values(path);
  out_ << "length: " << number(length) << '\n';
}

// Columns come first, then values: columns[k][i] belongs to values[i], so each column must be as
// long as `values`. JSON takes one column for each key, while text writes every column and ignores
// the keys.
void Printer::records(const std::vector<const char*>& keys, const std::vector<std::string>& values,
                      const std::vector<std::vector<double>>& columns) {
  out_ << (json_ ? "[" : "");
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (json_) {
      out_ << (i == 0 ? "" : ",") << "{\"value\":" << jsonString(values[i]);
      for (std::size_t k = 0; k < keys.size(); ++k) {
        out_ << ",\"" << keys[k] << "\":" << number(columns[k][i]);
      }
      out_ << '}';
    } else {
      out_ << text(values[i]);
      for (const std::vector<double>& column : columns) {
        out_ << ' ' << number(column[i]);
      }
      out_ << '\n';
    }
  }
  out_ << (json_ ? "]\n" : "");
}

// The JSON name is the kind with an "s" added: "edge" gives "edges". A kind without changes still
// appears there with two empty arrays, but prints nothing as text.
void Printer::changes(const std::vector<change>& changes) {
  out_ << (json_ ? "{" : "");
  for (std::size_t i = 0; i < changes.size(); ++i) {
    const change& c = changes[i];
    if (json_) {
      out_ << (i == 0 ? "" : ",") << '"' << c.kind << "s\":{\"removed\":" << jsonLists(c.removed)
           << ",\"added\":" << jsonLists(c.added) << '}';
      continue;
    }
    for (int sign = 0; sign < 2; ++sign) {
      for (const std::vector<std::string>& line : sign == 0 ? c.removed : c.added) {
        out_ << (sign == 0 ? "- " : "+ ") << c.kind;
        for (const std::string& v : line) {
          out_ << ' ' << text(v);
        }
        out_ << '\n';
      }
    }
  }
  out_ << (json_ ? "}\n" : "");
}

// The first count writes the opening brace, so JSON needs at least one count.
void Printer::counts(const std::vector<std::pair<const char*, std::size_t>>& counts,
                     const char* key, bool flag) {
  for (std::size_t i = 0; i < counts.size(); ++i) {
    if (json_) {
      // This local key hides the parameter inside the loop. Spaces become underscores in JSON
      // names only: "largest component" would become "largest_component". The parameter is written
      // unchanged after the loop.
      std::string key = counts[i].first;
      std::replace(key.begin(), key.end(), ' ', '_');
      out_ << (i == 0 ? "{" : ",") << '"' << key << "\":" << counts[i].second;
    } else {
      out_ << counts[i].first << ": " << counts[i].second << '\n';
    }
  }
  if (json_) {
    out_ << ",\"" << key << "\":" << (flag ? "true" : "false") << "}\n";
  } else {
    out_ << key << ": " << (flag ? "yes" : "no") << '\n';
  }
}

// Goes to standard error, not to the answer's stream, so it neither mixes with the answer nor adds
// to a line count. Only --json silences it, not `to` "json".
void Printer::note(const std::string& message) {
  if (!json_) {
    std::cerr << "depq: " << message << '\n';
  }
}

}  // namespace depq
