// digraph: answers questions about a dependency graph kept in a text file.
//
//   digraph [OPTIONS] COMMAND [OPTIONS] [ARGS] [FILE]
//
// Reads the edge list of <graph_container/io.h> ("a b": the edge a -> b, a
// comes before b; "a": a value) from FILE, or from standard input when FILE is
// "-" or absent; with --tsort, tsort's format instead. Prints values as the
// edge list writes them, quoted where needed. Each command is one row of
// kCommands, with the function that answers it; usage() is made from the
// table. See usage() for the commands, the options and the exit status.

#if defined(__linux__)
#include <malloc.h>
#endif

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <istream>
#include <limits>
#include <new>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <graph_container/algorithms.h>
#include <graph_container/dependencies.h>
#include <graph_container/edit.h>
#include <graph_container/explain.h>
#include <graph_container/feedback.h>
#include <graph_container/index.h>
#include <graph_container/io.h>
#include <graph_container/schedule.h>
#include <graph_container/snapshot.h>
#include "huge_pages.h"
#include "tool_io.h"

#if !defined(GRAPH_CONTAINER_VERSION)
#define GRAPH_CONTAINER_VERSION "unknown"
#endif

using namespace graph_container;

namespace {

using Graph = graph<std::string>;
using Index = graph_index<std::string>;

// What went wrong, with the exit status it calls for.
struct Failure {
  int status;
  std::string message;  // printed after "digraph: "; a cycle is printed as it stands
};

const Failure kAnswered{0, ""};
// Answered, and the answer is "they differ": exit 1, as diff(1), with the
// answer printed and nothing on standard error.
const Failure kDiffer{1, ""};

Failure usageError(const std::string& reason) {
  return Failure{2, reason + " (digraph --help for usage)"};
}

// A value as an answer prints it: as the edge list writes it.
std::string text(const std::string& v) {
  return edgeListText(v);
}

// A value as every message shows it: as the edge list writes it, unless it
// holds control bytes or bytes that are not UTF-8; then quoted, with those
// bytes as \xHH, as the library's read errors show them. Nothing a value
// holds reaches the terminal raw.
std::string shown(const std::string& v) {
  return messageText(v);
}

// Writes an answer: as text, one item a line, or with --json as one JSON
// document, values as JSON strings.
class Printer {
 public:
  Printer(std::ostream& out, bool json) : out_(out), json_(json) {}
  bool json() const { return json_; }
  std::ostream& stream() { return out_; }

  // One value a line; a JSON array.
  void values(const std::vector<std::string>& values) {
    if (json_) {
      list(values);
      out_ << '\n';
      return;
    }
    for (const std::string& v : values) {
      out_ << text(v) << '\n';
    }
  }

