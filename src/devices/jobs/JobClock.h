// Time as the recorder jobs measure it: a 32-bit millisecond stamp of a `platform::Clock`; a
// limit is reached when now - stamp, as an unsigned 32-bit number, reaches it, so a clock that
// wraps past 2^32 ms changes nothing.
#pragma once

#include "platform/Clock.h"

#include <cstdint>

namespace jobs {

inline std::uint32_t stampNow(platform::Clock& clock)
{
    return (std::uint32_t) clock.nowMs();
}

inline std::uint32_t elapsedSince(platform::Clock& clock, std::uint32_t stamp)
{
    return (std::uint32_t) clock.nowMs() - stamp;
}

} // namespace jobs
