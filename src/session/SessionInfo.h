// What the session knows of one present device: every value a page shows or edits for it, as
// observable properties. Each of the session's registry entries holds one record; when a device
// arrives, the session links the fields its family uses to the device model (most of them both
// ways), and pages bind to the record, never to the model. A family uses only its own parts;
// every other field keeps its default for the life of the entry.
//
// The session builds its 32 records in place, once, before anything binds to them; from then on
// a record stays where it is, and references to its members are valid for the session's life.
// A record built elsewhere may be moved while nothing listens to it. A move goes member by
// member: a property takes the value over (a text or a list is taken, leaving the other empty;
// other values are copied) but none of its listeners, a plain signal takes its slots and blocked
// flag along, a kept connection its link, a plain text is taken and other plain members are
// copied. Whatever listened to the other record's properties therefore binds again to the new
// one. Records are never copied. Message thread only: every property has no lock.
#pragma once

#include "console/ConsoleTypes.h"
#include "console/DeviceViews.h"
#include "core/Property_Base.h"
#include "devices/usb/Quillo.h"
#include "devices/wireless/MassStorageState.h"
#include "devices/wireless/SkarnRx.h"
#include "devices/wireless/WirelessDevice.h"
#include "devices/wireless/WirelessGainPresets.h"
#include "devices/wireless/WirelessTxDevice.h"
#include "session/BaseSessionInfo.h"
#include "session/ConsoleRecords.h"
#include "videoconsole/discovery/DiscoveredDevice.h"
#include "videoconsole/model/CambrelInfo.h"

#include <juce_core/juce_core.h>

#include <array>

// Removes every slot of both signals of a property: the session calls it on its side of a link
// when an entry is torn down, so that the pages bound to the field are dropped as well.
template <typename A, typename B>
void disconnectAllSlots(Property_Base<A, B>& property)
{
    property.changed.disconnect_all();
    property.changing.disconnect_all();
}

