// Memory for a program that reads a large graph once: the heap on 2 MiB
// pages where the kernel gives them on request (Linux with glibc), since a
// page fault costs about as much on a 2 MiB page as on a 4 KiB one, and page
// faults are a good part of a run on a graph of a few megabytes
// (bench/depq_run.py). Linking huge_pages.cpp also replaces the global
// operator new, which asks for them for arrays of 32 MiB or more. Elsewhere,
// nothing changes.

#ifndef GRAPH_CONTAINER_HUGE_PAGES_H_
#define GRAPH_CONTAINER_HUGE_PAGES_H_

namespace huge_pages {

// Called first in main: the heap grows 64 MiB at a time, the first step on
// huge pages.
void forTheHeap();

}  // namespace huge_pages

#endif  // GRAPH_CONTAINER_HUGE_PAGES_H_
