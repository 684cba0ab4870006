// The "Listen" page of the device configuration screen: where the host hears a soloed channel,
// before its fader ("Pre-fader Listen", OUTPUT/outputPrefader true) or after it ("After-fader
// Listen", false). A picture of the chosen point sits above the two choices, with a small green
// listen button between them. The choices follow the console's value, never the click.
#pragma once

#include "console/DeviceViews.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class ListenConfig : public juce::Component, public SyncPropertyBase<bool>::Listener
{
public:
    class PrePostButton : public juce::Button
    {
    public:
        // 1 pre-fader, 2 after-fader.
        explicit PrePostButton(int type);

        void resized() override;
        void paintButton(juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
        // Full-strength texts when on, dimmed when off; becoming selected is announced.
        void SetSelected(bool on);

        const int type;
        juce::Label titleLabel;
        juce::String description;
        juce::Rectangle<int> descriptionArea;
        juce::Colour descriptionColour;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PrePostButton)
    };

    explicit ListenConfig(SvSyncTypes::Output& output);
    ~ListenConfig() override;

    void paint(juce::Graphics&) override;
    void resized() override;
    void valueChanged(SyncPropertyBase<bool>& property) override;

    SvSyncTypes::Output& output;
    std::unique_ptr<juce::Drawable> illustration;
    bool showingPreFader = false;
    std::unique_ptr<juce::Drawable> listenIcon;
    juce::Rectangle<int> illustrationArea, indicatorArea;
    std::unique_ptr<PrePostButton> preFaderButton, afterFaderButton;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ListenConfig)
};
