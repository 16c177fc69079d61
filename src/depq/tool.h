// depq: answers questions about a dependency graph kept in a text file.
//
//   depq [OPTIONS] COMMAND [OPTIONS] [ARGS] [FILE]
//
// Reads the edge list of <graph_container/io.h> ("a b": the edge a -> b, a
// comes before b; "a": a value) from FILE, or from standard input when FILE is
// "-" or absent; with --tsort, tsort's format instead. Prints values as the
// edge list writes them, quoted where needed.
//
// The tool's parts, one a file:
//   commands.cpp  the command table: each command in one row, with everything
//                 about it (operands, options and their checks, help text, the
//                 function that answers it); a new command is a row and an answer
//   answers.cpp   the answers, one function a command
//   options.cpp   the command line, parsed against the table
//   manual.cpp    the texts made from the table: --help, the man page and the
//                 docs' reference
//   input.cpp     reading graphs, query files and durations
//   output.cpp    the printer: every shape of answer, as text or as JSON
//   main.cpp      the run: reading, checking the values named, answering, the
//                 exit status

#ifndef GRAPH_CONTAINER_SRC_DEPQ_TOOL_H_
#define GRAPH_CONTAINER_SRC_DEPQ_TOOL_H_

#include <cstddef>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <graph_container.h>
#include <graph_container/index.h>

namespace depq {

using Graph = graph<std::string>;
using Index = graph_container::graph_index<std::string>;

// What went wrong, with the exit status it calls for.
struct Failure {
  int status;
  std::string message;  // printed after "depq: "; a cycle is printed as it stands
};

extern const Failure kAnswered;
// Answered, and the answer is "they differ": exit 1, as diff(1), with the
// answer printed and nothing on standard error.
extern const Failure kDiffer;

// A usage error: exit 2, with a pointer to --help.
Failure usageError(const std::string& reason);

// What an option takes after it.
enum class Takes { kNothing, kNumber, kValue, kChoices, kFileToRead, kFileToWrite };

// One option of a command. An option that takes a file must be given.
struct Option {
  const char* name;     // nullptr: no option
  Takes takes;          // and, for --help, its name: N, V, FILE2, OUT or LIST
  const char* metavar;  // nullptr for Takes::kNothing
  std::size_t least;    // the smallest number it may take
  const Option* needs;  // an option that must be given with this one, or nullptr
  const char* choices;  // Takes::kChoices: the words it takes, "a,b,c"; one or
                        // more of them, separated by commas
};

// The options of the commands; answers ask for them by these names.
extern const Option kCondense, kSimple, kDot, kDepth, kAround, kAroundDepth, kDirection, kLimit,
    kDurations, kOutput, kOnly;

// A command's option as given, with what it took.
struct GivenOption {
  const Option* option;
  std::string argument;    // as written; for Takes::kNothing, empty
  std::size_t number = 0;  // for Takes::kNumber, the number
};

// What a command is asked: its operands, its own options that were given,
// with what they take, and the options every command takes.
struct Request {
  std::vector<std::string> values;  // its operands: values, or QUERIES, or OLD NEW
  std::vector<GivenOption> given;
  std::string from;      // the format of the graphs read, "" to know it from the content
  std::string to;        // the format of an answer that is a graph, "" for an edge list
  bool label = false;    // DOT: a node's label as its value
  bool tsort = false;    // read, and for edge lists also write, tsort's format
  bool reverse = false;  // every edge read turned around
  bool deps = false;     // lines "package dependency": orders put dependencies first
  bool count = false;    // the number of lines instead of the lines
  bool json = false;     // one JSON document instead of lines

  // Whether the option was given (by name: two commands' --depth are one).
  bool has(const Option& option) const;
  // What it took; `otherwise` (or "") when it was not given.
  std::size_t number(const Option& option, std::size_t otherwise) const;
  const std::string& argument(const Option& option) const;
  // For Takes::kChoices: whether `choice` was among the words given, or the
  // option was not given at all.
  bool chose(const Option& option, const std::string& choice) const;
};

// The graphs as read.
struct Input {
  Index index;
  Index other;          // diff's NEW
  bool turned = false;  // --deps, for a command that orders: index is the file turned around

