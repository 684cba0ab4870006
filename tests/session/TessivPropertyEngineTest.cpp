// The console pages' properties for the selected channel, against the simulated console: what
// the engine follows of the console's selection, what it links in the current console's
// session record, and what reaches the console.
#include "console/SvIds.h"
#include "support/AnyValueDomain.h"
#include "console/ConsoleDomains.h"
#include "console/SyncTreeDevice.h"
#include "session/TessivPropertyEngine.h"
#include "session/TessivSession.h"

#include "support/MessageLoop.h"
#include "support/SessionRig.h"
#include "support/SimulatedConsole.h"
#include "transport/QuorVendorId.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <memory>

using namespace tessiv::test;
using UID = BaseSessionInfo::UID;

namespace {

// The first two are products the simulated console can take. The Bravix one is the rig's default,
// and the Vocalo one gives a session record with fewer channels and sources. The third is plugged
// into the HID bus as a device that is no console.
constexpr std::uint16_t engineBravixProduct = 48, engineVocaloProduct = 56, engineLumoRxProduct = 42;

// The console the engine tests start from: the bridged-console fixture, with channel 3 selected
// and fed by source 9 (every other channel c by source c), every source with a colour and an
// input type of its own, and every property the channel views and the sources' input states
// read (so that building them writes no defaults to the console).
juce::ValueTree engineConsoleState()
{
    auto root = SimulatedConsole::readState(
        juce::File(TESSIV_TEST_SOURCE_DIR).getChildFile("fixtures/console/bridged-console.xml"));
    // Channel 3 is the selection most tests start from. Its source index differs from its channel
    // index, so a mix-up of the two shows in the results.
    root.getOrCreateChildWithName(SvIds::SYSTEM, nullptr).setProperty(SvIds::systemChannelSelected, 3, nullptr);
    for (int c = 0; c < 10; ++c)
        getChildOfTypeAt(root, SvIds::CHANNEL, c).setProperty(SvIds::channelInputSource, c == 3 ? 9 : c, nullptr);
    // Both values can be worked out from the source's index: source 9 has colour 0xff100009 and
    // type 9 % 3 = 0, source 2 has 0xff100002 and type 2. The tests compare against these numbers,
    // and feed() waits for the type.
    for (int s = 0; s < 16; ++s)
        getChildOfTypeAt(root, SvIds::INPUTSOURCE, s)
            .setProperty(SvIds::inputColour, juce::Colour(0xff100000u + (std::uint32_t) s).toString(), nullptr)
            .setProperty(SvIds::inputType, s % 3, nullptr);
    // A ValueTree is a handle to shared data, so the defaults written through this client land in
    // root itself. No console is attached to it, so nothing is sent.
    SyncMultiClient scratch;
    scratch.tree = root;
    // The object is a temporary: building it is the whole point, since that adds the missing
    // properties to the tree.
    for (int s = 0; s < 16; ++s)
        ChannelInputState(scratch, s);
    for (int c = 0; c < 10; ++c)
        SvSyncTypes::Channel(scratch, c);
    return root;
}

// A session with one simulated console registered and in step, and the engine over the
// session's console tree with the console as the current device.
struct EngineRig
{
    // Brings the link fully up but makes no engine, so a test can still fill the record or change
    // the current device. If the console has no model, the failure is recorded and currentDevice
    // stays at noDevice.
    explicit EngineRig(std::uint16_t product = engineBravixProduct)
        : console(rig.backend, { QuorVendorId, product })
    {
        // The state has to be in the console before the session syncs with it, because the full
        // sync awaited below is what brings it to the application.
        console.loadState(engineConsoleState());
        session = rig.make();
        // The bus id doubles as the index in the device's UID, which is how the receiver can be
        // named without a search.
        const int id = rig.bus.plug({ engineLumoRxProduct, "RX-1" });
        receiver = UID(BaseSessionInfo::LumoRx, (std::uint32_t) id);
        rig.hid.Scan();
        // The console is found by its type and not by product, so the same rig serves both kinds.
        // With no console registered, consoleUid keeps its default value.
        for (auto& d : session->devices)
            if (BaseSessionInfo::isConsole(d.info.uid.type))
                consoleUid = d.info.uid;
        auto* model = dynamic_cast<SyncTreeDevice*>(session->FindDevice(consoleUid).model.get());
        if (model == nullptr)
        {
            ADD_FAILURE() << "the console has no model";
            return;
        }
        // Setting this lets the sync start, and fullSync tells when the console's whole tree has
        // arrived. An engine made earlier could see a tree without the selection.
        model->commsActive.set(true);
        EXPECT_TRUE(pumpUntil([&] { return model->fullSync.get(); }));
        currentDevice.set(consoleUid);
    }

