#pragma once

#include <cstddef>
#include <functional>

namespace tests {

// How often `work` takes memory from the heap, whoever does it.
size_t CountAllocations(const std::function<void()>& work);

}  // namespace tests
