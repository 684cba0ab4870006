// The simple face of the voice-processing suite on the video console: three large knobs,
// Depth, Sparkle and Punch, 0 to 100, each with its icon in the dome and its name below. While
// `active` (the owner shows and hides the panel itself) the knobs follow `depth`, `sparkle`,
// `punch` and `enabled`; a user's turn sets the property, which the owner links to the device.
// Message thread only.
#pragma once

#include "core/Property_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <optional>

class SorvikDSPPanel : public juce::Component
{
public:
    class Rotary : public juce::Slider
    {
    public:
        Rotary(juce::String name, std::unique_ptr<juce::Drawable> icon, juce::Font font, int iconInset,
               juce::Point<int> iconOffset);
        ~Rotary() override;

        const juce::String name;
        std::unique_ptr<juce::Drawable> icon;
        const juce::Font font;
        const int iconInset;
        const juce::Point<int> iconOffset;
        // Where the knob stands after following its property, until its notification has come.
        std::optional<double> followed;

        void paint(juce::Graphics&) override;
    };

    explicit SorvikDSPPanel(juce::Font font);
    ~SorvikDSPPanel() override;

    Property_Base<bool> active { false };
    Property_Base<unsigned char> depth { 0 };
    Property_Base<unsigned char> sparkle { 0 };
    Property_Base<unsigned char> punch { 0 };
    // The input's advanced flag, for the owner; the panel never reads it.
    Property_Base<bool> advanced { false };
    Property_Base<bool> enabled { false };

    std::unique_ptr<Rotary> depthKnob;
    std::unique_ptr<Rotary> sparkleKnob;
    std::unique_ptr<Rotary> punchKnob;

    void resized() override;

private:
    void OnActiveChanged(bool shown);
    void OnEnabledChanged(bool on);

    sigslot::scoped_connection follows[4];
    sigslot::scoped_connection activeLink;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SorvikDSPPanel)
};

// The dome knob's drawing, shared with the audio setup page's knobs: the value arc in
// `arcColour` from six o'clock, the grey dome with `icon` in a square of side
// (W / 2 - 6) * sqrt 2 less twice the inset, shifted by the offset, and the name below with
// its first letter bold.
void paintDomeKnob(juce::Graphics&, juce::Slider&, juce::Colour arcColour, const juce::String& name,
                   const juce::Drawable* icon, const juce::Font& font, int iconInset, juce::Point<int> iconOffset);