    // The engine was built over the session, its sync client and currentDevice, so it goes first,
    // while all three still exist. The session follows while the console and the rig are still
    // there.
    ~EngineRig()
    {
        engine.reset();
        session.reset();
    }

    // Called by each test once its starting values are set. What the record holds at this moment
    // is what the first link shows on the pages.
    void makeEngine() { engine = std::make_unique<TessivPropertyEngine>(*session->syncClient, *session, currentDevice); }

    // Always the simulated console's record, even while currentDevice names something else. Tests
    // use that to check that a console which is not current is left alone.
    SessionInfo& record() { return session->FindDevice(consoleUid).info; }

    // Reads from the console's own tree, not the application's copy. Setting a property on the
    // node therefore acts as a change made at the console, which reaches the engine only after
    // messages have been pumped.
    juce::ValueTree consoleNode(const juce::Identifier& type, int index = 0)
    {
        return getChildOfTypeAt(console.state, type, index);
    }

    // The console selects another channel, or gives a channel another source.
    void select(int channel)
    {
        // Waits for the engine to take the channel, so this suits only selections it accepts, -1
        // among them. For a refused channel the wait could not succeed; those tests set the
        // property themselves.
        console.state.getChildWithName(SvIds::SYSTEM).setProperty(SvIds::systemChannelSelected, channel, nullptr);
        EXPECT_TRUE(pumpUntil([&] { return engine->selectedChannel.get() == channel; }));
    }
    // The channel must be the selected one, since both conditions look at what the engine
    // currently follows. Neither is enough alone: sources 9 and 0 share type 0, and the channel
    // can show its new source before the input state has moved to it.
    void feed(int channel, int source)
    {
        consoleNode(SvIds::CHANNEL, channel).setProperty(SvIds::channelInputSource, source, nullptr);
        EXPECT_TRUE(pumpUntil([&] { return (int) engine->inputState->inputType.get() == source % 3
                                        && engine->currentChannel->channelInputSource.get() == InputSourceType(source); }));
    }

    // Everything the application wrote before now has reached the console once a marker written
    // after it has: the link keeps the order.
    std::vector<SimulatedConsole::Write> writesUntilNow()
    {
        // Lets messages that are already waiting run first, so that writes they cause go out ahead
        // of the marker.
        pumpMessages(20);
        SyncProperty<int> marker(*session->syncClient, SyncPath { SvIds::SYSTEM }, "engineTestMarker", anyValue<int>(),
                                 0);
        // Each call uses a new number, 1, then 2, and so on. With a repeated value the console
        // would already hold it, and the wait would end before the latest writes had arrived.
        marker.set(++markers);
        EXPECT_TRUE(pumpUntil([&] { return (int) console.state.getChildWithName(SvIds::SYSTEM)["engineTestMarker"] == markers; }));
        auto writes = console.writesReceived();
        // Markers are taken out so that they do not count as writes. The list covers the console's
        // whole life, so callers compare it with the size of an earlier result to find what is
        // new.
        std::erase_if(writes, [](const auto& w) { return w.name.toString() == "engineTestMarker"; });
        return writes;
    }

