/*
 * Checks the typed views laid over the console's tree: where their properties bind, which defaults
 * they write, and how they follow a selection, keyed children, a replaced tree and values out of
 * range. Tests on the BareTree fixture edit the client's tree directly, and the views hear this
 * within the call. The tests with a LoopbackConsole have a second tree on the console's side and
 * pump the message loop until both agree. A full sync is imitated by assigning client.tree and
 * then sending the client's change message, in that order. The preset text tests need no tree.
 */
#include "console/EngineViews.h"
#include "console/ConsoleDomains.h"
#include "console/PadEffects.h"
#include "console/SoundPads.h"
#include "console/SvIds.h"

#include "support/LoopbackConsole.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <cmath>

#include <cstring>
#include <functional>
#include <limits>
#include <tuple>

namespace {

// A client whose tree is a bare root, as a console that knows nothing yet.
struct BareTree : ::testing::Test
{
    SyncMultiClient client;
    // The root has to be valid for views to bind and create their elements; on a client without a
    // tree they just hold their defaults.
    BareTree() { client.tree = juce::ValueTree(SvIds::Sonvex); }

    // "TYPE[i]/TYPE[j]" of a node: its types from below the root, each with its index among
    // the siblings of its type.
    static juce::String where(const juce::ValueTree& node)
    {
        juce::StringArray parts;
        // Climbs until a node has no parent, so the root's own type is left out, and the root
        // itself gives an empty string.
        for (auto n = node; n.getParent().isValid(); n = n.getParent())
        {
            int index = 0;
            auto parent = n.getParent();
            // Counts just the earlier siblings of the same type: under SYSTEM, CHANNEL, CHANNEL
            // the last child is CHANNEL[1], although it is child 2.
            for (int i = 0; i < parent.indexOf(n); ++i)
                if (parent.getChild(i).hasType(n.getType()))
                    ++index;
            // Inserted at the front because the walk goes from the node upwards.
            parts.insert(0, n.getType().toString() + "[" + juce::String(index) + "]");
        }
        return parts.joinIntoString("/");
    }
};

// One row of an address table. The property is held through its address base, so that properties
// of different value types fit in one table; the views they belong to must outlive the row.
struct Expected
{
    SyncAddress* property;
    const char* node;
    const char* name;
    juce::var treeDefault;
};

void check(const std::vector<Expected>& table)
{
    for (const auto& e : table)
    {
        SCOPED_TRACE(e.name);
        // A fatal failure leaves this function, so the remaining rows are skipped, while the
        // calling test goes on.
        ASSERT_TRUE(e.property->isBound());
        EXPECT_EQ(BareTree::where(e.property->node), e.node);
        EXPECT_EQ(e.property->name.toString(), e.name);
        // Read from the node and not through the property, which could show a default that never
        // reached the tree.
        const auto stored = e.property->node[e.property->name];
        EXPECT_TRUE(stored == e.treeDefault) << stored.toString() << " != " << e.treeDefault.toString();
    }
}

} // namespace

TEST_F(BareTree, DeviceWideViewsAddressesAndDefaults)
{
    SvSyncTypes::Output output(client);
    SvSyncTypes::MiscSystem misc(client);
    // Slots have to be built in order. Slot 0 makes the first element and slot 1 the next; with
    // two there, the next index would be 2, so slot 3 finds no place.
    SvSyncTypes::RadioTransmitter slot0(client, 0);
    SvSyncTypes::RadioTransmitter slot1(client, 1);
    // A slot whose element is neither there nor the next one binds nothing.
    SvSyncTypes::RadioTransmitter slot3(client, 3);
    EXPECT_FALSE(slot3.txConnected.isBound());

    EXPECT_EQ(countChildrenOfType(client.tree, SvIds::HEADPHONE), 4);
    EXPECT_EQ(countChildrenOfType(client.tree, SvIds::MIXMINUSES), 10);
    EXPECT_EQ(countChildrenOfType(client.tree, SvIds::OUTPUT), 1);
    // Still two: the attempt at slot 3 left nothing behind.
    EXPECT_EQ(countChildrenOfType(client.tree.getChildWithName(SvIds::RADIO), SvIds::RADIOTX), 2);
    check({
        { &output.headphones[3]->headphoneType, "HEADPHONE[3]", "headphoneType", 0 },
        { &output.headphones[2]->headphoneColour, "HEADPHONE[2]", "headphoneColour", "0" },
        { &*output.mixMinuses[9], "MIXMINUSES[9]", "outputMixMinus", 0 },
        { &output.outputMonLevel, "OUTPUT[0]", "outputMonLevel", 0.0 },
        { &output.outputMultiMode, "OUTPUT[0]", "outputMultiMode", 0 },
        { &output.recordingMultitrackMode, "OUTPUT[0]", "recordingMultitrackMode", 0 },
        { &output.recordingCompressionQuality, "OUTPUT[0]", "recordingCompressionQuality", 0 },
        { &misc.transferModeType, "SYSTEM[0]", "transferModeType", 0 },
        { &misc.presenterSoftware, "SYSTEM[0]", "presenterSoftware", 0 },
        { &misc.zentikMode, "SYSTEM[0]", "zentikMode", false },
        { &slot1.txDeviceSN, "RADIO[0]/RADIOTX[1]", "txDeviceSN", "" },
        { &slot1.txTrimora, "RADIO[0]/RADIOTX[1]", "txTrimora", 0 },
    });

    // Two mirrors of one property follow each other through the tree.
    SvSyncTypes::Output second(client);
    // A set reaches the tree within the call, so the first view can be read without pumping.
    second.outputMonLevel.set(-6.5f);
    EXPECT_EQ(output.outputMonLevel.get(), -6.5f);
}

TEST_F(BareTree, EngineViewsAddressesAndDefaults)
{
    ConsoleViews views(client);
    // currentChannel is found at CHANNEL[0] because the selection defaults to 0. Its
    // selectedChannel is the selection itself and so lives under SYSTEM, not in the channel.
    check({
        { &views.brightness->screenDimAfterSeconds, "GUI[0]", "screenDimAfterSeconds", 0 },
        { &views.currentShow->currentShowUUID, "CURRENTSHOW[0]", "currentShowUUID", "" },
        { &views.soundPadsRecorder->padRecordSeconds, "PADRECORDER[0]", "padRecordSeconds", 0.0 },
        { &views.storageVolumes->volumes[2]->storageVolumeFree, "SYSTEM[0]/STORAGEVOLUME[2]", "storageVolumeFree",
          (juce::int64) 0 },
        { &views.storageVolumes->volumes[0]->storageVolumeState, "SYSTEM[0]/STORAGEVOLUME[0]", "storageVolumeState",
          "0|0|0|0|0" },
        { &views.systemUpdate->updateVersion, "SYSTEM[0]", "updateVersion", "" },
        { &views.networkData->btConnectedAddress, "NETWORK[0]", "btConnectedAddress", "" },
        { &views.dateTime->systemDateTimezone, "SYSTEM[0]", "systemDateTimezone", 0 },
        { &views.masterChannel->masterLevorixAttack, "MASTERCHANNEL[0]", "masterLevorixAttack", 0.5 },
        { &views.masterChannel->masterDelaySeconds, "MASTERCHANNEL[0]", "masterDelaySeconds", 0.0 },
        { &views.recorder->recordTimeMs, "RECORDER[0]", "recordTimeMs", (juce::int64) 0 },
        { views.selectedBank.get(), "GUI[0]", "selectedBank", 0 },
        { &views.radio->transmitters[1]->txConnected, "RADIO[0]/RADIOTX[1]", "txConnected", false },
        { &views.radio->rxRadioId, "RADIORX[0]", "rxRadioId", "" },
        { &(*views.streamMixes)[15].streammixmixLevel, "VOCALOSTREAMMIX[15]", "streammixmixLevel", 0.0 },
        { &views.currentChannel->channelInputSource, "CHANNEL[0]", "channelInputSource", 0 },
        { &views.currentChannel->effects.compressor.compressorThreshold, "CHANNEL[0]", "compressorThreshold", 0.666666687f },
        { &views.currentChannel->selectedChannel, "SYSTEM[0]", "systemChannelSelected", 0 },
    });
    EXPECT_FALSE(views.soundPadsRecorder->padRecordClear.node.hasProperty(SvIds::padRecordClear))
        << "signals write no default";
    EXPECT_EQ(views.masterChannel->masterLevorixAttack.get(), 0.5f);
}

