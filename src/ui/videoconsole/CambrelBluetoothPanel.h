// The video console's Bluetooth page, the "Bluetooth" sub-page of the System tab: one line under
// a large Bluetooth symbol tells whether the console waits to be found, shows a pairing PIN, or
// is paired (then "Disconnect" drops the pairing).
//
// The console is discoverable exactly while the page is shown for it: showing the page makes the
// current console discoverable, and the console being left (the page hidden, another device
// chosen, the page destroyed with the application) stops being so.
#pragma once

#include "core/Property_Base.h"
#include "session/BaseSessionInfo.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class Session;

class CambrelBluetoothPanel : public juce::Component, public juce::Button::Listener
{
public:
    CambrelBluetoothPanel(Session& session, Property_Base<BaseSessionInfo::UID>& currentDevice);
    ~CambrelBluetoothPanel() override;

    void paint(juce::Graphics&) override;
    void resized() override;
    void buttonClicked(juce::Button*) override;

    void OnShownChanged(bool shown);
    void OnTargetChanged(BaseSessionInfo::UID uid);
    void UpdateText();

    // The status line for a paired name, a PIN and the console's name, and whether
    // "Disconnect" shows with it.
    struct Status
    {
        juce::String text;
        bool paired;
    };
    static Status statusFor(const juce::String& pairedName, const juce::String& pin, const juce::String& consoleName);

    Property_Base<bool> shown { false };
    Session& session;
    Property_Base<BaseSessionInfo::UID>& currentDevice;
    juce::Label title;
    std::unique_ptr<juce::Drawable> symbol;
    juce::TextButton disconnectButton;
    juce::String statusText;
    // The console this page made discoverable; the no-device UID when none.
    BaseSessionInfo::UID discoverable;

private:
    void MakeDiscoverable(BaseSessionInfo::UID uid);
    void EndDiscoverable();

    sigslot::scoped_connection currentDeviceLink;
    std::array<sigslot::scoped_connection, 3> textLinks;
    sigslot::scoped_connection shownLink;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CambrelBluetoothPanel)
};
