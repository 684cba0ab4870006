// A rotating arc that shows that something is under way. Setting `spinning` true shows it and
// starts its 50 ms ticks; false stops it, hides it and puts the arc back to length 0. While it
// spins the arc grows to a full circle in 8 s and shrinks back in 8 s, and the whole drawing
// turns once every 3 s. Time is read from the clock it is given, so that a test can step it.
#pragma once

#include "core/Property_Base.h"
#include "platform/Clock.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>

class ProgressSpinner : public juce::Component, private juce::Timer
{
public:
    // `trackColour` is the full ring behind the arc; not drawn while transparent.
    ProgressSpinner(juce::Colour arcColour, juce::Colour trackColour, platform::Clock& clock = platform::systemClock());
    ~ProgressSpinner() override;

    void paint(juce::Graphics&) override;
    void timerCallback() override;
    void OnSpinningChanged(bool value);

    Property_Base<bool> spinning { false };
    juce::Colour arcColour;
    juce::Colour trackColour;
    float thickness = 0.15f;
    float startAngle = 0.0f;
    float arcLength = 0.0f;
    float rotation = 0.0f;
    bool shrinking = false;
    std::int64_t lastTickMs = 0;

    using juce::Timer::isTimerRunning;
    using juce::Timer::getTimerInterval;

private:
    platform::Clock& clock;
    sigslot::scoped_connection spinningLink;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ProgressSpinner)
};
