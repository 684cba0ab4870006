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

#include "ChanConfigDialogParts.h"

#include <gtest/gtest.h>

namespace tessiv::test {

struct ConsoleTabRig : ChanConfigDialogParts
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
        makeDialog(*session->syncClient, *session, rig.hid);
        currentDevice.set(consoleUid);
        // As a strip's configure button opens the dialog on its channel.
        dialog->channelIndex.set(selected);
        synced = synced && pumpUntil([&] { return engine->selectedChannel.get() == selected; });
        pumpMessages(100);
    }

    ~ConsoleTabRig()
    {
        releaseDialog();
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
};

} // namespace tessiv::test
