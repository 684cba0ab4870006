/*
 * Keeps the application's values and the console tree in step while the console is fully
 * synchronised. A change of that state runs OnFullSyncChanged, which stops listening to the tree,
 * switches the bridges off and, on full sync, copies the tree's values into the application before
 * it connects the two sides again. From then on a tree change arrives through a valueChanged
 * overload, and an application change leaves through a slot that skips values the tree already
 * holds. The bridges are built once and then only switched.
 */
#include "console/Vocalo.h"

#include "console/ConsoleDomains.h"
#include "console/SvIds.h"

Vocalo::Vocalo(SyncMultiClient& c, const juce::IPAddress& address, int unused, HidDevices& hid)
    : SyncTreeDevice(c, address, unused, hid),
      syncPresenterMode(c, SyncPath { SvIds::SYSTEM }, SvIds::presenterMode, ConsoleDomains::presenterMode),
      syncPresenterSoftware(c, SyncPath { SvIds::SYSTEM }, SvIds::presenterSoftware, ConsoleDomains::presenterSoftware),
      syncEmergencyMuteActive(c, SyncPath { SvIds::EMERGENCYMUTE }, SvIds::emergencyMuteActive,
                              ConsoleDomains::emergencyMuteActive),
      radio(c, 0)
{
    guiBridge = std::make_unique<GuiSyncTreeBridge>(c, gui);
    // A source's place in the array is not its console index: inputSources[3] is tied to console
    // source 11 and inputSources[4] to 8. Channels use their own position.
    for (std::size_t i = 0; i < 6; ++i)
        sourceBridges[i] = std::make_unique<SourceSyncTreeBridge>(c, inputSources[i], sourceIndices[i]);
    for (std::size_t i = 0; i < 6; ++i)
    {
        channelBridges[i] = std::make_unique<ChannelSyncTreeBridge>(c, channels[i], (int) i);
        channelBridges[i]->squaredGateRange = true;
    }
    // Connected last, because OnFullSyncChanged goes through the bridges and they must all exist
    // by then.
    fullSyncConnection = fullSync.changed.connect([this](bool full) { OnFullSyncChanged(full); });
}

Vocalo::~Vocalo()
{
    // This connection goes first, so that a change of the sync state during teardown cannot switch
    // on bridges that are being destroyed.
    fullSyncConnection.disconnect();
    listenToTree(false);
    for (auto& c : slotConnections)
        c.disconnect();
    for (auto& b : sourceBridges)
        b.reset();
    for (auto& b : channelBridges)
        b.reset();
    guiBridge.reset();
}

std::vector<Property_Base<bool>*> Vocalo::bridgeSwitches() const
{
    // The pointers lead into the bridges themselves and are good only while those exist. No bridge
    // is tested for null, so this must not be called once the destructor has begun to reset them.
    std::vector<Property_Base<bool>*> order;
    for (const auto& b : sourceBridges)
        order.push_back(&b->enabled);
    for (const auto& b : channelBridges)
        order.push_back(&b->enabled);
    order.push_back(&guiBridge->enabled);
    return order;
}

void Vocalo::listenToTree(bool on)
{
    using BoolListener = SyncPropertyBase<bool>::Listener;
    using SoftwareListener = SyncPropertyBase<SvSyncTypes::MiscSystem::PresenterSoftwareType>::Listener;
    using TypeListener = SyncPropertyBase<WirelessMicrophoneType>::Listener;
    using TrimoraListener = SyncPropertyBase<WirelessDevice::TrimoraMode>::Listener;
    // The two branches must name the same seven properties: one missing below would go on calling
    // this object after it was told to stop. Each cast picks the Listener base for the property's
    // value type. The second branch also runs when nothing has been added yet, as on the first
    // full sync.
    if (on)
    {
        syncPresenterMode.addListener(static_cast<BoolListener*>(this));
        syncEmergencyMuteActive.addListener(static_cast<BoolListener*>(this));
        radio.txConnected.addListener(static_cast<BoolListener*>(this));
        radio.txPad.addListener(static_cast<BoolListener*>(this));
        syncPresenterSoftware.addListener(static_cast<SoftwareListener*>(this));
        radio.txDeviceType.addListener(static_cast<TypeListener*>(this));
        radio.txTrimora.addListener(static_cast<TrimoraListener*>(this));
    }
    else
    {
        syncPresenterMode.removeListener(static_cast<BoolListener*>(this));
        syncEmergencyMuteActive.removeListener(static_cast<BoolListener*>(this));
        radio.txConnected.removeListener(static_cast<BoolListener*>(this));
        radio.txPad.removeListener(static_cast<BoolListener*>(this));
        syncPresenterSoftware.removeListener(static_cast<SoftwareListener*>(this));
        radio.txDeviceType.removeListener(static_cast<TypeListener*>(this));
        radio.txTrimora.removeListener(static_cast<TrimoraListener*>(this));
    }
}

