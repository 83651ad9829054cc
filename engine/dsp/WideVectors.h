#pragma once

namespace pellingworth::quorvelle::wide
{

/** True where the processor runs AVX2; decided once per process. */
bool hasAvx2() noexcept;

// A block loop compiled twice, for the baseline x86-64 instruction set and for AVX2, and run in the build the
// processor can take. Only the vector width differs (no fused multiply-adds), so both give the same bits.
// Body is an always-inline function, so that each build compiles it for its own instruction set.
template <auto Body, typename... Args>
void baseline (Args... args) noexcept
{
    Body (args...);
}

#if defined(__x86_64__) && defined(__GNUC__)
template <auto Body, typename... Args>
[[gnu::target ("avx2")]] void avx2 (Args... args) noexcept
{
    Body (args...);
}

template <auto Body, typename... Args>
void run (Args... args) noexcept
{
    if (hasAvx2())
        avx2<Body> (args...);
    else
        baseline<Body> (args...);
}
#else
template <auto Body, typename... Args>
void run (Args... args) noexcept
{
    baseline<Body> (args...);
}
#endif

} // namespace pellingworth::quorvelle::wide