    // Declaration order matters here: console is built on rig.backend, and the engine refers to
    // currentDevice. Members are destroyed in reverse, so each outlives what was built on it.
    SessionRig rig;
    SimulatedConsole console;
    std::unique_ptr<TessivSession> session;
    Property_Base<UID> currentDevice { BaseSessionInfo::noDevice };
    std::unique_ptr<TessivPropertyEngine> engine;
    UID consoleUid;
    UID receiver;
    int markers = 0;
};

// Counts the changes of one property from construction on. The connection is declared after the
// counter, so count is zero before a signal can arrive. The slot captures this, so an instance
// must stay where it was made.
template <typename T>
struct EngineChanges
{
    explicit EngineChanges(Property_Base<T>& p) : link(p.changed.connect([this](const T&) { ++count; })) {}
    int count = 0;
    sigslot::scoped_connection link;
};

// The same counter for a signal without arguments, used for noChannelSelected.
struct SignalCount
{
    explicit SignalCount(sigslot::signal_st<>& s) : link(s.connect([this] { ++count; })) {}
    int count = 0;
    sigslot::scoped_connection link;
};

} // namespace

TEST(TessivPropertyEngineSelection, FollowsTheConsolesSelectedChannelAndItsSource)
{
    EngineRig t;
    auto& bravix = t.record().bravixInfo;
    // These values are set before the engine exists, so the expectations below show that linking
    // copies from the record to the pages. The dsp, fx and deesser values belong to channel 3,
    // while the gain and level belong to its source, 9.
    bravix.channels[3].dsp.depth.set(33);
    bravix.channels[3].fx.compressor.set(CompressorParams { 2 });
    bravix.channels[3].deesser.ratio.set(4.5f);
    bravix.inputSources[9].microphoneGain.set(12);
    bravix.inputSources[9].level.set(0.25f);
    t.makeEngine();
    auto& e = *t.engine;

    EXPECT_EQ(e.selectedChannel.get(), 3);
    EXPECT_EQ(e.inputSource.get(), InputSourceType::USB2Main);
    EXPECT_TRUE(e.sourceIsUsb2Main.get());
    EXPECT_TRUE(e.sourceBeyondCombo4.get());
    EXPECT_EQ(e.inputMode.get(), InputModeType(0)) << "source 9's input type";
    EXPECT_EQ(e.sourceColour.get(), juce::Colour(0xff100009u));
    EXPECT_EQ(e.channelProcessing.dsp.depth.get(), 33);
    EXPECT_EQ(e.channelProcessing.fx.compressor.get().kind, 2);
    EXPECT_FLOAT_EQ(e.channelProcessing.deesser.ratio.get(), 4.5f);
    EXPECT_EQ(e.channelProcessing.microphoneGain.get(), 12);
    EXPECT_FLOAT_EQ(e.channelProcessing.level.get(), 0.25f);

    // Record changes reach the pages at once; page edits reach the record.
    bravix.channels[3].fx.noiseGate.set(NoiseGateParams { true });
    // There is no pumping in between: the link between record and page is direct. Only the way to
    // the console needs messages.
    EXPECT_TRUE(e.channelProcessing.fx.noiseGate.get().enabled);
    e.channelProcessing.dsp.depth.set(57);
    EXPECT_EQ(bravix.channels[3].dsp.depth.get(), 57);
    // The record holds 57 while the console holds a fraction, 0.57. The tolerance is half of one
    // hundredth, so a neighbouring step such as 0.56 fails.
    EXPECT_TRUE(pumpUntil([&] {
        return std::abs((double) t.consoleNode(SvIds::CHANNEL, 3)[SvIds::channelDepth] - 0.57) < 0.005;
    })) << "the page's depth reaches the console";
    e.channelProcessing.hpf.lowerOn.set(true);
    EXPECT_FALSE(bravix.channels[3].hpf.lowerOn.get()) << "not linked for the selected channel";

    t.select(1);
    EXPECT_EQ(e.inputSource.get(), InputSourceType::COMBO2);
    EXPECT_FALSE(e.sourceIsUsb2Main.get());
    EXPECT_FALSE(e.sourceBeyondCombo4.get());
    e.channelProcessing.dsp.depth.set(11);
    EXPECT_EQ(bravix.channels[1].dsp.depth.get(), 11);
    // Still the value set while channel 3 was selected: the link to the channel left behind is
    // gone, so the 11 went to channel 1 alone.
    EXPECT_EQ(bravix.channels[3].dsp.depth.get(), 57);
}

