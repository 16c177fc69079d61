// depq: the run. Parses the command line, reads the graphs, checks the
// values the command names, answers, and turns what happened into the exit
// status: 0 answered, 1 no answer because of the graph, 2 trouble.

#if defined(__linux__)
#include <malloc.h>
#endif
#include <unistd.h>

#include <cstring>
#include <iostream>
#include <new>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <graph_container/edit.h>
#include <graph_container/io_error.h>
#include "../huge_pages.h"
#include "../tool_io.h"
#include "output.h"
#include "tool.h"

namespace depq {

namespace {

Failure answer(const CommandLine& line, Input& input, std::ostream& out);

// Runs the command line; its answer goes to `out`, which is written only
// when the run answers.
Failure run(int argc, char** argv, std::ostream& out) {
  CommandLine line;
  const Failure parsed = parseCommandLine(argc, argv, line);
  if (parsed.status != 0) {
    return parsed;
  }
  if (line.version) {
    out << version();
    return kAnswered;
  }
  if (!line.generate.empty()) {
    out << manual(line.generate);
    return kAnswered;
  }
  if (line.help) {
    out << (line.command == nullptr ? usage() : commandUsage(*line.command));
    return kAnswered;
  }
  const Command& command = *line.command;
  const Request& request = line.request;
  if (command.kind != Operands::kTwoGraphs && !line.fileGiven && isatty(STDIN_FILENO) == 1) {
    return usageError(std::string(command.name) + ": no FILE given, and standard input is a " +
                      "terminal (- reads it all the same)");
  }

  // The graph lives until the process ends, which hands its memory back at
  // once: freeing it value by value first would cost a tenth of a question
  // answered from a snapshot. (Held by a static, so no leak checker calls it
  // lost.)
  static Input* volatile kept = nullptr;
  kept = new Input;
  Input& input = *kept;
  for (std::size_t i = 0; i < line.inputs.size(); ++i) {
    const Failure read =
        readInput(line.inputs[i], request, i == 0 ? input.index : input.other, command.reads);
    if (read.status != 0) {
      return read;
    }
  }
  // A snapshot read in place finds a damaged block when the answer first
  // reads it.
  try {
    return answer(line, input, out);
  } catch (const graph_container::graph_io_error& e) {
    return Failure{2, (line.inputs.size() == 1 ? line.inputs[0] + ": " : std::string()) + e.what()};
  }
}

// Checks the values the command names, and answers.
Failure answer(const CommandLine& line, Input& input, std::ostream& out) {
  const Command& command = *line.command;
  const Request& request = line.request;
  // Every value the command names must be one of the graph's.
  std::vector<std::string> values =
      command.kind == Operands::kValues ? request.values : std::vector<std::string>();
  for (const GivenOption& given : request.given) {
    if (given.option->takes == Takes::kValue) {
      values.push_back(given.argument);
    }
  }
  for (const std::string& v : values) {
    if (!input.index.contains(v)) {
      return Failure{1, shown(v) + " is not a value of the graph"};
    }
  }
  if (request.deps && command.orders) {  // dependencies first
    input.index = graph_container::reversed(std::move(input.index));
    input.turned = true;
  }
  if (!request.count) {
    Printer printer(out, request.json, request.to);
    const Failure answered = command.answer(request, input, printer);
    return printer.refused().empty() ? answered : Failure{2, printer.refused()};
  }
  line_counter counter;
  std::ostream counted(&counter);
  Printer printer(counted, false);
  const Failure answered = command.answer(request, input, printer);
  if (answered.message.empty()) {
    out << counter.lines() << '\n';
  }
  return answered;
}

}  // namespace
}  // namespace depq

int main(int argc, char** argv) {
  using namespace depq;
  tool_io::reserveStandardInput();  // FILE2 or QUERIES opened later must not become "-"
#if defined(M_MMAP_THRESHOLD) && defined(M_TRIM_THRESHOLD)
  // One run, then exit: memory freed while the graph is read (arrays that
  // grew) is kept for what comes next rather than handed back to the system
  // and faulted in again (bench: depq_run.py, about 8%).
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
    std::cerr << (cycle ? "" : "depq: ") << result.message << '\n';
    return result.status;
  }
  if (!out.flush()) {
    std::cerr << "depq: write error: " << std::strerror(buffer.error()) << '\n';
    return 2;
  }
  return result.status;  // 0, or 1 for what diff finds different
}
