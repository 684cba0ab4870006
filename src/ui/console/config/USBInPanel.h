// The multitrack page's "USB 1 Input" panel: how many channels the computer sends the console
// over USB 1, "Standard" (Main and Chat) or "Expanded" (four more). The choice is the expanded
// part of OUTPUT/outputMultiMode; the off/pre-fader/post-fader part is kept. Every switch
// interrupts USB audio and asks first; going back to "Standard" unassigns the four extra inputs
// from every channel that uses them before the new mode is written.
#pragma once

#include "ui/console/config/MultitrackPanels.h"

class SyncMultiClient;

class USBInPanel : public USBPanelBase, public juce::Button::Listener
{
public:
    USBInPanel(SvSyncTypes::Output& output, sigslot::signal_st<std::function<void()>>& confirmRequest,
               Property_Base<std::pair<BaseSessionInfo::UID, bool>>& returnToMultitrack,
               Property_Base<BaseSessionInfo::UID>& currentDevice, sigslot::signal_st<juce::String>& confirmTitle,
               SyncMultiClient& client);
    ~USBInPanel() override;

    void paint(juce::Graphics&) override;
    void resized() override;
    void SwitchWarning(SyncPropertyBase<OutputMultiModeType>* property, OutputMultiModeType value) override;
    void valueChanged(SyncPropertyBase<OutputMultiModeType>& property) override;
    void buttonClicked(juce::Button*) override;

    SyncMultiClient& client;
    std::unique_ptr<MultiButton> standardButton, expandedButton;
    juce::AttributedString infoText;
    juce::Rectangle<int> infoTextArea;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(USBInPanel)
};
