// A high-pass filter setting of a microphone input, wireless or USB: 0 off, 1 75 Hz, 2 150 Hz;
// one byte on the wire.
#pragma once

enum class HighPassFiltrable : int
{
    off = 0,
    low = 1,
    high = 2
};

// Whether a number read from a device is one of the three settings; any other is not taken.
constexpr bool isHighPassFiltrable(int value) noexcept
{
    return value >= 0 && value <= 2;
}
