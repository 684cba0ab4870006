#include "console/DeviceViews.h"

#include "console/SvIds.h"

namespace SvSyncTypes {

namespace {
SyncPath at(const juce::Identifier& type)
{
    return { type };
}
} // namespace

Output::Headphone::Headphone(SyncMultiClient& c, int i)
    : headphoneType(c, i, at(SvIds::HEADPHONE), SvIds::headphoneType),
      headphoneColour(c, i, at(SvIds::HEADPHONE), SvIds::headphoneColour)
{
    // An output's colour is what its number is drawn in: a colour the number could be seen
    // through is kept out.
    headphoneColour.acceptOnly([](const juce::Colour& colour) { return colour.isOpaque(); });
}

Output::Output(SyncMultiClient& c)
    : outputMonAutoMute(c, at(SvIds::OUTPUT), SvIds::outputMonAutoMute),
      outputMonAutoMuteActive(c, at(SvIds::OUTPUT), SvIds::outputMonAutoMuteActive),
      outputMonMute(c, at(SvIds::OUTPUT), SvIds::outputMonMute),
      outputMonFixed(c, at(SvIds::OUTPUT), SvIds::outputMonFixed),
      outputMonLevel(c, at(SvIds::OUTPUT), SvIds::outputMonLevel),
      outputBTAutoMute(c, at(SvIds::OUTPUT), SvIds::outputBTAutoMute),
      outputBTAutoMuteActive(c, at(SvIds::OUTPUT), SvIds::outputBTAutoMuteActive),
      outputBTMute(c, at(SvIds::OUTPUT), SvIds::outputBTMute),
      outputBTLevel(c, at(SvIds::OUTPUT), SvIds::outputBTLevel),
      outputMultiMode(c, at(SvIds::OUTPUT), SvIds::outputMultiMode),
      outputMultiBypass(c, at(SvIds::OUTPUT), SvIds::outputMultiBypass),
      recordingMultitrackMode(c, at(SvIds::OUTPUT), SvIds::recordingMultitrackMode),
      recordingProcessingBypass(c, at(SvIds::OUTPUT), SvIds::recordingProcessingBypass),
      outputPrefader(c, at(SvIds::OUTPUT), SvIds::outputPrefader),
      recordingCompressionQuality(c, at(SvIds::OUTPUT), SvIds::recordingCompressionQuality)
{
    // In index order, so that each indexed node the console lacks is created as the next of
    // its type.
    for (int i = 0; i < 4; ++i)
        headphones[(std::size_t) i].emplace(c, i);
    for (int i = 0; i < 10; ++i)
        mixMinuses[(std::size_t) i].emplace(c, i, at(SvIds::MIXMINUSES), SvIds::outputMixMinus);
}

MiscSystem::MiscSystem(SyncMultiClient& c)
    : transferModeType(c, at(SvIds::SYSTEM), SvIds::transferModeType),
      disableAllPhysicalButtons(c, at(SvIds::SYSTEM), SvIds::disableAllPhysicalButtons),
      usb1Connected(c, at(SvIds::SYSTEM), SvIds::usb1Connected),
      systemRecButtonSetting(c, at(SvIds::SYSTEM), SvIds::systemRecButtonSetting),
      boardType(c, at(SvIds::SYSTEM), SvIds::boardType),
      zentikMode(c, at(SvIds::SYSTEM), SvIds::zentikMode),
      presenterMode(c, at(SvIds::SYSTEM), SvIds::presenterMode),
      presenterSoftware(c, at(SvIds::SYSTEM), SvIds::presenterSoftware)
{
    transferModeType.acceptOnly(TransferModeType::none, TransferModeType::padStorage);
}

namespace {
SyncPath radioTx()
{
    return { SvIds::RADIO, SvIds::RADIOTX };
}
} // namespace

RadioTransmitter::RadioTransmitter(SyncMultiClient& c, int i)
    : txConnectionId(c, i, radioTx(), SvIds::txConnectionId),
      txConnected(c, i, radioTx(), SvIds::txConnected),
      txDeviceSN(c, i, radioTx(), SvIds::txDeviceSN),
      txDeviceType(c, i, radioTx(), SvIds::txDeviceType),
      txRssi(c, i, radioTx(), SvIds::txRssi),
      txSignalQuality(c, i, radioTx(), SvIds::txSignalQuality),
      txBatteryLevel(c, i, radioTx(), SvIds::txBatteryLevel),
      txChargingState(c, i, radioTx(), SvIds::txChargingState),
      txRecord(c, i, radioTx(), SvIds::txRecord),
      txRemoteMute(c, i, radioTx(), SvIds::txRemoteMute),
      txTrimora(c, i, radioTx(), SvIds::txTrimora),
      txPad(c, i, radioTx(), SvIds::txPad)
{
}

} // namespace SvSyncTypes