  // One list a line, its values separated by a space; an array of arrays.
  void lines(const std::vector<std::vector<std::string>>& lines) {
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
  void graph(const Index& ix, bool tsort) {
    if (json_) {
      out_ << "{\"values\":";
      list(ix.values());
      out_ << ",\"edges\":[";
      const char* separator = "";
      for (const Index::vertex u : ix.allVertices()) {
        for (const Index::vertex w : ix.successors(u)) {
          out_ << separator << '[' << jsonString(ix.value(u)) << ',' << jsonString(ix.value(w))
               << ']';
          separator = ",";
        }
      }
      out_ << "]}\n";
      return;
    }
    for (const Index::vertex v : ix.allVertices()) {
      if (ix.outDegree(v) == 0 && ix.inDegree(v) == 0) {
        const std::string value = text(ix.value(v));
        out_ << value << (tsort ? " " + value : "") << '\n';
      }
    }
    for (const Index::vertex u : ix.allVertices()) {
      const std::string from = text(ix.value(u));
      for (const Index::vertex w : ix.successors(u)) {
        out_ << from << ' ' << text(ix.value(w)) << '\n';
      }
    }
  }

  // "true" or "false" a line; an array of booleans.
  void booleans(const std::vector<bool>& answers) {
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
  void pairs(const std::vector<std::pair<std::string, std::string>>& pairs) {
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

 private:
  void list(const std::vector<std::string>& values) {
    out_ << '[';
    for (std::size_t i = 0; i < values.size(); ++i) {
      out_ << (i == 0 ? "" : ",") << jsonString(values[i]);
    }
    out_ << ']';
  }

  std::ostream& out_;
  bool json_;
};

// A cycle, on the first line; on the next, the option that answers anyway.
Failure cycleFailure(const std::vector<std::string>& cycle) {
  std::string message = "cycle:";
  for (const std::string& v : cycle) {
    message += ' ' + shown(v) + " ->";
  }
  return Failure{1, message + ' ' + shown(cycle.front()) +
                        "\ndigraph: the graph has a cycle; --condense answers all the same"};
}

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

// The components of the condensation in the smallest topological order, or
// its generations, as lines of values.
std::vector<std::vector<std::string>> condensedLines(const Index& ix, bool layers) {
  const condensation_result<std::string> c = condensation(ix);
  std::vector<std::vector<std::string>> lines;
  if (!layers) {
    for (const std::size_t k : topologicalSort(c.dag).order) {
      lines.push_back(c.components[k]);
    }
    return lines;
  }
  for (const std::vector<std::size_t>& level : topologicalGenerations(c.dag).generations) {
    lines.emplace_back();
    for (const std::size_t k : level) {
      lines.back().insert(lines.back().end(), c.components[k].begin(), c.components[k].end());
    }
    std::sort(lines.back().begin(), lines.back().end());
  }
  return lines;
}

// The graph that keeps every path of ix with the fewest edges between its
// strongly connected components: each component as one cycle through its
// values, ascending, and each edge of the condensation's transitive
// reduction from the smallest value of one component to the smallest of the
// other. Without cycles, the transitive reduction itself.
Index condensedReduction(const Index& ix) {
  const condensation_result<std::string> c = condensation(ix);
  Graph g;
  for (const std::vector<std::string>& component : c.components) {
    for (std::size_t k = 0; k < component.size() && component.size() > 1; ++k) {
      g.addEdge(component[k], component[(k + 1) % component.size()]);
    }
    if (component.size() == 1 && ix.hasEdge(ix.find(component[0]), ix.find(component[0]))) {
      g.addEdge(component[0], component[0]);
    }
    g.addNode(component[0]);
  }
  for (const auto& e : transitiveReduction(c.dag).reduced.edges) {
    g.addEdge(c.components[e.first.first][0], c.components[e.first.second][0]);
  }
  return Index(g);
}

// What a command is asked: its operands (values, or the QUERIES file), the
// options of its own that were given, with their number or value, and the
// options every command takes.
struct Request {
  std::vector<std::string> values;
  std::vector<std::string> given;  // the command's own options given
  std::size_t number = 0;          // the number of its option that takes N
  std::string value;               // the value of its option that takes V
  std::string file;                // the file of its option that takes FILE2
  std::string output;              // the file of its option that takes OUT
  bool tsort = false;              // read, and for edge lists also write, tsort's format
  bool reverse = false;            // every edge read turned around
  bool count = false;              // the number of lines instead of the lines
  bool json = false;               // one JSON document instead of lines

  bool has(const char* option) const {
    return std::find(given.begin(), given.end(), option) != given.end();
  }
};

// The graph as read.
struct Input {
  Index index;
  Index other;  // diff's NEW
};

// Each command answers through a Printer, which is written only once the
// answer is known, or returns the Failure that stands for no answer.
using Answer = Failure (*)(const Request&, const Input&, Printer&);

Failure answerOrder(const Request& request, const Input& in, Printer& out) {
  if (request.has("--condense")) {
    out.lines(condensedLines(in.index, false));
    return kAnswered;
  }
  const topological_sort_result<std::string> sorted = topologicalSort(in.index);
  if (!sorted.cycle.empty()) {
    return cycleFailure(sorted.cycle);
  }
  out.values(sorted.order);
  return kAnswered;
}

Failure answerLayers(const Request& request, const Input& in, Printer& out) {
  if (request.has("--condense")) {
    out.lines(condensedLines(in.index, true));
    return kAnswered;
  }
  const topological_generations_result<std::string> levels = topologicalGenerations(in.index);
  if (!levels.cycle.empty()) {
    return cycleFailure(levels.cycle);
  }
  out.lines(levels.generations);
  return kAnswered;
}

Failure answerCycles(const Request& request, const Input& in, Printer& out) {
  out.lines(request.has("--simple") ? simpleCycles(in.index, request.number)
                                    : cyclicComponents(in.index));
  return kAnswered;
}

Failure answerReduce(const Request& request, const Input& in, Printer& out) {
  if (request.has("--condense")) {
    out.graph(condensedReduction(in.index), request.tsort);
    return kAnswered;
  }
  const transitive_reduction_index_result<std::string> reduced = transitiveReductionIndex(in.index);
  if (!reduced.cycle.empty()) {
    return cycleFailure(reduced.cycle);
  }
  out.graph(reduced.reduced, request.tsort);
  return kAnswered;
}

// The vertices within `depth` edges of `start`, following the edges (Forward)
// or against them, or both ways (Backward too); `start` first, then the rest.
std::vector<Index::vertex> within(const Index& ix, Index::vertex start, std::size_t depth,
                                  bool forward, bool backward) {
  std::vector<bool> seen(ix.size(), false);
  std::vector<Index::vertex> found(1, start);
  seen[start.number()] = true;
  std::size_t first = 0;  // where the last frontier begins in `found`
  for (std::size_t d = 0; d < depth && first < found.size(); ++d) {
    const std::size_t last = found.size();
    for (std::size_t i = first; i < last; ++i) {
      for (int way = 0; way < 2; ++way) {
        if (!(way == 0 ? forward : backward)) {
          continue;
        }
        for (const Index::vertex w :
             way == 0 ? ix.successors(found[i]) : ix.predecessors(found[i])) {
          if (!seen[w.number()]) {
            seen[w.number()] = true;
            found.push_back(w);
          }
        }
      }
    }
    first = last;
  }
  return found;
}

// descendants and ancestors (Forward or not), within --depth N if given.
template <bool Forward>
Failure answerReach(const Request& request, const Input& in, Printer& out) {
  const std::string& v = request.values[0];
  if (!request.has("--depth")) {
    out.values(Forward ? descendants(in.index, v) : ancestors(in.index, v));
    return kAnswered;
  }
  std::vector<Index::vertex> found =
      within(in.index, in.index.find(v), request.number, Forward, !Forward);
  std::sort(found.begin() + 1, found.end());
  std::vector<std::string> values;
  for (std::size_t i = 1; i < found.size(); ++i) {
    values.push_back(in.index.value(found[i]));
  }
  out.values(values);
  return kAnswered;
}

// successors and predecessors (Forward or not).
template <bool Forward>
Failure answerNeighbours(const Request& request, const Input& in, Printer& out) {
  out.values(Forward ? successors(in.index, request.values[0])
                     : predecessors(in.index, request.values[0]));
  return kAnswered;
}

Failure noPath(const Request& request) {
  return Failure{1, "no path from " + shown(request.values[0]) + " to " + shown(request.values[1])};
}

Failure answerPath(const Request& request, const Input& in, Printer& out) {
  const std::vector<std::string> path =
      shortestPath(in.index, request.values[0], request.values[1]);
  if (path.empty()) {
    return noPath(request);
  }
  out.values(path);
  return kAnswered;
}

Failure answerWhy(const Request& request, const Input& in, Printer& out) {
  const Graph why = pathsSubgraph(in.index, request.values[0], request.values[1]);
  if (why.nodes.empty()) {
    return noPath(request);
  }
  if (request.has("--dot") && !out.json()) {
    writeDot(out.stream(), why);
  } else {
    out.graph(Index(why), request.tsort);
  }
  return kAnswered;
}

Failure answerDominators(const Request& request, const Input& in, Printer& out) {
  out.pairs(immediateDominators(in.index, request.values[0]));
  return kAnswered;
}

Failure answerImpact(const Request& request, const Input& in, Printer& out) {
  out.values(dominatedBy(in.index, request.values[0], request.values[1]));
  return kAnswered;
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

// Reads the lines "a b" of a QUERIES file, in the edge-list syntax, and
// asks ask(a, b) of each, in order.
template <class Ask>
Failure readQueries(const std::string& file, const Ask& ask) {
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

// The values are found through a hash table, not by binary search: most of
// the work of a query that the labels answer (bench: digraph reach).
Failure answerReachQueries(const Request& request, const Input& in, Printer& out) {
  const reach_index<std::string> reach(in.index);
  std::unordered_map<std::string, Index::vertex> number(in.index.size());
  for (const Index::vertex v : in.index.allVertices()) {
    number.emplace(in.index.value(v), v);
  }
  std::vector<bool> answers;
  const Failure read =
      readQueries(request.values[0], [&](const std::string& a, const std::string& b) {
        const auto u = number.find(a), v = number.find(b);
        answers.push_back(
            u != number.end() && v != number.end() ? reach.reaches(u->second, v->second) : a == b);
      });
  if (read.status != 0) {
    return read;
  }
  out.booleans(answers);
  return kAnswered;
}

// The shortest text that reads back as x: integers as integers.
std::string number(double x) {
  char text[32];
  for (int digits = 1; digits <= 17; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, x);
    if (std::strtod(text, nullptr) == x) {
      break;
    }
  }
  return text;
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

// The durations read from --durations FILE2, by vertex number, as the
// duration callable of criticalPath and schedule.
struct plan_durations {
  const Index& ix;
  std::vector<double> of;
  double operator()(const std::string& v) const { return of[ix.find(v).number()]; }
};

// Reads --durations FILE2 and returns answer(durations); a plan whose length
// is beyond the largest double is refused.
template <class Answer>
Failure withDurations(const Request& request, const Input& in, Answer answer) {
  plan_durations durations{in.index, {}};
  const Failure read = readDurations(request.file, in.index, durations.of);
  if (read.status != 0) {
    return read;
  }
  try {
    return answer(durations);
  } catch (const std::overflow_error&) {
    return Failure{2,
                   request.file + ": the durations sum beyond the largest number (about 1.8e308)"};
  }
}

Failure printCritical(const plan_durations& durations, const Input& in, Printer& out) {
  const critical_path_result<std::string, double> critical = criticalPath(in.index, durations);
  if (!critical.cycle.empty()) {
    return cycleFailure(critical.cycle);
  }
  if (out.json()) {
    std::string json = "{\"path\":[";
    for (std::size_t i = 0; i < critical.path.size(); ++i) {
      json += i == 0 ? "" : ",";
      json += jsonString(critical.path[i]);
    }
    out.stream() << json << "],\"length\":" << number(critical.length) << "}\n";
    return kAnswered;
  }
  out.values(critical.path);
  out.stream() << "length: " << number(critical.length) << '\n';
  return kAnswered;
}

Failure printSchedule(const plan_durations& durations, const Input& in, Printer& out) {
  const schedule_result<std::string, double> plan = schedule(in.index, durations);
  if (!plan.cycle.empty()) {
    return cycleFailure(plan.cycle);
  }
  std::ostream& o = out.stream();
  o << (out.json() ? "[" : "");
  for (std::size_t i = 0; i < plan.steps.size(); ++i) {
    const schedule_step<std::string, double>& s = plan.steps[i];
    if (out.json()) {
      o << (i == 0 ? "" : ",") << "{\"value\":" << jsonString(s.value)
        << ",\"earliest_start\":" << number(s.earliestStart)
        << ",\"earliest_finish\":" << number(s.earliestFinish)
        << ",\"latest_start\":" << number(s.latestStart)
        << ",\"latest_finish\":" << number(s.latestFinish) << ",\"slack\":" << number(s.slack)
        << '}';
    } else {
      o << text(s.value) << ' ' << number(s.earliestStart) << ' ' << number(s.earliestFinish) << ' '
        << number(s.latestStart) << ' ' << number(s.latestFinish) << ' ' << number(s.slack) << '\n';
    }
  }
  o << (out.json() ? "]\n" : "");
  return kAnswered;
}

Failure answerCritical(const Request& request, const Input& in, Printer& out) {
  return withDurations(request, in,
                       [&](const plan_durations& d) { return printCritical(d, in, out); });
}

Failure answerSchedule(const Request& request, const Input& in, Printer& out) {
  return withDurations(request, in,
                       [&](const plan_durations& d) { return printSchedule(d, in, out); });
}

Failure answerCut(const Request&, const Input& in, Printer& out) {
  const feedback_edges_result<std::string> cut = feedbackEdges(in.index);
  Graph g;
  for (const std::pair<std::string, std::string>& e : cut.edges) {
    g.addEdge(e.first, e.second);
  }
  if (out.json()) {
    std::ostringstream edges;
    Printer(edges, true).graph(Index(g), false);
    std::string document = edges.str();
    document.insert(document.size() - 2,
                    std::string(",\"smallest\":") + (cut.smallest ? "true" : "false"));
    out.stream() << document;
    return kAnswered;
  }
  for (const std::pair<std::string, std::string>& e : cut.edges) {
    out.stream() << text(e.first) << ' ' << text(e.second) << '\n';
  }
  std::cerr << "digraph: cut: " << cut.edges.size()
            << (cut.edges.size() == 1 ? " edge, " : " edges, ")
            << (cut.smallest ? "the fewest that break every cycle"
                             : "not known to be the fewest (a strongly connected component of "
                               "more than 20 values)")
            << '\n';
  return kAnswered;
}

// Lists of values as a JSON array of arrays.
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

// What differs between two graphs, in four kinds: values, edges, the cycles
// (strongly connected components that hold one) and the order constraints
// (the edges of the reduction that --condense gives), each removed then
// added, ascending.
Failure answerDiff(const Request&, const Input& in, Printer& out) {
  using Lines = std::vector<std::vector<std::string>>;
  const auto edgesOf = [](const Index& ix) {
    Lines lines;
    for (const Index::vertex u : ix.allVertices()) {
      for (const Index::vertex w : ix.successors(u)) {
        lines.push_back({ix.value(u), ix.value(w)});
      }
    }
    return lines;
  };
  const auto valuesOf = [](const Index& ix) {
    Lines lines;
    for (const std::string& v : ix.values()) {
      lines.push_back({v});
    }
    return lines;
  };
  const struct {
    const char* kind;
    Lines before, after;
  } parts[] = {
      {"value", valuesOf(in.index), valuesOf(in.other)},
      {"edge", edgesOf(in.index), edgesOf(in.other)},
      {"cycle", cyclicComponents(in.index), cyclicComponents(in.other)},
      {"order", edgesOf(condensedReduction(in.index)), edgesOf(condensedReduction(in.other))}};
  bool differ = false;
  std::ostream& o = out.stream();
  o << (out.json() ? "{" : "");
  for (const auto& part : parts) {
    Lines removed, added;
    std::set_difference(part.before.begin(), part.before.end(), part.after.begin(),
                        part.after.end(), std::back_inserter(removed));
    std::set_difference(part.after.begin(), part.after.end(), part.before.begin(),
                        part.before.end(), std::back_inserter(added));
    differ = differ || !removed.empty() || !added.empty();
    if (out.json()) {
      o << (part.kind == parts[0].kind ? "" : ",") << '"' << part.kind
        << "s\":{\"removed\":" << jsonLists(removed) << ",\"added\":" << jsonLists(added) << '}';
      continue;
    }
    for (int sign = 0; sign < 2; ++sign) {
      for (const std::vector<std::string>& line : sign == 0 ? removed : added) {
        o << (sign == 0 ? "- " : "+ ") << part.kind;
        for (const std::string& v : line) {
          o << ' ' << text(v);
        }
        o << '\n';
      }
    }
  }
  o << (out.json() ? "}\n" : "");
  return differ ? kDiffer : kAnswered;
}

Failure answerComponents(const Request&, const Input& in, Printer& out) {
  out.lines(weaklyConnectedComponents(in.index));
  return kAnswered;
}

// The whole graph, or with --around V the values within --depth N edges of V
// either way (1 by default) and the edges among them.
Failure answerDot(const Request& request, const Input& in, Printer& out) {
  Graph g;
  if (!request.has("--around")) {
    g = toGraph(in.index);
  } else {
    const std::size_t depth = request.has("--depth") ? request.number : 1;
    std::vector<std::string> values;
    for (const Index::vertex v :
         within(in.index, in.index.find(request.value), depth, true, true)) {
      values.push_back(in.index.value(v));
      g.addNode(values.back());
    }
    std::sort(values.begin(), values.end());
    for (const std::string& u : values) {
      for (const std::string& w : successors(in.index, u)) {
        if (std::binary_search(values.begin(), values.end(), w)) {
          g.addEdge(u, w);
        }
      }
    }
  }
  if (out.json()) {
    out.graph(Index(g), false);
  } else {
    writeDot(out.stream(), g);
  }
  return kAnswered;
}

Failure answerStats(const Request&, const Input& in, Printer& out) {
  const Index& ix = in.index;
  std::size_t sources = 0, sinks = 0, nodes = 0, largest = 0;  // largest strong component
  for (const Index::vertex v : ix.allVertices()) {
    sources += ix.inDegree(v) == 0 ? 1 : 0;
    sinks += ix.outDegree(v) == 0 ? 1 : 0;
    nodes += ix.isNode(v) ? 1 : 0;
  }
  const std::vector<std::vector<std::string>> strong = stronglyConnectedComponents(ix);
  for (const std::vector<std::string>& c : strong) {
    largest = std::max(largest, c.size());
  }
  const std::pair<const char*, std::size_t> counts[] = {
      {"values", ix.size()},
      {"nodes", nodes},
      {"edges", ix.countEdges()},
      {"sources", sources},
      {"sinks", sinks},
      {"strongly connected components", strong.size()},
      {"largest strongly connected component", largest}};
  const bool acyclic = isAcyclic(ix);
  std::ostream& o = out.stream();
  for (const std::pair<const char*, std::size_t>& c : counts) {
    if (out.json()) {
      o << (c.first == counts[0].first ? "{" : ",") << jsonString(c.first) << ':' << c.second;
    } else {
      o << c.first << ": " << c.second << '\n';
    }
  }
  o << (out.json() ? ",\"acyclic\":" : "acyclic: ")
    << (out.json() ? (acyclic ? "true}" : "false}") : (acyclic ? "yes" : "no")) << '\n';
  return kAnswered;
}

Failure answerSnapshot(const Request& request, const Input& in, Printer& out) {
  if (request.output == "-") {
    saveIndex(out.stream(), in.index);  // main checks the write
    return kAnswered;
  }
  tool_io::replacing_file file(request.output);
  if (file.fd() < 0) {
    return Failure{2, request.output + ": " + std::strerror(errno)};
  }
  tool_io::fd_output buffer(file.fd());
  std::ostream o(&buffer);
  if (!saveIndex(o, in.index).flush()) {
    return Failure{2, request.output + ": " + std::strerror(buffer.error())};
  }
  if (!file.commit()) {
    return Failure{2, request.output + ": " + std::strerror(errno)};
  }
  return kAnswered;
}

// One option of a command.
struct Option {
  const char* name;  // nullptr: no option
  // nullptr, "N" (a number), "V" (a value of the graph), or a file: "FILE2"
  // to read, "OUT" to write; an option with a file must be given.
  const char* argument;
  std::size_t least;  // the smallest number N may be
};

// One command of the tool: everything about it is in its row. A new command
// is a row and its Answer.
struct Command {
  const char* name;
  const char* operands;  // "" or the names of its values ("V", "A B"), or "QUERIES"
  Option options[2];
  bool lists;           // prints a list, one item a line, which --count counts
  const char* summary;  // for digraph --help: what it prints, lines of 54 columns
  const char* details;  // for digraph COMMAND --help, after its usage line
  Answer answer;
};

const Option kNone{nullptr, nullptr, 0};
const Option kCondense{"--condense", nullptr, 0};
const Option kDepth{"--depth", "N", 0};
const Option kDurations{"--durations", "FILE2", 0};

const Command kCommands[] = {
    {"order",
     "",
     {kCondense, kNone},
     true,
     "every value, each after all that come before it: the\n"
     "smallest such order; --condense: the strongly connected\n"
     "components instead, one a line, so cycles still get an order\n",
     "Prints every value, one a line, in the smallest order that puts each after all\n"
     "that come before it; on a cycle, prints it to standard error and exits 1.\n"
     "--condense: each strongly connected component on a line, values ascending,\n"
     "components in the smallest order of their smallest values.\n",
     answerOrder},
    {"layers",
     "",
     {kCondense, kNone},
     true,
     "what can run side by side: one generation a line\n",
     "Prints one generation a line: first the values nothing comes before, then\n"
     "those whose predecessors all stand in earlier lines. On a cycle, exits 1.\n"
     "--condense: the generations of the strongly connected components, each line\n"
     "holding the values of its components, ascending.\n",
     answerLayers},
    {"cycles",
     "",
     {{"--simple", "N", 1}, kNone},
     true,
     "the strongly connected components that hold a cycle, one\n"
     "a line; --simple N: the first N elementary cycles instead\n",
     "Prints each strongly connected component with more than one value or a\n"
     "self-loop, one a line, ascending; nothing when there is no cycle (exit 0).\n"
     "--simple N (N at least 1): the first N elementary cycles in lexicographic\n"
     "order, each from its smallest value, in the order of its edges.\n",
     answerCycles},
    {"reduce",
     "",
     {kCondense, kNone},
     true,
     "the transitive reduction, as an edge list; --condense:\n"
     "that of the strongly connected components, cycles kept\n",
     "Prints the transitive reduction as an edge list: the values with no kept edge,\n"
     "then the fewest edges that keep every path, ascending; with --tsort, in\n"
     "tsort's format (a value alone as \"a a\"). On a cycle, exits 1.\n"
     "--condense: each strongly connected component as one cycle through its values,\n"
     "ascending, and the reduction between components, from smallest value to\n"
     "smallest value: the fewest such edges that keep every path.\n",
     answerReduce},
    {"descendants",
     "V",
     {kDepth, kNone},
     true,
     "every value that V comes before; --depth N: within N edges\n",
     "Prints every value other than V that a path leads to from V, one a line;\n"
     "--depth N: only those a path of at most N edges leads to.\n",
     answerReach<true>},
    {"ancestors",
     "V",
     {kDepth, kNone},
     true,
     "every value that comes before V; --depth N: within N edges\n",
     "Prints every value other than V from which a path leads to V, one a line;\n"
     "--depth N: only those from which a path of at most N edges leads to V.\n",
     answerReach<false>},
    {"successors",
     "V",
     {kNone, kNone},
     true,
     "the values V has an edge to: what comes right after it\n",
     "Prints each value that V has an edge to, one a line.\n",
     answerNeighbours<true>},
    {"predecessors",
     "V",
     {kNone, kNone},
     true,
     "the values with an edge to V: what comes right before it\n",
     "Prints each value that has an edge to V, one a line.\n",
     answerNeighbours<false>},
    {"path",
     "A B",
     {kNone, kNone},
     true,
     "a path with the fewest edges from A to B\n",
     "Prints a path with the fewest edges from A to B, one value a line in the order\n"
     "of its edges (of several, the smallest); A alone when A is B; exits 1 when\n"
     "there is none.\n",
     answerPath},
    {"why",
     "A B",
     {{"--dot", nullptr, 0}, kNone},
     true,
     "why B needs A: every value and edge on a path from A to\n"
     "B, as an edge list; --dot: as a picture\n",
     "Prints, as an edge list (as reduce does), every edge that lies on some path\n"
     "from A to B, and so every value that A reaches and that reaches B; A alone\n"
     "when A is B; exits 1 when A does not reach B. --dot: the same in Graphviz's\n"
     "DOT language.\n",
     answerWhy},
    {"dominators",
     "ROOT",
     {kNone, kNone},
     true,
     "\"v d\" for each value v that ROOT reaches: d is the last\n"
     "value every path from ROOT to v passes through\n",
     "Prints a line \"v d\" for every value v other than ROOT that ROOT reaches,\n"
     "ascending by v: d, v's immediate dominator, is the last value other than v\n"
     "through which every path from ROOT to v passes (ROOT when no other one is).\n",
     answerDominators},
    {"impact",
     "ROOT X",
     {kNone, kNone},
     true,
     "what ROOT loses if X goes: the values it reaches only\n"
     "through X\n",
     "Prints every value other than X that ROOT reaches, but only through X, one a\n"
     "line: all ROOT reaches when X is ROOT; nothing when ROOT does not reach X.\n",
     answerImpact},
    {"reach",
     "QUERIES",
     {kNone, kNone},
     true,
     "for each line \"a b\" of the file QUERIES, whether a path\n"
     "leads from a to b: true or false, one a line\n",
     "Reads the file QUERIES (- for standard input, and then FILE must be given):\n"
     "lines \"a b\" in the edge-list syntax. Prints, in their order, true or false a\n"
     "line: whether a path of zero or more edges leads from a to b. A value outside\n"
     "the graph reaches only itself.\n",
     answerReachQueries},
    {"cut",
     "",
     {kNone, kNone},
     true,
     "the fewest edges whose removal breaks every cycle, as\n"
     "\"a b\" lines; on standard error, whether they are the fewest\n",
     "Prints edges whose removal leaves the graph acyclic, \"a b\" a line, ascending:\n"
     "every self-loop, and for each strongly connected component the fewest edges\n"
     "that break its cycles (exactly up to 20 values; by Eades, Lin and Smyth's\n"
     "ordering, improved, beyond), each edge needed. On standard error, how many,\n"
     "and whether they are known to be the fewest.\n",
     answerCut},
    {"critical",
     "",
     {kDurations, kNone},
     true,
     "the critical path of a plan: one value a line, then\n"
     "\"length: N\"; --durations FILE2 gives each step's duration\n",
     "Reads FILE2 (--durations): lines \"value duration\", a number 0 or more; a value\n"
     "with no line takes 0. Prints the path of steps whose durations sum highest, one\n"
     "value a line (of several, the smallest), then \"length: N\". On a cycle, exits 1.\n",
     answerCritical},
    {"schedule",
     "",
     {kDurations, kNone},
     true,
     "each step's earliest start and finish, latest start and\n"
     "finish, and slack: \"v es ef ls lf slack\" a line\n",
     "Reads FILE2 as critical does. Prints, for each value ascending, a line \"v es ef\n"
     "ls lf slack\": its earliest start and finish, its latest start and finish that\n"
     "do not delay the plan, and its slack (ls - es), the plan starting at 0. On a\n"
     "cycle, exits 1.\n",
     answerSchedule},
    {"diff",
     "OLD NEW",
     {kNone, kNone},
     true,
     "what changed from the graph OLD to the graph NEW; exit 1\n"
     "when they differ\n",
     "Reads the files OLD and NEW and prints what NEW removes (\"- \") and adds (\"+ \"):\n"
     "\"value v\", \"edge a b\", \"cycle a b c\" (a strongly connected component that\n"
     "holds a cycle) and \"order a b\" (an edge of the reduction reduce --condense\n"
     "prints: an order constraint), ascending. Exits 0 when they are the same, 1\n"
     "when they differ, 2 on trouble, as diff does.\n",
     answerDiff},
    {"components",
     "",
     {kNone, kNone},
     true,
     "the weakly connected components, one a line\n",
     "Prints the weakly connected components (edge direction ignored), one a line.\n",
     answerComponents},
    {"dot",
     "",
     {{"--around", "V", 0}, kDepth},
     false,
     "the graph in Graphviz's DOT language; --around V: only\n"
     "the values within --depth N edges of V (1), either way\n",
     "Prints the graph in Graphviz's DOT language, for dot -Tsvg. --around V: only\n"
     "the values within N edges of V, following edges either way (--depth N, 1 by\n"
     "default), and the edges among them.\n",
     answerDot},
    {"stats",
     "",
     {kNone, kNone},
     false,
     "counts of values, nodes, edges, sources, sinks, components\n",
     "Prints the numbers of values, nodes (values named alone), edges, sources,\n"
     "sinks and strongly connected components, the largest component's size, and\n"
     "whether the graph is acyclic.\n",
     answerStats},
    {"snapshot",
     "",
     {{"-o", "OUT", 0}, kNone},
     false,
     "writes the graph to the file OUT as a snapshot, which\n"
     "every command reads as FILE many times faster than text\n",
     "Writes the graph read to the file OUT (- for standard output) as a binary\n"
     "snapshot (<graph_container/snapshot.h>), which replaces OUT only once it is\n"
     "written whole, keeping OUT's permissions; a symbolic link OUT stays a link,\n"
     "its target replaced. Every command reads a snapshot wherever it reads FILE (OLD,\n"
     "NEW): it is recognised by its first bytes, checked whole, and read many times\n"
     "faster than the text it came from (--tsort applies to text only).\n",
     answerSnapshot},
};

std::size_t operandCount(const Command& command) {
  const std::string operands = command.operands;
  return operands.empty()
             ? 0
             : 1 + static_cast<std::size_t>(std::count(operands.begin(), operands.end(), ' '));
}

// Whether the operands are values of the graph, not files.
bool operandsAreValues(const Command& command) {
  return std::strcmp(command.operands, "QUERIES") != 0 &&
         std::strcmp(command.operands, "OLD NEW") != 0;
}

// Whether the command reads a graph from FILE (diff reads its operands).
bool readsFile(const Command& command) {
  return std::strcmp(command.operands, "OLD NEW") != 0;
}

// "order [--condense]", "cycles [--simple N]", "path A B".
std::string synopsis(const Command& command) {
  std::string line = command.name;
  line += *command.operands != '\0' ? std::string(" ") + command.operands : "";
  for (const Option& option : command.options) {
    if (option.name != nullptr) {
      line += std::string(" [") + option.name +
              (option.argument != nullptr ? std::string(" ") + option.argument : "") + "]";
    }
  }
  return line;
}

// The text of digraph --help, with a line for each command from the table.
std::string usage() {
  std::string text =
      "usage: digraph [OPTIONS] COMMAND [OPTIONS] [ARGS] [FILE]\n"
      "\n"
      "Answers questions about a directed graph kept as an edge list: a line \"a b\" is\n"
      "the edge a -> b (a comes before b, b depends on a), a line \"a\" names a value,\n"
      "'#' starts a comment line; values with blanks are written in double quotes.\n"
      "FILE is read, or standard input when FILE is - or absent; it may also be a\n"
      "snapshot that 'digraph snapshot' wrote, read many times faster. Options may\n"
      "stand anywhere on the line.\n"
      "\n"
      "Commands:\n";
  for (const Command& command : kCommands) {
    std::string name = "  " + synopsis(command);
    if (name.size() > 23) {
      text += name + '\n';
      name.clear();
    }
    name.resize(24, ' ');
    const std::string summary = command.summary;
    for (std::size_t start = 0; start < summary.size();) {
      const std::size_t end = summary.find('\n', start) + 1;
      text += (start == 0 ? name : std::string(24, ' ')) + summary.substr(start, end - start);
      start = end;
    }
  }
  return text +
         "\n"
         "Options for every command:\n"
         "  --tsort               read tsort's format: whitespace-separated tokens taken in\n"
         "                        pairs, across lines (\"a a\" names a value)\n"
         "  --reverse             turn every edge read around: for files of lines\n"
         "                        \"package dependency\"\n"
         "  --count               the number of lines instead of the lines (the commands\n"
         "                        that print lists)\n"
         "  --json                the answer as one JSON document (see below)\n"
         "  -h, --help            this text; 'digraph COMMAND --help' for one command\n"
         "  --version             the version of digraph\n"
         "  --                    what follows is not an option\n"
         "\n"
         "Values are printed as the edge list writes them, one a line unless said\n"
         "otherwise; several on a line are separated by one space, ascending (but for\n"
         "path and cycles --simple, whose lines follow the edges). In messages, a value\n"
         "with control bytes or bytes that are not UTF-8 is quoted, those bytes as \\xHH.\n"
         "\n"
         "--json: values are JSON strings, and each byte of a value that is not part of\n"
         "well-formed UTF-8 becomes U+FFFD, so the document is always valid JSON. A list\n"
         "of values (order, descendants, ancestors, successors, predecessors, path,\n"
         "impact); a list of lists (layers, cycles, components); {\"values\": [...],\n"
         "\"edges\": [[a, b], ...]} for reduce, why and dot, every value listed; a list\n"
         "of booleans for reach; {\"v\": \"d\", ...} for dominators; an object for stats.\n"
         "Errors stay on standard error, with the same exit status.\n"
         "\n"
         "Exit status: 0 answered; 1 no answer because of the graph (a cycle, printed as\n"
         "'cycle: a -> b -> a'; no path; a value not in the graph); 2 bad usage, input\n"
         "that cannot be read, output that cannot be written, or memory exhausted.\n";
}

std::string commandUsage(const Command& command) {
  return "usage: digraph " + synopsis(command) + " [--tsort] [--reverse]" +
         (command.lists ? " [--count]" : "") + " [--json] [FILE]\n" + command.details;
}

// Reads the graph into an index: straight from the file, or through a graph
// for the tsort format.
Failure readInput(const std::string& file, const Request& request, Index& index) {
  const int fd = tool_io::openInput(file);
  if (fd < 0) {
    return Failure{2, file + ": " + std::strerror(errno)};
  }
  tool_io::fd_input buffer(fd);
  std::istream in(&buffer);
  const auto readError = [&](const char* reason) {
    return Failure{2, file + ": " + (buffer.error() != 0 ? std::strerror(buffer.error()) : reason)};
  };
  try {
    if (buffer.startsWith(snapshot_magic, 8)) {
      index = loadIndex<std::string>(in);
      if (in.peek() != std::char_traits<char>::eof() || in.bad()) {
        return readError("snapshot: the file goes on after the snapshot's end");
      }
    } else if (request.tsort) {
      Graph g;
      readTsort(in, g);
      index = Index(g);
    } else {
      index = readIndex<std::string>(in);
    }
  } catch (const graph_io_error& e) {
    return readError(e.what());
  } catch (const std::ios_base::failure&) {  // looking for a snapshot's first bytes
    return readError("cannot be read");
  }
  if (request.reverse) {
    index = reversed(index);
  }
  return kAnswered;
}

// Counts the lines written to it and keeps nothing: what --count prints.
class line_counter : public std::streambuf {
 public:
  std::size_t lines() const { return lines_; }

 protected:
  int_type overflow(int_type c) override {
    lines_ += traits_type::eq_int_type(c, traits_type::to_int_type('\n')) ? 1 : 0;
    return traits_type::not_eof(c);
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    lines_ += static_cast<std::size_t>(std::count(s, s + n, '\n'));
    return n;
  }

 private:
  std::size_t lines_ = 0;
};

const Command* findCommand(const std::string& name) {
  for (const Command& c : kCommands) {
    if (name == c.name) {
      return &c;
    }
  }
  return nullptr;
}

// Whether some command's option takes a number or a value after it.
bool takesArgument(const std::string& name) {
  for (const Command& c : kCommands) {
    for (const Option& option : c.options) {
      if (option.name != nullptr && name == option.name && option.argument != nullptr) {
        return true;
      }
    }
  }
  return false;
}

// Takes the command's own options into the request: each must be one of its
// options, with the number or value it needs.
Failure takeOptions(const Command& command,
                    const std::vector<std::pair<std::string, std::string>>& own, Request& request) {
  for (const std::pair<std::string, std::string>& given : own) {
    const Option* option = nullptr;
    for (const Option& o : command.options) {
      option = o.name != nullptr && given.first == o.name ? &o : option;
    }
    if (option == nullptr) {
      return usageError("unknown option '" + given.first + "' for " + command.name);
    }
    request.given.push_back(given.first);
    if (option->argument == nullptr) {
      continue;
    }
    if (std::strcmp(option->argument, "V") == 0) {
      request.value = given.second;
      continue;
    }
    if (std::strcmp(option->argument, "FILE2") == 0 || std::strcmp(option->argument, "OUT") == 0) {
      (std::strcmp(option->argument, "OUT") == 0 ? request.output : request.file) = given.second;
      continue;
    }
    const char* digits = given.second.c_str();
    char* end = nullptr;
    errno = 0;
    const unsigned long long n = std::strtoull(digits, &end, 10);
    if (*digits < '0' || *digits > '9' || *end != '\0' || errno != 0 || n < option->least) {
      return usageError(
          given.first + " needs a number" +
          (option->least > 0 ? " of at least " + std::to_string(option->least) : std::string()) +
          ", not '" + given.second + "'");
    }
    request.number = static_cast<std::size_t>(n);
  }
  if (std::strcmp(command.name, "dot") == 0 && request.has("--depth") && !request.has("--around")) {
    return usageError("--depth goes with --around for dot");
  }
  if (request.count && !command.lists) {
    return usageError(std::string("unknown option '--count' for ") + command.name);
  }
  for (const Option& option : command.options) {
    const bool isFile = option.argument != nullptr && (std::strcmp(option.argument, "FILE2") == 0 ||
                                                       std::strcmp(option.argument, "OUT") == 0);
    if (isFile && !request.has(option.name)) {
      return usageError(std::string(command.name) + " needs " + option.name + " " +
                        option.argument);
    }
  }
  return kAnswered;
}

// Parses the command line and runs the command; its answer goes to `out`,
// which is written only when the run answers. Options may stand anywhere
// before "--", global ones and the command's own alike.
Failure run(int argc, char** argv, std::ostream& out) {
  Request request;
  bool help = false, version = false, options = true;
  std::vector<std::string> positional;
  std::vector<std::pair<std::string, std::string>> own;  // the command's options, and arguments
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (options && arg == "--") {
      options = false;
    } else if (!options || arg.size() < 2 || arg[0] != '-') {
      positional.push_back(arg);
    } else if (arg == "--help" || arg == "-h") {
      help = true;
    } else if (arg == "--version") {
      version = true;
    } else if (arg == "--tsort" || arg == "--reverse" || arg == "--count" || arg == "--json") {
      (arg == "--tsort"     ? request.tsort
       : arg == "--reverse" ? request.reverse
       : arg == "--count"   ? request.count
                            : request.json) = true;
    } else if (takesArgument(arg)) {
      if (++i == argc) {
        return usageError(arg + " needs an argument");
      }
      own.push_back(std::make_pair(arg, std::string(argv[i])));
    } else {
      own.push_back(std::make_pair(arg, std::string()));
    }
  }
  if (version) {
    out << "digraph (graph_container) " GRAPH_CONTAINER_VERSION "\n";
    return kAnswered;
  }
  if (!positional.empty() && positional[0] == "help") {
    help = true;
    positional.erase(positional.begin());
  }
  if (positional.empty()) {
    if (help) {
      out << usage();
      return kAnswered;
    }
    return usageError("no command");
  }
  const Command* command = findCommand(positional[0]);
  if (command == nullptr) {
    return usageError("unknown command '" + positional[0] + "'");
  }
  if (help) {
    out << commandUsage(*command);
    return kAnswered;
  }
  const Failure parsed = takeOptions(*command, own, request);
  if (parsed.status != 0) {
    return parsed;
  }
  const std::size_t want = operandCount(*command);
  const std::size_t most = want + (readsFile(*command) ? 1 : 0);
  if (positional.size() - 1 < want || positional.size() - 1 > most) {
    return usageError(std::string(command->name) + " takes " +
                      (!readsFile(*command)           ? "the files OLD and NEW"
                       : !operandsAreValues(*command) ? "the file QUERIES and at most one file"
                       : want == 0                    ? "no value and at most one file"
                       : want == 1                    ? "one value and at most one file"
                                                      : "two values and at most one file"));
  }
  const std::string file = positional.size() - 1 > want ? positional.back() : "-";
  request.values.assign(positional.begin() + 1,
                        positional.begin() + 1 + static_cast<std::ptrdiff_t>(want));
  const std::vector<std::string> inputs =
      readsFile(*command) ? std::vector<std::string>{file} : request.values;
  // Standard input can be read once: by FILE (or OLD or NEW), QUERIES or FILE2.
  std::vector<std::string> readers;
  const std::vector<std::string> names = readsFile(*command)
                                             ? std::vector<std::string>{"FILE"}
                                             : std::vector<std::string>{"OLD", "NEW"};
  if (!operandsAreValues(*command) && readsFile(*command) && request.values[0] == "-") {
    readers.push_back("QUERIES");
  }
  if (request.has("--durations") && request.file == "-") {
    readers.push_back("FILE2");
  }
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    if (inputs[i] == "-") {
      readers.push_back(names[i]);
    }
  }
  if (readers.size() > 1) {
    return usageError(std::string(command->name) + ": " + readers[0] + " and " + readers[1] +
                      " cannot both be standard input");
  }

  // The graph lives until the process ends, which hands its memory back at
  // once: freeing it value by value first would cost a tenth of a question
  // answered from a snapshot. (Held by a static, so no leak checker calls it
  // lost.)
  static Input* volatile kept = nullptr;
  kept = new Input;
  Input& input = *kept;
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    const Failure read = readInput(inputs[i], request, i == 0 ? input.index : input.other);
    if (read.status != 0) {
      return read;
    }
  }
  std::vector<std::string> values =
      operandsAreValues(*command) ? request.values : std::vector<std::string>();
  if (request.has("--around")) {
    values.push_back(request.value);
  }
  for (const std::string& v : values) {
    if (!input.index.contains(v)) {
      return Failure{1, shown(v) + " is not a value of the graph"};
    }
  }
  if (!request.count) {
    Printer printer(out, request.json);
    return command->answer(request, input, printer);
  }
  line_counter counter;
  std::ostream counted(&counter);
  Printer printer(counted, false);
  const Failure answered = command->answer(request, input, printer);
  if (answered.message.empty()) {
    out << counter.lines() << '\n';
  }
  return answered;
}

}  // namespace

int main(int argc, char** argv) {
  tool_io::reserveStandardInput();  // FILE2 or QUERIES opened later must not become "-"
#if defined(M_MMAP_THRESHOLD) && defined(M_TRIM_THRESHOLD)
  // One run, then exit: memory freed while the graph is read (arrays that
  // grew) is kept for what comes next rather than handed back to the system
  // and faulted in again (bench: digraph_run.py, about 8%).
  mallopt(M_MMAP_THRESHOLD, 1 << 30);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
#endif
  huge_pages::forTheHeap();
  tool_io::fd_output buffer(STDOUT_FILENO);
  std::ostream out(&buffer);
  Failure result = kAnswered;
  try {
    result = run(argc, argv, out);
  } catch (const std::bad_alloc&) {  // the buffered answer is dropped
    result = Failure{2, "memory exhausted"};
  } catch (const std::length_error&) {  // more than a container can hold
    result = Failure{2, "memory exhausted"};
  }
  if (result.status != 0 && !result.message.empty()) {
    const bool cycle = result.message.compare(0, 6, "cycle:") == 0;
    std::cerr << (cycle ? "" : "digraph: ") << result.message << '\n';
    return result.status;
  }
  if (!out.flush()) {
    std::cerr << "digraph: write error: " << std::strerror(buffer.error()) << '\n';
    return 2;
  }
  return result.status;  // 0, or 1 for what diff finds different
}
