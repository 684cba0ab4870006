#include "session/SessionInfo.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using BSI = BaseSessionInfo;

// Every console channel record of a record, the large console's and the streaming console's.
template <typename F>
void forEachConsoleChannel(const SessionInfo& info, F&& check)
{
    for (const auto& c : info.bravixInfo.channels)
        check(c);
    for (const auto& c : info.vocaloInfo.channels)
        check(c);
}

template <typename F>
void forEachInputSource(const SessionInfo& info, F&& check)
{
    for (const auto& s : info.bravixInfo.inputSources)
        check(s);
    check(info.bravixInfo.usbHostSource);
    for (const auto& s : info.vocaloInfo.inputSources)
        check(s);
}

struct DefaultCase
{
    const char* field;
    std::function<bool(const SessionInfo&)> holds;
};

// What a new entry, and the fall-back record of an absent device, must show before any device
// model is linked to it: pages draw from these.
const DefaultCase defaultCases[] = {
    { "uid is the free marker {-1, 0}",
      [](const SessionInfo& i) { return i.uid == BSI::noDevice && i.uid.value() == 0x00000000FFFFFFFFull; } },
    { "connected is false", [](const SessionInfo& i) { return ! i.connected.get(); } },
    { "name and serial are empty",
      [](const SessionInfo& i) { return i.name.get().isEmpty() && i.serialNumber.isEmpty(); } },
    { "firmware version 255.255.255",
      [](const SessionInfo& i) {
          return i.firmwareVersion.major == 255 && i.firmwareVersion.minor == 255 && i.firmwareVersion.patch == 255;
      } },
    { "both channels' high-pass off",
      [](const SessionInfo& i) { return i.hpf[0].get() == HighPassFiltrable::off && i.hpf[1].get() == HighPassFiltrable::off; } },
    { "both channels' processing blocks all zero",
      [](const SessionInfo& i) {
          for (const auto& fx : i.fx)
              if (! (fx.compressor.get() == CompressorParams {}) || ! (fx.noiseGate.get() == NoiseGateParams {})
                  || ! (fx.exciter.get() == LumexaParams {}) || ! (fx.bassEnhancer.get() == DunvexParams {}))
                  return false;
          return true;
      } },
    { "both input levels 0 dB in a 0 dB range, step 1 dB, no control",
      [](const SessionInfo& i) {
          for (const auto& m : i.micLevels)
              if (m.gainDb.get() != 0.0f || m.minGainDb.get() != 0.0f || m.maxGainDb.get() != 0.0f
                  || m.gainStepDb.get() != 1.0f || m.hasGainControl.get())
                  return false;
          return true;
      } },
    { "both microphone inputs off at 0",
      [](const SessionInfo& i) {
          return ! i.micInput[0].flag.get() && i.micInput[0].level.get() == 0 && ! i.micInput[1].flag.get()
                 && i.micInput[1].level.get() == 0;
      } },
    { "voice knobs 0, switches off, first member 1",
      [](const SessionInfo& i) {
          return i.dsp.version == 1 && i.dsp.depth.get() == 0 && i.dsp.sparkle.get() == 0 && i.dsp.punch.get() == 0
                 && ! i.dsp.advanced.get() && ! i.dsp.processing.get();
      } },
    { "LED brightness 223", [](const SessionInfo& i) { return (int) i.ledsBrightness.get() == 223; } },
    { "automatic gain mode 2 at level 20",
      [](const SessionInfo& i) { return (int) i.trimoraMode.get() == 2 && i.trimoraLevel.get() == 20; } },
    { "pairing complete, both slots unpaired",
      [](const SessionInfo& i) {
          return i.pairingComplete.get() && (int) i.pairingState[0].get() == 0 && (int) i.pairingState[1].get() == 0;
      } },
    { "drop-out on, timeout off", [](const SessionInfo& i) { return i.dropoutEnabled.get() && ! i.timeoutEnabled.get(); } },
    { "ten gain presets {unused, 10, no name, no description}",
      [](const SessionInfo& i) {
          for (const auto& p : i.gainPresets.get())
              if (p.used || p.gain != 10 || p.name.isNotEmpty() || p.description.isNotEmpty())
                  return false;
          return true;
      } },
    { "storage idle, no volume, no command pending",
      [](const SessionInfo& i) {
          return i.massStorageState.get() == MassStorageState::idle && i.storageVolume.get().isEmpty()
                 && ! i.massStorageCommandPending;
      } },
    { "wireless numbers and switches at 0",
      [](const SessionInfo& i) {
          return i.batteryLevel.get() == 0 && i.deviceClock.get() == 0 && i.transmitterOption.get() == 0
                 && i.receiverOption.get() == 0 && i.transmitterProductId.get() == 0 && ! i.updateFlag.get()
                 && (int) i.recordingMode.get() == 0 && ! i.chargeCasePresent.get() && i.chargeCaseId.get().isEmpty()
                 && ! i.identify.get();
      } },
    { "console link off, storage empty, host port 0",
      [](const SessionInfo& i) {
          const auto& c = i.consoleCommon;
          return ! c.commsActive.get() && ! c.fullSync.get() && c.transferMode.get() == TransferModeType::none
                 && c.storageVolume.get().isEmpty() && c.storageVolumePath.get().isEmpty() && c.usbHostOnUsb2.get() == 0;
      } },
    { "streaming console: no microphone (-1), automatic gain mode 2",
      [](const SessionInfo& i) {
          return (int) i.vocaloInfo.microphoneType.get() == -1 && (int) i.vocaloInfo.trimoraMode.get() == 2
                 && ! i.vocaloInfo.presenterMode.get() && ! i.vocaloInfo.emergencyMuteActive.get();
      } },
    { "video console: transport and model 3, no link",
      [](const SessionInfo& i) {
          const auto& v = i.cambrelInfo;
          return v.transportType.get() == CambrelTransportType::other && v.model.get() == CambrelInfo::Model::unknown
                 && ! v.linkConnected.get() && v.address.get().isEmpty() && v.swVersion.get().isEmpty();
      } },
    { "per-model microphone flags off",
      [](const SessionInfo& i) {
          for (const auto* p : { &i.kovraInfo, &i.hobraInfo, &i.jintoInfo })
              if (p->modelFlag1.get() || p->modelFlag2.get())
                  return false;
          return (int) i.quilloInfo.channelMode.get() == 0 && ! i.optrelInfo.modelFlag1.get()
                 && ! i.optrelInfo.identify.get() && ! i.orvinInfo.modelFlag2.get() && ! i.caskoUsbInfo.modelFlag1.get()
                 && ! i.feldoInfo.modelFlag1.get();
      } },
};

