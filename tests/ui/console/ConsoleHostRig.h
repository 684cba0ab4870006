// The audio console host on the page rig (support/PageRig.h): the console views on the
// session's tree client, the window's shared properties and signals, and consoles plugged into
// the HID fake and held by the session as its entries.
#pragma once

#include "audio/streams/FilePlayer.h"
#include "console/EngineViews.h"
#include "console/PadAssigner.h"
#include "ui/console/BravixSettings.h"

#include "support/PageRig.h"

#include <memory>

namespace tessiv::test {

struct ConsoleHostRig : PageRig
{
    sigslot::signal_st<> backSignal, leaveTransferSignal;
    sigslot::signal_st<int> audioSetupSignal;
    juce::AudioFormatManager formats;
    Property_Base<BravixUIMode> uiMode { BravixMain };
    ConsoleViews views { *session->syncClient };
    Property_Base<BaseSessionInfo::UID> currentDevice { BaseSessionInfo::noDevice };
    PadAssigner padAssigner { *session->syncClient, [](BaseSessionInfo::UID) { return juce::String(); }, formats };
    Property_Base<int> selectedPad { -1 };
    Property_Base<EffectType> effect { EffectType::Reverb };
    juce::TimeSliceThread playerThread { "Console host player" };
    FilePlayer player { playerThread, formats };
    Property_Base<bool> accessible { true };
    Property_Base<std::pair<BaseSessionInfo::UID, bool>> deviceFlag { { BaseSessionInfo::noDevice, false } };
    Property_Base<ConfigTabType> configTab { ConfigTabType::Output };
    Property_Base<ConfigButtonType> configButton { ConfigButtonType::Headphones };
    sigslot::signal_st<bool> padsSignal, resetDeviceSignal, deviceInfoSignal, recordingLockoutSignal;
    Property_Base<MixType> mixType { MixType::Headphones1Mix };
    Property_Base<juce::String> customMix;
    // The streaming console's custom mixes file lives here, never in the user's folder.
    juce::TemporaryFile mixesFolder { "custom-mixes" };

    // Gives the console every property the views read, so that connecting writes no defaults
    // to it (a default on its way could land after a change the test makes on the console).
    void fillConsoleDefaults()
    {
        SyncMultiClient scratch;
        scratch.tree = console.state;
        ConsoleViews filled(scratch);
        ShowControl showControl(scratch);
    }

    std::unique_ptr<BravixSettings> makeHost()
    {
        auto host = std::make_unique<BravixSettings>(
            backSignal, audioSetupSignal, *session->syncClient, formats, uiMode, *views.brightness,
            *views.soundPads, *views.currentShow, *views.soundPadsRecorder, *session, currentDevice, rig.hid,
            padAssigner, *views.networkData, *views.miscSystem, *views.storageVolumes, *views.output,
            *views.masterChannel, *views.recorder, leaveTransferSignal, selectedPad, effect, player, accessible,
            deviceFlag, configTab, configButton, *views.streamMixes, padsSignal, mixType, resetDeviceSignal,
            deviceInfoSignal, *views.selectedBank, recordingLockoutSignal, customMix);
        host->customMixesFolder = mixesFolder.getFile();
        host->setSize(889, 649);
        return host;
    }

    // Plugs a device of `productId` (firmware major.minor.patch) into the HID fake and holds it
    // in session entry `entry` as a device of `type`; returns its UID.
    BaseSessionInfo::UID plugConsole(int entry, std::int32_t type, std::uint16_t productId, HidVersion version = { 1, 2, 0 })
    {
        ScriptedHidBus::Device d;
        d.productId = productId;
        d.serialNumber = "CONSOLE-" + std::to_string(entry);
        d.major = version.major;
        d.minor = version.minor;
        d.patch = version.patch;
        const int hidId = rig.bus.plug(d);
        rig.hid.Scan();
        const BaseSessionInfo::UID uid(type, (std::uint32_t) hidId);
        Hold(entry, uid, version);
        return uid;
    }

    ConsoleCommonInfo& link(BaseSessionInfo::UID uid) { return session->FindDevice(uid).info.consoleCommon; }
};

} // namespace tessiv::test
