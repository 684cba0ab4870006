// The "Metering" page of the device configuration screen: two picture buttons, "Default" and
// "Broadcast", for the style of the console's level meters (GUI/metering). The button of the
// console's style is at full strength, the other dimmed; a value neither stands for dims both.
#pragma once

#include "console/ConsoleTypes.h"
#include "console/SyncProperty.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class MeteringConfig : public juce::Component
{
public:
    class MeteringStyleButton : public juce::Button, public SyncPropertyBase<MeteringType>::Listener
    {
    public:
        MeteringStyleButton(SyncProperty<MeteringType>& metering, int type);
        ~MeteringStyleButton() override;

        void resized() override;
        void paintButton(juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
        void valueChanged(SyncPropertyBase<MeteringType>& property) override;

        SyncProperty<MeteringType>& metering;
        const int type;
        std::unique_ptr<juce::Drawable> image;
        juce::Rectangle<int> imageArea;
        juce::Label label;
        juce::Rectangle<int> textArea;
        juce::String text;
        juce::Colour textColour;
        bool selected = false;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MeteringStyleButton)
    };

    explicit MeteringConfig(SyncMultiClient& client);
    ~MeteringConfig() override;

    void paint(juce::Graphics&) override {}
    void resized() override;

    std::unique_ptr<SyncProperty<MeteringType>> metering;
    std::unique_ptr<MeteringStyleButton> broadcastButton, defaultButton;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MeteringConfig)
};