TEST(ViewsWithoutConsole, HoldTheirDefaultsAndCreateNothing)
{
    SyncMultiClient client;
    ConsoleViews views(client);
    // The views may be built before any console is there. They must be readable then, and must not
    // give the client a tree of their own.
    EXPECT_FALSE(client.tree.isValid());
    EXPECT_EQ(views.masterChannel->masterLevorixAttack.get(), 0.5f);
    EXPECT_EQ((*views.streamMixes)[7].streammixmixLevel.get(), 0.0f);
    EXPECT_EQ(views.recorder->recordTimeMs.get(), 0);
    // Fixed groups such as the stream mixes have their elements even without a tree; a keyed array
    // has only what the tree's children give it.
    EXPECT_EQ(views.soundPads->size(), 0u);
}

namespace {
template <typename T>
void expectBoundAlike(const char* what, std::size_t i, const SyncProperty<T>& early, const SyncProperty<T>& late)
{
    SCOPED_TRACE(juce::String(what) + " " + juce::String((int) i));
    // Checked first because two unbound properties would also have equal nodes.
    ASSERT_TRUE(early.isBound());
    // Trees compare equal when they are the same node, not when their contents match. So this
    // fails if the two views each have an element of their own.
    EXPECT_EQ(early.node, late.node);
    EXPECT_TRUE(early.get() == late.get());
}

// The properties of the indexed groups of views built before the first full sync beside those
// of views built after it. `device` is the output view a console's model builds before it too.
void expectBoundAlike(ConsoleViews& early, SvSyncTypes::Output& device, ConsoleViews& late)
{
    // Both early output views must end on the same four elements. If the second made its own,
    // there would be more elements than indexes.
    for (std::size_t i = 0; i < 4; ++i)
        for (auto* output : { early.output.get(), &device })
        {
            expectBoundAlike("headphoneType", i, output->headphones[i]->headphoneType,
                             late.output->headphones[i]->headphoneType);
            expectBoundAlike("headphoneColour", i, output->headphones[i]->headphoneColour,
                             late.output->headphones[i]->headphoneColour);
        }
    for (std::size_t i = 0; i < 10; ++i)
        expectBoundAlike("outputMixMinus", i, *early.output->mixMinuses[i], *late.output->mixMinuses[i]);
    for (std::size_t i = 0; i < 3; ++i)
    {
        expectBoundAlike("storageVolumeName", i, early.storageVolumes->volumes[i]->storageVolumeName,
                         late.storageVolumes->volumes[i]->storageVolumeName);
        expectBoundAlike("storageVolumeState", i, early.storageVolumes->volumes[i]->storageVolumeState,
                         late.storageVolumes->volumes[i]->storageVolumeState);
    }
    for (std::size_t i = 0; i < 2; ++i)
        expectBoundAlike("txDeviceSN", i, early.radio->transmitters[i]->txDeviceSN, late.radio->transmitters[i]->txDeviceSN);
    for (std::size_t i = 0; i < 16; ++i)
        expectBoundAlike("streammixmixLevel", i, (*early.streamMixes)[i].streammixmixLevel,
                         (*late.streamMixes)[i].streammixmixLevel);
}
} // namespace

TEST(ViewsBeforeTheFirstFullSync, BindAsViewsBuiltAfterItAndMakeWhatTheConsoleLacks)
{
    SyncMultiClient client;
    tessiv::test::LoopbackConsole console(client);
    // Of the indexed groups the console has one headphone output, two stream mixes and one
    // storage volume.
    auto& s = console.state;
    // Put into the console's own state before the link exists, so it reaches the client with the
    // first full sync.
    s.appendChild(juce::ValueTree(SvIds::HEADPHONE).setProperty(SvIds::headphoneType, 2, nullptr), nullptr);
    for (double level : { 0.25, 0.5 })
        s.appendChild(juce::ValueTree(SvIds::VOCALOSTREAMMIX).setProperty(SvIds::streammixmixLevel, level, nullptr), nullptr);
    s.getOrCreateChildWithName(SvIds::SYSTEM, nullptr)
        .appendChild(juce::ValueTree(SvIds::STORAGEVOLUME).setProperty(SvIds::storageVolumeName, "PADS", nullptr), nullptr);

    // As the engine does it: its views at start-up, a console model's when the console is found,
    // then the link.
    ConsoleViews early(client);
    // Built while the client still has no tree, like the views above it, so both have to bind when
    // the first sync arrives. They bind to the same elements, and whichever comes second must find
    // those the first one made.
    SvSyncTypes::Output device(client);
    console.connect();
    // The tree arrives through the message loop, so it is waited for. The test stops here if it
    // never comes, as everything below reads it.
    ASSERT_TRUE(tessiv::test::pumpUntil([&] { return client.tree.isValid(); }));
    // Lets messages still queued after the sync run, such as the news of elements the views have
    // just made.
    tessiv::test::pumpMessages();

    // The elements the console lacked were made in the mirror and reached the console.
    ASSERT_TRUE(tessiv::test::pumpUntil([&] { return client.tree.isEquivalentTo(s); }));
    const auto radio = s.getChildWithName(SvIds::RADIO);
    const auto system = s.getChildWithName(SvIds::SYSTEM);
    // The console's own elements count towards the totals: 1 headphone output and 3 made give 4, 2
    // stream mixes and 14 made give 16, 1 volume and 2 made give 3. Had the two output views each
    // made the missing three, there would be 7 headphone outputs.
    for (const auto& [parent, type, count] : { std::tuple { s, SvIds::HEADPHONE, 4 }, { s, SvIds::MIXMINUSES, 10 },
                                               { s, SvIds::VOCALOSTREAMMIX, 16 }, { radio, SvIds::RADIOTX, 2 },
                                               { system, SvIds::STORAGEVOLUME, 3 } })
        EXPECT_EQ(countChildrenOfType(parent, type), count) << type.toString();
    // What the console held wins over the defaults of the views built earlier: type 2, the second
    // mix at 0.5, and the volume's name.
    EXPECT_EQ(static_cast<int>(early.output->headphones[0]->headphoneType.get()), 2);
    EXPECT_EQ((*early.streamMixes)[1].streammixmixLevel.get(), 0.5f);
    EXPECT_EQ(early.storageVolumes->volumes[0]->storageVolumeName.get(), "PADS");

    // Views built now see the same and make nothing more.
    const auto synced = client.tree.createCopy();
    ConsoleViews late(client);
    // The copy is a deep one, taken before the late views, so any child or property they added
    // would show as a difference.
    EXPECT_TRUE(client.tree.isEquivalentTo(synced));
    expectBoundAlike(early, device, late);
}

