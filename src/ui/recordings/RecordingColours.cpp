/*
 * Keeps the table of marks and derives the two colours of a mark's gradient.
 */
#include "ui/recordings/RecordingColours.h"

const std::array<juce::Colour, 12> recordingColours {
    juce::Colour(0xffdd1919u), juce::Colour(0xffff7a00u), juce::Colour(0xffffb800u), juce::Colour(0xffffe600u),
    juce::Colour(0xff7ecc00u), juce::Colour(0xff00b800u), juce::Colour(0xff00daa6u), juce::Colour(0xff00cbf8u),
    juce::Colour(0xff0047ffu), juce::Colour(0xff7000ffu), juce::Colour(0xffad00ffu), juce::Colour(0xffff00e5u),
};

juce::Colour recordingColour(int index) noexcept
{
    // Index -3 gives the first colour and 40 the last, so the array is not read out of range.
    return recordingColours[(size_t) juce::jlimit(0, 11, index)];
}

juce::Colour darkerMark(juce::Colour c) noexcept
{
    return c.darker(0.4f);
}
