// Internal: preconditions checked in every build.
//
// A member that takes a vertex number checks it in release builds too: one
// comparison beside the work of the question, and the same behaviour whether
// the member comes from the headers or from graph_container::compiled (built
// with NDEBUG). A broken precondition is a bug in the caller: the message goes
// to standard error and the program aborts, as a failed assertion does.

#ifndef GRAPH_CONTAINER_DETAIL_PRECONDITION_H_
#define GRAPH_CONTAINER_DETAIL_PRECONDITION_H_

#include <cstdio>
#include <cstdlib>

#include "graph_container/detail/inlining.h"

namespace graph_container {
inline namespace v1 {
namespace detail {

[[noreturn]] GRAPH_CONTAINER_COLD inline void preconditionFailed(const char* message) {
  std::fprintf(stderr, "graph_container: precondition failed: %s\n", message);
  std::abort();
}

// Aborts with `message` unless `ok`.
inline void expects(bool ok, const char* message) {
  if (!ok) {
    preconditionFailed(message);
  }
}

}  // namespace detail
}  // namespace v1
}  // namespace graph_container

#endif  // GRAPH_CONTAINER_DETAIL_PRECONDITION_H_
