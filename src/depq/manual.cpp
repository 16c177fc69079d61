// depq: the texts made from the command table. depq --help and depq COMMAND
// --help, the man page (depq --generate man) and the reference in the docs
// (depq --generate markdown) all come from the same rows and paragraphs, so
// they cannot disagree; a test compares the docs with the last.

#include <cstddef>
#include <string>
#include <vector>

#include "tool.h"

#if !defined(GRAPH_CONTAINER_VERSION)
// A string literal, not a variable: manPage() and version() join it to the literals beside it, so
// a value passed by the build has to be a quoted string too.
#define GRAPH_CONTAINER_VERSION "unknown"
#endif

namespace depq {

namespace {

const char kSynopsis[] = "depq [OPTIONS] COMMAND [OPTIONS] [ARGS] [FILE]";

// The paragraphs of the description, each wrapped for --help.
const char* const kDescription[] = {
    "Answers questions about a directed graph kept as an edge list: a line \"a b\" is\n"
    "the edge a -> b, a line \"a\" names a value, '#' starts a comment line; values\n"
    "with blanks are written in double quotes. FILE is read, or standard input when\n"
    "FILE is - or absent (not when it is a terminal); it may also be a snapshot that\n"
    "'depq snapshot' wrote, read many times faster. Options may stand anywhere on\n"
    "the line, up to --; one that takes something takes the next word or \"=word\".\n",

    "Two conventions. In a file of lines \"before after\" (tsort's: b depends on a),\n"
    "orders follow the edges and 'why A B' shows why B needs A. In a file of lines\n"
    "\"package dependency\" (go mod graph, npm and cargo trees), give --deps: orders\n"
    "put dependencies first, 'why PKG DEP' shows why PKG needs DEP, and every edge,\n"
    "path and cycle printed follows the file.\n",
};

// Each paragraph ends in one newline and has none before it. usage() relies on that to set them
// apart with one blank line; the other formats pass them through unwrapped(), which drops the line
// breaks.
const char* const kAfterOptions[] = {
    "Values are printed as the edge list writes them, one a line unless said\n"
    "otherwise; several on a line are separated by one space, ascending (but for\n"
    "path and cycles --simple, whose lines follow the edges). Numbers print exactly:\n"
    "integers as integers, others in the shortest form that reads back the same. In\n"
    "messages, a value with control bytes or bytes that are not UTF-8 is quoted,\n"
    "those bytes as \\xHH.\n",

    "--json: one JSON document, its shape given with each command; values are JSON\n"
    "strings, and each byte of a value that is not part of well-formed UTF-8 becomes\n"
    "U+FFFD, so the document is always valid JSON. Errors stay on standard error,\n"
    "with the same exit status.\n",
};

const char kExitStatus[] =
    "0 answered; 1 no answer because of the graph (a cycle, printed as 'cycle: a ->\n"
    "b -> a'; no path; a value not in the graph), or diff's graphs differ; 2 bad\n"
    "usage, input that cannot be read, output that cannot be written, or memory\n"
    "exhausted. A run that answers prints nothing on standard error but the notes\n"
    "of cut and dot --limit; one that does not prints nothing on standard output.\n";

// Options that parseCommandLine handles by itself, outside globalOptions(). A row here changes the
// texts alone, not what is accepted. The second string ends in a newline because helpEntry() needs
// one.
const char* const kFixedOptions[][2] = {
    {"-h, --help", "this text; 'depq COMMAND --help' for one command\n"},
    {"--version", "the version of depq\n"},
    {"--generate man|markdown", "this manual as a man page, or as the docs' Markdown\n"},
    {"--", "what follows is not an option\n"},
};

// One entry of the usage text: `name` in a column of 24, on a line of its
// own when it does not fit, and the lines of `help` beside it.
std::string helpEntry(const std::string& name, const std::string& help) {
  std::string text, column = "  " + name;
  // At most 23 characters, so that at least one blank parts the name from its help. "--generate
  // man|markdown" has 23 and the indent makes 25: it gets a line of its own, and the cleared
  // column becomes 24 blanks below.
  if (column.size() > 23) {
    text = column + '\n';
    column.clear();
  }
  column.resize(24, ' ');
  for (std::size_t start = 0; start < help.size();) {
    // Every line of help, the last included, must end in a newline: without one, npos + 1 wraps to
    // 0, start goes back to the beginning and the loop does not end.
    const std::size_t end = help.find('\n', start) + 1;
    text += (start == 0 ? column : std::string(24, ' ')) + help.substr(start, end - start);
    start = end;
  }
  return text;
}

// "order [--condense]", "critical --durations FILE2", "path A B".
std::string synopsis(const Command& command) {
  std::string line = command.name;
  line += *command.operands != '\0' ? std::string(" ") + command.operands : "";
  for (const Option& option : command.options) {
    // A row may hold unused slots, marked by a null name; optionOf() skips them in the same way.
    if (option.name != nullptr) {
      const std::string name =
          option.name +
          (option.metavar != nullptr ? std::string(" ") + option.metavar : std::string());
      // Options that name a file are mandatory and stand without brackets. This has to agree with
      // the last loop of takeOptions(), which refuses a command line that lacks one.
      const bool required =
          option.takes == Takes::kFileToRead || option.takes == Takes::kFileToWrite;
      line += required ? " " + name : " [" + name + "]";
    }
  }
  return line;
}

// "--json", "--from edges|tsort|dot|adjacency".
std::string globalName(const GlobalOption& option) {
  std::string name = option.name;
  // A global option either stores a word or sets a flag. With a word, choices is the
  // comma-separated list that amongChoices() checks, shown here with bars: "edges,dot" reads
  // "edges|dot".
  if (option.word != nullptr) {
    name += ' ';
    for (const char* c = option.choices; *c != '\0'; ++c) {
      name += *c == ',' ? '|' : *c;
    }
  }
  return name;
}

// A paragraph wrapped for --help as one line.
std::string unwrapped(std::string text) {
  // The trailing newlines go first; otherwise the loop below would turn them into blanks at the
  // end of the text.
  while (!text.empty() && text.back() == '\n') {
    text.pop_back();
  }
  for (char& c : text) {
    c = c == '\n' ? ' ' : c;
  }
  return text;
}

// Text for a Markdown table's cell.
std::string cell(const std::string& text) {
  std::string out;
  for (const char c : unwrapped(text)) {
    // A bare bar would end the table cell early, so "man|markdown" becomes "man\|markdown".
    out += c == '|' ? "\\|" : std::string(1, c);
  }
  return out;
}

// Text for roff: backslashes and minus signs escaped, no line that starts
// with a control character.
std::string roff(const std::string& text) {
  std::string out;
  for (const char c : unwrapped(text)) {
    // In roff a backslash starts an escape, so \e prints one, and a plain "-" may come out as a
    // hyphen: "--json" becomes "\-\-json", which can be copied from the page.
    out += c == '\\' ? "\\e" : c == '-' ? "\\-" : std::string(1, c);
  }
  // unwrapped() left a single line, so just its first character can be taken for a request; \& is
  // an escape of no width that hides it. For empty text out[0] is the null character, and the text
  // is returned as it is.
  return out[0] == '.' || out[0] == '\'' ? "\\&" + out : out;
}

std::string markdown() {
  std::string text = "`" + std::string(kSynopsis) + "`\n";
  for (const char* paragraph : kDescription) {
    text += "\n" + unwrapped(paragraph) + "\n";
  }
  // The blank line ahead of the header keeps the table from joining the paragraph above it. Each
  // row must stay on one line, which is why the help texts go through cell().
  text += "\n| command | what it prints | `--json` |\n|---|---|---|\n";
  for (const Command& c : commands()) {
    text += "| `" + synopsis(c) + "` | " + cell(c.details) + " | `" + cell(c.json) + "` |\n";
  }
  text += "\n| option | for | effect |\n|---|---|---|\n";
  for (const GlobalOption& o : globalOptions()) {
    // The flag is a pointer to a member of Request, which identifies the option without comparing
    // names. Count is the one flag tied to some commands: takeOptions() refuses it where
    // command.lists is false.
    text += "| `" + cell(globalName(o)) + "` | " +
            (o.flag == &Request::count ? "the commands that print lists" : "every command") +
            " | " + cell(o.help) + " |\n";
  }
  for (const auto& o : kFixedOptions) {
    text += std::string("| `") + o[0] + "` | | " + cell(o[1]) + " |\n";
  }
  for (const char* paragraph : kAfterOptions) {
    text += "\n" + unwrapped(paragraph) + "\n";
  }
  return text + "\nExit status: " + unwrapped(kExitStatus) + "\n";
}

std::string manPage() {
  // Requests count just at the start of a line, so each piece added below ends in a newline before
  // the next one begins with a dot.
  std::string text = ".TH DEPQ 1 \"\" \"depq " GRAPH_CONTAINER_VERSION
                     "\" \"User Commands\"\n"
                     ".SH NAME\n"
                     "depq \\- answers questions about a dependency graph kept in a text file\n"
                     ".SH SYNOPSIS\n" +
                     roff(kSynopsis) + "\n.SH DESCRIPTION\n";
  for (const char* paragraph : kDescription) {
    text += ".PP\n" + roff(paragraph) + "\n";
  }
  text += ".SH COMMANDS\n";
  for (const Command& c : commands()) {
    // .TP takes the line after it as the tag, here the synopsis in bold, and what follows as the
    // indented body; .br starts the JSON note on a new line within that body.
    text += ".TP\n.B " + roff(synopsis(c)) + "\n" + roff(c.details) +
            "\n.br\nJSON: " + roff(c.json) + "\n";
  }
  text += ".SH OPTIONS\n";
  for (const GlobalOption& o : globalOptions()) {
    text += ".TP\n.B " + roff(globalName(o)) + "\n" + roff(o.help) + "\n";
  }
  for (const auto& o : kFixedOptions) {
    text += ".TP\n.B " + roff(o[0]) + "\n" + roff(o[1]) + "\n";
  }
  text += ".SH NOTES\n";
  for (const char* paragraph : kAfterOptions) {
    text += ".PP\n" + roff(paragraph) + "\n";
  }
  return text + ".SH \"EXIT STATUS\"\n" + roff(kExitStatus) +
         "\n.SH \"SEE ALSO\"\ntsort(1), dot(1)\n";
}

}  // namespace

std::string usage() {
  std::string text = "usage: " + std::string(kSynopsis) + "\n";
  for (const char* paragraph : kDescription) {
    // Paragraphs go out as they are wrapped in the source, so their line lengths there are what a
    // terminal shows.
    text += std::string("\n") + paragraph;
  }
  text += "\nCommands:\n";
  for (const Command& command : commands()) {
    // The list of commands shows the short summary; commandUsage() and both manuals print details
    // instead.
    text += helpEntry(synopsis(command), command.summary);
  }
  text += "\nOptions for every command:\n";
  for (const GlobalOption& option : globalOptions()) {
    text += helpEntry(globalName(option), option.help);
  }
  for (const auto& option : kFixedOptions) {
    text += helpEntry(option[0], option[1]);
  }
  for (const char* paragraph : kAfterOptions) {
    text += std::string("\n") + paragraph;
  }
  return text + "\nExit status: " + kExitStatus;
}

std::string commandUsage(const Command& command) {
  std::string line = "usage: depq " + synopsis(command);
  for (const GlobalOption& option : globalOptions()) {
    // Leaves --count out for a command that does not print a list, since takeOptions() would
    // refuse it there.
    if (option.flag != &Request::count || command.lists) {
      line += " [" + globalName(option) + "]";
    }
  }
  // A command on two graphs has its files among its operands, so synopsis() has named them
  // already. The details must end in a newline for "With --json" to start a line.
  return line + (command.kind == Operands::kTwoGraphs ? "" : " [FILE]") + "\n" + command.details +
         "With --json: " + command.json + "\n";
}

std::string version() {
  return "depq (graph_container) " GRAPH_CONTAINER_VERSION "\n";
}

std::string manual(const std::string& format) {
  // Whatever is not "man" gives Markdown; parseCommandLine() has refused other words before run()
  // calls this.
  return format == "man" ? manPage() : markdown();
}

}  // namespace depq
