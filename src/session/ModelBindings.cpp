#include "session/ModelBindings.h"

#include "console/Bravix.h"
#include "console/SyncTreeDevice.h"
#include "console/Vocalo.h"
#include "devices/usb/CaskoUsb.h"
#include "devices/usb/FeldoFifthGen.h"
#include "devices/usb/Optrel.h"
#include "devices/usb/Orvin.h"
#include "devices/usb/Plexo.h"
#include "devices/usb/Quillo.h"
#include "devices/wireless/CinvarRx.h"
#include "devices/wireless/CinvarTx.h"
#include "devices/wireless/DovraRx.h"
#include "devices/wireless/DovraTx.h"
#include "devices/wireless/FennikRx.h"
#include "devices/wireless/FennikTx.h"
#include "devices/wireless/LumoRx.h"
#include "devices/wireless/LumoTx.h"
#include "devices/wireless/SkarnRx.h"
#include "devices/wireless/SkarnTx.h"
#include "devices/wireless/Talvo.h"
#include "devices/wireless/WirelessRxDevice.h"
#include "devices/wireless/WirelessTxThruDevice.h"
#include "videoconsole/model/PropertyLinks.h"

#include <algorithm>

namespace {

using UID = BaseSessionInfo::UID;

// The session field takes the model's value and then follows it one way.
template <typename T>
void mirror(Property_Base<T>& model, Property_Base<T>& field)
{
    field.set(model.get());
    model.changed.template connect_silently<&Property_Base<T>::setAlways>(&field);
}

template <typename T>
void unmirror(Property_Base<T>& model, Property_Base<T>& field)
{
    model.changed.template disconnect<&Property_Base<T>::setAlways>(&field);
}

// The link from a leading property to its follower (set, or followSet for NaN-safe values).
template <typename T>
void dropForward(Property_Base<T>& leader, Property_Base<T>& follower)
{
    leader.changed.template disconnect<&Property_Base<T>::set>(&follower);
}

template <typename T>
void dropForward(NanSafeProperty<T>& leader, NanSafeProperty<T>& follower)
{
    leader.changed.template disconnect<&NanSafeProperty<T>::followSet>(&follower);
}

// The link back from a follower to its leader (setAlways).
template <typename T>
void dropBack(Property_Base<T>& follower, Property_Base<T>& leader)
{
    follower.changed.template disconnect<&Property_Base<T>::setAlways>(&leader);
}

// Unlinks: the link on the model's side, then the session field's slot lists (both signals for
// the wireless parts, the change signal for the others), which also removes the link on its side.
template <typename P>
void unlinkWireless(P& model, P& field)
{
    dropForward(model, field);
    disconnectAllSlots(field);
}

template <typename T>
void unmirrorWireless(Property_Base<T>& model, Property_Base<T>& field)
{
    unmirror(model, field);
    disconnectAllSlots(field);
}

template <typename P>
void unlinkModelFirst(P& model, P& field)
{
    dropForward(model, field);
    field.changed.disconnect_all();
}

template <typename P>
void unlinkSessionFirst(P& field, P& model)
{
    dropBack(model, field);
    field.changed.disconnect_all();
}

// Forwards `from` to `to` through the one connection kept in `link`; an earlier one is dropped.
void forwardRequest(sigslot::signal_st<>& from, sigslot::signal_st<>& to, sigslot::scoped_connection& link)
{
    link.disconnect();
    link = from.connect([&to] { to(); });
}

bool recordingForcesOption(WirelessTxDevice::RecordingModeType mode)
{
    return mode == WirelessTxDevice::RecordingModeType::always || mode == WirelessTxDevice::RecordingModeType::manual;
}

void applyRecordingRule(SessionInfo& info)
{
    if (recordingForcesOption(info.recordingMode.get()))
        info.transmitterOption.set(1);
}

bool isProfessionalTransmitter(unsigned short productId)
{
    return productId == 86 || productId == 95 || productId == 99;
}

bool isSecondGenerationTransmitter(unsigned short productId)
{
    return productId == 30 || productId == 41 || productId == 45;
}

//==============================================================================
// Console channels

void chainInputSourceCommon(InputSourceRecord& field, InputSourceRecord& model)
{
    chain(model.level, field.level);
    chain(model.power, field.power);
}

template <bool withPhaseFlip>
void chainInputSource(InputSourceRecord& model, InputSourceRecord& field)
{
    chainInputSourceCommon(field, model);
    if constexpr (withPhaseFlip)
        chain(model.phaseFlip, field.phaseFlip);
    chain(model.microphoneType, field.microphoneType);
    chain(model.microphoneGain, field.microphoneGain);
    chain(model.instrumentGain, field.instrumentGain);
    chain(model.hostedValue, field.hostedValue);
}

template <bool withPhaseFlip>
void unchainInputSource(InputSourceRecord& model, InputSourceRecord& field)
{
    unlinkModelFirst(model.level, field.level);
    unlinkModelFirst(model.power, field.power);
    if constexpr (withPhaseFlip)
        unlinkModelFirst(model.phaseFlip, field.phaseFlip);
    unlinkModelFirst(model.microphoneType, field.microphoneType);
    unlinkModelFirst(model.microphoneGain, field.microphoneGain);
    unlinkModelFirst(model.instrumentGain, field.instrumentGain);
    unlinkModelFirst(model.hostedValue, field.hostedValue);
}

void chainDspSessionFirst(DepthSparklePunchInfo& field, DepthSparklePunchInfo& model)
{
    chain(field.depth, model.depth);
    chain(field.sparkle, model.sparkle);
    chain(field.punch, model.punch);
    chain(field.advanced, model.advanced);
    chain(field.processing, model.processing);
}

void unchainDspSessionFirst(DepthSparklePunchInfo& field, DepthSparklePunchInfo& model)
{
    unlinkSessionFirst(field.depth, model.depth);
    unlinkSessionFirst(field.sparkle, model.sparkle);
    unlinkSessionFirst(field.punch, model.punch);
    unlinkSessionFirst(field.advanced, model.advanced);
    unlinkSessionFirst(field.processing, model.processing);
}

// The equaliser, de-esser and pan, model first.
void chainChannelTail(ChannelProcessingRecord& model, ChannelProcessingRecord& field)
{
    chainEq(model.eq, field.eq);
    auto &md = model.deesser, &fd = field.deesser;
    chain(md.on, fd.on);
    chain(md.threshold, fd.threshold);
    chain(md.ratio, fd.ratio);
    chain(md.attack, fd.attack);
    chain(md.release, fd.release);
    chain(md.gain, fd.gain);
    chain(md.frequency, fd.frequency);
    chain(model.pan.panOn, field.pan.panOn);
    chain(model.pan.pan, field.pan.pan);
    chain(model.pan.panLeft, field.pan.panLeft);
    chain(model.pan.panRight, field.pan.panRight);
}

void unchainChannelTail(ChannelProcessingRecord& model, ChannelProcessingRecord& field)
{
    unchainEq(model.eq, field.eq);
    auto &md = model.deesser, &fd = field.deesser;
    unlinkModelFirst(md.on, fd.on);
    unlinkModelFirst(md.threshold, fd.threshold);
    unlinkModelFirst(md.ratio, fd.ratio);
    unlinkModelFirst(md.attack, fd.attack);
    unlinkModelFirst(md.release, fd.release);
    unlinkModelFirst(md.gain, fd.gain);
    unlinkModelFirst(md.frequency, fd.frequency);
    unlinkModelFirst(model.pan.panOn, field.pan.panOn);
    unlinkModelFirst(model.pan.pan, field.pan.pan);
    unlinkModelFirst(model.pan.panLeft, field.pan.panLeft);
    unlinkModelFirst(model.pan.panRight, field.pan.panRight);
}

// Channels 1 to 9 of the large console and every channel of the streaming console: the voice
// knobs and the processing blocks come from the session, the high-pass filter without its two
// range switches.
void chainLeadingChannel(ChannelProcessingRecord& model, ChannelProcessingRecord& field)
{
    chainDspSessionFirst(field.dsp, model.dsp);
    ChainSorvikFx(model.fx, field.fx);
    chain(model.hpf.on, field.hpf.on);
    chain(model.hpf.frequency, field.hpf.frequency);
    chain(model.hpf.slope, field.hpf.slope);
    chainChannelTail(model, field);
}

void unchainLeadingChannel(ChannelProcessingRecord& model, ChannelProcessingRecord& field)
{
    unchainDspSessionFirst(field.dsp, model.dsp);
    unlinkSessionFirst(field.fx.compressor, model.fx.compressor);
    unlinkSessionFirst(field.fx.noiseGate, model.fx.noiseGate);
    unlinkSessionFirst(field.fx.exciter, model.fx.exciter);
    unlinkSessionFirst(field.fx.bassEnhancer, model.fx.bassEnhancer);
    model.fx.requestLink.disconnect();
    unlinkModelFirst(model.hpf.on, field.hpf.on);
    unlinkModelFirst(model.hpf.frequency, field.hpf.frequency);
    unlinkModelFirst(model.hpf.slope, field.hpf.slope);
    unchainChannelTail(model, field);
}

// The large console's tenth channel: the processing blocks come from the model, the whole
// high-pass filter is linked, the voice knobs last and from the session.
void chainLastChannel(ChannelProcessingRecord& model, ChannelProcessingRecord& field)
{
    chain(model.fx.noiseGate, field.fx.noiseGate);
    chain(model.fx.compressor, field.fx.compressor);
    chain(model.fx.exciter, field.fx.exciter);
    chain(model.fx.bassEnhancer, field.fx.bassEnhancer);
    chain(model.hpf.on, field.hpf.on);
    chain(model.hpf.frequency, field.hpf.frequency);
    chain(model.hpf.slope, field.hpf.slope);
    chain(model.hpf.lowerOn, field.hpf.lowerOn);
    chain(model.hpf.higherOn, field.hpf.higherOn);
    chainChannelTail(model, field);
    chainDspSessionFirst(field.dsp, model.dsp);
}

void unchainLastChannel(ChannelProcessingRecord& model, ChannelProcessingRecord& field)
{
    unlinkModelFirst(model.fx.noiseGate, field.fx.noiseGate);
    unlinkModelFirst(model.fx.compressor, field.fx.compressor);
    unlinkModelFirst(model.fx.exciter, field.fx.exciter);
    unlinkModelFirst(model.fx.bassEnhancer, field.fx.bassEnhancer);
    unlinkModelFirst(model.hpf.on, field.hpf.on);
    unlinkModelFirst(model.hpf.frequency, field.hpf.frequency);
    unlinkModelFirst(model.hpf.slope, field.hpf.slope);
    unlinkModelFirst(model.hpf.lowerOn, field.hpf.lowerOn);
    unlinkModelFirst(model.hpf.higherOn, field.hpf.higherOn);
    unchainChannelTail(model, field);
    unchainDspSessionFirst(field.dsp, model.dsp);
}

void chainGui(GUIInfo& model, GUIInfo& field)
{
    chain(model.eqParamModeHigh, field.eqParamModeHigh);
    chain(model.eqParamModeMid, field.eqParamModeMid);
    chain(model.eqParamModeLow, field.eqParamModeLow);
}

void unchainGui(GUIInfo& model, GUIInfo& field)
{
    unlinkModelFirst(model.eqParamModeHigh, field.eqParamModeHigh);
    unlinkModelFirst(model.eqParamModeMid, field.eqParamModeMid);
    unlinkModelFirst(model.eqParamModeLow, field.eqParamModeLow);
}

} // namespace

