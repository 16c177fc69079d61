// depq: the printer, every shape of answer as text or as JSON.

#ifndef GRAPH_CONTAINER_SRC_DEPQ_OUTPUT_H_
#define GRAPH_CONTAINER_SRC_DEPQ_OUTPUT_H_

#include <cstddef>
#include <ostream>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

#include "tool.h"

namespace depq {

// Writes an answer: as text, one item a line, or with --json as one JSON
// document, values as JSON strings. The answers hand it data; it alone
// chooses the form.
class Printer {
 public:
  // `to`: the form of a graph answer, "edges" (or ""), "dot", "graphml" or
  // "json" (node-link); --json's own shape otherwise.
  Printer(std::ostream& out, bool json, std::string to = std::string())
      : out_(out), json_(json), to_(std::move(to)) {}
  bool json() const { return json_; }
  std::ostream& stream() { return out_; }

  // One value a line; a JSON array.
  void values(const std::vector<std::string>& values);
  // The values of ix whose vertices `chosen` marks, ascending, as values().
  void values(const Index& ix, const std::vector<bool>& chosen);
  // One list a line, its values separated by a space; an array of arrays.
  void lines(const std::vector<std::vector<std::string>>& lines);
  // As an edge list: the values with no edge, one a line ("a a" in tsort's
  // format), then the edges "a b", each ascending. As JSON:
  // {"values": [every value], "edges": [[a, b], ...]}. With `to` dot or
  // json: in DOT, or as node-link JSON (`key` then on standard error); in
  // GraphML, unless a value cannot be written so (refused() then says why).
  void graph(const Index& ix, bool tsort, const char* key = nullptr, bool flag = false);
  // "true" or "false" a line; an array of booleans.
  void booleans(const std::vector<bool>& answers);
  // "a b" a line; an object {"a": "b", ...}.
  void pairs(const std::vector<std::pair<std::string, std::string>>& pairs);

  // A graph drawn: in Graphviz's DOT language, the value *standsOut (if
  // given) drawn with a wide blue pen; as JSON, as graph() gives it.
  void picture(const Graph& g, const std::string* standsOut = nullptr);

  // Lines of groups: a group of one value as the value, a larger one as
  // "{a b c}"; an array of arrays of arrays.
  void groups(const std::vector<std::vector<std::vector<std::string>>>& lines);

  // The values of a path, one a line, then "length: N"; {"path": [...],
  // "length": N}.
  void pathAndLength(const std::vector<std::string>& path, double length);

  // "v n1 n2 ..." a line, for each values[i] with columns[k][i] as nk;
  // [{"value": v, key1: n1, ...}, ...].
  void records(const std::vector<const char*>& keys, const std::vector<std::string>& values,
               const std::vector<std::vector<double>>& columns);

  // What changed, of each kind: "- kind a b" and "+ kind a b" lines, the
  // removed first; {"kinds": {"removed": [[a, b], ...], "added": [...]}, ...}.
  struct change {
    const char* kind;
    std::vector<std::vector<std::string>> removed, added;
  };
  void changes(const std::vector<change>& changes);

  // "name: n" a line, then "key: yes" or "no"; {"name": n, ..., "key": true}.
  void counts(const std::vector<std::pair<const char*, std::size_t>>& counts, const char* key,
              bool flag);

  // A note on standard error beside a text answer (JSON holds what it says).
  void note(const std::string& message);

  // Why an answer could not be written in the form asked, or "".
  const std::string& refused() const { return refused_; }

 private:
  // Values: strings, or pointers to them.
  template <class Values>
  void list(const Values& values);
  template <class Values>
  void valueList(const Values& values);

  std::ostream& out_;
  bool json_;
  std::string to_;
  std::string refused_;
};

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

// Lists of values as a JSON array of arrays.
std::string jsonLists(const std::vector<std::vector<std::string>>& lines);

}  // namespace depq

#endif  // GRAPH_CONTAINER_SRC_DEPQ_OUTPUT_H_