TEST(TessivPropertyEngineSelection, ANewSourceOfTheSelectedChannelTakesThePagesWritesAtOnce)
{
    EngineRig t;
    t.makeEngine();
    auto& e = *t.engine;
    auto& bravix = t.record().bravixInfo;
    // Set on the new source before the channel switches to it. Finding 40 on the page shows that
    // the record's value wins over the one the page held for source 9.
    bravix.inputSources[2].microphoneGain.set(40);

    t.feed(3, 2);

    EXPECT_EQ(e.inputSource.get(), InputSourceType::COMBO3);
    EXPECT_FALSE(e.sourceIsUsb2Main.get());
    EXPECT_FALSE(e.sourceBeyondCombo4.get());
    EXPECT_EQ(e.channelProcessing.microphoneGain.get(), 40);
    EXPECT_EQ(e.sourceColour.get(), juce::Colour(0xff100002u));
    const int before = bravix.inputSources[9].microphoneGain.get();
    e.channelProcessing.microphoneGain.set(21);
    EXPECT_EQ(bravix.inputSources[2].microphoneGain.get(), 21);
    EXPECT_EQ(bravix.inputSources[9].microphoneGain.get(), before) << "the source the channel left";
}

TEST(TessivPropertyEngineSelection, NoChannelAndNoSourceLinkNothingAndSaySo)
{
    EngineRig t;
    t.makeEngine();
    auto& e = *t.engine;
    SignalCount none(e.noChannelSelected);

    // -1 is a real selection meaning no channel, so the engine takes it, unlike the out-of-range
    // numbers tested further down.
    t.select(-1);
    EXPECT_EQ(none.count, 1);
    EXPECT_TRUE(e.links.empty());
    EXPECT_EQ(e.inputSource.get(), InputSourceType::none) << "not the first source";
    e.sourceColour.set(juce::Colours::red);

    t.select(3);
    EXPECT_FALSE(e.links.empty());
    none.count = 0;
    // Channel 5 starts out fed by source 5, so the engine may pass through that state before the
    // -1 arrives. The wait therefore asks for both values, and the signal is checked for at least
    // one call instead of an exact count.
    t.console.state.getChildWithName(SvIds::SYSTEM).setProperty(SvIds::systemChannelSelected, 5, nullptr);
    t.consoleNode(SvIds::CHANNEL, 5).setProperty(SvIds::channelInputSource, -1, nullptr);
    EXPECT_TRUE(pumpUntil([&] { return e.selectedChannel.get() == 5 && e.inputSource.get() == InputSourceType::none; }));
    EXPECT_GE(none.count, 1);
    EXPECT_TRUE(e.links.empty());

    // A colour edit with no source recolours nothing on the console.
    e.sourceColour.set(juce::Colours::orange);
    // No earlier size is subtracted, so this covers the red set while no channel was selected as
    // well as the orange.
    const auto writes = t.writesUntilNow();
    EXPECT_TRUE(std::none_of(writes.begin(), writes.end(), [](const auto& w) { return w.name == SvIds::inputColour; }));
}