//==============================================================================

void chainEq(EQInfo& a, EQInfo& b)
{
    chain(a.on, b.on);
    chain(a.lowOn, b.lowOn);
    chain(a.lowShelf, b.lowShelf);
    chain(a.lowGain, b.lowGain);
    chain(a.lowQ, b.lowQ);
    chain(a.midOn, b.midOn);
    chain(a.midBell, b.midBell);
    chain(a.midGain, b.midGain);
    chain(a.midQ, b.midQ);
    chain(a.highOn, b.highOn);
    chain(a.highBell, b.highBell);
    chain(a.highGain, b.highGain);
    chain(a.highQ, b.highQ);
}

void unchainEq(EQInfo& a, EQInfo& b)
{
    unlinkModelFirst(a.on, b.on);
    unlinkModelFirst(a.lowOn, b.lowOn);
    unlinkModelFirst(a.lowShelf, b.lowShelf);
    unlinkModelFirst(a.lowGain, b.lowGain);
    unlinkModelFirst(a.lowQ, b.lowQ);
    unlinkModelFirst(a.midOn, b.midOn);
    unlinkModelFirst(a.midBell, b.midBell);
    unlinkModelFirst(a.midGain, b.midGain);
    unlinkModelFirst(a.midQ, b.midQ);
    unlinkModelFirst(a.highOn, b.highOn);
    unlinkModelFirst(a.highBell, b.highBell);
    unlinkModelFirst(a.highGain, b.highGain);
    unlinkModelFirst(a.highQ, b.highQ);
}

