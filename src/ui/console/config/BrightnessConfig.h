// The "Brightness" page of the device configuration screen: automatic brightness, the display's
// brightness, the buttons' light and the dim-after time, all of the console's GUI node through
// the engine's brightness view. Every control shows the console's value as it comes back.
#pragma once

#include "console/EngineViews.h"
#include "ui/console/config/ButtonBrightnessComponent.h"
#include "ui/console/config/DimAfterComponent.h"
#include "ui/console/config/DisplayBrightnessComponent.h"
#include "ui/kit/AccessibleControl.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class BrightnessConfig : public juce::Component,
                         public SyncPropertyBase<bool>::Listener,
                         public SyncPropertyBase<int>::Listener,
                         public juce::Button::Listener
{
public:
    // The slide switch; it follows GUI/autoBrightness and never toggles by itself.
    class AutoBrightSwitch : public OwnerToggledButton<juce::Button>, public SyncPropertyBase<bool>::Listener
    {
    public:
        explicit AutoBrightSwitch(SvSyncTypes::Brightness& brightness);
        ~AutoBrightSwitch() override;

        void resized() override;
        void paintButton(juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
        void valueChanged(SyncPropertyBase<bool>& property) override;

        SvSyncTypes::Brightness& brightness;
        juce::Rectangle<float> track, leftEnd, rightEnd, knob;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(AutoBrightSwitch)
    };

    explicit BrightnessConfig(SvSyncTypes::Brightness& brightness);
    ~BrightnessConfig() override;

    void resized() override;
    void buttonClicked(juce::Button*) override;
    void valueChanged(SyncPropertyBase<bool>& property) override;
    void valueChanged(SyncPropertyBase<int>& property) override;

    SvSyncTypes::Brightness& brightness;
    juce::Label title;
    std::unique_ptr<AutoBrightSwitch> autoSwitch;
    std::unique_ptr<DimAfterComponent> dimAfter;
    std::unique_ptr<ButtonBrightnessComponent> buttonBrightness;
    std::unique_ptr<DisplayBrightnessComponent> displayBrightness;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BrightnessConfig)
};