// The settings of a wireless receiver or transmitter (types 5 to 8, 10 to 18) or of a
// transmitter reached through a receiver (19, 20).
struct WirelessInfo
{
    // Device command 0; one way from the model; the device tile's battery indicator.
    Property_Base<unsigned char> batteryLevel { 0 };
    // Device command 1: seconds since 1970 shifted by the local offset from UTC, written into the
    // device when the entry is bound.
    Property_Base<unsigned int> deviceClock { 0 };
    Property_Base<unsigned char> backLight { 0 };
    // Receiver output gain (receiver command 5).
    Property_Base<WirelessDevice::OutputGainMode> outputGainMode { WirelessDevice::OutputGainMode(0) };
    Property_Base<WirelessDevice::CoarseGain> coarseGain { WirelessDevice::CoarseGain(0) };
    Property_Base<WirelessDevice::OutputFineGain> outputFineGain { WirelessDevice::OutputFineGain(0) };
    Property_Base<WirelessDevice::OutputPresetGain> outputPresetGain { WirelessDevice::OutputPresetGain(0) };
    // The camera gain presets: ten of {unused, step 10, no name, no description} until the
    // receiver says otherwise.
    Property_Base<WirelessGainPresets::GainPresetArray> gainPresets;
    // Receiver command 6; the receiver pages show it as On or Off.
    Property_Base<unsigned char> receiverOption { 0 };
    Property_Base<unsigned char> safetyChannel { 0 };
    // Transmitter command 6; the model forces it to 1 when recordingMode becomes 1 or 3.
    Property_Base<unsigned char> transmitterOption { 0 };
    Property_Base<WirelessDevice::LEDsBrightnessType> ledsBrightness { WirelessDevice::LEDsBrightnessType(223) };
    Property_Base<unsigned char> lavGain { 0 };
    // Transmitter command 7: the device tile sets it on a click and clears it 1100 ms later.
    Property_Base<bool> identify { false };
    // Written by the session and the storage pages.
    Property_Base<MassStorageState> massStorageState { MassStorageState::idle };
    // The mounted volume of the transmitter's recordings storage.
    Property_Base<juce::String> storageVolume;
    // Set when massStorageState becomes requested; cleared once the enter-storage command is sent
    // or the state returns to idle or ended.
    bool massStorageCommandPending = false;
    // Automatic gain mode and its level.
    Property_Base<WirelessDevice::TrimoraMode> trimoraMode { WirelessDevice::TrimoraMode(2) };
    Property_Base<unsigned char> trimoraLevel { 20 };
    Property_Base<unsigned char> pairingOption { 0 };
    // The USB product id of the transmitter behind a receiver.
    Property_Base<unsigned short> transmitterProductId { 0 };
    // Transmitter slot 1 and 2.
    std::array<Property_Base<WirelessDevice::PairingState>, 2> pairingState;
    // Both slots paired, or the one slot of a receiver that serves a single transmitter.
    Property_Base<bool> pairingComplete { true };
    // Each change of the model's value is sent as command 89 (set) or 78 (clear).
    Property_Base<bool> updateFlag { false };
    Property_Base<WirelessDevice::ButtonModeType> buttonMode { WirelessDevice::ButtonModeType(0) };
    Property_Base<WirelessTxDevice::RecordingModeType> recordingMode { WirelessTxDevice::RecordingModeType(0) };
    Property_Base<SkarnRx::RoutingType> routing { SkarnRx::RoutingType(0) };
    // The receiver base's second and first integer setting, in that order.
    Property_Base<int> rxBaseValue1 { 0 };
    Property_Base<int> rxBaseValue2 { 0 };
    // Timecode of the professional receiver (commands 39 and 40).
    Property_Base<bool> timecodeEnabled { false };
    Property_Base<SkarnRx::FrameRate> frameRate { SkarnRx::FrameRate(0) };
    Property_Base<bool> timecodeRealTime { false };
    Property_Base<unsigned int> timecodeValue { 0 };
    Property_Base<unsigned char> timecodeFlags { 0 };
    // Sent as one byte with command 36.
    Property_Base<bool> receiverSwitch36 { false };
    // The device sits in its charging case; it then gets no enter-storage command.
    Property_Base<bool> chargeCasePresent { false };
    // The case's identifier as "%08X"; empty out of a case or for the value 0.
    Property_Base<juce::String> chargeCaseId;
    // One way from the model: the device has reported its case flag since it arrived. Until
    // then `chargeCasePresent` false says nothing about where the device is.
    Property_Base<bool> chargeCaseReported { false };
    Property_Base<bool> dropoutEnabled { true };
    Property_Base<bool> timeoutEnabled { false };
    Property_Base<bool> talvoLockMute { false };
    Property_Base<WirelessDevice::NoiseReductionMode> noiseReduction { WirelessDevice::NoiseReductionMode(0) };
    // A page asks the professional receiver to reset its timecode to zero; the binding forwards
    // it to the model and keeps that one connection here.
    sigslot::signal_st<> timecodeResetRequest;
    sigslot::scoped_connection timecodeResetLink;
};

// The per-model records of the USB microphones. The model flags mirror the model's bool
// settings in their order.
struct QuilloInfo
{
    Property_Base<Quillo::ChannelModeType> channelMode { Quillo::ChannelModeType(0) };
};

struct OptrelInfo
{
    Property_Base<bool> modelFlag1 { false };
    Property_Base<bool> modelFlag2 { false };
    // Set by a click on the device tile, cleared 1100 ms later.
    Property_Base<bool> identify { false };
};

struct PlexoInfo
{
    Property_Base<bool> modelFlag1 { false };
    Property_Base<bool> modelFlag2 { false };
};

struct OrvinSessionInfo
{
    Property_Base<bool> modelFlag1 { false };
    Property_Base<bool> modelFlag2 { false };
    // Forwarded to the model's own request signal; the forwarding connection is kept here.
    sigslot::signal_st<> requestSignal;
    sigslot::scoped_connection requestLink;
};

struct CaskoUsbInfo
{
    Property_Base<bool> modelFlag1 { false };
    Property_Base<bool> modelFlag2 { false };
};

struct FeldoInfo
{
    Property_Base<bool> modelFlag1 { false };
};