  // A cycle found in index, in the direction of the file's edges.
  std::vector<std::string> asRead(std::vector<std::string> cycle) const;
};

class Printer;

// Each command answers through a Printer, which is written only once the
// answer is known, or returns the Failure that stands for no answer.
using Answer = Failure (*)(const Request&, const Input&, Printer&);

// What a command needs of the graph it reads from FILE.
enum class Reads {
  kIndex,     // the graph, indexed
  kTurned,    // the graph with every edge turned around, indexed
  kEdgesOut,  // its values and the edges out of them (see readInput)
  kEdgesIn,   // its values and the edges into them
};

// What a command's operands are.
enum class Operands {
  kValues,     // values of the graph it reads from FILE
  kQueries,    // the file QUERIES, and the graph from FILE
  kTwoGraphs,  // the graphs OLD and NEW, and no FILE
};

// One command of the tool: everything about it is in its row.
struct Command {
  const char* name;
  // The operands' names for --help: "", "V", "A B", "QUERIES", "OLD NEW"; "V..."
  // is one or more values, and then FILE must be given ("-" for standard
  // input) when there are several.
  const char* operands;
  Operands kind;
  Option options[4];
  bool lists;           // prints a list, one item a line, which --count counts
  bool orders;          // with --deps, answered on the graph turned around
  Reads reads;          // what of FILE it needs
  const char* summary;  // for depq --help: what it prints, lines of 54 columns
  const char* details;  // for depq COMMAND --help, after its usage line
  const char* json;     // the shape of its answer with --json
  Answer answer;
};

// The table, and the command of a name (nullptr if none).
const std::vector<Command>& commands();
const Command* findCommand(const std::string& name);

// The options every command takes, for the parser and the usage text.
struct GlobalOption {
  const char* name;
  bool Request::*flag;         // set by the option, or nullptr
  std::string Request::*word;  // or the word after it, one of `choices`
  const char* choices;         // "a,b,c"
  const char* help;            // lines of the usage text, after the name's column
};
const std::vector<GlobalOption>& globalOptions();

// The command line, parsed against the table.
struct CommandLine {
  bool help = false, version = false;
  std::string generate;              // --generate: "man" or "markdown"
  const Command* command = nullptr;  // nullptr with help: the whole usage
  Request request;
  std::string file = "-";           // FILE
  bool fileGiven = false;           // FILE, or "-" for it, on the line
  std::vector<std::string> inputs;  // the graphs to read: FILE, or OLD and NEW
};
Failure parseCommandLine(int argc, char** argv, CommandLine& line);

// The texts made from the table (manual.cpp): depq --help, depq COMMAND
// --help, --version, and the manual as a man page or as the docs' Markdown.
std::string usage();
std::string commandUsage(const Command& command);
std::string version();
std::string manual(const std::string& format);

// Reading, with the file's name and the system's reason in every error:
// what `reads` asks for, the graph turned around where request.reverse
// says so. For the edges of the values request names (Reads::kEdgesOut,
// kEdgesIn), an edge list (the text format, not a snapshot nor another
// format) is read in one pass: index gets every one of those values the file
// names, and those of the file's edges, as they are turned, out of them or
// into them.
Failure readInput(const std::string& file, const Request& request, Index& index,
                  Reads reads = Reads::kIndex);
// The lines "a b" of a QUERIES file, in the edge-list syntax, each asked of
// ask(a, b) in order.
Failure readQueries(const std::string& file,
                    const std::function<void(const std::string&, const std::string&)>& ask);
// A durations file: lines "value duration", by vertex number of ix.
Failure readDurations(const std::string& file, const Index& ix, std::vector<double>& out);

// A value as an answer prints it, and as a message shows it.
std::string text(const std::string& v);
std::string shown(const std::string& v);
// The shortest text that reads back as x: integers as integers.
std::string number(double x);
// A cycle as a line, "cycle: a -> b -> a"; as the failure of a command that
// needs none: that line, then the way out on the next.
std::string cycleLine(const std::vector<std::string>& cycle);
Failure cycleFailure(const Input& in, const std::vector<std::string>& cycle);

}  // namespace depq

#endif  // GRAPH_CONTAINER_SRC_DEPQ_TOOL_H_
