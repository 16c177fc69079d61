// Writes the DOT test graphs for dot_check.py: for each case NAME, NAME.dot
// from writeDot and NAME.json with the vertex names and edges that Graphviz
// must read back from it.
// Usage: dot_cases DIR

#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <graph_container/io.h>

using namespace graph_container;

namespace {

std::string json(const std::string& s) {
  std::string out = "\"";
  for (const char c : s) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", u);
      out += buf;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

template <class T>
std::string text(const T& v) {
  return std::to_string(v);
}
std::string text(const std::string& v) {
  return v;
}

// Writes NAME.dot and NAME.json; `readAs` maps the text of a value to the
// name Graphviz reads back where the two differ.
template <class T>
void write(const std::string& dir, const std::string& name, const graph<T>& g,
           const std::map<std::string, std::string>& readAs = {}) {
  std::ofstream dot(dir + "/" + name + ".dot");
  writeDot(dot, g);
  const auto nameOf = [&readAs](const T& v) {
    const auto it = readAs.find(text(v));
    return it == readAs.end() ? text(v) : it->second;
  };
  std::set<std::string> names;
  for (const T& v : g.nodes) {
    names.insert(nameOf(v));
  }
  std::string edges;
  for (const auto& entry : g.edges) {
    names.insert(nameOf(entry.first.first));
    names.insert(nameOf(entry.first.second));
    edges += std::string(edges.empty() ? "" : ", ") + "[" + json(nameOf(entry.first.first)) + ", " +
             json(nameOf(entry.first.second)) + "]";
  }
  std::string nodes;
  for (const std::string& n : names) {
    nodes += std::string(nodes.empty() ? "" : ", ") + json(n);
  }
  std::ofstream(dir + "/" + name + ".json")
      << "{\"nodes\": [" << nodes << "], \"edges\": [" << edges << "]}\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: dot_cases DIR\n");
    return 2;
  }
  const std::string dir = argv[1];

  graph<std::string> keywords;
  for (const char* k : {"graph", "digraph", "node", "edge", "strict", "subgraph", "Graph"}) {
    keywords.addNode(k);
  }
  keywords.addEdge("graph", "node").addEdge("edge", "strict").addEdge("subgraph", "subgraph");
  write(dir, "keywords", keywords);

  graph<std::string> awkward;
  const std::vector<std::string> values = {"",
                                           "\"",
                                           "say \"hi\"",
                                           "\\",
                                           "a\\b",
                                           "a\\\\b",
                                           "ends\\",
                                           "x\\\"y",
                                           "\\N and \\n",
                                           "line\nbreak",
                                           "\n",
                                           "\n\n",
                                           "\"\n",
                                           "a\"\n\"b",
                                           "\\\\\n",
                                           "\xff\xfe",
                                           "half \xc3 sequence",
                                           "\xed\xa0\x80 surrogate",
                                           "back\\\nslash",
                                           "tab\there",
                                           "cr\rhere",
                                           "a -> b",
                                           "{ } ; = [ ] ,",
                                           "<b>bold</b>",
                                           "& &amp;",
                                           "caf\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac",
                                           "42",
                                           "-1.5"};
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i % 2 == 0) {
      awkward.addNode(values[i]);
    }
    awkward.addEdge(values[i], values[(i * 3 + 1) % values.size()]);
  }
  write(dir, "awkward", awkward);

  graph<int> ints;
  ints.addNode(0).addEdge(-1, 2).addEdge(2, -1).addEdge(3, 3);
  write(dir, "ints", ints);

  write(dir, "empty", graph<std::string>());

  // The texts DOT cannot name exactly: an angle bracket together with a
  // backslash before the end, or with a line break alone after a quote.
  // They must still be valid DOT, read back changed as the README says.
  graph<std::string> unnameable;
  unnameable.addEdge("<x>\\", "y").addEdge("<\"\n", "y").addNode("<\\\\\"");
  write(dir, "unnameable", unnameable,
        {{"<x>\\", "<x>\\\\"}, {"<\"\n", "<\""}, {"<\\\\\"", "<\\\\\\\\\""}});
  return 0;
}
