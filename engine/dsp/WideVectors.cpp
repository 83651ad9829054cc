/*
 * Reports whether the processor supports AVX2, asking the CPU only on the first call and reusing
 * that answer afterwards.
 */
#include "engine/dsp/WideVectors.h"

namespace pellingworth::quorvelle::wide
{

bool hasAvx2() noexcept
{
#if defined(__x86_64__) && defined(__GNUC__)
    static const bool available = []
    {
        __builtin_cpu_init();
        return __builtin_cpu_supports ("avx2") != 0;
    }();
    return available;
#else
    return false;
#endif
}

} // namespace pellingworth::quorvelle::wide
