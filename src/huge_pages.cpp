#include "huge_pages.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

#if defined(__linux__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace {

#if defined(__linux__) && defined(M_TOP_PAD) && defined(MADV_HUGEPAGE)
constexpr std::uintptr_t kHugePage = std::uintptr_t(2) << 20;

// Asks for huge pages in the whole 2 MiB pages within [p, p + n).
void advise(void* p, std::size_t n) {
  const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(p);
  const std::uintptr_t first = (at + kHugePage - 1) & ~(kHugePage - 1);
  const std::uintptr_t last = (at + n) & ~(kHugePage - 1);
  if (last > first) {
    ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
  }
}
#else
void advise(void*, std::size_t) {}
#endif

}  // namespace

namespace huge_pages {

void forTheHeap() {
#if defined(__linux__) && defined(M_TOP_PAD) && defined(MADV_HUGEPAGE)
  mallopt(M_TOP_PAD, 64 << 20);
  // Only whole aligned 2 MiB pages can be huge: a block that is never
  // touched (and so costs no memory) takes the heap past the next boundary,
  // by 2 MiB less the little the heap still had free, so that the heap must
  // grow for it. It is never freed.
  static void* volatile filler = nullptr;
  char* const before = static_cast<char*>(::sbrk(0));
  const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(before);
  filler = std::malloc(static_cast<std::size_t>(((at + kHugePage - 1) & ~(kHugePage - 1)) - at) +
                       kHugePage);
  char* const after = static_cast<char*>(::sbrk(0));
  if (filler != nullptr && after > before) {
    advise(before, static_cast<std::size_t>(after - before));
  }
#endif
}

}  // namespace huge_pages

// Allocation through malloc, as the default does, with huge pages asked for
// the largest arrays.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  void* const p = std::malloc(n == 0 ? 1 : n);
  if (p != nullptr && n >= (std::size_t(32) << 20)) {
    advise(p, n);
  }
  return p;
}
void* operator new(std::size_t n) {
  void* const p = operator new(n, std::nothrow);
  if (p == nullptr) {
    throw std::bad_alloc();
  }
  return p;
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
