// Fuzz target for readDot, readAdjacency, readNodeLink and readGraphML: arbitrary bytes read into a
// graph<std::string> that already holds something, as DOT (directed, then
// undirected with labels), as adjacency lines, as node-link JSON and as GraphML. Each read either
// succeeds, adding to the graph and keeping what it held, or throws graph_io_error and leaves the
// graph exactly as it was; and a stream that hands the bytes out a few at a time gives the same
// graph or the same error.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <streambuf>
#include <string>

#include <graph_container/formats.h>

using namespace graph_container;

namespace {

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "formats_fuzz: %s\n", what);
  std::abort();
}

// Hands out its text a few characters a read (1 to 7, by place), so that the
// readers that hold a block of the stream at a time meet every boundary.
class trickle_buffer : public std::streambuf {
 public:
  explicit trickle_buffer(const std::string& text) : text_(text) {}

 protected:
  int_type underflow() override {
    return at_ < text_.size() ? traits_type::to_int_type(text_[at_]) : traits_type::eof();
  }
  int_type uflow() override {
    const int_type c = underflow();
    at_ += traits_type::eq_int_type(c, traits_type::eof()) ? 0 : 1;
    return c;
  }
  std::streamsize xsgetn(char* s, std::streamsize n) override {
    const std::size_t k =
        std::min({static_cast<std::size_t>(n), text_.size() - at_, std::size_t(1) + at_ % 7});
    text_.copy(s, k, at_);
    at_ += k;
    return static_cast<std::streamsize>(k);
  }

 private:
  std::string text_;
  std::size_t at_ = 0;
};

// Reads `input` into g with `read`; the error message, or "" if it read.
template <class Read>
std::string readInto(std::istream& in, graph<std::string>& g, const Read& read) {
  try {
    read(in, g);
  } catch (const graph_io_error& e) {
    return e.what();
  }
  return "";
}

template <class Read>
void check(const std::string& input, const Read& read) {
  graph<std::string> g;
  g.addNode("kept").addEdge("kept", "too");
  const graph<std::string> before = g;
  std::istringstream in(input);
  const std::string error = readInto(in, g, read);
  if (!error.empty()) {
    if (!(g == before)) {
      fail("a failed read changed the graph");
    }
  } else if (g.nodes.count("kept") == 0 || !g.hasEdge("kept", "too")) {
    fail("a read lost what the graph held");
  }
  // The same answer, graph or error, a few characters at a time.
  graph<std::string> again = before;
  trickle_buffer pieces(input);
  std::istream slow(&pieces);
  if (readInto(slow, again, read) != error || !(again == g)) {
    fail("a stream read a few characters at a time gave another answer");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  check(input, [](std::istream& in, graph<std::string>& g) { readDot(in, g); });
  check(input, [](std::istream& in, graph<std::string>& g) {
    format_options options;
    options.undirected = true;
    options.labels = true;
    readDot(in, g, options);
  });
  check(input, [](std::istream& in, graph<std::string>& g) { readAdjacency(in, g); });
  check(input, [](std::istream& in, graph<std::string>& g) {
    format_options options;
    options.undirected = true;
    readNodeLink(in, g, options);
  });
  check(input, [](std::istream& in, graph<std::string>& g) { readGraphML(in, g); });
  check(input, [](std::istream& in, graph<std::string>& g) {
    format_options options;
    options.undirected = true;
    readGraphML(in, g, options);
  });
  return 0;
}
