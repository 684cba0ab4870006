// Which effect editor the channel configuration shows.
#pragma once

#include <cstdint>

enum class ChannelFXTypes : std::int32_t
{
    Echo = 0,
    Reverb = 1,
    None = 2
};
