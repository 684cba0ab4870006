// The "Buttons" block: one two-thumb slider for the brightness of the console's button lights,
// the lower thumb when a button is inactive, the upper when it is active. Its owner feeds it the
// console's values; a move of either thumb writes both at once.
#pragma once

#include "console/EngineViews.h"
#include "core/Property_Base.h"
#include "ui/kit/BrightnessConfigLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class ButtonBrightnessComponent : public juce::Component, public juce::Slider::Listener
{
public:
    explicit ButtonBrightnessComponent(SvSyncTypes::Brightness& brightness);
    ~ButtonBrightnessComponent() override;

    void SetInactiveLevel(int level);
    void SetActiveLevel(int level);

    void paint(juce::Graphics&) override;
    void resized() override;
    void sliderValueChanged(juce::Slider*) override;

    Property_Base<int> inactiveLevel { 0 };
    Property_Base<int> activeLevel { 0 };

    SvSyncTypes::Brightness& brightness;
    juce::Label label;
    std::unique_ptr<juce::Drawable> captionIcon, lowIcon, highIcon;
    juce::Rectangle<int> captionIconArea, lowIconArea, highIconArea;
    juce::Slider slider;
    std::unique_ptr<BrightnessConfigLookAndFeel> look;

private:
    // Where the thumbs stood when they last showed the console's levels or were written.
    double shownMin = 0.0, shownMax = 0.0;
    sigslot::scoped_connection inactiveConnection, activeConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ButtonBrightnessComponent)
};