// A channel or a source the console cannot have is not taken: the pages keep the selection they
// have (the channel configuration stays open on its channel), nothing is written to the console,
// and the next real selection is followed as before.
TEST(TessivPropertyEngineSelection, AChannelOrASourceTheRecordsDoNotHoldIsNotTaken)
{
    struct Case
    {
        const char* what;
        int channel; // -1: the selected channel keeps its number
        int source;  // -1: the channel keeps its source
    };
    // The records hold channels 0 to 9 and sources 0 to 15, so 10 and 16 are the first numbers
    // past them. -1 cannot be a case: it means no channel or no source, and it marks the unused
    // column here.
    const Case cases[] = {
        { "channel 10, one past the records", 10, -1 },
        { "channel 999", 999, -1 },
        { "channel -2", -2, -1 },
        { "the largest channel", std::numeric_limits<int>::max(), -1 },
        { "source 16, one past the records", -1, 16 },
        { "source 999", -1, 999 },
        { "source -5", -1, -5 },
        { "the largest source", -1, std::numeric_limits<int>::max() },
        { "the smallest source", -1, std::numeric_limits<int>::min() },
    };
    EngineRig t;
    t.makeEngine();
    auto& e = *t.engine;
    auto& bravix = t.record().bravixInfo;
    SignalCount none(e.noChannelSelected);
    const auto writesBefore = t.writesUntilNow().size();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        if (c.channel != -1)
        {
            t.console.state.getChildWithName(SvIds::SYSTEM).setProperty(SvIds::systemChannelSelected, c.channel, nullptr);
            // The engine's own value must not move, so it cannot show that the message came.
            // Waiting on the client's tree proves the number arrived, so the checks below do not
            // pass merely for being early.
            EXPECT_TRUE(pumpUntil([&] {
                return (int) t.session->syncClient->tree.getChildWithName(SvIds::SYSTEM)[SvIds::systemChannelSelected] == c.channel;
            }));
            pumpMessages();
        }
        else
        {
            t.consoleNode(SvIds::CHANNEL, 3).setProperty(SvIds::channelInputSource, c.source, nullptr);
            // currentChannel mirrors whatever the console sends, a refused source included, while
            // e.inputSource keeps the last one taken. That makes it the value to wait on.
            EXPECT_TRUE(pumpUntil([&] { return e.currentChannel->channelInputSource.get() == InputSourceType(c.source); }));
        }
        EXPECT_EQ(none.count, 0);
        EXPECT_EQ(e.selectedChannel.get(), 3);
        EXPECT_EQ(e.inputSource.get(), InputSourceType::USB2Main);
        EXPECT_EQ(e.inputMode.get(), InputModeType(0)) << "source 9's input type";
        EXPECT_EQ(e.sourceColour.get(), juce::Colour(0xff100009u));
        e.channelProcessing.microphoneGain.set(30);
        EXPECT_EQ(bravix.inputSources[9].microphoneGain.get(), 30) << "the pages still edit the source they show";
        // Leaves the gain at 31, so that setting 30 in the next case is a real change. Otherwise
        // its check could pass on a value left over from this one.
        e.channelProcessing.microphoneGain.set(bravix.inputSources[9].microphoneGain.get() + 1);
        // Back to where the console was.
        t.console.state.getChildWithName(SvIds::SYSTEM).setProperty(SvIds::systemChannelSelected, 3, nullptr);
        t.consoleNode(SvIds::CHANNEL, 3).setProperty(SvIds::channelInputSource, 9, nullptr);
        // Both values must be back before the next case, or a late message from this one could be
        // taken for its result.
        EXPECT_TRUE(pumpUntil([&] { return e.currentChannel->selectedChannel.get() == 3
                                        && e.currentChannel->channelInputSource.get() == InputSourceType::USB2Main; }));
    }
    const auto writes = t.writesUntilNow();
    // Only the gain edits made in the loop may have reached the console since the baseline. A
    // write to a channel or selection property would mean that a refused number had been answered.
    for (std::size_t i = writesBefore; i < writes.size(); ++i)
        EXPECT_TRUE(writes[i].name == SvIds::inputMicrophoneGain) << writes[i].node << " " << writes[i].name.toString();
    EXPECT_EQ(countChildrenOfType(t.console.state, SvIds::CHANNEL), 10) << "no channel made for a selection";

    t.select(1);
    EXPECT_EQ(e.inputSource.get(), InputSourceType::COMBO2);
    e.channelProcessing.dsp.depth.set(11);
    EXPECT_EQ(bravix.channels[1].dsp.depth.get(), 11);
}

