#pragma once

#include <cstddef>

namespace spritel::test {

// Bytes asked of operator new so far by this test program: what a reader or writer allocates for
// what a file declares. A test program counts only when allocation_count.cpp is one of its
// sources, as its operator new replaces the library's.
std::size_t allocatedBytes();

} // namespace spritel::test