TEST(SessionInfo, ANewRecordHoldsEveryFamilysDefaults)
{
    const auto info = std::make_unique<SessionInfo>();
    for (const auto& c : defaultCases)
        EXPECT_TRUE(c.holds(*info)) << c.field;
}

TEST(SessionInfo, EveryConsoleChannelStartsAtTheConsolesOwnProcessingDefaults)
{
    const auto info = std::make_unique<SessionInfo>();
    int channels = 0;
    forEachConsoleChannel(*info, [&](const ChannelProcessingRecord& c) {
        ++channels;
        EXPECT_EQ(c.dsp.version, 1);
        EXPECT_FLOAT_EQ(c.hpf.frequency.get(), 70.0f);
        EXPECT_FLOAT_EQ(c.hpf.slope.get(), 12.0f);
        const float eq[] = { c.eq.lowShelf.get(), c.eq.lowGain.get(),  c.eq.lowQ.get(),
                             c.eq.midBell.get(), c.eq.midGain.get(),  c.eq.midQ.get(),
                             c.eq.highBell.get(), c.eq.highGain.get(), c.eq.highQ.get() };
        const float eqDefaults[] = { 100.0f, 0.0f, 0.3f, 400.0f, 0.0f, 0.5f, 10000.0f, 0.0f, 0.3f };
        for (int k = 0; k < 9; ++k)
            EXPECT_FLOAT_EQ(eq[k], eqDefaults[k]) << "equaliser value " << k;
        const float deesser[] = { c.deesser.threshold.get(), c.deesser.ratio.get(), c.deesser.attack.get(),
                                  c.deesser.release.get(),   c.deesser.gain.get(),  c.deesser.frequency.get() };
        const float deesserDefaults[] = { -20.0f, 3.0f, 0.7f, 210.0f, 0.0f, 5000.0f };
        for (int k = 0; k < 6; ++k)
            EXPECT_FLOAT_EQ(deesser[k], deesserDefaults[k]) << "de-esser value " << k;
        EXPECT_FALSE(c.pan.panOn.get());
        EXPECT_FLOAT_EQ(c.pan.pan.get(), 50.0f);
        EXPECT_FLOAT_EQ(c.pan.panLeft.get(), 0.0f);
        EXPECT_FLOAT_EQ(c.pan.panRight.get(), 100.0f);
    });
    EXPECT_EQ(channels, 10 + 6);

    int sources = 0;
    forEachInputSource(*info, [&](const InputSourceRecord& s) {
        ++sources;
        EXPECT_EQ(s.hostedProductId.get(), 65535);
        EXPECT_FLOAT_EQ(s.level.get(), 0.0f);
        EXPECT_FALSE(s.power.get());
    });
    EXPECT_EQ(sources, 16 + 1 + 6);
}

TEST(SessionInfo, DisconnectingAllSlotsOfAFieldDropsBothOfItsSignalsAndNothingElse)
{
    auto info = std::make_unique<SessionInfo>();
    int nameChanges = 0, nameChanging = 0, batteryChanges = 0;
    info->name.changed.connect([&](const juce::String&) { ++nameChanges; });
    info->name.changing.connect([&](const juce::String&) { ++nameChanging; });
    info->batteryLevel.changed.connect([&](unsigned char) { ++batteryChanges; });

    disconnectAllSlots(info->name);
    info->name.set("Receiver");
    info->batteryLevel.set(80);

    EXPECT_EQ(nameChanges, 0);
    EXPECT_EQ(nameChanging, 0);
    EXPECT_EQ(info->name.get(), "Receiver");
    EXPECT_EQ(batteryChanges, 1);
}

} // namespace
