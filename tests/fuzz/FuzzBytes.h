#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

/** The entry point every target defines: libFuzzer calls it in the fuzz build, the replay main in the test build. */
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

namespace quorvelle_fuzz
{
/** Takes values off the front of a fuzz input; once it runs dry every value reads as zero, so any
    input, however short, is a whole case. */
class FuzzBytes
{
public:
    FuzzBytes (const uint8_t* bytes, size_t numBytes) noexcept : data (bytes), size (numBytes) {}

    template <typename T>
    T take() noexcept
    {
        T value {};
        const auto n = sizeof (T) < remaining() ? sizeof (T) : remaining();
        if (n > 0)
            std::memcpy (&value, data + position, n);
        position += n;
        return value;
    }

    /** An integer in [0, count). */
    uint32_t below (uint32_t count) noexcept { return count == 0 ? 0 : take<uint32_t>() % count; }

    bool flag() noexcept { return (take<uint8_t>() & 1) != 0; }

    size_t remaining() const noexcept { return size - position; }

    std::vector<uint8_t> rest()
    {
        std::vector<uint8_t> bytes (data + position, data + size);
        position = size;
        return bytes;
    }

private:
    const uint8_t* data;
    size_t size;
    size_t position = 0;
};

/** Stops the run with a message when a property of the code under test does not hold. */
[[noreturn]] void propertyFailed (const char* what);

inline void require (bool holds, const char* what)
{
    if (! holds)
        propertyFailed (what);
}
} // namespace quorvelle_fuzz
