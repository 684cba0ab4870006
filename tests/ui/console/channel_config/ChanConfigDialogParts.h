// What the main component hands the channel configuration dialog besides the console's client,
// the HID registry and the property engine: its shared flags, page mode and signals, and the
// console views it builds on that client. `makeDialog` builds the dialog as the main component
// does, at the size the right-hand panel gives it.
#pragma once

#include "console/ConsoleDomains.h"
#include "console/SvIds.h"
#include "session/TessivPropertyEngine.h"
#include "ui/console/ChanConfigPopup.h"

#include <memory>

namespace tessiv::test {

struct ChanConfigDialogParts
{
    using UID = BaseSessionInfo::UID;

    // The console views on `client`, then the engine on `session` and the dialog.
    void makeDialog(SyncMultiClient& client, Session& session, HidDevices& hid)
    {
        radio = std::make_unique<SvSyncTypes::Radio>(client);
        network = std::make_unique<BravixNetworkData>(client);
        pads = std::make_unique<SvSyncTypes::SoundPads>(client);
        selectedBank = std::make_unique<SyncProperty<int>>(client, SyncPath { SvIds::GUI }, SvIds::selectedBank,
                                                           ConsoleDomains::selectedBank, 0);
        fxPresets = std::make_unique<SvSyncTypes::FxPresets>(client);
        engine = std::make_unique<TessivPropertyEngine>(client, session, currentDevice);
        dialog = std::make_unique<ChanConfigPopup>(client, dialogHidden, *network, *pads, *selectedBank, hid,
                                                   currentDevice, pageMode, confirmDisableAdvanced, resetProcessing,
                                                   deletePromptVisible, deleteConfirmed, savePreset, *radio, configTab,
                                                   configButton, mix, *fxPresets, *engine);
        dialog->setBounds(0, 0, 889, 649);
    }

    // Everything built on the client, last built first: the owner calls it before the client goes.
    void releaseDialog()
    {
        dialog.reset();
        engine.reset();
        fxPresets.reset();
        selectedBank.reset();
        pads.reset();
        network.reset();
        radio.reset();
    }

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