TEST_F(BareTree, CurrentChannelFollowsTheSelection)
{
    // The preset number is ten times the channel's index, so a value read tells which channel it
    // came from. The cue flag is false in every channel, which lets the test see a notification
    // that comes without a change of value.
    for (int i = 0; i < 10; ++i)
        client.tree.appendChild(juce::ValueTree(SvIds::CHANNEL)
                                    .setProperty(SvIds::channelCurrentFxPreset, i * 10, nullptr)
                                    .setProperty(SvIds::channelCueEnable, false, nullptr),
                                nullptr);
    client.tree.appendChild(juce::ValueTree(SvIds::SYSTEM).setProperty(SvIds::systemChannelSelected, 4, nullptr), nullptr);

    SvSyncTypes::CurrentChannel current(client);
    EXPECT_EQ(current.channelCurrentFxPreset.get(), 40) << "follows the selection at construction";
    EXPECT_EQ(current.members().size(), 59u);

    // Counts notifications only. It ignores the value, since the point is to be told at all when
    // the view moves to another channel.
    struct Count final : SyncPropertyBase<bool>::Listener
    {
        int n = 0;
        void valueChanged(SyncPropertyBase<bool>&) override { ++n; }
    } heard;
    current.channelCueEnable.addListener(&heard);

    // Moving the selection from 4 to 3 rebinds the whole view within this call, so the checks
    // below need no pumping.
    client.tree.getChildWithName(SvIds::SYSTEM).setProperty(SvIds::systemChannelSelected, 3, nullptr);
    EXPECT_EQ(current.channelCurrentFxPreset.get(), 30);
    EXPECT_EQ(heard.n, 1) << "told although the value is the same in both channels";
    // Every member has to move. One left on channel 4 would show and change the wrong channel.
    for (auto* m : current.members())
        EXPECT_EQ(m->node, getChildOfTypeAt(client.tree, SvIds::CHANNEL, 3)) << m->name.toString();
    EXPECT_EQ((int) getChildOfTypeAt(client.tree, SvIds::CHANNEL, 3)[SvIds::channelInputSource], 0);

    // A channel the console does not have is no selection: the current channel stays where it
    // was, and no channel is made for it.
    client.tree.getChildWithName(SvIds::SYSTEM).setProperty(SvIds::systemChannelSelected, 12, nullptr);
    // Ten channels have the indexes 0 to 9, so 12 names none of them.
    EXPECT_EQ(current.channelCurrentFxPreset.node, getChildOfTypeAt(client.tree, SvIds::CHANNEL, 3));
    EXPECT_EQ(countChildrenOfType(client.tree, SvIds::CHANNEL), 10);

    // None at all binds nothing.
    client.tree.getChildWithName(SvIds::SYSTEM).setProperty(SvIds::systemChannelSelected, -1, nullptr);
    // -1 is treated differently from 12: it unbinds the view instead of leaving it on the last
    // channel.
    EXPECT_FALSE(current.channelCurrentFxPreset.isBound());
    // A write while unbound must land nowhere. If the view still held channel 3's node, that
    // channel would read 77 instead of 30.
    current.channelCurrentFxPreset.set(77);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ((int) getChildOfTypeAt(client.tree, SvIds::CHANNEL, i)[SvIds::channelCurrentFxPreset], i * 10);
    // The listener was declared after the view and is destroyed before it, so it has to be taken
    // off here.
    current.channelCueEnable.removeListener(&heard);
}

TEST_F(BareTree, KeyedArraysFollowTheirChildren)
{
    // The last entry of the path is the type of the elements. What comes back is their parent,
    // SOUNDPADS, and no PAD is made.
    auto pads = getOrCreatePath({ SvIds::SOUNDPADS, SvIds::PAD }, client.tree, nullptr);
    pads.appendChild(juce::ValueTree(SvIds::PAD).setProperty(SvIds::padIdx, 5, nullptr), nullptr);
    pads.appendChild(juce::ValueTree(SvIds::PAD), nullptr); // no key yet

    SvSyncTypes::SoundPads soundPads(client);
    // Writes down each notification as text, so that kind, key and order can be compared in one
    // go: "+" for added, "-" for removed, "*" for the array as a whole.
    struct L final : SyncArray::Indexed<SvSyncTypes::Pad>::Listener
    {
        std::vector<juce::String> events;
        void elementAdded(SyncArray::Indexed<SvSyncTypes::Pad>&, SvSyncTypes::Pad& p) override
        {
            events.push_back("+" + juce::String(p.padIdx.get()));
        }
        void elementRemoved(SyncArray::Indexed<SvSyncTypes::Pad>&, SvSyncTypes::Pad& p) override
        {
            events.push_back("-" + juce::String(p.padIdx.get()));
        }
        void arrayChanged(SyncArray::Indexed<SvSyncTypes::Pad>&) override { events.push_back("*"); }
    } listener;
    soundPads.addListener(&listener);
    // The child without a key is not counted; the array cannot file it until its padIdx arrives.
    ASSERT_EQ(soundPads.size(), 1u);
    auto five = soundPads.get(5);
    ASSERT_NE(five, nullptr);
    // The defaults of the pad's properties, written into its node.
    const auto node = pads.getChild(0);
    EXPECT_EQ((int) node[SvIds::padTriggerSend], 2);
    EXPECT_EQ((int) node[SvIds::padTriggerMode], 1);
    EXPECT_EQ((int) node[SvIds::padTriggerControl], 5);
    EXPECT_EQ((int) node[SvIds::padTriggerChannel], 1);
    EXPECT_EQ((int) node[SvIds::padTriggerOn], 127);
    EXPECT_DOUBLE_EQ((double) node[SvIds::padGain], -12.0);
    // The request signal gets no default in the tree, unlike the settings above it.
    EXPECT_FALSE(node.hasProperty(SvIds::padTransportReqSignal));

    // The keyless child gets its key from the console.
    pads.getChild(1).setProperty(SvIds::padIdx, 9, nullptr);
    ASSERT_NE(soundPads.get(9), nullptr);
    // The view is bound to the child that was already there and not to a new one.
    EXPECT_EQ(soundPads.get(9)->padIdx.node, pads.getChild(1));

    auto made = soundPads.getOrCreate(20);
    // A key that no child has appends one: the third child, carrying 20 as its index.
    EXPECT_EQ(pads.getNumChildren(), 3);
    EXPECT_EQ((int) pads.getChild(2)[SvIds::padIdx], 20);

    // Removal works from either side. Here the array is asked and takes the node out of the tree;
    // below, the node is taken out of the tree and the array follows.
    soundPads.remove(9);
    EXPECT_EQ(pads.getNumChildren(), 2);
    pads.removeChild(0, nullptr);
    EXPECT_EQ(soundPads.get(5), nullptr);
    EXPECT_NE(five, nullptr) << "a holder keeps its view";
    // Each change tells the element first and then the array. Pad 5 has no "+5", as it was there
    // before the listener was attached; it appears only on leaving.
    EXPECT_EQ(listener.events, (std::vector<juce::String> { "+9", "*", "+20", "*", "-9", "*", "-5", "*" }));
    soundPads.removeListener(&listener);
}

// A full sync brings a new tree that lacks pads the array held: each one that went is told
// removed while it is still in the array, and the array is told changed once it holds the new
// tree's pads, also when that tree has none.
TEST_F(BareTree, AFullSyncTellsWhichKeyedElementsWent)
{
    struct Case
    {
        const char* what;
        std::vector<int> before, after;
        // Listed by rising key, the order in which removals are told: 3, 8, 2 held before gives 2,
        // 3, 8. The keys "8, 3" after "3, 8" are a mere change of order and remove nothing.
        std::vector<int> removed;
    };
    const Case cases[] {
        { "all gone", { 3, 8 }, {}, { 3, 8 } },
        { "one gone", { 3, 8 }, { 8 }, { 3 } },
        { "the same keys", { 3, 8 }, { 8, 3 }, {} },
        { "one more", { 3, 8 }, { 3, 8, 11 }, {} },
        { "others in their place", { 3, 8, 2 }, { 5 }, { 2, 3, 8 } },
        { "the parent gone too", { 3 }, { -1 }, { 3 } },
    };
    // A view made before the arrays, as the application's are: a full sync reaches an array
    // before the views are bound to the new tree.
    SyncProperty<int> selected(client, SyncPath { SvIds::SYSTEM }, SvIds::systemChannelSelected,
                               ConsoleDomains::systemChannelSelected);
    // The client takes a new tree holding `keys` (none, nor a SOUNDPADS node, for { -1 }) as a
    // full sync gives it.
    const auto fullSync = [this](const std::vector<int>& keys) {
        // A new root for each sync, never an edit of the old one, so that the array meets nodes it
        // has not seen before.
        juce::ValueTree root(SvIds::Sonvex);
        if (keys != std::vector<int> { -1 })
        {
            juce::ValueTree pads(SvIds::SOUNDPADS);
            for (int key : keys)
                pads.appendChild(juce::ValueTree(SvIds::PAD).setProperty(SvIds::padIdx, key, nullptr), nullptr);
            root.appendChild(pads, nullptr);
        }
        // The tree must be in place before the message goes out, because the listeners look at
        // client.tree when they are told. The synchronous call lets the test check the result on
        // the next line.
        client.tree = root;
        client.sendSynchronousChangeMessage();
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        fullSync(c.before);
        // Built after the first tree is in place, so the pads in it are the array's starting
        // content and are told to nobody.
        SvSyncTypes::SoundPads soundPads(client);
        ASSERT_EQ(soundPads.size(), c.before.size());

        struct L final : SyncArray::Indexed<SvSyncTypes::Pad>::Listener
        {
            std::vector<int> removed;
            std::vector<std::string> events;
            void elementAdded(SyncArray::Indexed<SvSyncTypes::Pad>&, SvSyncTypes::Pad& p) override
            {
                events.push_back("+" + std::to_string(p.padIdx.get()));
            }
            void elementRemoved(SyncArray::Indexed<SvSyncTypes::Pad>& a, SvSyncTypes::Pad& p) override
            {
                const int key = p.padIdx.get();
                // The element must still be found under its key while its removal is told, and it
                // must be the very same object. A listener can then look it up or compare it
                // before it goes.
                EXPECT_EQ(a.get(key).get(), &p) << "pad " << key << " is no longer in the array when told";
                removed.push_back(key);
                events.push_back("-" + std::to_string(key));
            }
            void arrayChanged(SyncArray::Indexed<SvSyncTypes::Pad>& a) override
            {
                events.push_back("*" + std::to_string(a.size()));
            }
        } listener;
        int toldByCallback = 0;
        // The array has two ways to tell of a removal, the callback and the listeners. Each must
        // be used exactly once for each element that went.
        soundPads.onElementRemoved = [&](SvSyncTypes::Pad&) { ++toldByCallback; };
        soundPads.addListener(&listener);

        fullSync(c.after);
        // The case { -1 } stands for a tree without a SOUNDPADS node, so its one entry is not a
        // pad and the expected size is 0.
        const auto expectedSize = c.after == std::vector<int> { -1 } ? 0u : c.after.size();
        EXPECT_EQ(soundPads.size(), expectedSize);
        EXPECT_EQ(listener.removed, c.removed);
        EXPECT_EQ(toldByCallback, (int) c.removed.size());
        // What a listener hears last is the array as it now is.
        if (! c.removed.empty() || ! c.after.empty())
        {
            // For 3, 8, 2 replaced by 5 the last event is "*1". An array notification sent before
            // the new pads were in would carry another size.
            EXPECT_EQ(listener.events.empty() ? std::string() : listener.events.back(), "*" + std::to_string(expectedSize));
        }
        soundPads.removeListener(&listener);
        // The callback refers to a counter that is destroyed before the array, so it is cleared
        // while both exist.
        soundPads.onElementRemoved = nullptr;
    }
}