//==============================================================================
// Wireless models

void ChainWirelessDevice(SessionInfo& info, WirelessDevice& model)
{
    mirror(model.batteryLevel, info.batteryLevel);
    chain(model.deviceTime, info.deviceClock);
    chain(model.name, info.name);
    chain(model.powerFlag, info.updateFlag);
}

static void UnchainWirelessDevice(SessionInfo& info, WirelessDevice& model)
{
    unmirrorWireless(model.batteryLevel, info.batteryLevel);
    unlinkWireless(model.deviceTime, info.deviceClock);
    unlinkWireless(model.name, info.name);
    unlinkWireless(model.powerFlag, info.updateFlag);
}

void ChainWirelessRx(SessionInfo& info, WirelessRxDevice& model)
{
    chain(model.outputGainMode, info.outputGainMode);
    chain(model.outputCoarseGain, info.coarseGain);
    chain(model.outputFineGain, info.outputFineGain);
    chain(model.outputPresetGain, info.outputPresetGain);
    chain(model.receiverMode, info.receiverOption);
}

void UnchainWirelessRx(SessionInfo& info, WirelessRxDevice& model)
{
    UnchainWirelessDevice(info, model);
    unlinkWireless(model.outputGainMode, info.outputGainMode);
    unlinkWireless(model.outputCoarseGain, info.coarseGain);
    unlinkWireless(model.outputFineGain, info.outputFineGain);
    unlinkWireless(model.outputPresetGain, info.outputPresetGain);
    unlinkWireless(model.receiverMode, info.receiverOption);
}

void ChainWirelessTx(SessionInfo& info, WirelessTxDevice& model)
{
    chain(model.recordingFormat, info.transmitterOption);
    chain(model.commandSevenFlag, info.identify);
}

void UnchainWirelessTx(SessionInfo& info, WirelessTxDevice& model)
{
    UnchainWirelessDevice(info, model);
    unlinkWireless(model.recordingFormat, info.transmitterOption);
    unlinkWireless(model.commandSevenFlag, info.identify);
    // The factory's storage slots.
    disconnectAllSlots(info.massStorageState);
    disconnectAllSlots(info.storageVolume);
}

void ChainWirelessRecMode(SessionInfo& info, WirelessRecMode& model)
{
    info.recordingMode.changed.connect([&info](WirelessTxDevice::RecordingModeType) { applyRecordingRule(info); });
    info.transmitterOption.changed.connect([&info](unsigned char) { applyRecordingRule(info); });
    chain(model.recordingMode, info.recordingMode);
}

static void UnchainWirelessRecMode(SessionInfo& info, WirelessRecMode& model)
{
    // The rule slots go with the emptied slot lists.
    unlinkWireless(model.recordingMode, info.recordingMode);
    disconnectAllSlots(info.transmitterOption);
}

void ChainLumoRx(SessionInfo& info, LumoRx& model)
{
    ChainWirelessDevice(info, model);
    ChainWirelessRx(info, model);
    chain(model.buttonMode, info.buttonMode);
    chain(model.backLight, info.backLight);
    chain(model.safetyChannel, info.safetyChannel);
    chain(model.presets, info.gainPresets);
}

void UnchainLumoRx(SessionInfo& info, LumoRx& model)
{
    UnchainWirelessRx(info, model);
    unlinkWireless(model.buttonMode, info.buttonMode);
    unlinkWireless(model.backLight, info.backLight);
    unlinkWireless(model.safetyChannel, info.safetyChannel);
    unlinkWireless(model.presets, info.gainPresets);
}

void ChainDovraRx(SessionInfo& info, DovraRx& model)
{
    ChainWirelessDevice(info, model);
    ChainWirelessRx(info, model);
    chain(model.trimoraMode, info.trimoraMode);
    chain(model.trimoraLevel, info.trimoraLevel);
    chain(model.ledsBrightness, info.ledsBrightness);
    chain(model.pairingState1, info.pairingState[0]);
    chain(model.pairingState2, info.pairingState[1]);
    // The receiver's one-transmitter switch, and what it and the pairing states allow.
    chain(model.receiverMic, info.pairingOption);
    chain(model.receiverMicAvailable, info.pairingComplete);
}

void UnchainDovraRx(SessionInfo& info, DovraRx& model)
{
    UnchainWirelessRx(info, model);
    unlinkWireless(model.trimoraMode, info.trimoraMode);
    unlinkWireless(model.trimoraLevel, info.trimoraLevel);
    unlinkWireless(model.ledsBrightness, info.ledsBrightness);
    unlinkWireless(model.pairingState1, info.pairingState[0]);
    unlinkWireless(model.pairingState2, info.pairingState[1]);
    unlinkWireless(model.receiverMic, info.pairingOption);
    unlinkWireless(model.receiverMicAvailable, info.pairingComplete);
}

void ChainSkarnRx(SessionInfo& info, SkarnRx& model)
{
    ChainWirelessDevice(info, model);
    ChainWirelessRx(info, model);
    chain(model.pairingState1, info.pairingState[0]);
    chain(model.pairingState2, info.pairingState[1]);
    chain(model.backLight, info.backLight);
    chain(model.trimoraMode, info.trimoraMode);
    chain(model.trimoraLevel, info.trimoraLevel);
    chain(model.inChargeCase, info.chargeCasePresent);
    chain(model.chargeCaseId, info.chargeCaseId);
    chain(model.buttonMode, info.buttonMode);
    chain(model.routing, info.routing);
    chain(model.outputHeadsetGain, info.rxBaseValue1);
    chain(model.outputHeadphoneGain, info.rxBaseValue2);
    chain(model.timecodeEnabled, info.timecodeEnabled);
    chain(model.frameRate, info.frameRate);
    chain(model.timecodeRealTime, info.timecodeRealTime);
    chain(model.timecodeValue, info.timecodeValue);
    chain(model.timecodeFlags, info.timecodeFlags);
    chain(model.commandThirtySixFlag, info.receiverSwitch36);
    forwardRequest(info.timecodeResetRequest, model.timecodeReset, info.timecodeResetLink);
    chain(model.presets, info.gainPresets);
}