TEST(TessivPropertyEngineColour, ASourceColourEditWritesTheConsoleOnceAndTheEchoIsSilent)
{
    EngineRig t;
    t.makeEngine();
    auto& e = *t.engine;
    const auto already = t.writesUntilNow().size();
    // Connected after the engine's first link, so the colour taken over from the console is not
    // counted.
    EngineChanges<juce::Colour> colour(e.sourceColour);

    e.sourceColour.set(juce::Colours::green);
    // While the write is pending the console has not yet confirmed it. Waiting here means its
    // answer has been handled before the changes are counted.
    EXPECT_TRUE(pumpUntil([&] { return ! e.inputState->inputColour.isWritePending(); }));
    auto writes = t.writesUntilNow();
    // Drops what was received before the edit, leaving just the writes it caused.
    writes.erase(writes.begin(), writes.begin() + (std::ptrdiff_t) already);

    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].node, "INPUTSOURCE[9]");
    EXPECT_EQ(writes[0].name, SvIds::inputColour);
    EXPECT_EQ(juce::Colour::fromString(writes[0].value.toString()), juce::Colours::green);
    // The one change is the page's own set(); the console's echo of the same colour adds none.
    EXPECT_EQ(colour.count, 1);

    // A colour the console sets reaches the pages.
    t.consoleNode(SvIds::INPUTSOURCE, 9).setProperty(SvIds::inputColour, juce::Colours::blue.toString(), nullptr);
    EXPECT_TRUE(pumpUntil([&] { return e.sourceColour.get() == juce::Colours::blue; }));
}

TEST(TessivPropertyEngineHosted, TheHostedProductDecidesTheFlagsAndTheProcessingSwitches)
{
    struct Case
    {
        int product;
        bool supported, casko, optrel;
        bool advancedAfter, processingAfter;
    };
    // The two switches do not follow from the flags alone: 84 and 51 have equal flags but end with
    // advanced off and on. Likewise 0 and 65535 are both unsupported, yet only 0 leaves processing
    // off.
    const Case cases[] = {
        { 74, true, true, false, false, true },
        { 84, true, false, false, false, true },
        { 28, true, false, true, true, true },
        { 51, true, false, false, true, true },
        { 0, false, false, false, true, false },
        { 65535, false, false, false, true, true },
    };
    EngineRig t;
    auto& hosted = t.record().bravixInfo.usbHostSource.hostedProductId;
    // The hosted device's processing is kept in the tenth channel's record, index 9, whichever
    // channel is selected.
    auto& channel10 = t.record().bravixInfo.channels[9].dsp;
    t.makeEngine();
    auto& e = *t.engine;
    int relinks = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.product);
        // Both switches start each case off, so a true after the relink was set by the engine and
        // is not left from the case before.
        channel10.advanced.set(false);
        channel10.processing.set(false);
        hosted.set(c.product);
        EXPECT_EQ(e.hostedProductId.get(), c.product);
        EXPECT_EQ(e.hostedDeviceSupported.get(), c.supported);
        EXPECT_EQ(e.hostedDeviceCasko.get(), c.casko);
        EXPECT_EQ(e.hostedDeviceOptrel.get(), c.optrel);

        // Alternates between 4 and 2, starting from channel 3, so the selection is different each
        // time. Selecting the same channel again would be no change and cause no relink.
        t.select(++relinks % 2 == 0 ? 2 : 4); // a relink
        EXPECT_EQ(e.hostedProcessing.dsp.advanced.get(), c.advancedAfter);
        EXPECT_EQ(e.hostedProcessing.dsp.processing.get(), c.processingAfter);
        EXPECT_EQ(channel10.advanced.get(), c.advancedAfter) << "reaches the console's record";
        EXPECT_EQ(channel10.processing.get(), c.processingAfter);
    }
}

