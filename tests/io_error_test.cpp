// <graph_container/io_error.h>: what graph_io_error says, alone or caught as
// the standard exception it is.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include <graph_container/io_error.h>

using graph_container::graph_io_error;

namespace {

TEST(GraphIoError, SaysTheLineWhereThereIsOne) {
  const struct {
    std::size_t line;
    const char* reason;
    const char* what;
  } cases[] = {
      {3, "a quote inside an unquoted value", "line 3: a quote inside an unquoted value"},
      {0, "snapshot: truncated", "snapshot: truncated"},
      {1, "", "line 1: "},
  };
  for (const auto& c : cases) {
    const graph_io_error e(c.line, c.reason);
    EXPECT_EQ(e.line(), c.line);
    EXPECT_STREQ(e.what(), c.what);
  }
  try {
    // A handler that knows only std::runtime_error has no line() to call, so the 7 must already be
    // in the text.
    throw graph_io_error(7, "no value");
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "line 7: no value");
  }
}

}  // namespace
