// depq: the answers, one function a command; each prints through the
// Printer, or returns the Failure that stands for no answer.

#ifndef GRAPH_CONTAINER_SRC_DEPQ_ANSWERS_H_
#define GRAPH_CONTAINER_SRC_DEPQ_ANSWERS_H_

#include "tool.h"

namespace depq {

// Gives the answers behind the depq commands one shared signature, so that the command table can
// store any of them as the last entry of a row and a caller can run the chosen one without knowing
// which it is. The request and the input come in by const reference, while the Printer is not
// const, since output goes through it. Each function stands in exactly one row of the table in
// commands.cpp, so a change of the signature has to be made to all of them and to the type of that
// entry together.
Failure answerOrder(const Request& request, const Input& in, Printer& out);
Failure answerLayers(const Request& request, const Input& in, Printer& out);
Failure answerCycles(const Request& request, const Input& in, Printer& out);
Failure answerReduce(const Request& request, const Input& in, Printer& out);
Failure answerDescendants(const Request& request, const Input& in, Printer& out);
Failure answerAncestors(const Request& request, const Input& in, Printer& out);
Failure answerSuccessors(const Request& request, const Input& in, Printer& out);
Failure answerPredecessors(const Request& request, const Input& in, Printer& out);
Failure answerPath(const Request& request, const Input& in, Printer& out);
Failure answerWhy(const Request& request, const Input& in, Printer& out);
Failure answerDominators(const Request& request, const Input& in, Printer& out);
Failure answerImpact(const Request& request, const Input& in, Printer& out);
// Stands in the row of the command reach, the one row whose operands are Operands::kQueries.
Failure answerReachQueries(const Request& request, const Input& in, Printer& out);
Failure answerCritical(const Request& request, const Input& in, Printer& out);
Failure answerSchedule(const Request& request, const Input& in, Printer& out);
Failure answerCut(const Request& request, const Input& in, Printer& out);
Failure answerDiff(const Request& request, const Input& in, Printer& out);
Failure answerNodes(const Request& request, const Input& in, Printer& out);
Failure answerDegree(const Request& request, const Input& in, Printer& out);
Failure answerTranspose(const Request& request, const Input& in, Printer& out);
// Answers the command scc; answerComponents is for weakly connected components, which ignore edge
// direction.
Failure answerComponentOf(const Request& request, const Input& in, Printer& out);
Failure answerFocus(const Request& request, const Input& in, Printer& out);
Failure answerComponents(const Request& request, const Input& in, Printer& out);
Failure answerSources(const Request& request, const Input& in, Printer& out);
Failure answerSinks(const Request& request, const Input& in, Printer& out);
Failure answerAcyclic(const Request& request, const Input& in, Printer& out);
Failure answerDot(const Request& request, const Input& in, Printer& out);
Failure answerStats(const Request& request, const Input& in, Printer& out);
Failure answerSnapshot(const Request& request, const Input& in, Printer& out);

}  // namespace depq

#endif  // GRAPH_CONTAINER_SRC_DEPQ_ANSWERS_H_
