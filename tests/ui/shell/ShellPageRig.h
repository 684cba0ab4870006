// Every argument of the settings host, on the page rig (support/PageRig.h): the console views
// on the session's tree client and the window's shared properties and signals.
#pragma once

#include "audio/streams/FilePlayer.h"
#include "console/EngineViews.h"
#include "console/PadAssigner.h"
#include "ui/shell/SettingsPage.h"

#include "support/PageRig.h"

#include <memory>

namespace tessiv::test {

// Every argument of the settings host, and the host itself.
struct SettingsHostArguments : PageRig
{
    // The host raises its requests on these very signals, so a test connects here to count them.
    // This struct must therefore outlive the page it makes.
    sigslot::signal_st<> firmwareUpdateRequest, diagnosticsRequest, signal6, signal23;
    sigslot::signal_st<int> signal7;
    juce::AudioFormatManager formats;
    Property_Base<BravixUIMode> uiMode { BravixMain };
    // The session comes from the base class and so exists before these views are built on its tree
    // client. The member order matters below as well: the pad assigner and the player use the
    // formats declared above them.
    ConsoleViews views { *session->syncClient };
    Property_Base<BaseSessionInfo::UID> currentDevice { BaseSessionInfo::noDevice };
    // The lookup answers an empty string for every device.
    PadAssigner padAssigner { *session->syncClient, [](BaseSessionInfo::UID) { return juce::String(); }, formats };
    Property_Base<int> int24 { 0 };
    Property_Base<EffectType> effect { EffectType::Reverb };
    // Declared before the player that is given it, so the thread is destroyed after the player.
    juce::TimeSliceThread playerThread { "SettingsHost player" };
    FilePlayer player { playerThread, formats };
    Property_Base<bool> accessible { false }, audioSetupIsOpen { false };
    Property_Base<std::pair<BaseSessionInfo::UID, bool>> returnToMultitrack { { BaseSessionInfo::noDevice, false } };
    Property_Base<ConfigTabType> configTab { ConfigTabType::Output };
    Property_Base<ConfigButtonType> configPage { ConfigButtonType::Headphones };
    Property_Base<BaseSessionInfo::UID> wirelessCurrent { BaseSessionInfo::noDevice };
    sigslot::signal_st<bool> signal34, signal36, signal37, signal40;
    Property_Base<MixType> mixType { MixType::Headphones1Mix };
    Property_Base<CambrelUIMode> cambrelMode { CambrelUIMode::CambrelSettingsHome };
    Property_Base<juce::String> cambrelMessage;

    // The firmware data comes from the caller, so each test can choose the manifest that versions
    // are compared with.
    std::unique_ptr<SettingsPage> makePage(FirmwareDataOTA& firmware)
    {
        // The arguments go by position and several share a type, such as signal34, signal36,
        // signal37 and signal40, or accessible and audioSetupIsOpen. Swapping two of those still
        // compiles, so check the order against the constructor when changing this list.
        return std::make_unique<SettingsPage>(
            *session, rig.hid, rig.formatter, firmwareUpdateRequest, diagnosticsRequest, signal6, signal7,
            *session->syncClient, formats, uiMode, *views.brightness, *views.soundPads, *views.soundPadsRecorder,
            *views.currentShow, currentDevice, padAssigner, *views.networkData, *views.miscSystem,
            *views.storageVolumes, *views.output, *views.masterChannel, *views.recorder, signal23, int24, effect,
            player, accessible, audioSetupIsOpen, returnToMultitrack, configTab, configPage, wirelessCurrent,
            *views.streamMixes, signal34, mixType, signal36, signal37, firmware, *views.selectedBank, signal40,
            cambrelMode, cambrelMessage, settings);
    }
};

} // namespace tessiv::test
