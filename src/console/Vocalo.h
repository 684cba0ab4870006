// The device model of the streaming console: presentation settings, emergency mute, the
// transmitter in radio slot 0, and six input sources and six channels kept in step with the
// console tree. All of its wiring to the tree exists only while the console is fully
// synchronised.
#pragma once

#include "console/ChannelSyncTreeBridge.h"
#include "console/GuiSyncTreeBridge.h"
#include "console/SourceSyncTreeBridge.h"
#include "console/SyncTreeDevice.h"

#include <array>
#include <memory>

class Vocalo : public SyncTreeDevice,
               private SyncPropertyBase<bool>::Listener,
               private SyncPropertyBase<SvSyncTypes::MiscSystem::PresenterSoftwareType>::Listener,
               private SyncPropertyBase<WirelessMicrophoneType>::Listener,
               private SyncPropertyBase<WirelessDevice::TrimoraMode>::Listener
{
public:
    // Which console input source each element of `inputSources` stands for.
    static constexpr std::array<int, 6> sourceIndices { 0, 1, 2, 11, 8, 9 };

    Vocalo(SyncMultiClient& client, const juce::IPAddress& address, int unused, HidDevices& hid);
    ~Vocalo() override;

    void OnFullSyncChanged(bool full);

    Property_Base<bool> presenterMode { false };
    Property_Base<SvSyncTypes::MiscSystem::PresenterSoftwareType> presenterSoftware {};
    Property_Base<bool> emergencyMuteActive { false };
    // The kind of transmitter in radio slot 0; -1 while none is connected.
    Property_Base<WirelessMicrophoneType> microphoneType { static_cast<WirelessMicrophoneType>(-1) };
    Property_Base<WirelessDevice::TrimoraMode> trimoraMode { static_cast<WirelessDevice::TrimoraMode>(2) };
    Property_Base<bool> txPad { false };
    std::array<InputSourceRecord, 6> inputSources;
    std::array<ChannelProcessingRecord, 6> channels;
    VocaloRecord mixRecord;
    GUIInfo gui;

    SyncProperty<bool> syncPresenterMode;
    SyncProperty<SvSyncTypes::MiscSystem::PresenterSoftwareType> syncPresenterSoftware;
    SyncProperty<bool> syncEmergencyMuteActive;
    SvSyncTypes::RadioTransmitter radio;

    // The bridges' switches, in the order in which they are switched off and on again: the six
    // sources, the six channels, the equaliser modes.
    std::vector<Property_Base<bool>*> bridgeSwitches() const;

private:
    void valueChanged(SyncPropertyBase<bool>& p) override;
    void valueChanged(SyncPropertyBase<SvSyncTypes::MiscSystem::PresenterSoftwareType>& p) override;
    void valueChanged(SyncPropertyBase<WirelessMicrophoneType>& p) override;
    void valueChanged(SyncPropertyBase<WirelessDevice::TrimoraMode>& p) override;
    void applyMicrophoneTypeRule();
    void listenToTree(bool on);

    std::array<std::unique_ptr<SourceSyncTreeBridge>, 6> sourceBridges;
    std::array<std::unique_ptr<ChannelSyncTreeBridge>, 6> channelBridges;
    std::unique_ptr<GuiSyncTreeBridge> guiBridge;
    sigslot::scoped_connection fullSyncConnection;
    std::array<sigslot::scoped_connection, 5> slotConnections;
};