void UnchainSkarnRx(SessionInfo& info, SkarnRx& model)
{
    UnchainWirelessRx(info, model);
    unlinkWireless(model.pairingState1, info.pairingState[0]);
    unlinkWireless(model.pairingState2, info.pairingState[1]);
    unlinkWireless(model.backLight, info.backLight);
    unlinkWireless(model.trimoraMode, info.trimoraMode);
    unlinkWireless(model.trimoraLevel, info.trimoraLevel);
    unlinkWireless(model.inChargeCase, info.chargeCasePresent);
    unlinkWireless(model.chargeCaseId, info.chargeCaseId);
    unlinkWireless(model.buttonMode, info.buttonMode);
    unlinkWireless(model.routing, info.routing);
    unlinkWireless(model.outputHeadsetGain, info.rxBaseValue1);
    unlinkWireless(model.outputHeadphoneGain, info.rxBaseValue2);
    unlinkWireless(model.timecodeEnabled, info.timecodeEnabled);
    unlinkWireless(model.frameRate, info.frameRate);
    unlinkWireless(model.timecodeRealTime, info.timecodeRealTime);
    unlinkWireless(model.timecodeValue, info.timecodeValue);
    unlinkWireless(model.timecodeFlags, info.timecodeFlags);
    unlinkWireless(model.commandThirtySixFlag, info.receiverSwitch36);
    info.timecodeResetLink.disconnect();
    unlinkWireless(model.presets, info.gainPresets);
}

void ChainFennikRx(SessionInfo& info, FennikRx& model)
{
    ChainWirelessDevice(info, model);
    ChainWirelessRx(info, model);
    chain(model.pairingState1, info.pairingState[0]);
    chain(model.pairingState2, info.pairingState[1]);
    chain(model.ledsBrightness, info.ledsBrightness);
    chain(model.routing, info.routing);
    // The receiver's own coarse gain as well: a page's write reaches both.
    chain(model.coarseGain, info.coarseGain);
}

void UnchainFennikRx(SessionInfo& info, FennikRx& model)
{
    unchain(model.coarseGain, info.coarseGain);
    UnchainWirelessRx(info, model);
    unlinkWireless(model.pairingState1, info.pairingState[0]);
    unlinkWireless(model.pairingState2, info.pairingState[1]);
    unlinkWireless(model.ledsBrightness, info.ledsBrightness);
    unlinkWireless(model.routing, info.routing);
}

void ChainCinvarRx(SessionInfo& info, WirelessRxDevice& model)
{
    ChainWirelessDevice(info, model);
    ChainWirelessRx(info, model);
}

void ChainLumoTx(SessionInfo& info, LumoTx& model)
{
    ChainWirelessDevice(info, model);
    ChainWirelessTx(info, model);
    ChainWirelessRecMode(info, model);
    chain(model.buttonMode, info.buttonMode);
    chain(model.lavGain, info.lavGain);
    chain(model.ledsBrightness, info.ledsBrightness);
}

void UnchainLumoTx(SessionInfo& info, LumoTx& model)
{
    UnchainWirelessTx(info, model);
    UnchainWirelessRecMode(info, model);
    unlinkWireless(model.buttonMode, info.buttonMode);
    unlinkWireless(model.lavGain, info.lavGain);
    unlinkWireless(model.ledsBrightness, info.ledsBrightness);
}

void ChainDovraTx(SessionInfo& info, DovraTx& model)
{
    ChainWirelessDevice(info, model);
    ChainWirelessTx(info, model);
    chain(model.trimoraMode, info.trimoraMode);
    chain(model.trimoraLevel, info.trimoraLevel);
    chain(model.ledsBrightness, info.ledsBrightness);
}

void UnchainDovraTx(SessionInfo& info, DovraTx& model)
{
    UnchainWirelessTx(info, model);
    unlinkWireless(model.trimoraMode, info.trimoraMode);
    unlinkWireless(model.trimoraLevel, info.trimoraLevel);
    unlinkWireless(model.ledsBrightness, info.ledsBrightness);
}

void ChainSkarnTx(SessionInfo& info, SkarnTx& model)
{
    ChainWirelessDevice(info, model);
    ChainWirelessTx(info, model);
    chain(model.trimoraMode, info.trimoraMode);
    chain(model.trimoraLevel, info.trimoraLevel);
    chain(model.ledsBrightness, info.ledsBrightness);
    ChainWirelessRecMode(info, model);
    chain(model.inChargeCase, info.chargeCasePresent);
    chain(model.chargeCaseId, info.chargeCaseId);
    chain(model.dropoutEnabled, info.dropoutEnabled);
    chain(model.buttonMode, info.buttonMode);
}

void UnchainSkarnTx(SessionInfo& info, SkarnTx& model)
{
    UnchainWirelessTx(info, model);
    unlinkWireless(model.trimoraMode, info.trimoraMode);
    unlinkWireless(model.trimoraLevel, info.trimoraLevel);
    unlinkWireless(model.ledsBrightness, info.ledsBrightness);
    UnchainWirelessRecMode(info, model);
    unlinkWireless(model.inChargeCase, info.chargeCasePresent);
    unlinkWireless(model.chargeCaseId, info.chargeCaseId);
    unlinkWireless(model.dropoutEnabled, info.dropoutEnabled);
    unlinkWireless(model.buttonMode, info.buttonMode);
}

void ChainTalvo(SessionInfo& info, Talvo& model)
{
    ChainWirelessDevice(info, model);
    ChainWirelessTx(info, model);
    chain(model.trimoraMode, info.trimoraMode);
    chain(model.trimoraLevel, info.trimoraLevel);
    chain(model.ledsBrightness, info.ledsBrightness);
    ChainWirelessRecMode(info, model);
    chain(model.dropoutEnabled, info.dropoutEnabled);
    chain(model.buttonMode, info.buttonMode);
}

void UnchainTalvo(SessionInfo& info, Talvo& model)
{
    UnchainWirelessTx(info, model);
    unlinkWireless(model.trimoraMode, info.trimoraMode);
    unlinkWireless(model.trimoraLevel, info.trimoraLevel);
    unlinkWireless(model.ledsBrightness, info.ledsBrightness);
    UnchainWirelessRecMode(info, model);
    unlinkWireless(model.dropoutEnabled, info.dropoutEnabled);
    unlinkWireless(model.buttonMode, info.buttonMode);
}

void ChainCinvarTx(SessionInfo& info, WirelessTxDevice& model)
{
    ChainWirelessDevice(info, model);
    ChainWirelessTx(info, model);
}

//==============================================================================
// Transmitters reached through a receiver

