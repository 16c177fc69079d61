// A stream buffer that hands out its text a few characters a read, so that
// the readers that hold a block of a stream at a time meet every boundary.

#ifndef GRAPH_CONTAINER_TESTS_TRICKLE_BUFFER_H_
#define GRAPH_CONTAINER_TESTS_TRICKLE_BUFFER_H_

#include <algorithm>
#include <cstddef>
#include <streambuf>
#include <string>

namespace test_support {

// Reads of 1 to `most` characters, by place in the text; no get area.
class trickle_buffer : public std::streambuf {
 public:
  explicit trickle_buffer(const std::string& text, std::size_t most = 3)
      : text_(text), most_(most) {}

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
        std::min({static_cast<std::size_t>(n), text_.size() - at_, 1 + at_ % most_});
    text_.copy(s, k, at_);
    at_ += k;
    return static_cast<std::streamsize>(k);
  }

 private:
  std::string text_;
  std::size_t most_;
  std::size_t at_ = 0;
};

}  // namespace test_support

#endif  // GRAPH_CONTAINER_TESTS_TRICKLE_BUFFER_H_
