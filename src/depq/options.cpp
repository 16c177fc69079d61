// depq: the command line, parsed against the command table.

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "tool.h"

namespace depq {

namespace {

// Compares names, not addresses, so an Option from another row with the same name finds it too.
// When an option was given twice the first one counts. The pointer leads into request.given and
// lasts until that vector grows or goes.
const GivenOption* findGiven(const Request& request, const Option& option) {
  for (const GivenOption& g : request.given) {
    if (std::string(g.option->name) == option.name) {
      return &g;
    }
  }
  return nullptr;
}

// Whether `list` is one or more of the comma-separated `choices`.
bool amongChoices(const std::string& list, const std::string& choices) {
  // The bound is <= so that an empty last word is seen: for "a," the second round starts at 2, the
  // size, finds an empty word and refuses the list. An empty list fails in the same way. After a
  // good last word start is size + 1, which ends the loop.
  for (std::size_t start = 0; start <= list.size();) {
    std::size_t end = list.find(',', start);
    end = end == std::string::npos ? list.size() : end;
    const std::string word = list.substr(start, end - start);
    // Commas around both sides make whole words match: with the choices "edges,dot", ",do," is not
    // found though "do" is part of "dot".
    if (word.empty() || ("," + choices + ",").find("," + word + ",") == std::string::npos) {
      return false;
    }
    start = end + 1;
  }
  return true;
}

}  // namespace

bool Request::has(const Option& option) const {
  return findGiven(*this, option) != nullptr;
}

std::size_t Request::number(const Option& option, std::size_t otherwise) const {
  const GivenOption* g = findGiven(*this, option);
  return g != nullptr ? g->number : otherwise;
}

const std::string& Request::argument(const Option& option) const {
  // Static, so that the reference returned for an option not given outlives the call. An option
  // given an empty argument looks the same from here; has() tells the two apart.
  static const std::string kNothing;
  const GivenOption* g = findGiven(*this, option);
  return g != nullptr ? g->argument : kNothing;
}

bool Request::chose(const Option& option, const std::string& choice) const {
  const GivenOption* g = findGiven(*this, option);
  // An option not given selects every choice. The roles are turned round here: the user's argument
  // is the list searched, so after "a,c" the choice "c" is chosen and "b" is not.
  return g == nullptr || amongChoices(choice, g->argument);
}

namespace {

// The number of operands the command takes, and whether it takes more ("V...").
std::size_t operandCount(const Command& command) {
  // Counts the blanks between names, so the table must part them by exactly one: "" gives 0,
  // "V..." gives 1 and "A B" gives 2.
  const std::string operands = command.operands;
  return operands.empty()
             ? 0
             : 1 + static_cast<std::size_t>(std::count(operands.begin(), operands.end(), ' '));
}

bool takesMore(const Command& command) {
  const std::string operands = command.operands;
  // More than three characters, since a name has to stand before the dots.
  return operands.size() > 3 && operands.compare(operands.size() - 3, 3, "...") == 0;
}

// The option of `command` named `name`, or nullptr.
const Option* optionOf(const Command& command, const std::string& name) {
  for (const Option& o : command.options) {
    if (o.name != nullptr && name == o.name) {
      return &o;
    }
  }
  return nullptr;
}

// Whether some command's option takes something after it.
bool takesArgument(const std::string& name) {
  // Looks through all commands because options may come before the command, which is not known yet
  // while the words are read. A name that takes an argument in one command therefore swallows a
  // word in every command, so a name should be used alike in all rows.
  for (const Command& c : commands()) {
    const Option* option = optionOf(c, name);
    if (option != nullptr && option->takes != Takes::kNothing) {
      return true;
    }
  }
  return false;
}

// Takes the command's own options into the request: each must be one of its
// options, with what it takes, and the options it needs.
Failure takeOptions(const Command& command,
                    const std::vector<std::pair<std::string, std::string>>& own, Request& request) {
  for (const std::pair<std::string, std::string>& given : own) {
    const Option* option = optionOf(command, given.first);
    if (option == nullptr) {
      return usageError("unknown option '" + given.first + "' for " + command.name);
    }
    // Recorded before its argument is checked, so a failure leaves the request partly filled. The
    // reference below holds because nothing more is pushed until the next round.
    request.given.push_back(GivenOption{option, given.second});
    GivenOption& taken = request.given.back();
    if (option->takes == Takes::kChoices && !amongChoices(given.second, option->choices)) {
      return usageError(given.first + " takes one or more of " + option->choices +
                        ", separated by commas, not '" + given.second + "'");
    }
    if (option->takes == Takes::kNumber) {
      const char* digits = given.second.c_str();
      char* end = nullptr;
      // strtoull sets errno on overflow but does not clear it on success, so an older error would
      // otherwise refuse a good number.
      errno = 0;
      const unsigned long long n = std::strtoull(digits, &end, 10);
      // The first character must be a digit because strtoull also accepts blanks and signs, and
      // turns "-1" into a huge number. The test of *end refuses "12x", and an empty argument fails
      // the digit test.
      if (*digits < '0' || *digits > '9' || *end != '\0' || errno != 0 || n < option->least) {
        return usageError(
            given.first + " needs a number" +
            (option->least > 0 ? " of at least " + std::to_string(option->least) : std::string()) +
            ", not '" + given.second + "'");
      }
      taken.number = static_cast<std::size_t>(n);
    }
  }
  // Runs after all options are recorded, so an option may stand before the one it needs.
  for (const GivenOption& g : request.given) {
    if (g.option->needs != nullptr && !request.has(*g.option->needs)) {
      return usageError(std::string(g.option->name) + " goes with " + g.option->needs->name +
                        " for " + command.name);
    }
  }
  // The parser accepts --count as a global option for any command; the refusal has to wait until
  // the command is known.
  if (request.count && !command.lists) {
    return usageError(std::string("unknown option '--count' for ") + command.name);
  }
  for (const Option& option : command.options) {
    const bool isFile = option.takes == Takes::kFileToRead || option.takes == Takes::kFileToWrite;
    if (isFile && !request.has(option)) {
      return usageError(std::string(command.name) + " needs " + option.name + " " + option.metavar);
    }
  }
  return kAnswered;
}

}  // namespace

Failure parseCommandLine(int argc, char** argv, CommandLine& line) {
  // Parsing has two stages: the loop sorts the words without knowing the command, then the
  // command's row decides whether its options and operands fit.
  Request& request = line.request;
  bool options = true;
  std::vector<std::string> positional;
  std::vector<std::pair<std::string, std::string>> own;  // the command's options, and arguments
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (options && arg == "--") {
      // Just the first "--" is dropped; a later one is an operand, as options is false by then.
      options = false;
      continue;
    }
    // A lone "-" is shorter than two characters and so an operand, which stands for standard
    // input.
    if (!options || arg.size() < 2 || arg[0] != '-') {
      positional.push_back(arg);
      continue;
    }
    if (arg == "--help" || arg == "-h") {
      line.help = true;
      continue;
    }
    if (arg == "--version") {
      line.version = true;
      continue;
    }
    if (arg == "--generate" || arg.compare(0, 11, "--generate=") == 0) {
      // Ten characters is the bare "--generate", whose word comes next; i moves on in that form
      // alone. "--generate=" has eleven, leaves an empty word and is refused below.
      if (arg.size() == 10 && ++i == argc) {
        return usageError("--generate needs man or markdown");
      }
      line.generate = arg.size() > 10 ? arg.substr(11) : argv[i];
      if (line.generate != "man" && line.generate != "markdown") {
        return usageError("--generate needs man or markdown, not '" + line.generate + "'");
      }
      continue;
    }
    // --opt=value as well as --opt value.
    std::string attached;
    bool hasAttached = false;
    const std::size_t equals = arg.find('=');
    // Splits at the first "=", so "--opt=a=b" passes "a=b" on. The value is copied before resize()
    // cuts it off.
    if (arg.compare(0, 2, "--") == 0 && equals != std::string::npos) {
      attached = arg.substr(equals + 1);
      arg.resize(equals);
      hasAttached = true;
    }
    const GlobalOption* global = nullptr;
    for (const GlobalOption& option : globalOptions()) {
      global = arg == option.name ? &option : global;
    }
    if (global != nullptr && global->flag != nullptr) {
      if (hasAttached) {
        return usageError(arg + " takes nothing after it");
      }
      request.*global->flag = true;
    } else if (global != nullptr) {
      // Steps to the next word just when nothing was attached, and takes it even if it starts with
      // "-".
      if (!hasAttached && ++i == argc) {
        return usageError(arg + " needs one of " + global->choices);
      }
      const std::string word = hasAttached ? attached : std::string(argv[i]);
      // amongChoices() would accept a list, so a comma is refused first to keep this to one word.
      if (word.find(',') != std::string::npos || !amongChoices(word, global->choices)) {
        return usageError(arg + " takes one of " + global->choices + ", not '" + word + "'");
      }
      request.*global->word = word;
    } else if (takesArgument(arg)) {
      if (!hasAttached && ++i == argc) {
        return usageError(arg + " needs an argument");
      }
      own.push_back(std::make_pair(arg, hasAttached ? attached : std::string(argv[i])));
    } else if (hasAttached) {
      return usageError(arg + " takes nothing after it");
    } else {
      own.push_back(std::make_pair(arg, std::string()));
    }
  }
  // Neither needs a command. Words that the loop itself finds wrong have been reported by now,
  // even beside --version.
  if (line.version || !line.generate.empty()) {
    return kAnswered;
  }
  if (!positional.empty() && positional[0] == "help") {  // "depq help COMMAND"
    line.help = true;
    positional.erase(positional.begin());
  }
  if (positional.empty()) {
    // With help and no command, line.command stays null, by which run() picks the general usage
    // text.
    return line.help ? kAnswered : usageError("no command");
  }
  line.command = findCommand(positional[0]);
  if (line.command == nullptr) {
    return usageError("unknown command '" + positional[0] + "'");
  }
  const Command& command = *line.command;
  // Before any check of options or operands, so help works on a line that is otherwise incomplete.
  if (line.help) {
    return kAnswered;
  }
  const Failure parsed = takeOptions(command, own, request);
  if (parsed.status != 0) {
    return parsed;
  }
  const std::size_t want = operandCount(command);
  const bool more = takesMore(command);
  const bool readsFile = command.kind != Operands::kTwoGraphs;
  const std::size_t given = positional.size() - 1;
  // For the operands "A B" of a command that reads a file, two or three words pass and four do
  // not; two graphs allow no extra word.
  if (given < want || (!more && given > want + (readsFile ? 1 : 0))) {
    // Indexed by want, so a command with three fixed operands would need another entry.
    static const char* const kValues[] = {"no value", "one value", "two values"};
    return usageError(std::string(command.name) + " takes " +
                      (command.kind == Operands::kTwoGraphs ? std::string("the files OLD and NEW")
                       : command.kind == Operands::kQueries
                           ? std::string("the file QUERIES and at most one file")
                       : more ? std::string("one or more values, then FILE when there are several")
                              : std::string(kValues[want]) + " and at most one file"));
  }
  // With several operands "V...", the last is FILE.
  const std::size_t values = more ? (given == want ? want : given - 1) : want;
  // With "V...", one word is a value and the graph comes from standard input; of three words, two
  // are values and the third is FILE.
  line.fileGiven = readsFile && given > values;
  line.file = line.fileGiven ? positional.back() : "-";
  request.values.assign(positional.begin() + 1,
                        positional.begin() + 1 + static_cast<std::ptrdiff_t>(values));
  // For two graphs the operands are the files, in the order in which run() loads them: OLD into
  // index, NEW into other.
  line.inputs = readsFile ? std::vector<std::string>{line.file} : request.values;
  // Standard input can be read once: by FILE (or OLD or NEW), QUERIES or FILE2.
  std::vector<std::string> readers;
  // The check of the count above guarantees values[0] as long as the command's row declares an
  // operand.
  if (command.kind == Operands::kQueries && request.values[0] == "-") {
    readers.push_back("QUERIES");
  }
  for (const Option& option : command.options) {
    if (option.takes == Takes::kFileToRead && request.argument(option) == "-") {
      readers.push_back(option.metavar);
    }
  }
  const std::vector<std::string> names =
      readsFile ? std::vector<std::string>{"FILE"} : std::vector<std::string>{"OLD", "NEW"};
  for (std::size_t i = 0; i < line.inputs.size(); ++i) {
    if (line.inputs[i] == "-") {
      readers.push_back(names[i]);
    }
  }
  // A missing FILE counts as "-" too, so QUERIES given as "-" with no FILE is refused here, before
  // anything is read.
  if (readers.size() > 1) {
    return usageError(std::string(command.name) + ": " + readers[0] + " and " + readers[1] +
                      " cannot both be standard input");
  }
  return kAnswered;
}

}  // namespace depq
