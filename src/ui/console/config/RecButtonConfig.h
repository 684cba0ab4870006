// The "REC Button" page of the device configuration screen: what a single press of the
// console's REC button does (SYSTEM/systemRecButtonSetting, through the shared SYSTEM view).
// Left "Press to Stop" (1), right "Press to Pause" (0): each a picture of the button, a round
// choice button and a panel with the title and what the choice does; a click on the choice
// button or anywhere on the panel writes the column's value. The console's value lights the
// column; a value the page does not know lights neither.
#pragma once

#include "console/DeviceViews.h"
#include "ui/kit/DeviceConfigButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class RecButtonConfig : public juce::Component, public SyncPropertyBase<RecButtonMode>::Listener
{
public:
    // An invisible click area over a text panel.
    class OverlayButton : public juce::Button
    {
    public:
        OverlayButton();
        void paintButton(juce::Graphics&, bool, bool) override {}

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(OverlayButton)
    };

    explicit RecButtonConfig(SvSyncTypes::MiscSystem& system);
    ~RecButtonConfig() override;

    void paint(juce::Graphics&) override;
    void resized() override;
    void valueChanged(SyncPropertyBase<RecButtonMode>& property) override;

    SvSyncTypes::MiscSystem& system;
    std::unique_ptr<DeviceConfigButton> stopButton, pauseButton;
    std::unique_ptr<OverlayButton> stopOverlay, pauseOverlay;
    std::unique_ptr<juce::Drawable> stopImage, pauseImage;
    juce::Rectangle<int> stopImageArea, pauseImageArea;
    juce::Rectangle<int> stopBlock, pauseBlock;
    juce::Label stopLabel, pauseLabel;
    juce::String stopText, pauseText;
    juce::Rectangle<int> stopTextArea, pauseTextArea;
    juce::Colour stopTextColour, pauseTextColour;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(RecButtonConfig)
};