TEST_F(BareTree, ARebuildBindsEachElementToItsOwnNode)
{
    auto pads = getOrCreatePath({ SvIds::SOUNDPADS, SvIds::PAD }, client.tree, nullptr);
    // Makes a pad with its key and a name that says the same, so a view bound to the wrong node is
    // seen by its name.
    const auto pad = [](int key, const char* name)
    {
        return juce::ValueTree(SvIds::PAD).setProperty(SvIds::padIdx, key, nullptr).setProperty(SvIds::padName, name, nullptr);
    };
    SvSyncTypes::SoundPads soundPads(client);
    ASSERT_EQ(soundPads.size(), 0u);

    // The tree that replaces this one holds three pads, all new to the array.
    auto next = client.tree.createCopy();
    // From here pads refers to the copy's SOUNDPADS. The pads are added there before the client
    // takes the tree, so the array can meet all three in one rebuild.
    pads = getOrCreatePath({ SvIds::SOUNDPADS, SvIds::PAD }, next, nullptr);
    pads.appendChild(pad(5, "five"), nullptr);
    pads.appendChild(juce::ValueTree("OTHER"), nullptr); // counts for no element's index
    pads.appendChild(pad(6, "six"), nullptr);
    pads.appendChild(pad(7, "seven"), nullptr);
    client.tree = next;

    // A callback drops the first pad's node while the array rebuilds: the pads after it still
    // bind to their own nodes.
    bool dropped = false;
    soundPads.onElementAdded = [&](SvSyncTypes::Pad& p)
    {
        // The flag limits the removal to one time, and the key makes sure that it is the first pad
        // that goes.
        if (! dropped && p.padIdx.get() == 5)
        {
            dropped = true;
            // Changes the tree while the array is still going through it. Before this, five, six
            // and seven are pads 0, 1 and 2; afterwards six is 0 and seven is 1. A place counted
            // beforehand would bind six's view to seven's node and leave seven's without any.
            pads.removeChild(p.padIdx.node, nullptr);
        }
    };
    soundPads.buildArray();
    ASSERT_TRUE(dropped);
    EXPECT_EQ(soundPads.get(5), nullptr);
    ASSERT_NE(soundPads.get(6), nullptr);
    ASSERT_NE(soundPads.get(7), nullptr);
    EXPECT_EQ(soundPads.get(6)->padName.get(), "six");
    // Child 1, because OTHER is now child 0. The position among all children and the one among
    // pads differ here.
    EXPECT_EQ(soundPads.get(6)->padIdx.node, pads.getChild(1));
    EXPECT_EQ(soundPads.get(7)->padName.get(), "seven");
    // OTHER, six and seven. A view that looked for a third pad by its old place might have made a
    // fourth child.
    EXPECT_EQ(pads.getNumChildren(), 3) << "no node made for an element";
    soundPads.onElementAdded = nullptr;
}

TEST_F(BareTree, GetOrCreateAppendsTheNextElementAmongOtherChildren)
{
    auto pads = getOrCreatePath({ SvIds::SOUNDPADS, SvIds::PAD }, client.tree, nullptr);
    // The foreign children stand on both sides of pad 5, so a pad's position among all children is
    // never its index among the pads. The pad with key 20 becomes child 3 but pad 1, and the one
    // with key 21 child 4 but pad 2.
    pads.appendChild(juce::ValueTree("OTHER"), nullptr);
    pads.appendChild(juce::ValueTree(SvIds::PAD).setProperty(SvIds::padIdx, 5, nullptr), nullptr);
    pads.appendChild(juce::ValueTree("OTHER"), nullptr);
    SvSyncTypes::SoundPads soundPads(client);

    for (int key : { 20, 21 })
    {
        SCOPED_TRACE(key);
        auto made = soundPads.getOrCreate(key);
        ASSERT_TRUE(made->padIdx.isBound());
        EXPECT_EQ(made->padIdx.node, pads.getChild(pads.getNumChildren() - 1));
        EXPECT_EQ((int) made->padIdx.node[SvIds::padIdx], key);
        // Writing through the view and reading the node shows that the view is really bound to the
        // child just made, not only that a child exists.
        made->padName.set("made");
        EXPECT_EQ(made->padIdx.node[SvIds::padName].toString(), "made");
    }
    // Pad 5 and the two made here; asking for a key makes one node, not two.
    EXPECT_EQ(countChildrenOfType(pads, SvIds::PAD), 3);
    EXPECT_EQ(soundPads.get(5)->padName.get(), "") << "the console's pad is left alone";
}