void CopyTxThruToSession(SessionInfo& info, WirelessTxThruDevice& relay)
{
    info.name.set(relay.name.get());
    info.batteryLevel.set(relay.batteryLevel.get());
    info.deviceClock.set(relay.deviceTime.get());
    info.transmitterOption.set(relay.recordingFormat.get());
    info.ledsBrightness.set(relay.ledsBrightness.get());
    info.lavGain.set(relay.lavGain.get());
    info.transmitterProductId.set(relay.productId.get());
    info.trimoraMode.set(relay.trimoraMode.get());
    info.buttonMode.set(relay.buttonMode.get());
    info.recordingMode.set(relay.recordingMode.get());
    info.talvoLockMute.set(relay.lockMute.get());
}

void UpdateTxThruOutOfStep(SessionInfo& info, WirelessTxThruDevice& relay, Property_Base<UidList>& txThruOutOfStep,
                           const UidList& pendingTxThru)
{
    const auto productId = info.transmitterProductId.get();
    const bool professional = isProfessionalTransmitter(productId);
    if (professional)
        relay.buttonMode.set(info.buttonMode.get());

    const auto uid = info.uid;
    if (std::find(pendingTxThru.begin(), pendingTxThru.end(), uid) != pendingTxThru.end() || relay.stopRequested.get())
        return;

    const bool inStep = info.recordingMode.get() == relay.recordingMode.get()
                        && info.transmitterOption.get() == relay.recordingFormat.get()
                        && (professional || info.buttonMode.get() == relay.buttonMode.get());
    auto list = txThruOutOfStep.get();
    const auto listed = std::find(list.begin(), list.end(), uid);
    if (listed != list.end() && inStep)
        list.erase(listed);
    else if (listed == list.end() && ! inStep)
        list.push_back(uid);
    txThruOutOfStep.set(list);
}

void ChainWirelessTxThru(SessionInfo& info, WirelessTxThruDevice& relay, Property_Base<UidList>& txThruOutOfStep,
                         const UidList& pendingTxThru)
{
    CopyTxThruToSession(info, relay);

    mirror(relay.batteryLevel, info.batteryLevel);
    chain(relay.deviceTime, info.deviceClock);
    chain(relay.name, info.name);
    chain(relay.lavGain, info.lavGain);
    chain(relay.productId, info.transmitterProductId);
    chain(relay.trimoraMode, info.trimoraMode);
    chain(relay.trimoraLevel, info.trimoraLevel);
    chain(relay.ledsBrightness, info.ledsBrightness);
    chain(relay.timeoutEnabled, info.timeoutEnabled);
    chain(relay.lockMute, info.talvoLockMute);
    chain(relay.noiseReduction, info.noiseReduction);

    auto* out = &txThruOutOfStep;
    const auto* pending = &pendingTxThru;
    using Mode = WirelessTxDevice::RecordingModeType;
    using Button = WirelessDevice::ButtonModeType;
    info.recordingMode.changed.connect([&info, &relay, out, pending](Mode r) {
        UpdateTxThruOutOfStep(info, relay, *out, *pending);
        applyRecordingRule(info);
        if (! isSecondGenerationTransmitter(info.transmitterProductId.get()))
            return;
        if (r == Mode::manual)
            info.buttonMode.set(Button::record);
        else if (info.buttonMode.get() == Button::record)
            info.buttonMode.set(Button::none);
    });
    info.buttonMode.changed.connect([&info, &relay, out, pending](Button m) {
        UpdateTxThruOutOfStep(info, relay, *out, *pending);
        applyRecordingRule(info);
        if (! isSecondGenerationTransmitter(info.transmitterProductId.get()))
            return;
        if (m == Button::record)
            info.recordingMode.set(Mode::manual);
        else if (info.recordingMode.get() == Mode::manual)
            info.recordingMode.set(Mode::off);
    });
    info.transmitterOption.changed.connect([&info, &relay, out, pending](unsigned char) {
        UpdateTxThruOutOfStep(info, relay, *out, *pending);
        applyRecordingRule(info);
    });

    info.recordingMode.set(relay.recordingMode.get());
    mirror(relay.recordingMode, info.recordingMode);
    info.buttonMode.set(relay.buttonMode.get());
    mirror(relay.buttonMode, info.buttonMode);
    info.transmitterOption.set(relay.recordingFormat.get());
    mirror(relay.recordingFormat, info.transmitterOption);
}

void UnchainWirelessTxThru(SessionInfo& info, WirelessTxThruDevice& relay)
{
    unmirrorWireless(relay.batteryLevel, info.batteryLevel);
    unlinkWireless(relay.deviceTime, info.deviceClock);
    unlinkWireless(relay.name, info.name);
    unlinkWireless(relay.lavGain, info.lavGain);
    unlinkWireless(relay.productId, info.transmitterProductId);
    unlinkWireless(relay.trimoraMode, info.trimoraMode);
    unlinkWireless(relay.trimoraLevel, info.trimoraLevel);
    unlinkWireless(relay.ledsBrightness, info.ledsBrightness);
    unlinkWireless(relay.timeoutEnabled, info.timeoutEnabled);
    unlinkWireless(relay.lockMute, info.talvoLockMute);
    unlinkWireless(relay.noiseReduction, info.noiseReduction);
    unmirrorWireless(relay.recordingMode, info.recordingMode);
    unmirrorWireless(relay.buttonMode, info.buttonMode);
    unmirrorWireless(relay.recordingFormat, info.transmitterOption);
}

//==============================================================================
// USB microphones

void ChainHpf(Property_Base<HighPassFiltrable>& session, Property_Base<HighPassFiltrable>& model)
{
    session.set(model.get());
    chain(model, session);
}

void UnchainHpf(Property_Base<HighPassFiltrable>& session, Property_Base<HighPassFiltrable>& model)
{
    unlinkModelFirst(model, session);
}

void ChainSorvikFx(AllAudioFxParams& first, AllAudioFxParams& second)
{
    first.compressor.set(second.compressor.get());
    first.noiseGate.set(second.noiseGate.get());
    first.exciter.set(second.exciter.get());
    first.bassEnhancer.set(second.bassEnhancer.get());
    chain(second.compressor, first.compressor);
    chain(second.noiseGate, first.noiseGate);
    chain(second.exciter, first.exciter);
    chain(second.bassEnhancer, first.bassEnhancer);
    forwardRequest(first.requestSignal, second.requestSignal, first.requestLink);
}

void UnchainSorvikFx(AllAudioFxParams& first, AllAudioFxParams& second)
{
    unlinkModelFirst(second.compressor, first.compressor);
    unlinkModelFirst(second.noiseGate, first.noiseGate);
    unlinkModelFirst(second.exciter, first.exciter);
    unlinkModelFirst(second.bassEnhancer, first.bassEnhancer);
    first.requestLink.disconnect();
}

