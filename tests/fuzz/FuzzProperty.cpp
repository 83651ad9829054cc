/*
 * Reports a failed property on stderr and aborts, ending the run.
 */
#include "FuzzBytes.h"

#include <cstdio>
#include <cstdlib>

namespace quorvelle_fuzz
{
void propertyFailed (const char* what)
{
    std::fprintf (stderr, "FUZZ PROPERTY FAILED: %s\n", what);
    std::abort();
}
} // namespace quorvelle_fuzz
