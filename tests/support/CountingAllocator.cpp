/*
 * Replaces the global operator new and delete of the program it is linked into, so that
 * allocations through these forms add one to a counter of the calling thread. Memory comes from
 * malloc and goes back through free, so the new and delete forms here must stay matched.
 */
#include "support/CountingAllocator.h"

#include <cstdlib>
#include <new>

namespace {
thread_local std::size_t t_allocations = 0;
}

namespace TolqTest {
std::size_t ThreadAllocations() { return t_allocations; }
}  // namespace TolqTest

void* operator new(std::size_t n) {
    ++t_allocations;
    // malloc(0) may return null, which would look like a failure, so a request for 0 bytes asks
    // for 1.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    ++t_allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
// The nothrow forms too (std::stable_sort's buffer uses them): otherwise the sanitizer's own
// nothrow new would be paired with the free() above.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    ++t_allocations;
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    ++t_allocations;
    return std::malloc(n ? n : 1);
}
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