void ChainMicInput(MicInputInfo& session, Property_Base<bool>& flag, Property_Base<unsigned char>& level)
{
    session.flag.set(flag.get());
    session.level.set(level.get());
    chain(flag, session.flag);
    chain(level, session.level);
}

void UnchainMicInput(MicInputInfo& session, Property_Base<bool>& flag, Property_Base<unsigned char>& level)
{
    unlinkModelFirst(flag, session.flag);
    unlinkModelFirst(level, session.level);
}

void chainDepthSparklePunchInfo(DepthSparklePunchInfo& session, DepthSparklePunchInfo& model)
{
    chain(model.depth, session.depth);
    chain(model.sparkle, session.sparkle);
    chain(model.punch, session.punch);
    chain(model.advanced, session.advanced);
    chain(model.processing, session.processing);
}

void UnchainDepthSparklePunchInfo(DepthSparklePunchInfo& session, DepthSparklePunchInfo& model)
{
    unchainDepthSparklePunchInfo(model, session);
    session.depth.changed.disconnect_all();
    session.sparkle.changed.disconnect_all();
    session.punch.changed.disconnect_all();
    session.advanced.changed.disconnect_all();
    session.processing.changed.disconnect_all();
}

void ChainQuillo(QuilloInfo& info, Quillo& model)
{
    info.channelMode.set(model.channelMode.get());
    chain(model.channelMode, info.channelMode);
}

void UnchainQuillo(QuilloInfo& info, Quillo& model)
{
    unlinkModelFirst(model.channelMode, info.channelMode);
}

void ChainOptrel(OptrelInfo& info, Optrel& model)
{
    info.modelFlag1.set(model.pad.get());
    info.modelFlag2.set(model.hfBoost.get());
    info.identify.set(model.setting5.get());
    chain(model.pad, info.modelFlag1);
    chain(model.hfBoost, info.modelFlag2);
    chain(model.setting5, info.identify);
}

void UnchainOptrel(OptrelInfo& info, Optrel& model)
{
    unlinkModelFirst(model.pad, info.modelFlag1);
    unlinkModelFirst(model.hfBoost, info.modelFlag2);
    unlinkModelFirst(model.setting5, info.identify);
}

namespace {

// The gaming microphones' second flag: the input mute of those that have one, else the studio
// model's own switch.
Property_Base<bool>* secondPlexoFlag(Plexo& model)
{
    if (auto* muting = dynamic_cast<PlexoWithInputMute*>(&model))
        return &muting->inputMute;
    if (auto* kovra = dynamic_cast<Kovra*>(&model))
        return &kovra->setting2;
    return nullptr;
}

} // namespace

void ChainPlexo(PlexoInfo& info, Plexo& model)
{
    auto* second = secondPlexoFlag(model);
    info.modelFlag1.set(model.setting5.get());
    if (second != nullptr)
        info.modelFlag2.set(second->get());
    chain(model.setting5, info.modelFlag1);
    if (second != nullptr)
        chain(*second, info.modelFlag2);
}

void UnchainPlexo(PlexoInfo& info, Plexo& model)
{
    unlinkModelFirst(model.setting5, info.modelFlag1);
    if (auto* second = secondPlexoFlag(model))
        unlinkModelFirst(*second, info.modelFlag2);
}

void ChainOrvin(OrvinSessionInfo& info, Orvin& model)
{
    info.modelFlag1.set(model.setting2.get());
    info.modelFlag2.set(model.setting5.get());
    chain(model.setting2, info.modelFlag1);
    chain(model.setting5, info.modelFlag2);
    forwardRequest(info.requestSignal, model.saveToMicrophone, info.requestLink);
}

void UnchainOrvin(OrvinSessionInfo& info, Orvin& model)
{
    unlinkModelFirst(model.setting2, info.modelFlag1);
    unlinkModelFirst(model.setting5, info.modelFlag2);
    info.requestLink.disconnect();
}

void ChainCaskoUsb(CaskoUsbInfo& info, CaskoUsb& model)
{
    info.modelFlag1.set(model.setting5.get());
    info.modelFlag2.set(model.setting8.get());
    chain(model.setting5, info.modelFlag1);
    chain(model.setting8, info.modelFlag2);
}

void UnchainCaskoUsb(CaskoUsbInfo& info, CaskoUsb& model)
{
    unlinkModelFirst(model.setting5, info.modelFlag1);
    unlinkModelFirst(model.setting8, info.modelFlag2);
}

void ChainFeldoFifthGen(FeldoInfo& info, FeldoFifthGen& model)
{
    chain(model.floatMode, info.modelFlag1);
}

void UnchainFeldoFifthGen(FeldoInfo& info, FeldoFifthGen& model)
{
    unlinkModelFirst(model.floatMode, info.modelFlag1);
}

//==============================================================================
// Audio consoles

void ChainConsoleCommon(ConsoleCommonInfo& info, SyncTreeDevice& model)
{
    chain(model.commsActive, info.commsActive);
    chain(model.fullSync, info.fullSync);
    chain(model.transferMode, info.transferMode);
    chain(model.storageVolume, info.storageVolume);
    chain(model.outputMultiMode, info.outputMultiMode);
    chain(model.usbHostOnUsb2, info.usbHostOnUsb2);
}

void UnchainConsoleCommon(ConsoleCommonInfo& info, SyncTreeDevice& model)
{
    unchain(model.commsActive, info.commsActive);
    unchain(model.fullSync, info.fullSync);
    unchain(model.transferMode, info.transferMode);
    unchain(model.storageVolume, info.storageVolume);
    unchain(model.outputMultiMode, info.outputMultiMode);
    unchain(model.usbHostOnUsb2, info.usbHostOnUsb2);
}

void ChainBravix(BravixInfo& info, Bravix& model)
{
    for (std::size_t i = 0; i < info.inputSources.size(); ++i)
        chainInputSource<true>(model.inputSources[i], info.inputSources[i]);
    chain(model.usbHostSource.hostedProductId, info.usbHostSource.hostedProductId);
    chain(model.usbHostSource.hostedValue, info.usbHostSource.hostedValue);
    for (std::size_t i = 0; i + 1 < info.channels.size(); ++i)
        chainLeadingChannel(model.channels[i], info.channels[i]);
    chainLastChannel(model.channels.back(), info.channels.back());
    chainGui(model.gui, info.gui);
}