// What every audio console (types 1 to 3) and a console volume found alone (type 4) share; each
// field mirrors the console model's member of the same name.
struct ConsoleCommonInfo
{
    // A request to run the console link.
    Property_Base<bool> commsActive { false };
    // A full copy of the console's state has arrived; false again when the link stops.
    Property_Base<bool> fullSync { false };
    // Why the link stopped without a full copy (the console stopped answering); empty otherwise.
    Property_Base<juce::String> syncFailure;
    // Set by the session's volume scan when it finds the console's storage.
    Property_Base<TransferModeType> transferMode { TransferModeType::none };
    // The mount path of the console's storage volume.
    Property_Base<juce::String> storageVolume;
    Property_Base<OutputMultiModeType> outputMultiMode { OutputMultiModeType(0) };
    // The USB product id of the device on the console's USB host port.
    Property_Base<int> usbHostOnUsb2 { 0 };
    // A console volume present without its console (type 4): its path, written by the volume
    // scan and cleared when the volume goes.
    Property_Base<juce::String> storageVolumePath;
};

// The large and compact console (types 1 and 2).
struct BravixInfo
{
    std::array<InputSourceRecord, 16> inputSources;
    // The device on the console's USB host port (bridged as source 9).
    InputSourceRecord usbHostSource;
    std::array<ChannelProcessingRecord, 10> channels;
    GUIInfo gui;
};

// The streaming console (type 3).
struct VocaloInfo
{
    Property_Base<bool> presenterMode { false };
    Property_Base<SvSyncTypes::MiscSystem::PresenterSoftwareType> presenterSoftware {
        SvSyncTypes::MiscSystem::PresenterSoftwareType(0)
    };
    Property_Base<bool> emergencyMuteActive { false };
    // -1 while no transmitter is connected.
    Property_Base<WirelessMicrophoneType> microphoneType { WirelessMicrophoneType(-1) };
    Property_Base<WirelessDevice::TrimoraMode> trimoraMode { WirelessDevice::TrimoraMode(2) };
    // The pad setting of the console's first wireless transmitter.
    Property_Base<bool> txPad { false };
    // Carried with its defaults; nothing links or writes it.
    VocaloRecord mixRecord;
    std::array<InputSourceRecord, 6> inputSources;
    std::array<ChannelProcessingRecord, 6> channels;
    GUIInfo gui;
};

// The video console (type 29).
struct CambrelSessionInfo
{
    // The session's copy of the console's whole state, linked member by member to the console
    // object's copy.
    CambrelInfo cambrel;
    // From discovery.
    Property_Base<juce::String> swVersion;
    // Dotted IPv4 address.
    Property_Base<juce::String> address;
    Property_Base<CambrelTransportType> transportType { CambrelTransportType::other };
    Property_Base<CambrelInfo::Model> model { CambrelInfo::Model::unknown };
    // A page asks the console object to open or close its control link.
    sigslot::signal_st<> requestConnect;
    sigslot::signal_st<> requestDisconnect;
    // Forwarded from the console object: the console answered, or the link failed (with why).
    sigslot::signal_st<> connectionEstablished;
    sigslot::signal_st<juce::String> connectionFailed;
    // One way from the console object.
    Property_Base<bool> linkConnected { false };
};

// One registry entry's record: the identity and microphone part, the wireless part, then the
// parts of the other families.
struct SessionInfo : BaseSessionInfo, WirelessInfo
{
    SessionInfo() = default;
    SessionInfo(const SessionInfo&) = delete;
    SessionInfo& operator=(const SessionInfo&) = delete;
    SessionInfo(SessionInfo&&) = default;

    QuilloInfo quilloInfo;               // 21
    OptrelInfo optrelInfo;               // 22
    PlexoInfo kovraInfo;                 // 25
    PlexoInfo hobraInfo;                 // 26
    PlexoInfo jintoInfo;                 // 23
    OrvinSessionInfo orvinInfo;          // 24
    CaskoUsbInfo caskoUsbInfo;           // 27
    FeldoInfo feldoInfo;                 // 28
    ConsoleCommonInfo consoleCommon;     // 1 to 4
    BravixInfo bravixInfo;               // 1, 2
    VocaloInfo vocaloInfo;               // 3
    CambrelSessionInfo cambrelInfo;      // 29
};
