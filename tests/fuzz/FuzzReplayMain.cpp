// Replays every file of the given corpus folders through the target once, as the fuzzer would.
// Built into the normal sanitizer test build, so every kept input is checked on each test run.

#include "FuzzBytes.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

int main (int argc, char** argv)
{
    namespace fs = std::filesystem;
    int replayed = 0;

    for (int i = 1; i < argc; ++i)
    {
        std::vector<fs::path> files;
        if (fs::is_directory (argv[i]))
        {
            for (const auto& entry : fs::recursive_directory_iterator (argv[i]))
                if (entry.is_regular_file())
                    files.push_back (entry.path());
        }
        else
        {
            files.emplace_back (argv[i]);
        }

        for (const auto& file : files)
        {
            std::ifstream in (file, std::ios::binary);
            const std::vector<uint8_t> bytes { std::istreambuf_iterator<char> (in), std::istreambuf_iterator<char>() };
            LLVMFuzzerTestOneInput (bytes.data(), bytes.size());
            ++replayed;
        }
    }

    std::printf ("replayed %d inputs\n", replayed);
    return replayed > 0 ? 0 : 1;
}
