// Internal: attributes that steer the compiler's inlining, where it has them.

#ifndef GRAPH_CONTAINER_DETAIL_INLINING_H_
#define GRAPH_CONTAINER_DETAIL_INLINING_H_

#if defined(__GNUC__)
// Kept out of line and out of the hot path: failures, and work done once a
// block of input.
#define GRAPH_CONTAINER_COLD __attribute__((noinline, cold))
// Inlined wherever it is called, even in functions the inliner finds large
// already: the one-character reads that a reader's loops make. And every
// function whose only effect is a prefetch: GCC takes such a function for
// one without effects and may drop the call, and the prefetch with it.
#define GRAPH_CONTAINER_ALWAYS_INLINE inline __attribute__((always_inline))
#else
#define GRAPH_CONTAINER_COLD
#define GRAPH_CONTAINER_ALWAYS_INLINE inline
#endif

#endif  // GRAPH_CONTAINER_DETAIL_INLINING_H_
