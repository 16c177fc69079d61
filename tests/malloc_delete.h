// For a test program that replaces the global operator new with one that
// allocates through std::malloc: the matching operator delete, in each form,
// freeing with std::free. Include it in one source file of the program, the
// one that replaces operator new.

#ifndef GRAPH_CONTAINER_TESTS_MALLOC_DELETE_H_
#define GRAPH_CONTAINER_TESTS_MALLOC_DELETE_H_

#include <cstddef>
#include <cstdlib>
#include <new>

// g++ sees the free() of a pointer from operator new once these are inlined,
// and does not know that the two are this pair of replacements.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

#endif  // GRAPH_CONTAINER_TESTS_MALLOC_DELETE_H_
