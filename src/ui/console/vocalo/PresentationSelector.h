// The streaming console's presentation mode switch: a title, "Off" and "On" (the console's
// SYSTEM / presenterMode; the button of the console's mode is filled white) and an "i" that
// asks for the presentation information popup. The console host builds it and the streaming
// console's pad grid shows it; the quick setup page uses the same buttons. Message thread only.
#pragma once

#include "console/DeviceViews.h"
#include "core/Property_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// "On" (kind 1) or "Off" (kind 0).
class PresentationOnOffButton : public juce::Button
{
public:
    explicit PresentationOnOffButton(int kind);

    void paintButton(juce::Graphics&, bool highlighted, bool down) override;
    void resized() override;

    const int kind;
    // The console's presenter mode, set by the owner.
    Property_Base<bool> modeState { false };
    bool highlighted = false;
    juce::Label label;

private:
    void update();
    sigslot::scoped_connection modeConnection;
};

// The circled "i" of the presentation mode.
class VocaloInfoButton : public juce::Button
{
public:
    VocaloInfoButton();
    void paintButton(juce::Graphics&, bool highlighted, bool down) override;

    std::unique_ptr<juce::Drawable> drawing;
};

class PresentationSelector : public juce::Component, public SyncPropertyBase<bool>::Listener
{
public:
    // `showInfo` is emitted with true by the "i".
    PresentationSelector(SvSyncTypes::MiscSystem& misc, sigslot::signal_st<bool>& showInfo);
    ~PresentationSelector() override;

    void valueChanged(SyncPropertyBase<bool>& property) override;
    void resized() override;

    SvSyncTypes::MiscSystem& misc;
    juce::Label title;
    PresentationOnOffButton offButton { 0 }, onButton { 1 };
    VocaloInfoButton infoButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PresentationSelector)
};
