// The pairing panel of one of a receiver's two transmitter slots (index 0 or 1), shown with the
// receiver's page: "TX1:" or "TX2:", what the slot holds (the transmitter's name, its product's
// name, "Not Paired", "Disconnected"), and the action a click on it starts ("Pair", "Pairing..."
// to stop, "Unpair"). A click writes the slot's pairing state of the receiver's record: 1 asks
// for pairing, 0 unpairs or stops a pairing in progress. While the other slot pairs, the action
// cannot be clicked. A small-system receiver (type 15) pairs by itself: its panels read "Not
// Connected" and show no action. The texts are refreshed on every change of either slot's
// state, on the session's device signal and then every 500 ms while the receiver is present. A
// screen reader reads the panel as one button named by its description, whose press is the
// click on the action, while the action can be clicked. Message thread only.
#pragma once

#include "core/Property_Base.h"
#include "devices/wireless/WirelessDevice.h"
#include "session/BaseSessionInfo.h"

#include <juce_gui_basics/juce_gui_basics.h>

class TessivSession;

class WirelessTxPairing : public juce::Component, private juce::Timer
{
public:
    WirelessTxPairing(TessivSession& session, int index);
    ~WirelessTxPairing() override;

    static constexpr int refreshIntervalMs = 500;

    // The receiver the panel shows; the no-device UID while it shows none.
    Property_Base<BaseSessionInfo::UID> target { BaseSessionInfo::noDevice };

    void Update();

    void mouseDown(const juce::MouseEvent&) override;
    // A click on the action: asks for pairing, or unpairs or stops a pairing in progress.
    void Act();
    void paint(juce::Graphics&) override;
    void resized() override;
    void timerCallback() override;

    bool refreshing() const { return isTimerRunning(); }

    TessivSession& session;
    juce::Label slotLabel, statusLabel, actionLabel;
    const int index;
    bool smallSystem = false;

protected:
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

private:
    void OnTargetChanged(BaseSessionInfo::UID);
    void OnDeviceUpdated(BaseSessionInfo::UID);

    sigslot::scoped_connection deviceConnection, slot1Connection, slot2Connection, targetConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(WirelessTxPairing)
};

// The product name the pairing panel shows for a transmitter of `productId` whose name is
// empty or its product's default ("Skarn", "Pirra", "Talvo"); empty for products it does not
// name.
juce::String pairingProductName(unsigned short productId);
