// The panels of the multitrack page: the console's own recorder (OUTPUT/recordingMultitrackMode
// and recordingProcessingBypass) and the multitrack channels it sends to the computer over USB 1
// (the off, pre-fader or post-fader part of OUTPUT/outputMultiMode, and outputMultiBypass).
// Each offers "OFF", "Pre-Fader" and "Post-Fader", with "Bypass Processing" for pre-fader and
// one explanation of the choice. A USB change between off and on interrupts the console's USB
// audio: it goes through the configuration screen's confirmation and marks the console so that
// the application comes back to this page when it reconnects.
#pragma once

#include "console/DeviceViews.h"
#include "core/Property_Base.h"
#include "session/BaseSessionInfo.h"
#include "ui/console/config/MultiButton.h"
#include "ui/kit/DeviceConfigButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <utility>

namespace multitrack {
// The warning titles of a change that interrupts USB audio; emitted as they stand.
extern const juce::String usbChangeWarning;
extern const juce::String usbInputReductionWarning;
// The size of the warning sign.
extern const juce::Rectangle<int> pictureBounds;

// The off / pre-fader / post-fader part of a mode (0, 1, 2; -1 for a value outside 0 to 5).
int multitrackPart(OutputMultiModeType mode);
// The expanded USB 1 input layout: modes 3, 4 and 5.
bool isExpanded(OutputMultiModeType mode);

// Lead, emphasised word and tail joined by single spaces, centred and wrapped by word.
juce::AttributedString explanation(const juce::String& lead, const juce::String& word, const juce::String& tail,
                                   juce::Colour colour, float pointHeight);
} // namespace multitrack

// What the two USB panels share: the configuration screen's confirmation and the marker that
// brings the user back here after the console reconnects.
class USBPanelBase : public juce::Component, public SyncPropertyBase<OutputMultiModeType>::Listener
{
public:
    USBPanelBase(SvSyncTypes::Output& output, sigslot::signal_st<std::function<void()>>& confirmRequest,
                 Property_Base<std::pair<BaseSessionInfo::UID, bool>>& returnToMultitrack,
                 Property_Base<BaseSessionInfo::UID>& currentDevice, sigslot::signal_st<juce::String>& confirmTitle);

    // Asks before `property` becomes `value` where the change interrupts USB audio.
    virtual void SwitchWarning(SyncPropertyBase<OutputMultiModeType>* property, OutputMultiModeType value) = 0;

    SvSyncTypes::Output& output;
    sigslot::signal_st<std::function<void()>>& confirmRequest;
    Property_Base<std::pair<BaseSessionInfo::UID, bool>>& returnToMultitrack;
    Property_Base<BaseSessionInfo::UID>& currentDevice;
    sigslot::signal_st<juce::String>& confirmTitle;
};

// The controls and texts both multitrack panels draw; the panels differ in their properties,
// what a click does and what they announce.
class MultitrackChoices
{
public:
    MultitrackChoices(juce::Component& panel, SyncProperty<OutputMultiModeType>& mode, SyncProperty<bool>& bypass,
                      const juce::String& disabledText);

    void layOut(int w, int h);
    void paint(juce::Graphics&) const;
    // The buttons, labels and description for the current values; the part shown.
    int showMode();
    void showBypass();
    juce::String description() const;

    juce::Component& panel;
    SyncProperty<OutputMultiModeType>& mode;
    SyncProperty<bool>& bypass;
    std::unique_ptr<MultiButton> offButton, preFaderButton, postFaderButton;
    std::unique_ptr<DeviceConfigButton> bypassButton;
    juce::Rectangle<int> preTextArea, postTextArea, warningTextArea;
    juce::Label disabledLabel, bypassLabel;
    juce::AttributedString bypassOnText, bypassOffText, postText, levelWarningText, hostedUsbWarningText;
    std::unique_ptr<juce::Drawable> warningIcon;
    juce::Rectangle<int> warningIconArea;
};

class RecorderPanel : public juce::Component,
                      public SyncPropertyBase<OutputMultiModeType>::Listener,
                      public SyncPropertyBase<bool>::Listener
{
public:
    explicit RecorderPanel(SvSyncTypes::Output& output);
    ~RecorderPanel() override;

    void paint(juce::Graphics&) override;
    void resized() override;
    void valueChanged(SyncPropertyBase<OutputMultiModeType>& property) override;
    void valueChanged(SyncPropertyBase<bool>& property) override;

    SvSyncTypes::Output& output;
    MultitrackChoices choices;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(RecorderPanel)
};

class USBOutPanel : public USBPanelBase, public SyncPropertyBase<bool>::Listener
{
public:
    USBOutPanel(SvSyncTypes::Output& output, sigslot::signal_st<std::function<void()>>& confirmRequest,
                Property_Base<std::pair<BaseSessionInfo::UID, bool>>& returnToMultitrack,
                Property_Base<BaseSessionInfo::UID>& currentDevice, sigslot::signal_st<juce::String>& confirmTitle);
    ~USBOutPanel() override;

    void paint(juce::Graphics&) override;
    void resized() override;
    void valueChanged(SyncPropertyBase<OutputMultiModeType>& property) override;
    void valueChanged(SyncPropertyBase<bool>& property) override;
    void SwitchWarning(SyncPropertyBase<OutputMultiModeType>* property, OutputMultiModeType value) override;

    MultitrackChoices choices;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(USBOutPanel)
};