void UnchainBravix(BravixInfo& info, Bravix& model)
{
    for (std::size_t i = 0; i < info.inputSources.size(); ++i)
        unchainInputSource<true>(model.inputSources[i], info.inputSources[i]);
    unlinkModelFirst(model.usbHostSource.hostedProductId, info.usbHostSource.hostedProductId);
    unlinkModelFirst(model.usbHostSource.hostedValue, info.usbHostSource.hostedValue);
    for (std::size_t i = 0; i + 1 < info.channels.size(); ++i)
        unchainLeadingChannel(model.channels[i], info.channels[i]);
    unchainLastChannel(model.channels.back(), info.channels.back());
    unchainGui(model.gui, info.gui);
}

void ChainVocalo(VocaloInfo& info, Vocalo& model)
{
    chain(model.presenterMode, info.presenterMode);
    chain(model.presenterSoftware, info.presenterSoftware);
    chain(model.emergencyMuteActive, info.emergencyMuteActive);
    chain(model.microphoneType, info.microphoneType);
    chain(model.trimoraMode, info.trimoraMode);
    chain(model.txPad, info.txPad);
    for (std::size_t i = 0; i < info.inputSources.size(); ++i)
        chainInputSource<false>(model.inputSources[i], info.inputSources[i]);
    for (std::size_t i = 0; i < info.channels.size(); ++i)
        chainLeadingChannel(model.channels[i], info.channels[i]);
    chainGui(model.gui, info.gui);
}

void UnchainVocalo(VocaloInfo& info, Vocalo& model)
{
    unlinkModelFirst(model.presenterMode, info.presenterMode);
    unlinkModelFirst(model.presenterSoftware, info.presenterSoftware);
    unlinkModelFirst(model.emergencyMuteActive, info.emergencyMuteActive);
    unlinkModelFirst(model.microphoneType, info.microphoneType);
    unlinkModelFirst(model.trimoraMode, info.trimoraMode);
    unlinkModelFirst(model.txPad, info.txPad);
    for (std::size_t i = 0; i < info.inputSources.size(); ++i)
        unchainInputSource<false>(model.inputSources[i], info.inputSources[i]);
    for (std::size_t i = 0; i < info.channels.size(); ++i)
        unchainLeadingChannel(model.channels[i], info.channels[i]);
    unchainGui(model.gui, info.gui);
}

//==============================================================================
// By type

void ChainModel(SessionInfo& info, CommsTargeteable* model, WirelessTxThruDevice* relay,
                Property_Base<UidList>& txThruOutOfStep, const UidList& pendingTxThru)
{
    using T = BaseSessionInfo::Type;
    const auto type = info.uid.type;
    if (BaseSessionInfo::isTxThru(type))
    {
        if (relay == nullptr)
            return;
        ChainWirelessTxThru(info, *relay, txThruOutOfStep, pendingTxThru);
        ChainHpf(info.hpf[0], relay->highPassFilter);
        return;
    }
    if (model == nullptr)
        return;
    switch (type)
    {
        case T::Bravix:
        case T::Tamlo:
            ChainConsoleCommon(info.consoleCommon, static_cast<SyncTreeDevice&>(*model));
            ChainBravix(info.bravixInfo, static_cast<Bravix&>(*model));
            break;
        case T::Vocalo:
            ChainConsoleCommon(info.consoleCommon, static_cast<SyncTreeDevice&>(*model));
            ChainVocalo(info.vocaloInfo, static_cast<Vocalo&>(*model));
            break;
        case T::LumoRx: ChainLumoRx(info, static_cast<LumoRx&>(*model)); break;
        case T::LumoTx: ChainLumoTx(info, static_cast<LumoTx&>(*model)); break;
        case T::DovraRx: ChainDovraRx(info, static_cast<DovraRx&>(*model)); break;
        case T::DovraTx: ChainDovraTx(info, static_cast<DovraTx&>(*model)); break;
        case T::SkarnRx:
            ChainSkarnRx(info, static_cast<SkarnRx&>(*model));
            ChainHpf(info.hpf[0], static_cast<SkarnRx&>(*model).highPassFilter);
            break;
        case T::KestoRx: ChainSkarnRx(info, static_cast<SkarnRx&>(*model)); break;
        case T::SkarnTx:
        case T::KestoTx:
            ChainSkarnTx(info, static_cast<SkarnTx&>(*model));
            ChainHpf(info.hpf[0], static_cast<SkarnTx&>(*model).highPassFilter);
            break;
        case T::Talvo:
            ChainTalvo(info, static_cast<Talvo&>(*model));
            ChainHpf(info.hpf[0], static_cast<Talvo&>(*model).highPassFilter);
            break;
        case T::FennikRx: ChainFennikRx(info, static_cast<FennikRx&>(*model)); break;
        case T::CinvarRx: ChainCinvarRx(info, static_cast<WirelessRxDevice&>(*model)); break;
        case T::CinvarTx: ChainCinvarTx(info, static_cast<WirelessTxDevice&>(*model)); break;
        case T::Quillo:
        {
            auto& q = static_cast<Quillo&>(*model);
            ChainQuillo(info.quilloInfo, q);
            ChainMicInput(info.micInput[0], q.directMonitor1, q.directMonitorLevel1);
            ChainMicInput(info.micInput[1], q.directMonitor2, q.directMonitorLevel2);
            ChainSorvikFx(info.fx[0], q.processing1);
            ChainSorvikFx(info.fx[1], q.processing2);
            ChainHpf(info.hpf[0], q.highPass1);
            ChainHpf(info.hpf[1], q.highPass2);
            break;
        }
        case T::Optrel:
        {
            auto& o = static_cast<Optrel&>(*model);
            ChainOptrel(info.optrelInfo, o);
            ChainMicInput(info.micInput[0], o.directMonitor, o.directMonitorLevel);
            ChainSorvikFx(info.fx[0], o.processing);
            ChainHpf(info.hpf[0], o.highPass);
            break;
        }
        case T::Jinto:
        case T::Kovra:
        case T::Hobra:
        {
            auto& p = static_cast<Plexo&>(*model);
            auto& record = type == T::Kovra ? info.kovraInfo : type == T::Hobra ? info.hobraInfo : info.jintoInfo;
            ChainPlexo(record, p);
            ChainMicInput(info.micInput[0], p.directMonitor, p.directMonitorLevel);
            ChainSorvikFx(info.fx[0], p.processing);
            ChainHpf(info.hpf[0], p.highPass);
            break;
        }
        case T::Orvin:
        {
            auto& o = static_cast<Orvin&>(*model);
            ChainOrvin(info.orvinInfo, o);
            ChainMicInput(info.micInput[0], o.directMonitor, o.directMonitorLevel);
            ChainSorvikFx(info.fx[0], o.processing);
            ChainHpf(info.hpf[0], o.highPass);
            break;
        }
        case T::Casko:
        {
            auto& c = static_cast<CaskoUsb&>(*model);
            ChainCaskoUsb(info.caskoUsbInfo, c);
            ChainSorvikFx(info.fx[0], c.processing);
            ChainHpf(info.hpf[0], c.highPass);
            ChainMicInput(info.micInput[0], c.directMonitor, c.directMonitorLevel);
            chainDepthSparklePunchInfo(info.dsp, c.knobs);
            break;
        }
        case T::FeldoFifthGen:
        {
            auto& f = static_cast<FeldoFifthGen&>(*model);
            ChainFeldoFifthGen(info.feldoInfo, f);
            ChainSorvikFx(info.fx[0], f.processing);
            ChainHpf(info.hpf[0], f.highPass);
            chainDepthSparklePunchInfo(info.dsp, f.knobs);
            break;
        }
        default: break;
    }
}