TEST(FxPresetText, DefaultTextAndReading)
{
    const SvSyncEffects::ChannelProcessingPreset preset;
    const juce::String expected =
        "|0.75|0.8|0.7|0.7|0.75|0.7|0|1|0.811844|0.55|0.345033|0.55|1|0.666667|0.408248|0.422549|0.38903|0.222222|1|"
        "0.755929|0.666667|0.471405|0.422549|0.38903|0|1|0.25|0.61928|0|0.375804|0.3|0.2|1|1|0.666667|0.020202|0.5|1|"
        "0.333333|0.040404|0.5|1|0.894427|0.020202|0.5|1|0.527046|0.333333|1|0.5|0|1";
    // The text starts with the separator because the default name is empty. After it come 52
    // values in slot order, numbers with up to six significant digits and flags as 0 or 1. The
    // order is part of the format: a slot moved or inserted changes what stored presets mean.
    EXPECT_EQ(preset.toText(), expected);
    EXPECT_EQ(preset.toText().length(), 290);

    using P = SvSyncEffects::ChannelProcessingPreset;
    struct Case
    {
        const char* text;
        const char* name;
        P::Slot slot;
        P::Value value;
    };
    // A field that is absent keeps its default: after "Vocal|0.5" sparkleA is still 0.8, and a
    // text without any separator gives neither name nor values. A field that is present but empty
    // or unreadable is 0 or false, not the default, so "x|" gives 0 where depthA would default to
    // 0.75. Leading space is skipped, and reading stops at the first character that does not fit.
    const Case cases[] {
        { "Vocal|0.5", "Vocal", P::depthA, 0.5f },
        { "Vocal|0.5", "Vocal", P::sparkleA, 0.800000012f },
        { "NoSeparator", "", P::depthA, 0.75f },
        { "x|1|1|1|1|1|1|2", "x", P::channelAdvancedProcessing, true },
        { "x|1|1|1|1|1|1|ab", "x", P::channelAdvancedProcessing, false },
        { "x|1|1|1|1|1|1|", "x", P::channelAdvancedProcessing, false },
        { "x|abc", "x", P::depthA, 0.0f },
        { "x|", "x", P::depthA, 0.0f },
        { "x| 0.25z", "x", P::depthA, 0.25f },
    };
    for (const auto& c : cases)
    {
        const auto read = P::fromText(c.text);
        EXPECT_EQ(read.name, c.name) << c.text;
        EXPECT_TRUE(read.values[(std::size_t) c.slot] == c.value) << c.text;
    }

    // Sixty fields: the first 53 count.
    juce::String many = "n";
    // The name and the 52 values of 0.125 make up the 53 fields; the seven values of 9 after them
    // must be ignored. channelPanR is the last slot, so it would be the first to show a 9.
    for (int i = 0; i < 59; ++i)
        many << "|" << (i < 52 ? "0.125" : "9");
    EXPECT_EQ(P::fromText(many).number(P::channelPanR), 0.125f);

    // Round trip keeps six significant digits.
    EXPECT_EQ(P::fromText(preset.toText()).number(P::compressorThreshold), 0.666667f);
}

TEST(FxPresetText, FieldsAreReadAsJuceReadsThem)
{
    using P = SvSyncEffects::ChannelProcessingPreset;
    // Plain decimals and everything around them: signs of zero, exponents, white space, long
    // digit runs, junk.
    const char* numbers[] { "0.75", "0.811844", "1", "0", "0.0", "-0", "-0.0", "-0.25", ".5", "-.5", "5.", "007.5",
                            "1e-05", "2.5E3", " 0.5", "0.5 ", "+0.5", "0.12345678901234567", "123456789012345678",
                            "0.000000000000000000123", "1.5.2", "--1", "-", ".", "nan", "inf", "-inf", "0x10", "3.4e39",
                            "1,5" };
    for (const char* n : numbers)
    {
        // The name "n" comes first, so the number under test is the first value, depthA.
        const auto read = P::fromText(juce::String("n|") + n).number(P::depthA);
        // A number no float holds ("3.4e39") is malformed, and malformed fields read as 0.
        const auto asJuce = (float) juce::String(n).getDoubleValue();
        const auto expected = std::isfinite(asJuce) ? asJuce : 0.0f;
        // Compared byte by byte because 0 and -0 are equal as floats. The reader has to keep the
        // sign that JUCE keeps for "-0".
        EXPECT_EQ(std::memcmp(&read, &expected, sizeof(float)), 0) << "'" << n << "' read as " << read;
    }
    const char* flags[] { "0", "1", "2", "00", "007", " 1", "-1", "-0", "1.5", "abc", "", "4294967296", "999999999" };
    // Six values of 1 fill the slots ahead of the flag, which is the seventh. The expected result
    // is taken from JUCE's own integer reading, where any number but 0 is true: "1.5" reads as 1
    // and so is true, while "abc" reads as 0.
    for (const char* f : flags)
        EXPECT_EQ(P::fromText(juce::String("n|1|1|1|1|1|1|") + f).flag(P::channelAdvancedProcessing),
                  juce::String(f).trimStart().getIntValue() != 0)
            << "'" << f << "'";

    // Names keep every character but the separator, multibyte ones included.
    EXPECT_EQ(P::fromText(juce::String(juce::CharPointer_UTF8("Stimme \xc3\xa4|0.5"))).name,
              juce::String(juce::CharPointer_UTF8("Stimme \xc3\xa4")));
    EXPECT_EQ(P::fromText("|0.5").name, "");
}

TEST_F(BareTree, APresetNameWithTheSeparatorCannotShiftTheSlots)
{
    SvSyncTypes::FxPresets presets(client);
    auto preset = presets.getOrCreate(4);
    SvSyncEffects::ChannelProcessingPreset value;
    // The name itself looks like two further fields. Stored as it is, it would be read back as
    // "Voice" with depthA at 0.1, and every later value would sit two slots too far on.
    value.name = "Voice|0.1|0";
    value.values[SvSyncEffects::ChannelProcessingPreset::depthA] = 0.3f;
    preset->fxPresetContents.set(value);

    // A second view has to read the text from the tree. The first one could simply return the
    // value it was given.
    SvSyncTypes::FxPresets other(client);
    const auto read = other.get(4)->fxPresetContents.get();
    // The separators in the name are replaced by slashes on the way out, so a name containing one
    // does not come back unchanged.
    EXPECT_EQ(read.name, "Voice/0.1/0");
    EXPECT_EQ(read.number(SvSyncEffects::ChannelProcessingPreset::depthA), 0.3f);
    // The last slot is checked as well as the first, since a shift would show at either end.
    EXPECT_EQ(read.number(SvSyncEffects::ChannelProcessingPreset::channelPanR), 1.0f);
}

TEST_F(BareTree, ShowsAndPresetsWriteTheirDefaultsIntoNewChildren)
{
    auto shows = getOrCreatePath({ SvIds::SHOWS, SvIds::SHOW }, client.tree, nullptr);
    shows.appendChild(juce::ValueTree(SvIds::SHOW).setProperty(SvIds::showUID, 3, nullptr), nullptr);
    // The key is not the position: show 12 is child 1, which is where its view must be bound.
    shows.appendChild(juce::ValueTree(SvIds::SHOW).setProperty(SvIds::showUID, 12, nullptr), nullptr);
    SvSyncTypes::Shows view(client);
    auto twelve = view.get(12);
    ASSERT_NE(twelve, nullptr);
    EXPECT_EQ(twelve->showName.node, shows.getChild(1));
    EXPECT_TRUE(shows.getChild(1)[SvIds::showLastModification] == juce::var((juce::int64) 0));
    EXPECT_EQ(shows.getChild(1)[SvIds::showName].toString(), "");

    auto presets = getOrCreatePath({ SvIds::FXPRESETS, SvIds::FXPRESET }, client.tree, nullptr);
    presets.appendChild(juce::ValueTree(SvIds::FXPRESET).setProperty(SvIds::fxPresetIdx, 4, nullptr), nullptr);
    SvSyncTypes::FxPresets fx(client);
    ASSERT_NE(fx.get(4), nullptr);
    // A preset that the console sent with nothing but its key gets the complete default text, so
    // the node can be read as a preset from then on.
    EXPECT_EQ(presets.getChild(0)[SvIds::fxPresetContents].toString(), SvSyncEffects::ChannelProcessingPreset().toText());
}

