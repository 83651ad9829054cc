#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace quorvelle_test
{
/** Until destroyed, file modes stop the calling thread as they stop a user who is not root: the capabilities
    that let root write into a read-only folder leave the thread's effective set (they stay permitted, so they
    come back). Changes nothing for a user who is not root. */
class FileModesBindRoot
{
public:
    FileModesBindRoot()
    {
        if (syscall (SYS_capget, &header, previous) != 0)
            return;

        __user_cap_data_struct bound[2] = { previous[0], previous[1] };
        for (const int capability : { CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER })
            bound[capability / 32].effective &= ~(1u << (capability % 32));

        changed = syscall (SYS_capset, &header, bound) == 0;
    }

    ~FileModesBindRoot()
    {
        if (changed)
            syscall (SYS_capset, &header, previous);
    }

    FileModesBindRoot (const FileModesBindRoot&) = delete;
    FileModesBindRoot& operator= (const FileModesBindRoot&) = delete;

private:
    __user_cap_header_struct header { _LINUX_CAPABILITY_VERSION_3, 0 };
    __user_cap_data_struct previous[2] {};
    bool changed = false;
};
} // namespace quorvelle_test