void UnchainModel(SessionInfo& info, CommsTargeteable* model, WirelessTxThruDevice* relay)
{
    using T = BaseSessionInfo::Type;
    const auto type = info.uid.type;
    if (BaseSessionInfo::isTxThru(type))
    {
        if (relay == nullptr)
            return;
        UnchainWirelessTxThru(info, *relay);
        UnchainHpf(info.hpf[0], relay->highPassFilter);
        return;
    }
    if (model == nullptr)
        return;
    switch (type)
    {
        case T::Bravix:
        case T::Tamlo:
            UnchainConsoleCommon(info.consoleCommon, static_cast<SyncTreeDevice&>(*model));
            UnchainBravix(info.bravixInfo, static_cast<Bravix&>(*model));
            break;
        case T::Vocalo:
            UnchainConsoleCommon(info.consoleCommon, static_cast<SyncTreeDevice&>(*model));
            UnchainVocalo(info.vocaloInfo, static_cast<Vocalo&>(*model));
            break;
        case T::LumoRx: UnchainLumoRx(info, static_cast<LumoRx&>(*model)); break;
        case T::LumoTx: UnchainLumoTx(info, static_cast<LumoTx&>(*model)); break;
        case T::DovraRx: UnchainDovraRx(info, static_cast<DovraRx&>(*model)); break;
        case T::DovraTx: UnchainDovraTx(info, static_cast<DovraTx&>(*model)); break;
        case T::SkarnRx:
            UnchainSkarnRx(info, static_cast<SkarnRx&>(*model));
            UnchainHpf(info.hpf[0], static_cast<SkarnRx&>(*model).highPassFilter);
            break;
        case T::KestoRx: UnchainSkarnRx(info, static_cast<SkarnRx&>(*model)); break;
        case T::SkarnTx:
        case T::KestoTx:
            UnchainSkarnTx(info, static_cast<SkarnTx&>(*model));
            UnchainHpf(info.hpf[0], static_cast<SkarnTx&>(*model).highPassFilter);
            break;
        case T::Talvo:
            UnchainTalvo(info, static_cast<Talvo&>(*model));
            UnchainHpf(info.hpf[0], static_cast<Talvo&>(*model).highPassFilter);
            break;
        case T::FennikRx: UnchainFennikRx(info, static_cast<FennikRx&>(*model)); break;
        case T::CinvarRx: UnchainWirelessRx(info, static_cast<WirelessRxDevice&>(*model)); break;
        case T::CinvarTx: UnchainWirelessTx(info, static_cast<WirelessTxDevice&>(*model)); break;
        case T::Quillo:
        {
            auto& q = static_cast<Quillo&>(*model);
            UnchainQuillo(info.quilloInfo, q);
            UnchainMicInput(info.micInput[0], q.directMonitor1, q.directMonitorLevel1);
            UnchainMicInput(info.micInput[1], q.directMonitor2, q.directMonitorLevel2);
            UnchainSorvikFx(info.fx[0], q.processing1);
            UnchainSorvikFx(info.fx[1], q.processing2);
            UnchainHpf(info.hpf[0], q.highPass1);
            UnchainHpf(info.hpf[1], q.highPass2);
            break;
        }
        case T::Optrel:
        {
            auto& o = static_cast<Optrel&>(*model);
            UnchainOptrel(info.optrelInfo, o);
            UnchainMicInput(info.micInput[0], o.directMonitor, o.directMonitorLevel);
            UnchainSorvikFx(info.fx[0], o.processing);
            UnchainHpf(info.hpf[0], o.highPass);
            break;
        }
        case T::Jinto:
        case T::Kovra:
        case T::Hobra:
        {
            auto& p = static_cast<Plexo&>(*model);
            auto& record = type == T::Kovra ? info.kovraInfo : type == T::Hobra ? info.hobraInfo : info.jintoInfo;
            UnchainPlexo(record, p);
            UnchainMicInput(info.micInput[0], p.directMonitor, p.directMonitorLevel);
            UnchainSorvikFx(info.fx[0], p.processing);
            UnchainHpf(info.hpf[0], p.highPass);
            break;
        }
        case T::Orvin:
        {
            auto& o = static_cast<Orvin&>(*model);
            UnchainOrvin(info.orvinInfo, o);
            UnchainMicInput(info.micInput[0], o.directMonitor, o.directMonitorLevel);
            UnchainSorvikFx(info.fx[0], o.processing);
            UnchainHpf(info.hpf[0], o.highPass);
            break;
        }
        case T::Casko:
        {
            auto& c = static_cast<CaskoUsb&>(*model);
            UnchainCaskoUsb(info.caskoUsbInfo, c);
            UnchainSorvikFx(info.fx[0], c.processing);
            UnchainHpf(info.hpf[0], c.highPass);
            UnchainMicInput(info.micInput[0], c.directMonitor, c.directMonitorLevel);
            UnchainDepthSparklePunchInfo(info.dsp, c.knobs);
            break;
        }
        case T::FeldoFifthGen:
        {
            auto& f = static_cast<FeldoFifthGen&>(*model);
            UnchainFeldoFifthGen(info.feldoInfo, f);
            UnchainSorvikFx(info.fx[0], f.processing);
            UnchainHpf(info.hpf[0], f.highPass);
            UnchainDepthSparklePunchInfo(info.dsp, f.knobs);
            break;
        }
        default: break;
    }
}
