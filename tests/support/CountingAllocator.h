#pragma once
// Counts heap allocations made by this thread, to prove hot paths allocate nothing:
//   AllocationCounter c; publish(); EXPECT_EQ(c.Count(), 0u);
#include <cstddef>

#include "app/alloc/CountingNew.h"

namespace TolqTest {

using Tolq::ThreadAllocations;

class AllocationCounter {
public:
    AllocationCounter() : start_(ThreadAllocations()) {}
    std::size_t Count() const { return ThreadAllocations() - start_; }

private:
    std::size_t start_;
};

}  // namespace TolqTest