// A PAD or pad-effects node whose key is no pad's index is none of the application's pads: no view
// binds to it, so nothing is filled into it, nothing finds it, and nothing is made there.
TEST_F(BareTree, NodesKeyedPastThePadsAreNoPads)
{
    // Valid keys run from 0 to 63. The list has the nearest ones outside, -1 and 64, some far off,
    // and both ends of int, where arithmetic on the key could overflow.
    const int keys[] { -1, -2, 64, 7992, 100000, std::numeric_limits<int>::min(), std::numeric_limits<int>::max() };
    auto pads = getOrCreatePath({ SvIds::SOUNDPADS, SvIds::PAD }, client.tree, nullptr);
    auto effects = getOrCreatePath({ SvIds::PADEFFECTS, SvIds::EFFECTS_PARAMETERS }, client.tree, nullptr);
    for (int key : keys)
    {
        // Each node gets its key and nothing else. One property is therefore the sign, further
        // down, that no view has written defaults into it.
        pads.appendChild(juce::ValueTree(SvIds::PAD).setProperty(SvIds::padIdx, key, nullptr), nullptr);
        effects.appendChild(juce::ValueTree(SvIds::EFFECTS_PARAMETERS).setProperty(SvIds::effectsIdx, key, nullptr), nullptr);
    }
    // The pads' edges are pads.
    for (int key : { 0, 63 })
        pads.appendChild(juce::ValueTree(SvIds::PAD).setProperty(SvIds::padIdx, key, nullptr), nullptr);

    SvSyncTypes::SoundPads soundPads(client);
    SvSyncTypes::PadEffects padEffects(client);
    EXPECT_EQ(soundPads.size(), 2u);
    EXPECT_NE(soundPads.get(0), nullptr);
    EXPECT_NE(soundPads.get(63), nullptr);
    EXPECT_EQ(padEffects.size(), 0u);
    // These nodes were appended before the two valid pads, so i is both the place in the list and
    // the child's position.
    for (int i = 0; i < (int) std::size(keys); ++i)
    {
        const int key = keys[i];
        SCOPED_TRACE(key);
        EXPECT_EQ(soundPads.get(key), nullptr);
        EXPECT_EQ(padEffects.Find(key), nullptr);
        EXPECT_EQ(pads.getChild(i).getNumProperties(), 1) << "filled in: " << pads.getChild(i).toXmlString();
        EXPECT_EQ(effects.getChild(i).getNumProperties(), 1) << "filled in: " << effects.getChild(i).toXmlString();
        // Asking to create is refused with null for such a key, so a caller cannot count on
        // getting an element back from getOrCreate or Obtain.
        EXPECT_EQ(soundPads.getOrCreate(key), nullptr);
        EXPECT_EQ(padEffects.Obtain(key), nullptr);
    }
    EXPECT_EQ(pads.getNumChildren(), (int) std::size(keys) + 2) << "made a node";
    EXPECT_EQ(effects.getNumChildren(), (int) std::size(keys)) << "made a node";

    // A key the console gives later, or takes to the past of the pads.
    auto keyless = juce::ValueTree(SvIds::PAD);
    pads.appendChild(keyless, nullptr);
    keyless.setProperty(SvIds::padIdx, 64, nullptr);
    // The array reconsiders a child when its key arrives, and 64 has to be turned away then just
    // as it is when the array is built.
    EXPECT_EQ(soundPads.size(), 2u);
    EXPECT_EQ(keyless.getNumProperties(), 1);
    auto last = soundPads.get(63);
    // Here a valid pad loses its valid key. The array keeps it under 63, and the pad's own index
    // stays at 63, although the node now says 100000.
    last->padIdx.node.setProperty(SvIds::padIdx, 100000, nullptr);
    EXPECT_EQ(soundPads.get(63), last);
    EXPECT_EQ(last->padIdx.get(), 63) << "a pad's own index stays one of the pads'";
    EXPECT_EQ(soundPads.get(100000), nullptr);
}

// A pad's values from the console enter only within their ranges: a value outside leaves the
// pad as it was, tells no listener, and is not answered with a write.
TEST_F(BareTree, APadsValuesEnterOnlyWithinTheirRanges)
{
    using Pad = SvSyncTypes::Pad;
    // One property with a value it must take and several it must not. The getter is a function
    // because the properties have different types; turned into a var, they can all be compared in
    // one loop.
    struct Case
    {
        const char* name;
        juce::var valid;
        std::vector<juce::var> hostile;
        std::function<juce::var(Pad&)> held;
    };
    const auto number = [](double d) { return juce::var(d); };
    // Many valid values sit on the edge of the range, with a bad one just beyond it. The trigger
    // channel takes 16 but neither 17 nor 0, and a fade takes 3.0 seconds but not 3.1. That fixes
    // the range as including its ends.
    const Case cases[] {
        { "padIdx", 7, { -1, 64, 7992 }, [](Pad& p) { return juce::var(p.padIdx.get()); } },
        { "padColourIndex", 11, { -1, 12, 999 }, [](Pad& p) { return juce::var(p.padColourIndex.get()); } },
        { "padType", 4, { -1, 5, 1000 }, [](Pad& p) { return juce::var((int) p.padType.get()); } },
        { "padPlayMode", 2, { -1, 3 }, [](Pad& p) { return juce::var((int) p.padPlayMode.get()); } },
        { "padMixerMode", 4, { -1, 5, 1 << 30 }, [](Pad& p) { return juce::var((int) p.padMixerMode.get()); } },
        { "padMixerTriggerMode", 1, { -1, 2 }, [](Pad& p) { return juce::var((int) p.padMixerTriggerMode.get()); } },
        { "padEffectTriggerMode", 1, { -1, 2 }, [](Pad& p) { return juce::var((int) p.padEffectTriggerMode.get()); } },
        { "padTriggerMode", 0, { -1, 2 }, [](Pad& p) { return juce::var((int) p.padTriggerMode.get()); } },
        { "padTriggerSend", 0, { -1, 3 }, [](Pad& p) { return juce::var((int) p.padTriggerSend.get()); } },
        { "padTriggerType", 1, { -1, 2 }, [](Pad& p) { return juce::var((int) p.padTriggerType.get()); } },
        { "padTriggerChannel", 16, { 0, 17, -1 }, [](Pad& p) { return juce::var(p.padTriggerChannel.get()); } },
        { "padTriggerControl", 127, { -1, 128, 100000 }, [](Pad& p) { return juce::var(p.padTriggerControl.get()); } },
        { "padTriggerOn", 0, { -1, 128 }, [](Pad& p) { return juce::var(p.padTriggerOn.get()); } },
        { "padTriggerOff", 127, { -1, 128 }, [](Pad& p) { return juce::var(p.padTriggerOff.get()); } },
        { "padProgress", number(0.25), { number(-0.5), number(1.5), number(1e30) }, [](Pad& p) { return juce::var(p.padProgress.get()); } },
        { "padEnvStart", number(0.5), { number(-1.0), number(2.0) }, [](Pad& p) { return juce::var(p.padEnvStart.get()); } },
        { "padEnvStop", number(1.0), { number(-1.0), number(1.0001) }, [](Pad& p) { return juce::var(p.padEnvStop.get()); } },
        { "padMixerFadeInSeconds", number(3.0), { number(-0.1), number(3.1), number(1e30) },
          [](Pad& p) { return juce::var((double) p.padMixerFadeInSeconds.get()); } },
        { "padMixerFadeOutSeconds", number(0.5), { number(-1.0), number(4.0) },
          [](Pad& p) { return juce::var((double) p.padMixerFadeOutSeconds.get()); } },
    };
    auto pads = getOrCreatePath({ SvIds::SOUNDPADS, SvIds::PAD }, client.tree, nullptr);
    auto node = juce::ValueTree(SvIds::PAD).setProperty(SvIds::padIdx, 7, nullptr);
    pads.appendChild(node, nullptr);
    SvSyncTypes::SoundPads soundPads(client);
    auto pad = soundPads.get(7);
    ASSERT_NE(pad, nullptr);

    struct Heard final : SyncPropertyBase<int>::Listener
    {
        int count = 0;
        void valueChanged(SyncPropertyBase<int>&) override { ++count; }
    } heard;
    // Listens to the trigger channel alone, so the count can move only in that property's row.
    // There it must rise with the valid value and stay put for the others.
    pad->padTriggerChannel.addListener(&heard);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const juce::Identifier name(c.name);
        node.setProperty(name, c.valid, nullptr);
        // The valid value has to be in before the bad ones are tried, since they are judged by
        // leaving it in place. Without it the rest of the test means nothing, so it stops here.
        ASSERT_TRUE(c.held(*pad) == c.valid) << c.held(*pad).toString();
        for (const auto& bad : c.hostile)
        {
            SCOPED_TRACE(bad.toString());
            const int heardBefore = heard.count;
            node.setProperty(name, bad, nullptr);
            EXPECT_TRUE(c.held(*pad) == c.valid) << c.held(*pad).toString();
            // The view and the tree differ from here on, and that is intended: the view keeps the
            // last value in range, while the tree goes on showing what the console sent.
            EXPECT_TRUE(node[name] == bad) << "written back: " << node[name].toString();
            EXPECT_EQ(heard.count, heardBefore);
        }
    }
    pad->padTriggerChannel.removeListener(&heard);

    // A pad made over a node that already holds such values holds its defaults.
    auto other = juce::ValueTree(SvIds::PAD).setProperty(SvIds::padIdx, 9, nullptr);
    // Set before the node joins the tree, so the pad is made over these values and has no earlier
    // value to fall back on.
    other.setProperty(SvIds::padTriggerChannel, 99, nullptr).setProperty(SvIds::padType, 77, nullptr);
    pads.appendChild(other, nullptr);
    auto nine = soundPads.get(9);
    ASSERT_NE(nine, nullptr);
    // With nothing held before, the property's default takes over: channel 1, and no type.
    EXPECT_EQ(nine->padTriggerChannel.get(), 1);
    EXPECT_EQ(nine->padType.get(), Pad::PadTypeIds::None);
    EXPECT_EQ((int) other[SvIds::padTriggerChannel], 99) << "the console's value is left in its tree";
}

