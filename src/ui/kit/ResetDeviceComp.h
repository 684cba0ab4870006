// The panel shown while an audio console resets itself: "Resetting Device" with an endless
// bar until the device is in the session again, then "Reset Complete" with a "Done!" button.
#pragma once

#include "core/Property_Base.h"
#include "session/Session.h"
#include "ui/kit/MultilineLabel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class ResetDeviceComp : public juce::Component
{
public:
    class DoneButton : public juce::Button
    {
    public:
        DoneButton();
        void paintButton(juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
        void resized() override;

        juce::Label label;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(DoneButton)
    };

    // `resetting` shows (true) and hides (false) the owner; "Done!" emits false.
    ResetDeviceComp(Session& session, Property_Base<BaseSessionInfo::UID>& currentDevice,
                    sigslot::signal_st<bool>& resetting);
    ~ResetDeviceComp() override;

    void OnResettingChanged(bool resetting);
    void OnDeviceAdded(BaseSessionInfo::UID uid);

    void paint(juce::Graphics&) override;
    void resized() override;

    Session& session;
    Property_Base<BaseSessionInfo::UID>& currentDevice;
    sigslot::signal_st<bool>& resetting;
    juce::Label title;
    double progressValue = -1.0;
    juce::ProgressBar progressBar { progressValue };
    std::unique_ptr<DoneButton> doneButton;
    std::unique_ptr<MultilineLabel> message;
    // The device being reset; the no-device UID when none is.
    BaseSessionInfo::UID target;

private:
    void SetTexts(const juce::String& titleText, const juce::String& messageText);

    sigslot::scoped_connection deviceConnection;
    sigslot::scoped_connection resettingConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ResetDeviceComp)
};
