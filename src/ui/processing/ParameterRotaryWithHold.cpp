/*
 * Times a press with the timer: pressing starts it, a long enough drag or a release stops it, and
 * if it runs out `held` fires. A screen reader's press fires the same signal directly.
 */
#include "ui/processing/ParameterRotaryWithHold.h"

ParameterRotaryWithHold::ParameterRotaryWithHold(juce::String name, juce::String unit_, float minimum_, float maximum_)
    : ParameterRotary(std::move(name), std::move(unit_), KnobLeft, minimum_, maximum_)
{
    SetPressAction([this] { held(); });
}

ParameterRotaryWithHold::~ParameterRotaryWithHold()
{
    stopTimer();
}

void ParameterRotaryWithHold::mouseDown(const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;
    ParameterRotary::mouseDown(e);
    startTimer(holdMs);
}

void ParameterRotaryWithHold::mouseDrag(const juce::MouseEvent& e)
{
    ParameterRotary::mouseDrag(e);
    if (e.getDistanceFromDragStart() >= dragDistance)
        stopTimer();
}

void ParameterRotaryWithHold::mouseUp(const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;
    ParameterRotary::mouseUp(e);
    stopTimer();
}

void ParameterRotaryWithHold::timerCallback()
{
    // A JUCE timer repeats until stopped, so this keeps `held` to one call per press.
    stopTimer();
    held();
}
