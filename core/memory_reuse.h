#pragma once

namespace spritel {

// A build reads, encodes and frees frame after frame on several threads. By default the C
// library hands freed memory back to the system after a frame and faults it in again for the
// next: most of the CPU time a second thread added. Keeps freed memory for reuse instead; call
// once, at the start of a program.
void keepFreedMemoryForReuse();

} // namespace spritel
