// The knob of the basic processing controls: a rotary slider that turns once round from the
// bottom (its lowest value) clockwise back to the bottom, stopping at both ends, with an icon
// drawn over its centre. Its value is the one-byte property `value`, through which the owner
// links it to a processing record. A turn sets `value` when the whole number changes; a change
// of `value` moves the slider with an asynchronous notification, which then finds `value`
// unchanged, so following the console never writes back; a `value` past the slider's range
// shows at its end stop and is not written back as that end either. The owner sets the range
// (0 to 100, step 1) and the look that draws the knob. Message thread only.
#pragma once

#include "core/Property_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <optional>

class ConfigRotarySlider : public juce::Component, public juce::Slider::Listener
{
public:
    class ImageOverlay : public juce::Component
    {
    public:
        ImageOverlay() = default;

        void paint(juce::Graphics&) override;
        void resized() override;

        std::unique_ptr<juce::Drawable> image;
        // The width and height that give the image its proportions.
        juce::Point<float> imageSize;
        juce::Rectangle<float> imageBounds;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ImageOverlay)
    };

    // The icon: 0 depth, 1 sparkle, 2 punch; 14 to 18 none with depth's proportions; any other
    // none.
    explicit ConfigRotarySlider(int kind);
    ~ConfigRotarySlider() override;

    void sliderValueChanged(juce::Slider*) override;
    void paint(juce::Graphics&) override {}
    void resized() override;

    Property_Base<unsigned char> value { 0 };
    std::unique_ptr<ImageOverlay> overlay;
    juce::Slider slider;

private:
    void showValue(unsigned char v);

    // Where the slider stands after following `value`, until its notification has come.
    std::optional<double> followed;

    sigslot::scoped_connection valueConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ConfigRotarySlider)
};
