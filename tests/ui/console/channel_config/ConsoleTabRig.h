// The channel configuration dialog on a simulated console that the session holds as its entry:
// the console's model keeps its records in step with the console, so the property engine's
// processing records reach the console's channels and follow them, as in the application. The
// console starts at rest with every channel c on source c and channel `selected` selected;
// `prepare` adds to its state first.
#pragma once

#include "console/SvIds.h"
#include "console/SyncTreeDevice.h"
#include "session/TessivPropertyEngine.h"
#include "session/TessivSession.h"
#include "transport/QuorVendorId.h"
#include "ui/console/ChanConfigPopup.h"
#include "ui/kit/TextTable.h"

#include "support/AppOnScreen.h"
#include "support/MessageLoop.h"
#include "support/SessionRig.h"
#include "support/SimulatedConsole.h"

#include <gtest/gtest.h>

namespace tessiv::test {

struct ConsoleTabRig
{
    using UID = BaseSessionInfo::UID;

    ConsoleTabRig(std::uint16_t productId, int selected, const std::function<void(juce::ValueTree&)>& prepare = {})
        : console(rig.backend, { QuorVendorId, productId })
    {
        installTextTable();
        auto root = bridgedConsoleAtRest();
        root.getOrCreateChildWithName(SvIds::SYSTEM, nullptr).setProperty(SvIds::systemChannelSelected, selected, nullptr);
        for (int c = 0; c < 10; ++c)
            if (auto ch = getChildOfTypeAt(root, SvIds::CHANNEL, c); ch.isValid())
                ch.setProperty(SvIds::channelInputSource, c, nullptr);
        if (prepare)
            prepare(root);
        console.loadState(root);
        session = rig.make();
        rig.hid.Scan();
        for (auto& d : session->devices)
            if (BaseSessionInfo::isConsole(d.info.uid.type))
                consoleUid = d.info.uid;
        auto* model = dynamic_cast<SyncTreeDevice*>(session->FindDevice(consoleUid).model.get());
        if (model == nullptr)
        {
            ADD_FAILURE() << "the console has no model";
            return;
        }
        model->commsActive.set(true);
        synced = pumpUntil([&] { return model->fullSync.get(); });
        auto& client = *session->syncClient;
        radio = std::make_unique<SvSyncTypes::Radio>(client);
        network = std::make_unique<BravixNetworkData>(client);
        pads = std::make_unique<SvSyncTypes::SoundPads>(client);
        selectedBank = std::make_unique<SyncProperty<int>>(client, SyncPath { SvIds::GUI }, SvIds::selectedBank, 0);
        fxPresets = std::make_unique<SvSyncTypes::FxPresets>(client);
        engine = std::make_unique<TessivPropertyEngine>(client, *session, currentDevice);
        dialog = std::make_unique<ChanConfigPopup>(client, dialogHidden, *network, *pads, *selectedBank, rig.hid,
                                                   currentDevice, pageMode, confirmDisableAdvanced, resetProcessing,
                                                   deletePromptVisible, deleteConfirmed, savePreset, *radio, configTab,
                                                   configButton, mix, *fxPresets, *engine);
        dialog->setBounds(0, 0, 889, 649);
        currentDevice.set(consoleUid);
        // As a strip's configure button opens the dialog on its channel.
        dialog->channelIndex.set(selected);
        synced = synced && pumpUntil([&] { return engine->selectedChannel.get() == selected; });
        pumpMessages(100);
    }

    ~ConsoleTabRig()
    {
        dialog.reset();
        engine.reset();
        session.reset();
    }

    juce::ValueTree node(const juce::Identifier& type, int index) { return getChildOfTypeAt(console.state, type, index); }
    juce::var consoleValue(const juce::Identifier& type, int index, const juce::Identifier& name)
    {
        return node(type, index)[name];
    }
    // Waits until the console's channel c holds `v` in `name`.
    bool channelHolds(int c, const juce::Identifier& name, const juce::var& v)
    {
        return pumpUntil([&] { return consoleValue(SvIds::CHANNEL, c, name) == v; });
    }
    // The dialog opens on channel c; the console and the engine follow.
    bool open(int c)
    {
        dialog->channelIndex.set(c);
        return pumpUntil([&] { return engine->selectedChannel.get() == c; });
    }

    SessionRig rig;
    SimulatedConsole console;
    std::unique_ptr<TessivSession> session;
    UID consoleUid;
    bool synced = false;
    Property_Base<UID> currentDevice { BaseSessionInfo::noDevice };
    Property_Base<bool> dialogHidden { true };
    Property_Base<BravixUIMode> pageMode { BravixAudioSetup };
    sigslot::signal_st<bool> confirmDisableAdvanced, deletePromptVisible;
    sigslot::signal_st<> resetProcessing, deleteConfirmed, savePreset;
    Property_Base<ConfigTabType> configTab { ConfigTabType::Display };
    Property_Base<ConfigButtonType> configButton { ConfigButtonType::Headphones };
    Property_Base<MixType> mix { MixType::MonitorMix };
    std::unique_ptr<SvSyncTypes::Radio> radio;
    std::unique_ptr<BravixNetworkData> network;
    std::unique_ptr<SvSyncTypes::SoundPads> pads;
    std::unique_ptr<SyncProperty<int>> selectedBank;
    std::unique_ptr<SvSyncTypes::FxPresets> fxPresets;
    std::unique_ptr<TessivPropertyEngine> engine;
    std::unique_ptr<ChanConfigPopup> dialog;
};

} // namespace tessiv::test
