// The channel configuration dialog on the page rig: the bridged console's tree at the other end
// of the session's client (every channel c on source c, no transmitter, no pairing running),
// the console views the engine builds, the property engine, and the dialog as the main component
// builds it. `plug` makes a console of a product id known to the HID registry and current.
#pragma once

#include "console/SvIds.h"
#include "transport/QuorVendorId.h"
#include "ui/console/ChanConfigPopup.h"

#include "ChanConfigDialogParts.h"

#include "support/PageRig.h"
#include "support/SimulatedConsole.h"

#include <gtest/gtest.h>

namespace tessiv::test {

constexpr int large = BaseSessionInfo::Bravix, compact = BaseSessionInfo::Tamlo, streaming = BaseSessionInfo::Vocalo;

struct ChanConfigRig : ChanConfigDialogParts
{
    using UID = BaseSessionInfo::UID;

    // `prepare` adds to the console's tree before the application first mirrors it.
    explicit ChanConfigRig(const std::function<void(juce::ValueTree&)>& prepare = {})
    {
        auto root = SimulatedConsole::readState(
            juce::File(TESSIV_TEST_SOURCE_DIR).getChildFile("fixtures/console/bridged-console.xml"));
        for (int c = 0; c < 10; ++c)
            getChildOfTypeAt(root, SvIds::CHANNEL, c).setProperty(SvIds::channelInputSource, c, nullptr);
        for (int s = 0; s < 16; ++s)
            getChildOfTypeAt(root, SvIds::INPUTSOURCE, s)
                .setProperty(SvIds::inputColour, juce::Colour(0xff00b800).toString(), nullptr)
                .setProperty(SvIds::inputType, 0, nullptr);
        root.getOrCreateChildWithName(SvIds::SYSTEM, nullptr).setProperty(SvIds::systemChannelSelected, 0, nullptr);
        root.getOrCreateChildWithName(SvIds::NETWORK, nullptr).setProperty(SvIds::btConnectedAddress, "", nullptr);
        if (prepare)
            prepare(root);
        // The console's synchroniser follows its own tree: it takes the fixture in place.
        rig.console.state.copyPropertiesAndChildrenFrom(root, nullptr);
        synced = rig.syncConsole();
        makeDialog(client, *rig.session, rig.sessionHid);
    }

    ~ChanConfigRig() { releaseDialog(); }

    // A console of `productId` known to the HID registry, made current as `type`.
    UID plug(std::uint16_t productId, int type, const std::string& serial = "C-1")
    {
        platform::HidDeviceDescription d;
        d.uniqueId = serial;
        d.vendorId = QuorVendorId;
        d.productId = productId;
        d.serialNumber = serial;
        d.usagePage = 0xFF00;
        rig.sessionBackend.attach(d);
        rig.sessionHid.Scan();
        for (const int id : rig.sessionHid.GetDeviceIds())
            if (rig.sessionHid.GetDeviceInfo(id)->serialNumber == juce::String(serial))
            {
                const UID uid { type, (std::uint32_t) id };
                currentDevice.set(uid);
                // What the engine writes for a new current device reaches the console first.
                pumpMessages(200);
                return uid;
            }
        ADD_FAILURE() << "not listed: " << serial;
        return {};
    }

    ChanConfigBravixTamloShared& larger(int type)
    {
        return type == BaseSessionInfo::Tamlo ? static_cast<ChanConfigBravixTamloShared&>(*dialog->tamloContent)
                                              : *dialog->bravixContent;
    }
    SourceSetupBravixTamloShared& setup(int type)
    {
        return type == BaseSessionInfo::Tamlo ? static_cast<SourceSetupBravixTamloShared&>(*dialog->tamloSourceSetup)
                                              : *dialog->bravixSourceSetup;
    }

    // What the console holds, and what it changes on its side.
    juce::ValueTree node(const juce::Identifier& type, int index) { return getChildOfTypeAt(rig.console.state, type, index); }
    juce::var consoleValue(const juce::Identifier& type, int index, const juce::Identifier& name)
    {
        return node(type, index)[name];
    }
    void consoleSets(const juce::Identifier& type, int index, const juce::Identifier& name, const juce::var& v)
    {
        auto n = node(type, index);
        if (! n.isValid())
        {
            auto parent = type == SvIds::RADIOTX ? rig.console.state.getOrCreateChildWithName(SvIds::RADIO, nullptr)
                                                 : rig.console.state;
            while (! (n = getChildOfTypeAt(parent, type, index)).isValid())
                parent.appendChild(juce::ValueTree(type), nullptr);
        }
        n.setProperty(name, v, nullptr);
    }
    // Waits until the application's copy of `name` on node (type, index) holds `v`.
    bool mirrored(const juce::Identifier& type, int index, const juce::Identifier& name, const juce::var& v,
                  const juce::Identifier& parent = {})
    {
        return pumpUntil([&] {
            auto base = client.tree;
            if (parent.isValid())
                base = base.getChildWithName(parent);
            return getChildOfTypeAt(base, type, index)[name].toString() == v.toString();
        });
    }

    PageRig rig;
    bool synced = false;
    SyncMultiClient& client = *rig.session->syncClient;
};

} // namespace tessiv::test
