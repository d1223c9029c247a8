#include "core/memory_reuse.h"

#include <cstdlib> // defines __GLIBC__ where the C library is glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace spritel {

void keepFreedMemoryForReuse()
{
#if defined(__GLIBC__)
    // Up to 32 MiB (the largest the library allows for the second) stay with the program: more
    // than a few frames and records of the largest canvases.
    constexpr int kKept = 32 << 20;
    mallopt(M_TRIM_THRESHOLD, kKept);
    mallopt(M_MMAP_THRESHOLD, kKept);
#endif
}

} // namespace spritel