// A pad's voice-effect set takes the console's values only within what its editors show.
// A stream mix level is a fader's share, 0 to 1: a level outside it (or NaN) stays out and the
// view keeps what it held; the ends come in.
TEST_F(BareTree, AStreamMixLevelEntersOnlyWithinZeroToOne)
{
    // Already out of range when the view is made, which tests the first reading and not a later
    // change.
    auto node = juce::ValueTree(SvIds::VOCALOSTREAMMIX).setProperty(SvIds::streammixmixLevel, 1e30, nullptr);
    client.tree.appendChild(node, nullptr);
    SvSyncTypes::VocaloStreamMix mix(client, 0);
    EXPECT_EQ(mix.streammixmixLevel.get(), 0.0f) << "a hostile level at binding leaves the default";
    EXPECT_EQ((double) node[SvIds::streammixmixLevel], 1e30) << "and is not written over";
    struct Step
    {
        double sent;
        float held;
    };
    // The order counts, as each rejected level is judged by the one accepted before it: 0.71 stays
    // through five bad ones, 1.0 survives 1.0001, and 0.0 survives -0.0001. NaN needs its own step
    // because it is neither below 0 nor above 1.
    const Step steps[] = { { 0.71, 0.71f }, { 1e30, 0.71f }, { -1e30, 0.71f }, { -1.0, 0.71f },
                           { 2147483647.0, 0.71f }, { std::nan(""), 0.71f }, { 1.0, 1.0f },
                           { 1.0001, 1.0f }, { 0.0, 0.0f }, { -0.0001, 0.0f } };
    for (const auto& s : steps)
    {
        node.setProperty(SvIds::streammixmixLevel, s.sent, nullptr);
        EXPECT_EQ(mix.streammixmixLevel.get(), s.held) << s.sent;
    }
}

TEST_F(BareTree, APadsEffectValuesEnterOnlyWithinTheirRanges)
{
    using Set = SvSyncEffects::EffectsParameters<false>;
    struct Case
    {
        const char* name;
        double valid;
        std::vector<double> hostile;
        std::function<float(Set&)> held;
    };
    // The reverb model is a set of separate values and not a range: 0.3 and 0.5 lie between valid
    // ones and are still refused, and so is 1.0. It has two rows so that both a low and a high
    // room are held while bad values arrive. The pitch shift takes whole range ends, -12 included,
    // but not -12.5.
    const Case cases[] {
        { "pitchShiftSemitones", -12.0, { 1e9, -12.5, 12.01, -1e30 }, [](Set& s) { return s.pitchShift.pitchShiftSemitones.get(); } },
        // The five rooms are the reverb's models: 0, 1/5 ... 4/5.
        { "reverbModel", 0.2, { -2.0, 0.5, 1.0, 0.3, -0.0001 }, [](Set& s) { return s.reverb.reverbModel.get(); } },
        { "reverbModel", 0.8, { 1e30 }, [](Set& s) { return s.reverb.reverbModel.get(); } },
        { "reverbMix", 1.0, { -0.01, 1.01, 1e9 }, [](Set& s) { return s.reverb.reverbMix.get(); } },
        { "reverbLowCut", 0.0, { -1.0, 2.0 }, [](Set& s) { return s.reverb.reverbLowCut.get(); } },
        { "reverbHighCut", 0.5, { -1.0, 2.0 }, [](Set& s) { return s.reverb.reverbHighCut.get(); } },
        { "echoLowCut", 0.5, { 1.5 }, [](Set& s) { return s.echo.echoLowCut.get(); } },
        { "echoHighCut", 0.5, { 1.5 }, [](Set& s) { return s.echo.echoHighCut.get(); } },
        { "echoDelay", 0.25, { -0.25 }, [](Set& s) { return s.echo.echoDelay.get(); } },
        { "echoMix", 0.75, { 7.0 }, [](Set& s) { return s.echo.echoMix.get(); } },
        { "echoDecay", 0.1, { -3.0 }, [](Set& s) { return s.echo.echoDecay.get(); } },
        { "distortionIntensity", 1.0, { 1.1 }, [](Set& s) { return s.distortion.distortionIntensity.get(); } },
        { "robotMix", 2.0 / 3.0, { 1.5, -1.0 }, [](Set& s) { return s.robot.robotMix.get(); } },
        { "robotLevel", 0.5, { 2.0 }, [](Set& s) { return s.robot.robotLevel.get(); } },
    };
    auto parent = getOrCreatePath({ SvIds::PADEFFECTS, SvIds::EFFECTS_PARAMETERS }, client.tree, nullptr);
    auto node = juce::ValueTree(SvIds::EFFECTS_PARAMETERS).setProperty(SvIds::effectsIdx, 3, nullptr);
    parent.appendChild(node, nullptr);
    SvSyncTypes::PadEffects effects(client);
    // Find only looks. It must return the set for the node appended above and would return null if
    // there were none.
    auto set = effects.Find(3);
    ASSERT_NE(set, nullptr);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const juce::Identifier name(c.name);
        node.setProperty(name, c.valid, nullptr);
        ASSERT_FLOAT_EQ(c.held(*set), (float) c.valid);
        for (double bad : c.hostile)
        {
            SCOPED_TRACE(bad);
            node.setProperty(name, bad, nullptr);
            EXPECT_FLOAT_EQ(c.held(*set), (float) c.valid);
            // The node keeps the refused number exactly; neither the held value nor a clamped one
            // may be written over it.
            EXPECT_EQ((double) node[name], bad) << "written back";
        }
    }

    // Each room's model names its room; nothing else names one.
    for (int room = 0; room < SvSyncTypes::PadEffects::roomCount; ++room)
    {
        // The model goes through the view as a float, so room 3 comes back as a float near 0.6,
        // and RoomOf must still recognise it.
        node.setProperty(SvIds::reverbModel, room / 5.0, nullptr);
        EXPECT_EQ(SvSyncTypes::PadEffects::RoomOf(set->reverb.reverbModel.get()), room);
    }
    // Being near is not enough for these: 0.1 lies halfway between two rooms, and 0.99 is not
    // taken for the last one, 0.8. -1 means no room.
    for (float model : { -0.2f, 0.1f, 1.0f, 0.99f })
        EXPECT_EQ(SvSyncTypes::PadEffects::RoomOf(model), -1) << model;
}

// What the console's own tree hears: each child added (with its properties as they arrive) and
// each property changed.
struct ConsoleHears : juce::ValueTree::Listener
{
    // JUCE registers a listener with the particular ValueTree object, so the handle is kept as a
    // member and the same one is used to take the listener off again.
    explicit ConsoleHears(juce::ValueTree s) : state(std::move(s)) { state.addListener(this); }
    ~ConsoleHears() override { state.removeListener(this); }

    // A deep copy made on arrival. A property that came in later would change the node but not the
    // copy, so the copy shows whether the element arrived complete.
    void valueTreeChildAdded(juce::ValueTree&, juce::ValueTree& child) override { added.push_back(child.createCopy()); }
    void valueTreePropertyChanged(juce::ValueTree& node, const juce::Identifier& name) override
    {
        changed.push_back(node.getType().toString() + "." + name.toString() + "=" + node[name].toString());
    }

    juce::ValueTree state;
    std::vector<juce::ValueTree> added;
    std::vector<juce::String> changed;
};

