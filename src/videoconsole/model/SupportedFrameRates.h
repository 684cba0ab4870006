// The frame rates a video console runs at: the console's integer key (what "/show/frameRate"
// carries) and the rate it stands for, in key order. Keys are looked up by exact match; a key the
// table does not hold is no rate the console offers.
#pragma once

#include <map>

inline const std::map<int, float>& supportedFrameRates()
{
    static const std::map<int, float> rates {
        { 23, 23.98f }, { 24, 24.0f }, { 25, 25.0f }, { 29, 29.97f },
        { 30, 30.0f },  { 50, 50.0f }, { 59, 59.94f }, { 60, 60.0f },
    };
    return rates;
}
