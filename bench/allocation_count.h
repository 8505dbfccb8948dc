// SPDX-License-Identifier: MIT
#pragma once
// Heap allocations counted for a benchmark program: this header replaces
// operator new (include it in one source file of the program only; a
// shared library's allocations come here too), and AllocationCount reports
// the allocations per iteration of a timed loop.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

inline std::atomic<uint64_t> gAllocations{0};

// GCC takes the malloc below for a mismatch with the delete that frees it.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

// Heap allocations per iteration, from its making to Report.
class AllocationCount {
 public:
  AllocationCount() : start_(gAllocations.load()) {}
  void Report(benchmark::State& state) const {
    const double allocations = static_cast<double>(gAllocations.load() - start_);
    state.counters["allocs_per_call"] =
        benchmark::Counter(allocations / static_cast<double>(state.iterations()));
  }

 private:
  uint64_t start_;
};