void Vocalo::OnFullSyncChanged(bool full)
{
    // This part runs for both states, so a repeated full sync starts again from bridges that are
    // off and does not add the listeners twice.
    listenToTree(false);
    for (std::size_t i = 0; i < 3; ++i)
        slotConnections[i].disconnect();
    {
        // Switching off refreshes each channel's processing properties; each element list of the
        // root is found once for all of them.
        SyncLookupScope lookups;
        for (auto* bridge : bridgeSwitches())
            bridge->set(false);
    }
    if (! full)
        return;

    // The listeners added below serve later changes; these calls supply the values the tree holds
    // now.
    presenterMode.set(syncPresenterMode.get());
    presenterSoftware.set(syncPresenterSoftware.get());
    emergencyMuteActive.set(syncEmergencyMuteActive.get());
    applyMicrophoneTypeRule();
    trimoraMode.set(radio.txTrimora.get());
    txPad.set(radio.txPad.get());

    // Application changes go to the tree, only while synchronised. A value the tree property
    // already holds came from the console (the listeners below set it) and is not sent back: a
    // console's 1e30 in a switch reads as on and stays 1e30 in its tree.
    auto writes = [this](auto& tree)
    {
        // The slot keeps the tree property by reference, so the property has to outlive the
        // connection. The header declares slotConnections after the sync properties and the radio,
        // which means it is destroyed before them.
        return [this, &tree](const auto& v)
        {
            if (fullSync.get() && ! (tree.get() == v))
                tree.setAsync(v);
        };
    };
    slotConnections[0] = presenterMode.changed.connect(writes(syncPresenterMode));
    slotConnections[1] = presenterSoftware.changed.connect(writes(syncPresenterSoftware));
    slotConnections[2] = emergencyMuteActive.changed.connect(writes(syncEmergencyMuteActive));
    slotConnections[3] = trimoraMode.changed.connect(writes(radio.txTrimora));
    slotConnections[4] = txPad.changed.connect(writes(radio.txPad));

    listenToTree(true);
    // Switching on binds several hundred properties to the elements of the root; each element
    // list is found once for all of them.
    SyncLookupScope lookups;
    for (auto* bridge : bridgeSwitches())
        bridge->set(true);
}

void Vocalo::applyMicrophoneTypeRule()
{
    // Both the connection and the device type lead here, so their order of arrival does not
    // matter: a type that comes first leaves -1 in place until the transmitter counts as
    // connected.
    microphoneType.set(radio.txConnected.get() ? radio.txDeviceType.get() : static_cast<WirelessMicrophoneType>(-1));
}

void Vocalo::valueChanged(SyncPropertyBase<bool>& p)
{
    if (! fullSync.get())
        return;
    // One overload serves four bool properties, so the address of the one that reports tells them
    // apart. A newly listened bool property needs a branch here, or its changes are dropped.
    if (&p == &syncPresenterMode)
        presenterMode.set(p.get());
    else if (&p == &syncEmergencyMuteActive)
        emergencyMuteActive.set(p.get());
    else if (&p == &radio.txConnected)
        applyMicrophoneTypeRule();
    else if (&p == &radio.txPad)
        txPad.set(p.get());
}

void Vocalo::valueChanged(SyncPropertyBase<SvSyncTypes::MiscSystem::PresenterSoftwareType>& p)
{
    if (fullSync.get())
        presenterSoftware.set(p.get());
}

void Vocalo::valueChanged(SyncPropertyBase<WirelessMicrophoneType>&)
{
    // The reported type is not used directly, because it counts only while a transmitter is
    // connected.
    applyMicrophoneTypeRule();
}

void Vocalo::valueChanged(SyncPropertyBase<WirelessDevice::TrimoraMode>& p)
{
    if (fullSync.get())
        trimoraMode.set(p.get());
}
