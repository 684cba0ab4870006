// The settings page of the small wireless system: its receiver (type 15) and, nested under it,
// one page of this class for each transmitter reached through it (types 19 and 20).
//
// The receiver's page shows the "RX" badge with its picture and the Routing, LEDs and Output
// Gain buttons in its upper 160 pixels, and stacks a nested page (130 high, 7 apart) for each
// of its transmitters of product 105 below: 160, 297 or 434 pixels in all. A transmitter's page
// shows "TX 1" or "TX 2", its picture, its battery and its LEDs, and "Apply" and "Discard"
// while the session lists it among the transmitters whose settings differ from what the
// transmitter reports. "Apply" asks first ("Cancel" or Escape changes nothing, "Continue" or
// Return applies); applying hides both buttons for at least 4000 ms on the page's clock.
// "Discard" takes every listed transmitter's own settings back at once.
//
// The nested pages are built again only when the set of transmitters (type, id, product id)
// changes, so that the session's device signals (the volume scan's among them) leave an open
// confirmation open. A change of the page's device closes only the page's own confirmation.
// Message thread only.
#pragma once

#include "devices/wireless/SkarnRx.h"
#include "devices/wireless/WirelessDevice.h"
#include "platform/Clock.h"
#include "ui/kit/TessivLookAndFeel.h"
#include "ui/wireless/LumoSettingsBase.h"

#include <array>
#include <vector>

class LumoDiskFormatter;

class FennikSettings : public LumoSettingsBase, private juce::Timer
{
public:
    // `clock` times the hold after Apply (the system's steady clock when null).
    FennikSettings(TessivSession& session, sigslot::signal_st<>& diagnosticsRequest,
                   Property_Base<BaseSessionInfo::UID>& currentDevice, LumoDiskFormatter& diskFormatter,
                   Property_Base<bool>& accessible, platform::Clock* clock = nullptr);
    ~FennikSettings() override;

    static constexpr int applyHoldMs = 4000;
    static constexpr int topHeight = 160;
    static constexpr int nestedHeight = 130;
    static constexpr int nestedGap = 7;

    // The alert look of the page and its nested pages: a warning icon over the message on the
    // dark alert background, the buttons 112 wide, "Cancel" in red and "Continue" in blue.
    class LookAndFeel : public TessivLookAndFeel
    {
    public:
        LookAndFeel();
        ~LookAndFeel() override;

        juce::AlertWindow* createAlertWindow(const juce::String& title, const juce::String& message,
                                             const juce::String& button1, const juce::String& button2,
                                             const juce::String& button3, juce::MessageBoxIconType iconType,
                                             int numButtons, juce::Component* associatedComponent) override;
        void drawAlertBox(juce::Graphics&, juce::AlertWindow&, const juce::Rectangle<int>& textArea,
                          juce::TextLayout&) override;
        juce::Array<int> getWidthsForTextButtons(juce::AlertWindow&, const juce::Array<juce::TextButton*>&) override;

        std::unique_ptr<juce::Drawable> alertIcon;
    };

    void OnRoutingChanged(SkarnRx::RoutingType routing);
    void OnOutputGainChanged(WirelessDevice::CoarseGain gain);
    void OnNoiseReductionChanged(WirelessDevice::NoiseReductionMode mode);
    void OnPendingTxThruChanged(std::vector<BaseSessionInfo::UID> pending);
    void OnStorageStateChanged(bool busy);
    void UpdateTxThruPanels();

    void mouseDown(const juce::MouseEvent&) override {}
    void paintOverChildren(juce::Graphics&) override;
    void resized() override;
    void buttonClicked(juce::Button*) override;
    void timerCallback() override;

    // The hold after Apply: whether it still runs on the page's clock.
    bool applyHoldRunning() const;

    LumoDiskFormatter& diskFormatter;
    juce::TextButton applyButton, discardButton;
    SettingsButton routingButton;
    juce::TextEditor routingCaption;
    SettingsButton noiseReductionButton;
    juce::TextEditor noiseReductionCaption;
    SettingsButton outputGainButton;
    juce::TextEditor outputGainCaption;
    juce::String badgeText;
    std::unique_ptr<juce::Drawable> devicePicture;
    std::unique_ptr<FennikSettings> txPage1, txPage2;
    LookAndFeel look;
    // The confirmation Apply opened, while it is open.
    juce::Component::SafePointer<juce::AlertWindow> confirmation;

private:
    struct NestedKey
    {
        BaseSessionInfo::UID uid;
        unsigned short productId = 0;
        bool operator==(const NestedKey& o) const { return uid == o.uid && productId == o.productId; }
    };

    void OnTargetChanging(BaseSessionInfo::UID);
    void OnTargetChanged(BaseSessionInfo::UID);
    void UpdateTxThruPanel(int type, std::unique_ptr<FennikSettings>& slot);
    void ShowApplyConfirmation();
    void ApplyHeightRule();
    std::vector<NestedKey> CurrentTransmitters() const;

    platform::Clock& clock;
    std::int64_t applyHoldStart = 0;
    bool applyHold = false;
    std::vector<NestedKey> builtFor;
    bool nestedBuilt = false;

    sigslot::scoped_connection pendingConnection, registryConnection, routingConnection, noiseReductionConnection,
        outputGainConnection;
    std::vector<sigslot::scoped_connection> lifeConnections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(FennikSettings)
};

// "Split", "Merged" and "Safety" (translated), "TC 1" to "TC 5" for 3 to 7, else empty.
juce::String routingTypeName(SkarnRx::RoutingType routing);

// The routing pictures of the receiver pages: split (two level bars, 36 x 17) and merged (one
// bar, 36 x 12).
std::unique_ptr<juce::Drawable> routingSplitPicture();
std::unique_ptr<juce::Drawable> routingMergedPicture();
