#include "tests/support/allocation_count.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::size_t> allocated{0};

} // namespace

// Neither is inlined: where the compiler sees malloc() or free() behind them it warns of a
// mismatch.
[[gnu::noinline]] void* operator new(std::size_t size)
{
    allocated += size;
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace spritel::test {

std::size_t allocatedBytes()
{
    return allocated;
}

} // namespace spritel::test