TEST(TessivPropertyEngineHosted, TheFirstRelinkTakesTheHostedChannelsKnobsFromTheConsole)
{
    EngineRig t;
    auto& channel10 = t.record().bravixInfo.channels[9];
    channel10.dsp.depth.set(40);
    channel10.dsp.sparkle.set(50);
    channel10.dsp.punch.set(60);
    t.record().bravixInfo.usbHostSource.microphoneGain.set(9);
    // Listening starts before the engine is made, so that a write during its first link would be
    // counted. The zero below shows that the page's defaults never passed through the record, not
    // even briefly.
    EngineChanges<unsigned char> depthWrites(channel10.dsp.depth);
    t.makeEngine();
    auto& e = *t.engine;

    EXPECT_EQ(channel10.dsp.depth.get(), 40);
    EXPECT_EQ(channel10.dsp.sparkle.get(), 50);
    EXPECT_EQ(channel10.dsp.punch.get(), 60);
    EXPECT_EQ(depthWrites.count, 0);
    EXPECT_EQ(e.hostedProcessing.dsp.depth.get(), 40);
    EXPECT_EQ(e.hostedProcessing.dsp.punch.get(), 60);
    // The hosted gain comes from usbHostSource, not from the inputSources array that the selected
    // channel's gain uses.
    EXPECT_EQ(e.hostedProcessing.microphoneGain.get(), 9);

    // Both ways afterwards.
    e.hostedProcessing.dsp.sparkle.set(5);
    EXPECT_EQ(channel10.dsp.sparkle.get(), 5);
    // Unlike the selected channel, whose hpf is not linked, the hosted channel carries this switch
    // through to the record.
    e.hostedProcessing.hpf.lowerOn.set(true);
    EXPECT_TRUE(channel10.hpf.lowerOn.get());
}

TEST(TessivPropertyEngineDevices, WithoutAConsoleTheSelectionEditsASharedDefaultRecord)
{
    EngineRig t;
    // Changed before the engine is made, so its first link already finds a current device that is
    // no console.
    t.currentDevice.set(t.receiver);
    t.makeEngine();
    auto& e = *t.engine;
    auto& bravix = t.record().bravixInfo;

    e.channelProcessing.dsp.punch.set(77);
    EXPECT_NE(bravix.channels[3].dsp.punch.get(), 77) << "not the console's record";

    // Another engine with no console sees the same default record.
    Property_Base<UID> none { BaseSessionInfo::noDevice };
    // Declared after the rig, so it is destroyed before the session it was built over.
    TessivPropertyEngine other(*t.session->syncClient, *t.session, none);
    EXPECT_EQ(other.channelProcessing.dsp.punch.get(), 77);

    // Choosing the console relinks to its record at once.
    bravix.channels[3].dsp.punch.set(12);
    t.currentDevice.set(t.consoleUid);
    // The page drops its 77 and shows the record's 12: relinking reads the record and does not
    // push the page's value into it.
    EXPECT_EQ(e.channelProcessing.dsp.punch.get(), 12);
    e.channelProcessing.dsp.punch.set(13);
    EXPECT_EQ(bravix.channels[3].dsp.punch.get(), 13);

    // A device that is no console keeps the links until the channel changes.
    t.currentDevice.set(t.receiver);
    e.channelProcessing.dsp.punch.set(14);
    EXPECT_EQ(bravix.channels[3].dsp.punch.get(), 14);
    // The channel change relinks, and now the current device is looked at again. It is no console,
    // so the edit below goes to the default record.
    t.select(2);
    e.channelProcessing.dsp.punch.set(15);
    EXPECT_NE(bravix.channels[2].dsp.punch.get(), 15);
}

