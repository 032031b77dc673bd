#pragma once
// Replacement operator new/delete that count allocations per thread, linked into the game, the
// tests and the benchmarks (it must be part of each executable, not of a shared library, to take
// the place of the default one). Used to prove hot paths allocate nothing and for --stats.
#include <cstddef>

namespace Tolq {

// operator new calls made by the calling thread so far.
std::size_t ThreadAllocations();

}  // namespace Tolq
