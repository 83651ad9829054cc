#pragma once

/** Counts the heap allocations made on the calling thread while it is alive: operator new, malloc, calloc,
    realloc, aligned_alloc and posix_memalign alike. Under AddressSanitizer it listens to the sanitizer's
    allocator; otherwise the support library wraps the C library's allocation functions. */
class AllocationCounter
{
public:
    AllocationCounter() noexcept;
    ~AllocationCounter();

    AllocationCounter (const AllocationCounter&) = delete;
    AllocationCounter& operator= (const AllocationCounter&) = delete;

    int count() const noexcept;
};
