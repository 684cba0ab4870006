// The device model of the large and the compact audio console: sixteen input sources, the
// device on the console's USB host port, ten channels and the equaliser modes, each record kept
// in step with the console tree by its bridge while the console is fully synchronised.
#pragma once

#include "console/ChannelSyncTreeBridge.h"
#include "console/GuiSyncTreeBridge.h"
#include "console/SourceSyncTreeBridge.h"
#include "console/Usb2HostedSyncTreeBridge.h"
#include "console/SyncTreeDevice.h"

#include <array>
#include <memory>

class Bravix : public SyncTreeDevice
{
public:
    Bravix(SyncMultiClient& client, const juce::IPAddress& address, int unused, HidDevices& hid);
    ~Bravix() override;

    void OnSyncActiveChanged(bool synced);

    std::array<InputSourceRecord, 16> inputSources;
    InputSourceRecord usbHostSource;
    std::array<ChannelProcessingRecord, 10> channels;
    GUIInfo gui;

    // The bridges' switches, in the order in which they are switched off and on again: the
    // sixteen sources, channels 0 to 8, the USB-2-hosted source, channel 9, the equaliser modes.
    std::vector<Property_Base<bool>*> bridgeSwitches() const;

private:
    std::array<std::unique_ptr<SourceSyncTreeBridge>, 16> sourceBridges;
    std::unique_ptr<Usb2HostedSyncTreeBridge> usbHostBridge;
    std::array<std::unique_ptr<ChannelSyncTreeBridge>, 10> channelBridges;
    std::unique_ptr<GuiSyncTreeBridge> guiBridge;
    sigslot::scoped_connection syncActiveConnection;
};