TEST(NewElementsWithValues, ReachTheConsoleOnceWholeAndNeverAsDefaults)
{
    SyncMultiClient client;
    tessiv::test::LoopbackConsole console(client);
    // The console holds one preset already.
    auto consolePresets = console.state.getOrCreateChildWithName(SvIds::FXPRESETS, nullptr);
    // With key 0 taken, the presets made below get the keys 1 and 2, which are also their
    // positions among the children.
    consolePresets.appendChild(juce::ValueTree(SvIds::FXPRESET).setProperty(SvIds::fxPresetIdx, 0, nullptr), nullptr);
    console.connect();
    ASSERT_TRUE(tessiv::test::pumpUntil([&] { return client.tree.isValid(); }));
    SvSyncTypes::FxPresets presets(client);
    // Making the view writes defaults into the console's bare preset. That traffic has to be over
    // before messages are counted, or it would be added to the new element's.
    ASSERT_TRUE(tessiv::test::pumpUntil([&] { return client.tree.isEquivalentTo(console.state); }));

    SvSyncEffects::ChannelProcessingPreset voice;
    voice.name = "Custom";
    voice.values[SvSyncEffects::ChannelProcessingPreset::depthA] = 0.25f;
    voice.values[SvSyncEffects::ChannelProcessingPreset::channelAdvancedProcessing] = true;

    using Fill = std::function<void(SvSyncTypes::FxPreset&)>;
    // Both ways of setting a value must end up inside the new element before it is sent. A delayed
    // write that took effect only afterwards would reach the console as a second message.
    const std::pair<const char*, Fill> fills[] {
        { "set", [&](SvSyncTypes::FxPreset& p) { p.fxPresetContents.set(voice); } },
        { "setAsync", [&](SvSyncTypes::FxPreset& p) { p.fxPresetContents.setAsync(voice); } },
    };
    int key = 1;
    for (const auto& [how, fill] : fills)
    {
        SCOPED_TRACE(how);
        // A new recorder for each way of filling, attached when both trees agree, so it hears
        // nothing but the one new preset.
        ConsoleHears hears(console.state);
        const int messagesBefore = console.messagesFromApp();
        int filled = 0;
        // The callback runs while the element is being made, so the values it sets are there
        // before the console hears of the element.
        auto made = presets.getOrCreate(key, [&](SvSyncTypes::FxPreset& p) {
            ++filled;
            fill(p);
        });
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->fxPresetContents.get().toText(), voice.toText());
        EXPECT_EQ(made->fxPresetIdx.get(), key);
        ASSERT_TRUE(tessiv::test::pumpUntil([&] { return client.tree.isEquivalentTo(console.state); }));
        // Equal trees do not prove that nothing more is coming. Another turn of the loop gives a
        // late message the chance to arrive and be counted.
        tessiv::test::pumpMessages();

        // One message for key and contents together. Sending defaults first and the values after
        // them would take at least two.
        EXPECT_EQ(console.messagesFromApp() - messagesBefore, 1);
        ASSERT_EQ(hears.added.size(), 1u);
        EXPECT_EQ((int) hears.added[0][SvIds::fxPresetIdx], key);
        EXPECT_EQ(hears.added[0][SvIds::fxPresetContents].toString(), voice.toText());
        // The text behind the check is evaluated only if it fails, and then there is an entry to
        // show.
        EXPECT_TRUE(hears.changed.empty()) << hears.changed[0];

        // Asked again, the element is there: nothing is filled or sent.
        EXPECT_EQ(presets.getOrCreate(key, [&](SvSyncTypes::FxPreset&) { ++filled; }), made);
        // The second request's callback would also have raised this count, so 1 shows that it was
        // not called.
        EXPECT_EQ(filled, 1);
        // The console's own change of the new preset still reaches it.
        consolePresets.getChild(key).setProperty(SvIds::fxPresetContents, "Renamed|0.5", nullptr);
        ASSERT_TRUE(tessiv::test::pumpUntil([&] { return made->fxPresetContents.get().name == "Renamed"; }));
        ++key;
    }
    // The console's own preset and one for each way of filling.
    EXPECT_EQ(countChildrenOfType(client.tree.getChildWithName(SvIds::FXPRESETS), SvIds::FXPRESET), 3);
}

// A pad's view that a page still holds when the client takes another tree (another console
// becomes current, or the same one syncs again): it finds the pad of its own key there, or keeps
// what it had, and never makes a pad the new tree lacks, by reading or by writing.
TEST_F(BareTree, AHeldElementViewFindsItsOwnKeyInANewTreeAndMakesNothing)
{
    struct Case
    {
        const char* what;
        std::vector<int> after;
        // The name the held view of pad 0 reads after the sync.
        const char* reads;
    };
    // The view reads "new 0" exactly when the new tree has a pad with key 0, wherever it stands.
    // Otherwise it keeps "old 0", even if another pad is there.
    const Case cases[] {
        { "another console with pad 0 alone", { 0 }, "new 0" },
        { "the same pads in another order", { 0, 3 }, "new 0" },
        { "a console with another pad", { 5 }, "old 0" },
        { "a console without pads", {}, "old 0" },
    };
    const auto treeWith = [](const std::vector<int>& keys, const char* prefix) {
        juce::ValueTree root(SvIds::Sonvex);
        juce::ValueTree pads(SvIds::SOUNDPADS);
        for (int key : keys)
            pads.appendChild(juce::ValueTree(SvIds::PAD)
                                 .setProperty(SvIds::padIdx, key, nullptr)
                                 .setProperty(SvIds::padName, prefix + juce::String(key), nullptr),
                             nullptr);
        root.appendChild(pads, nullptr);
        return root;
    };
    // Lists the keys in child order, so the comparison also shows a pad that was moved, added or
    // lost.
    const auto keysOf = [](const juce::ValueTree& root) {
        std::vector<int> keys;
        for (auto pad : root.getChildWithName(SvIds::SOUNDPADS))
            keys.push_back((int) pad[SvIds::padIdx]);
        return keys;
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Pad 0 is the second pad of the tree its views were made on.
        client.tree = treeWith({ 3, 0 }, "old ");
        client.sendSynchronousChangeMessage();
        SvSyncTypes::SoundPads soundPads(client);
        // Holding the pointer keeps the view alive after the array has dropped its pad, which is
        // the situation under test.
        auto held = soundPads.get(0);
        // Pad 3's view, held too, comes first among the elements the new tree may lack.
        const auto alsoHeld = soundPads.get(3);
        ASSERT_NE(held, nullptr);
        ASSERT_NE(alsoHeld, nullptr);
        ASSERT_EQ(held->padName.get(), "old 0");

        // Pad 0 was the second pad so far. Going by position, its view would take pad 3 in the
        // tree { 0, 3 }, and in { 0 } or { 5 } it would find no second pad and might make one.
        // Only the key leads to the right node.
        client.tree = treeWith(c.after, "new ");
        client.sendSynchronousChangeMessage();
        tessiv::test::pumpMessages();
        EXPECT_EQ(keysOf(client.tree), c.after) << "a pad made or lost by the views";
        EXPECT_EQ(held->padName.get(), c.reads);
        // The view goes on knowing its key without a pad in the tree.
        EXPECT_EQ(held->padIdx.get(), 0);

        // A write through the held view lands on its own pad, or on none.
        held->padName.set("written");
        // The delayed write takes its effect in a later turn of the loop, so the keys are compared
        // again after pumping and not right after the two calls.
        held->padColourIndex.setAsync(4);
        tessiv::test::pumpMessages();
        EXPECT_EQ(keysOf(client.tree), c.after) << "a pad made by a write";
        for (auto pad : client.tree.getChildWithName(SvIds::SOUNDPADS))
        {
            // Pad 0 is passed over, as it is the one node that may receive the name.
            if ((int) pad[SvIds::padIdx] != 0)
            {
                EXPECT_NE(pad[SvIds::padName].toString(), "written") << "pad " << (int) pad[SvIds::padIdx] << " took pad 0's write";
            }
        }
        if (std::string(c.reads) == "new 0")
        {
            // Read through the array's own element, which shows that the held view and the array
            // mean the same pad. In the other cases the array has no pad 0 to ask.
            EXPECT_EQ(soundPads.get(0)->padName.get(), "written");
        }
    }
}
