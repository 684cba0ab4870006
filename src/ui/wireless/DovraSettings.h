// The settings page of the entry wireless system, for its receiver (type 7) and its transmitter
// (type 8).
//
// Both show the Trimora (automatic gain) button, with a help icon that opens the gain-mode
// page, and the LEDs button. A receiver also shows its built-in microphone switch, its channel
// Mode and output Level, and two panels (TxThruSettings) for the transmitters reached through
// it: panel 0 follows the first active transmitter entry (type 19) with the receiver's id,
// panel 1 the second (type 20), each the empty UID when there is none. What a panel offers
// depends on the transmitter's product: the Trimora mode (entry, professional and interview
// transmitters), a microphone gain of 0 to 30 dB while Trimora is off (professional and
// interview transmitters, kept in the mode as 2 + gain), or the pad (second-generation
// transmitters).
//
// A click writes one property of the bound record (the session's default record when the
// device went); the buttons show what the record holds. Message thread only.
#pragma once

#include "devices/wireless/WirelessDevice.h"
#include "ui/kit/AccessibleControl.h"
#include "ui/wireless/LumoSettingsBase.h"
#include "devices/wireless/WirelessDomains.h"
#include "ui/wireless/WirelessVolumeButton.h"

#include <array>
#include <functional>

class DovraSettings : public LumoSettingsBase
{
public:
    DovraSettings(TessivSession& session, sigslot::signal_st<>& diagnosticsRequest,
                  Property_Base<BaseSessionInfo::UID>& currentDevice, Property_Base<bool>& accessible);
    ~DovraSettings() override;

    class TxThruSettings : public juce::Component, public juce::Button::Listener
    {
    public:
        TxThruSettings(TessivSession& session, int index);
        ~TxThruSettings() override;

        // The transmitter the panel shows; the no-device UID while it shows none.
        Property_Base<BaseSessionInfo::UID> target { BaseSessionInfo::noDevice };

        void OnProductIdChanged(unsigned short productId);
        void OnTrimoraChanged(WirelessDevice::TrimoraMode mode);
        void OnPadChanged(unsigned char pad);

        void mouseDown(const juce::MouseEvent&) override;
        void lookAndFeelChanged() override;
        void resized() override;
        void buttonClicked(juce::Button*) override;

        TessivSession& session;
        const int index;
        std::unique_ptr<juce::Drawable> transmitterBadge;
        std::unique_ptr<PressableComponent<juce::DrawableComposite>> trimoraHelpIcon;
        juce::TextEditor trimoraCaption;
        SettingsButton trimoraButton;
        juce::TextEditor padCaption;
        SettingsButton padButton;
        WirelessVolumeButton micGainButton { "dB", WirelessDomains::trimoraLevel };
        juce::TextEditor micGainCaption;

    private:
        void OnTargetChanging(BaseSessionInfo::UID);
        void OnTargetChanged(BaseSessionInfo::UID);

        sigslot::scoped_connection trimoraConnection, padConnection, productIdConnection, micGainConnection;
        std::vector<sigslot::scoped_connection> lifeConnections;
        // Set while the mic gain box shows a mode past the manual steps as the first step: that
        // is not the device's step, and no user's change.
        bool showingMicGain = false;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(TxThruSettings)
    };

    void OnSessionDevicesChanged(BaseSessionInfo::UID);
    void BindTxThruPanels();
    void OnMicChanged(unsigned char value);
    void OnModeEditableChanged(bool editable);

    void mouseDown(const juce::MouseEvent&) override;
    void lookAndFeelChanged() override;
    void resized() override;
    void buttonClicked(juce::Button*) override;

    std::unique_ptr<juce::Drawable> receiverBadge, transmitterBadge, outputIcon;
    juce::TextEditor micCaption;
    SettingsButton micButton;
    juce::TextEditor trimoraCaption;
    SettingsButton trimoraButton;
    std::unique_ptr<PressableComponent<juce::DrawableComposite>> trimoraHelpIcon;
    std::array<std::unique_ptr<TxThruSettings>, 2> txThruPanels;

private:
    void OnTargetChanging(BaseSessionInfo::UID);
    void OnTargetChanged(BaseSessionInfo::UID);

    sigslot::scoped_connection registryConnection, micConnection, trimoraConnection, modeEditableConnection;
    std::vector<sigslot::scoped_connection> lifeConnections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(DovraSettings)
};

// Wireless page pictures shared by the entry and small systems' pages: drawn in white (the help
// icon and badges) or in the template black (the microphone), with the sizes the pages place
// them at.
namespace wirelessPictures {
// The help icon, which a screen reader presses as a click on it does: `opens`.
std::unique_ptr<PressableComponent<juce::DrawableComposite>> helpIcon(std::function<void()> opens);
std::unique_ptr<juce::Drawable> receiverBadge();
std::unique_ptr<juce::Drawable> transmitterBadge(int index);
std::unique_ptr<juce::Drawable> outputIcon();
std::unique_ptr<juce::Drawable> microphone();
std::unique_ptr<juce::Drawable> fromSvg(const char* svg);
// Opens the entry system's gain-mode page.
void openGainModeHelp();
// Sets up a read-only caption of a page row: application font at 11 points, centred at the
// top, word-wrapped, transparent, taking no clicks.
void setUpCaption(juce::TextEditor& caption);
} // namespace wirelessPictures
