// The display block of the brightness page: the screen picture and "Display" on the left, the
// brightness slider between a small and a large sun. Its owner feeds it the console's values;
// a move of the slider writes the screen brightness at once.
#pragma once

#include "console/EngineViews.h"
#include "core/Property_Base.h"
#include "ui/kit/BrightnessConfigLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class DisplayBrightnessComponent : public juce::Component, public juce::Slider::Listener
{
public:
    explicit DisplayBrightnessComponent(SvSyncTypes::Brightness& brightness);
    ~DisplayBrightnessComponent() override;

    void SetSliderEnabled(bool enabled);
    void SetLevel(int level);

    void paint(juce::Graphics&) override;
    void resized() override;
    void sliderValueChanged(juce::Slider*) override;

    // The slider is usable (the console's brightness is not automatic).
    Property_Base<bool> sliderEnabled { false };
    // The console's screen brightness.
    Property_Base<int> displayLevel { 0 };

    SvSyncTypes::Brightness& brightness;
    juce::Label label;
    std::unique_ptr<juce::Drawable> displayIcon, lowIcon, highIcon;
    juce::Rectangle<int> displayIconArea, lowIconArea, highIconArea;
    juce::Slider slider;
    std::unique_ptr<BrightnessConfigLookAndFeel> look;

private:
    sigslot::scoped_connection enabledConnection, levelConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(DisplayBrightnessComponent)
};
