/*
 * Counts heap allocations made on the constructing thread while an AllocationCounter lives. The
 * constructor installs a hook, zeroes the shared count and sets a thread-local flag, which the
 * destructor clears. Under AddressSanitizer the count comes from its malloc hook; otherwise malloc
 * and its relatives are replaced here and forward to glibc's internal entry points. Allocations on
 * other threads never count, and the total is shared, so building a second counter resets it.
 */
#include "support/AllocationCounter.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>

#if defined(__SANITIZE_ADDRESS__)
 #define QUORVELLE_ASAN_ALLOCATOR 1
#elif defined(__has_feature)
 #if __has_feature(address_sanitizer)
  #define QUORVELLE_ASAN_ALLOCATOR 1
 #endif
#endif

namespace
{
thread_local bool counting = false;
std::atomic<int> allocations { 0 };

void noteAllocation() noexcept
{
    if (counting)
        allocations.fetch_add (1, std::memory_order_relaxed);
}
} // namespace

#if defined(QUORVELLE_ASAN_ALLOCATOR)

// AddressSanitizer owns malloc, operator new and their relatives; its hook sees every block it hands out.
extern "C" int __sanitizer_install_malloc_and_free_hooks (void (*) (const volatile void*, std::size_t),
                                                          void (*) (const volatile void*));

namespace
{
void installHook() noexcept
{
    // The function-local static installs the hook once, however many counters are built.
    static const int installed = __sanitizer_install_malloc_and_free_hooks (
        [] (const volatile void*, std::size_t) { noteAllocation(); }, [] (const volatile void*) {});
    (void) installed;
}
} // namespace

#else

// Without a sanitizer the C library's allocator is wrapped here; operator new reaches it through malloc.
extern "C"
{
void* __libc_malloc (std::size_t);
void* __libc_calloc (std::size_t, std::size_t);
void* __libc_realloc (void*, std::size_t);
void* __libc_memalign (std::size_t, std::size_t);

void* malloc (std::size_t size)
{
    noteAllocation();
    return __libc_malloc (size);
}

void* calloc (std::size_t count, std::size_t size)
{
    noteAllocation();
    return __libc_calloc (count, size);
}

void* realloc (void* p, std::size_t size)
{
    noteAllocation();
    return __libc_realloc (p, size);
}

void* memalign (std::size_t alignment, std::size_t size)
{
    noteAllocation();
    return __libc_memalign (alignment, size);
}

// Goes through memalign, which does the counting, so each allocation counts once.
void* aligned_alloc (std::size_t alignment, std::size_t size)
{
    return memalign (alignment, size);
}

int posix_memalign (void** result, std::size_t alignment, std::size_t size)
{
    // The alignment must be a power of two and a multiple of the pointer size. For example, 24
    // fails the power-of-two test because 24 & 23 = 16, not 0.
    if (alignment % sizeof (void*) != 0 || (alignment & (alignment - 1)) != 0)
        return EINVAL;

    void* p = memalign (alignment, size);

    if (p == nullptr)
        return ENOMEM;

    *result = p;
    return 0;
}
}

namespace
{
void installHook() noexcept {}
} // namespace

#endif

AllocationCounter::AllocationCounter() noexcept
{
    installHook();
    allocations.store (0, std::memory_order_relaxed);
    counting = true;
}

AllocationCounter::~AllocationCounter()
{
    counting = false;
}

int AllocationCounter::count() const noexcept
{
    return allocations.load (std::memory_order_relaxed);
}
