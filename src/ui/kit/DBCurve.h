// How a waveform's levels are drawn: a curve from decibels to a share of the half height.
#pragma once

#include <vector>

class DBCurve
{
public:
    struct Point
    {
        float decibels;
        float value;
    };

    DBCurve() = default;
    // `points` in ascending order of decibels.
    explicit DBCurve(std::vector<Point> points);

    // 0 below the first point, a straight line between the two points whose decibels enclose
    // `decibels` (the lower one inclusive), 1 at or above the last point.
    float valueAt(float decibels) const;
    // A sample value drawn through the curve: 0 stays 0, otherwise the sign of the value times
    // the curve at its level (-100 dB below 0.00001).
    float map(float sample) const;

    std::vector<Point> points;
};

// The waveforms' shared curve; each thumbnail gets a copy of it.
const DBCurve& defaultDBCurve();
