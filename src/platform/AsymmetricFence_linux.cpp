/*
 * Asks the kernel once, while static objects are initialised, whether expedited membarrier can be
 * used, and chooses the heavy fence by the answer.
 */
#include "platform/AsymmetricFence.h"

#include <linux/membarrier.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace platform {

namespace {

bool registerExpeditedBarrier()
{
    const long supported = syscall(SYS_membarrier, MEMBARRIER_CMD_QUERY, 0, 0);
    if (supported < 0 || (supported & MEMBARRIER_CMD_PRIVATE_EXPEDITED) == 0)
        return false;
    // The kernel refuses the private expedited command in a process that has not registered for it
    // first.
    return syscall(SYS_membarrier, MEMBARRIER_CMD_REGISTER_PRIVATE_EXPEDITED, 0, 0) == 0;
}

} // namespace

namespace detail {
const bool heavyFenceIsSystemWide = registerExpeditedBarrier();
}

void heavyFence() noexcept
{
    if (! detail::heavyFenceIsSystemWide || syscall(SYS_membarrier, MEMBARRIER_CMD_PRIVATE_EXPEDITED, 0, 0) != 0)
        std::atomic_thread_fence(std::memory_order_seq_cst);
}

} // namespace platform
