/*
 * Turns a slider's area and position into the geometry that the knob looks draw from, and snaps an
 * angle to three detents.
 */
#include "ui/kit/RotaryKnob.h"

RotaryKnob RotaryKnob::inArea(int x, int y, int w, int h, float pos, float startAngle, float endAngle)
{
    RotaryKnob k;
    k.size = (float) std::min(w, h);
    k.square = { (float) x + ((float) w - k.size) * 0.5f, (float) y + ((float) h - k.size) * 0.5f, k.size, k.size };
    k.centre = k.square.getCentre();
    k.angle = startAngle + pos * (endAngle - startAngle);
    return k;
}

float robotDetentAngle(float v, float start, float end)
{
    const float middle = (start + end) * 0.5f;
    const float q1 = (start + middle) * 0.5f, q3 = (middle + end) * 0.5f;
    // For 2 to 6 the limits are 3 and 5: 2.9 gives 2, 3 gives 4 and 5 gives 6.
    if (start <= v && v < q1)
        return start;
    if (q1 <= v && v < q3)
        return middle;
    if (q3 <= v && v <= end)
        return end;
    return v;
}
