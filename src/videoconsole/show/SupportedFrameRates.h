// The frame rates a show can run at, by the console's key for each: 23 (23.98), 24, 25,
// 29 (29.97), 30, 50, 59 (59.94) and 60 frames a second. Callers look a key up exactly.
#pragma once

#include <map>

inline const std::map<int, float>& supportedFrameRates()
{
    static const std::map<int, float> rates { { 23, 23.98f }, { 24, 24.0f }, { 25, 25.0f }, { 29, 29.97f },
                                              { 30, 30.0f },  { 50, 50.0f }, { 59, 59.94f }, { 60, 60.0f } };
    return rates;
}