TEST(TessivPropertyEngineStreamingConsole, SourcesReachTheRecordsThatStandForThem)
{
    struct Case
    {
        int source;
        int element; // -1: no record
    };
    // Elements index the record's six input sources, and the mapping is not the identity: source 8
    // lands in element 4, 9 in 5 and 11 in 3, while 0 and 2 keep their number.
    const Case cases[] = { { 8, 4 }, { 9, 5 }, { 11, 3 }, { 0, 0 }, { 2, 2 }, { 5, -1 }, { 12, -1 } };
    EngineRig t(engineVocaloProduct);
    // The test reads vocaloInfo throughout, which tells something only if the console was
    // registered as this type, so it stops here otherwise.
    ASSERT_EQ(t.consoleUid.type, BaseSessionInfo::Vocalo);
    t.makeEngine();
    auto& e = *t.engine;
    auto& vocalo = t.record().vocaloInfo;
    t.select(1);
    SignalCount none(e.noChannelSelected);
    int followed = 0; // the element of the last source taken
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.source);
        // Gives every element its own value, so the gain read back names the element: 14 can only
        // be element 4, reached from source 8. It also clears the 98 or 99 of the previous case.
        for (int i = 0; i < 6; ++i)
            vocalo.inputSources[(std::size_t) i].microphoneGain.set(10 + i);
        none.count = 0;
        if (c.element < 0)
        {
            // A source the streaming console keeps no record of is not taken: the page stays
            // with the source before it (and the channel configuration stays open).
            const auto before = e.inputSource.get();
            t.consoleNode(SvIds::CHANNEL, 1).setProperty(SvIds::channelInputSource, c.source, nullptr);
            // feed() would also wait for the input state to show the new source's type, which a
            // refused source need not bring about. The channel's own property does take the
            // number.
            EXPECT_TRUE(pumpUntil([&] { return e.currentChannel->channelInputSource.get() == InputSourceType(c.source); }));
            EXPECT_EQ(e.inputSource.get(), before);
            EXPECT_FALSE(e.links.empty());
            EXPECT_EQ(none.count, 0);
            e.channelProcessing.microphoneGain.set(98);
            // Both refused cases come after source 2, so the edit must land in element 2.
            EXPECT_EQ(vocalo.inputSources[(std::size_t) followed].microphoneGain.get(), 98);
            continue;
        }
        t.feed(1, c.source);
        EXPECT_EQ((int) e.inputSource.get(), c.source);
        EXPECT_EQ(none.count, 0);
        EXPECT_EQ(e.channelProcessing.microphoneGain.get(), 10 + c.element);
        e.channelProcessing.microphoneGain.set(99);
        EXPECT_EQ(vocalo.inputSources[(std::size_t) c.element].microphoneGain.get(), 99);
        followed = c.element;
    }

    // Channels past the streaming console's six are not taken either.
    t.feed(1, 0);
    none.count = 0;
    // Source 8 has a record, element 4, as shown above. If the selection is refused, it can only
    // be because of the channel number.
    t.consoleNode(SvIds::CHANNEL, 7).setProperty(SvIds::channelInputSource, 8, nullptr);
    t.console.state.getChildWithName(SvIds::SYSTEM).setProperty(SvIds::systemChannelSelected, 7, nullptr);
    // currentChannel shows the console's number even when the engine refuses it, so this proves
    // that the 7 arrived before the checks that nothing moved.
    EXPECT_TRUE(pumpUntil([&] { return e.currentChannel->selectedChannel.get() == 7; }));
    EXPECT_EQ(e.selectedChannel.get(), 1);
    EXPECT_EQ(e.inputSource.get(), InputSourceType::COMBO1);
    EXPECT_FALSE(e.links.empty());
    EXPECT_EQ(none.count, 0);
}
