#include "console/DeviceViews.h"

#include "console/ConsoleDomains.h"
#include "console/SvIds.h"

namespace SvSyncTypes {

namespace {
SyncPath at(const juce::Identifier& type)
{
    return { type };
}
} // namespace

Output::Headphone::Headphone(SyncMultiClient& c, int i)
    : headphoneType(c, i, at(SvIds::HEADPHONE), SvIds::headphoneType, ConsoleDomains::headphoneType),
      headphoneColour(c, i, at(SvIds::HEADPHONE), SvIds::headphoneColour, ConsoleDomains::headphoneColour)
{
}

Output::Output(SyncMultiClient& c)
    : outputMonAutoMute(c, at(SvIds::OUTPUT), SvIds::outputMonAutoMute, ConsoleDomains::outputMonAutoMute),
      outputMonAutoMuteActive(c, at(SvIds::OUTPUT), SvIds::outputMonAutoMuteActive,
                              ConsoleDomains::outputMonAutoMuteActive),
      outputMonMute(c, at(SvIds::OUTPUT), SvIds::outputMonMute, ConsoleDomains::outputMonMute),
      outputMonFixed(c, at(SvIds::OUTPUT), SvIds::outputMonFixed, ConsoleDomains::outputMonFixed),
      outputMonLevel(c, at(SvIds::OUTPUT), SvIds::outputMonLevel, ConsoleDomains::outputMonLevel),
      outputBTAutoMute(c, at(SvIds::OUTPUT), SvIds::outputBTAutoMute, ConsoleDomains::outputBTAutoMute),
      outputBTAutoMuteActive(c, at(SvIds::OUTPUT), SvIds::outputBTAutoMuteActive,
                             ConsoleDomains::outputBTAutoMuteActive),
      outputBTMute(c, at(SvIds::OUTPUT), SvIds::outputBTMute, ConsoleDomains::outputBTMute),
      outputBTLevel(c, at(SvIds::OUTPUT), SvIds::outputBTLevel, ConsoleDomains::outputBTLevel),
      outputMultiMode(c, at(SvIds::OUTPUT), SvIds::outputMultiMode, ConsoleDomains::outputMultiMode),
      outputMultiBypass(c, at(SvIds::OUTPUT), SvIds::outputMultiBypass, ConsoleDomains::outputMultiBypass),
      recordingMultitrackMode(c, at(SvIds::OUTPUT), SvIds::recordingMultitrackMode,
                              ConsoleDomains::recordingMultitrackMode),
      recordingProcessingBypass(c, at(SvIds::OUTPUT), SvIds::recordingProcessingBypass,
                                ConsoleDomains::recordingProcessingBypass),
      outputPrefader(c, at(SvIds::OUTPUT), SvIds::outputPrefader, ConsoleDomains::outputPrefader),
      recordingCompressionQuality(c, at(SvIds::OUTPUT), SvIds::recordingCompressionQuality,
                                  ConsoleDomains::recordingCompressionQuality)
{
    // In index order, so that each indexed node the console lacks is created as the next of
    // its type.
    for (int i = 0; i < 4; ++i)
        headphones[(std::size_t) i].emplace(c, i);
    for (int i = 0; i < 10; ++i)
        mixMinuses[(std::size_t) i].emplace(c, i, at(SvIds::MIXMINUSES), SvIds::outputMixMinus,
                                            ConsoleDomains::outputMixMinus);
}

MiscSystem::MiscSystem(SyncMultiClient& c)
    : transferModeType(c, at(SvIds::SYSTEM), SvIds::transferModeType, ConsoleDomains::transferModeType),
      disableAllPhysicalButtons(c, at(SvIds::SYSTEM), SvIds::disableAllPhysicalButtons,
                                ConsoleDomains::disableAllPhysicalButtons),
      usb1Connected(c, at(SvIds::SYSTEM), SvIds::usb1Connected, ConsoleDomains::usb1Connected),
      systemRecButtonSetting(c, at(SvIds::SYSTEM), SvIds::systemRecButtonSetting,
                             ConsoleDomains::systemRecButtonSetting),
      boardType(c, at(SvIds::SYSTEM), SvIds::boardType, ConsoleDomains::boardType),
      zentikMode(c, at(SvIds::SYSTEM), SvIds::zentikMode, ConsoleDomains::zentikMode),
      presenterMode(c, at(SvIds::SYSTEM), SvIds::presenterMode, ConsoleDomains::presenterMode),
      presenterSoftware(c, at(SvIds::SYSTEM), SvIds::presenterSoftware, ConsoleDomains::presenterSoftware)
{
}

namespace {
SyncPath radioTx()
{
    return { SvIds::RADIO, SvIds::RADIOTX };
}
} // namespace

RadioTransmitter::RadioTransmitter(SyncMultiClient& c, int i)
    : txConnectionId(c, i, radioTx(), SvIds::txConnectionId, ConsoleDomains::txConnectionId),
      txConnected(c, i, radioTx(), SvIds::txConnected, ConsoleDomains::txConnected),
      txDeviceSN(c, i, radioTx(), SvIds::txDeviceSN, ConsoleDomains::txDeviceSN),
      txDeviceType(c, i, radioTx(), SvIds::txDeviceType, ConsoleDomains::txDeviceType),
      txRssi(c, i, radioTx(), SvIds::txRssi, ConsoleDomains::txRssi),
      txSignalQuality(c, i, radioTx(), SvIds::txSignalQuality, ConsoleDomains::txSignalQuality),
      txBatteryLevel(c, i, radioTx(), SvIds::txBatteryLevel, ConsoleDomains::txBatteryLevel),
      txChargingState(c, i, radioTx(), SvIds::txChargingState, ConsoleDomains::txChargingState),
      txRecord(c, i, radioTx(), SvIds::txRecord, ConsoleDomains::txRecord),
      txRemoteMute(c, i, radioTx(), SvIds::txRemoteMute, ConsoleDomains::txRemoteMute),
      txTrimora(c, i, radioTx(), SvIds::txTrimora, ConsoleDomains::txTrimora),
      txPad(c, i, radioTx(), SvIds::txPad, ConsoleDomains::txPad)
{
}

} // namespace SvSyncTypes
