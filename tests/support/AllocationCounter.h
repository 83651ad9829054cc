#pragma once

/** Counts the heap allocations made on the calling thread while it is alive. Linking it replaces the
    program's global operator new and delete, so only test programs that use it get the hook. */
class AllocationCounter
{
public:
    AllocationCounter() noexcept;
    ~AllocationCounter();

    AllocationCounter (const AllocationCounter&) = delete;
    AllocationCounter& operator= (const AllocationCounter&) = delete;

    int count() const noexcept;
};
