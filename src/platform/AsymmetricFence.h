// A fence split between a fast side and a slow side, for a thread that hands work to a worker
// very often (the fast side: a store, `lightFence`, a load) and a worker that rarely goes to sleep
// (the slow side: a store, `heavyFence`, a load). Together the two act as a full fence on both
// threads: either the worker sees the fast side's store, or the fast side sees the worker's.
//
// On Linux the heavy side is the membarrier system call, which makes every thread of the process
// pass a full barrier, and the light side costs nothing at run time. Where the system call is not
// available the light side is a full fence and the heavy side too.
#pragma once

#include <atomic>

namespace platform {

namespace detail {
extern const bool heavyFenceIsSystemWide;
}

inline void lightFence() noexcept
{
    if (detail::heavyFenceIsSystemWide)
        std::atomic_signal_fence(std::memory_order_seq_cst);
    else
        std::atomic_thread_fence(std::memory_order_seq_cst);
}

void heavyFence() noexcept;

} // namespace platform
