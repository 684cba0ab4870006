// The "Display" tab of the video console's device configuration: the brightness of the console's
// screen and buttons, one "Level" slider from 0 to 100.
//
// The slider sends nothing itself: while a console is bound a 100 ms timer writes its value into
// the console's `brightness`, which ignores an unchanged value, so a drag reaches the console at
// most ten times a second and a still slider sends nothing. The console's reports move the slider
// without notifying anybody, so they are never written back, not even when the slider cannot
// show them as they are: the timer writes only a value the user moved the slider to. The page binds on each change of the
// current device, to a present console only; otherwise it writes nothing and the slider stays
// where it was. Message thread only.
#pragma once

#include "core/Property_Base.h"
#include "session/BaseSessionInfo.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class Session;

class CambrelDisplayPanel : public juce::Component, public juce::Timer
{
public:
    static constexpr int writeIntervalMs = 100;

    CambrelDisplayPanel(Session& session, Property_Base<BaseSessionInfo::UID>& currentDevice);
    ~CambrelDisplayPanel() override;

    void resized() override;
    void timerCallback() override;
    void OnTargetChanged(BaseSessionInfo::UID uid);
    void OnBrightnessChanged(float value);

    Session& session;
    Property_Base<BaseSessionInfo::UID>& currentDevice;
    std::unique_ptr<juce::Drawable> displayIcon;
    juce::Label levelLabel;
    std::unique_ptr<juce::Drawable> smallIcon, largeIcon;
    juce::Slider slider { juce::Slider::LinearHorizontal, juce::Slider::NoTextBox };

private:
    void ShowBrightness(float value);

    double shownValue = 0.0; // the slider's value as the page last set it
    sigslot::scoped_connection brightnessLink, targetLink;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CambrelDisplayPanel)
};
