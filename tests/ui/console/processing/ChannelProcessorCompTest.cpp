// The channel processing editor on the page rig: its two processing records and flags stand
// alone (the engine's own are tested with the console below, ChannelProcessorConsoleTest), the
// gate panel's board type and firmware come from the loopback console.
#include "ui/console/processing/ChannelProcessorComp.h"

#include "console/SvIds.h"

#include "support/PageRig.h"
#include "support/RotaryTexts.h"

#include "ui/kit/TessivLookAndFeel.h"

#include <gtest/gtest.h>

#include <limits>

using namespace tessiv::test;
using CPT = ChannelProcessorType;

namespace {

// Exercises ChannelProcessorComp, the editor of a channel's processing, in both directions: a test
// changes a record and reads knobs, graphs and lamps, or works the knobs and buttons and reads the
// record. The rig owns everything the editor is given, above all the two records and the two flags
// that decide which record is edited. Changes to the rig's properties reach the editor
// synchronously, and so do direct onClick calls and knob turns. Clicks made with triggerClick and
// changes made on the console need messages pumped first. The later tests cover the graphs'
// inputs, the equaliser's gain/Q swap and the painted page.
struct EditorRig : PageRig
{
    Property_Base<CPT> selected { CPT::none };
    Property_Base<int> channelIndex { 2 };
    sigslot::signal_st<> mouseDownSignal;
    Property_Base<bool> stereo { false };
    GUIInfo guiInfo;
    Property_Base<bool> hostedChannelSelected { false };
    ProcessingProperties channel, hosted;
    Property_Base<bool> available { false };
    Property_Base<bool> hpf60 { false };
    // Declared last, so it is destroyed first, while the properties and records it follows still
    // exist.
    std::unique_ptr<ChannelProcessorComp> editor;

    EditorRig()
    {
        for (auto* r : { &channel, &hosted })
        {
            // The records as the bridges leave them: pans 0 to 1, the compressor of the second kind.
            r->pan.set(0.5f);
            r->panLeft.set(0.0f);
            r->panRight.set(1.0f);
            // The compressor is one property holding a whole structure. Changing a member means
            // copying it out, editing the copy and setting it back, which makes one change signal
            // for the lot.
            auto c = r->fx.compressor.get();
            c.kind = 2;
            c.threshold = -20.0f;
            c.ratio = 2.0f;
            c.attack = 1.0f;
            c.release = 50.0f;
            c.gain = 2.0f;
            r->fx.compressor.set(c);
            auto g = r->fx.noiseGate.get();
            g.threshold = -45.0f;
            g.attack = 1.0f;
            // Hold and release are stored in seconds although their knobs show milliseconds, so
            // 0.1 reads as 100. The range is stored negative and shown without its sign.
            g.hold = 0.1f;
            g.release = 0.2f;
            g.range = -40.0f;
            g.hysteresis = 0.2f;
            r->fx.noiseGate.set(g);
            // The leading false is the on flag: the exciter and the bass enhancer both start
            // switched off.
            r->fx.exciter.set({ false, 50.0f, 2000.0f, 0.0f });
            r->fx.bassEnhancer.set({ false, 50.0f, 100.0f, 0.0f });
        }
        // The hosted threshold is -50 against the channel's -20, so a knob or graph that shows the
        // wrong record can be told apart.
        hosted.fx.compressor.set([&] { auto c = hosted.fx.compressor.get(); c.threshold = -50.0f; return c; }());
        // Comes after the records are filled, so the editor is built on the values above.
        make();
    }

    void make()
    {
        editor = std::make_unique<ChannelProcessorComp>(selected, *session->syncClient, channelIndex, mouseDownSignal, stereo,
                                                        guiInfo, hostedChannelSelected, channel, hosted, available, hpf60);
        // Gives the editor its layout; the width, pixel and text checks below depend on this size.
        editor->setSize(760, 335);
    }

    void editHosted(bool on)
    {
        // With this order the record in use changes once per call. Turning on, `available` alone
        // still means the channel; turning off, clearing it already goes back to the channel
        // before the second flag moves.
        available.set(on);
        hostedChannelSelected.set(on);
    }

    // States the expected rule independently of the editor: the hosted record needs both flags,
    // and either one alone leaves the channel's record in use.
    ProcessingProperties& inUse() { return available.get() && hostedChannelSelected.get() ? hosted : channel; }
};

// The user turns `rotary` to `position` (0 to 1 along its turn).
void turn(ParameterRotary& rotary, double position)
{
    // Notifies synchronously, so the record has taken the edit by the time this returns.
    rotary.setValue(position, juce::sendNotificationSync);
}

// The user turns `rotary` until it reads `v`.
void turnTo(ParameterRotary& rotary, float v)
{
    // Goes through a position on the knob's scale, which is why callers compare the stored result
    // with a tolerance.
    turn(rotary, rotary.ValueToPosition(v));
}

// Counts the change signals of a property from construction until it goes out of scope. The slot
// captures `this`, so an instance must stay where it was built.
template <typename T>
struct Changes
{
    explicit Changes(Property_Base<T>& p) : link(p.changed.connect([this](const T&) { ++count; })) {}
    // Declared before the link, so the count is set before a signal can arrive and is still there
    // when the link is cut.
    int count = 0;
    sigslot::scoped_connection link;
};

} // namespace

// ---------------------------------------------------------------------------------------------
// The record in use

TEST(ChannelProcessorRecordRule, EveryPanelAndGraphFollowsTheRecordTheTwoFlagsPickAndNothingOfTheOther)
{
    struct Case
    {
        bool available, hostedSelected;
    };
    // Covers all four combinations of the flags; the last alone puts the hosted record in use.
    for (const auto c : { Case { false, false }, Case { true, false }, Case { false, true }, Case { true, true } })
    {
        SCOPED_TRACE(testing::Message() << "available " << c.available << ", hosted channel " << c.hostedSelected);
        EditorRig rig;
        rig.selected.set(CPT::compressor);
        rig.available.set(c.available);
        rig.hostedChannelSelected.set(c.hostedSelected);
        auto& used = rig.inUse();
        // Finds the unused record by address, so the same checks serve whichever record is picked.
        auto& other = &used == &rig.channel ? rig.hosted : rig.channel;
        auto& e = *rig.editor;

        EXPECT_FLOAT_EQ(e.compressorControls->threshold->value.get(), used.fx.compressor.get().threshold);
        EXPECT_FLOAT_EQ(e.compressorGraph->threshold.get(), used.fx.compressor.get().threshold);

        // The user's turn reaches only the record in use.
        const auto otherBefore = other.fx.compressor.get();
        turnTo(*e.compressorControls->threshold, -30.0f);
        EXPECT_NEAR(used.fx.compressor.get().threshold, -30.0f, 0.5f);
        // Compares the whole structure, so an edit that leaked into a different member would show
        // as well.
        EXPECT_TRUE(other.fx.compressor.get() == otherBefore);

        // The other record's changes reach no knob and no graph.
        auto moved = other.fx.compressor.get();
        // These marker values go to the unused record. They differ from the values the editor
        // shows, so finding one of them in a knob or graph means that the editor follows the wrong
        // record.
        moved.threshold = -7.0f;
        other.fx.compressor.set(moved);
        other.deesser.threshold.set(-3.0f);
        other.eq.midGain.set(9.0f);
        other.hpf.frequency.set(190.0f);
        EXPECT_NE(e.compressorControls->threshold->value.get(), -7.0f);
        EXPECT_NE(e.compressorGraph->threshold.get(), -7.0f);
        EXPECT_NE(e.deEssControls->threshold->value.get(), -3.0f);
        EXPECT_NE(e.eqControls->midGain->value.get(), 9.0f);
        EXPECT_NE(e.eqGraph->midGain.get(), 9.0f);
        EXPECT_NE(e.highPassGraph->frequency.get(), 190.0f);

        // The record in use's changes reach them all.
        used.deesser.threshold.set(-12.0f);
        used.eq.midGain.set(-6.0f);
        used.hpf.frequency.set(120.0f);
        EXPECT_FLOAT_EQ(e.deEssControls->threshold->value.get(), -12.0f);
        EXPECT_FLOAT_EQ(e.eqControls->midGain->value.get(), -6.0f);
        EXPECT_FLOAT_EQ(e.eqGraph->midGain.get(), -6.0f);
        EXPECT_FLOAT_EQ(e.highPassGraph->frequency.get(), 120.0f);
        EXPECT_FLOAT_EQ(e.highPassControls->frequency->value.get(), 120.0f);
    }
}

TEST(ChannelProcessorRecordRule, PanningAlwaysEditsTheChannelsOwnRecord)
{
    EditorRig rig;
    rig.selected.set(CPT::panning);
    rig.editHosted(true);
    auto& e = *rig.editor;
    // The knob runs from 0 to 100 and the record from 0 to 1, so 75 is stored as 0.75, in the
    // channel's record even though the hosted one is in use.
    turnTo(*e.panningControls->panRotary, 75.0f);
    EXPECT_NEAR(rig.channel.pan.get(), 0.75f, 0.01f);
    EXPECT_FLOAT_EQ(rig.hosted.pan.get(), 0.5f);
    // The lamp obeys the same rule: the hosted record's flag leaves it dark, and the channel's
    // flag lights it.
    rig.hosted.panOn.set(true);
    EXPECT_FALSE(e.processorPower->lampOn);
    rig.channel.panOn.set(true);
    EXPECT_TRUE(e.processorPower->lampOn);
}

TEST(ChannelProcessorRecordRule, LeavingTheHostedDeviceDropsItsPresetSlots)
{
    EditorRig rig;
    rig.selected.set(CPT::highPass);
    rig.editHosted(true);
    // While the hosted record is in use the editor watches its preset flags, so this one sets the
    // frequency to 150.
    rig.hosted.hpf.higherOn.set(true);
    EXPECT_FLOAT_EQ(rig.hosted.hpf.frequency.get(), 150.0f);
    rig.hostedChannelSelected.set(false);
    rig.hosted.hpf.higherOn.set(false);
    // A preset still being watched would move the frequency to 75 here. It stays at 150 because
    // the watch ended when the record went out of use.
    rig.hosted.hpf.lowerOn.set(true);
    EXPECT_FLOAT_EQ(rig.hosted.hpf.frequency.get(), 150.0f);
}

// ---------------------------------------------------------------------------------------------
// Knobs follow the console without writing back

TEST(ChannelProcessorFollowing, AConsoleChangeMovesTheKnobsAndWritesNothingBack)
{
    EditorRig rig;
    rig.selected.set(CPT::noiseGate);
    auto& e = *rig.editor;
    // Both counters connect after the rig has filled the records, so those first writes are not
    // counted.
    Changes<NoiseGateParams> gateWrites(rig.channel.fx.noiseGate);
    Changes<float> deesserWrites(rig.channel.deesser.ratio);

    // Times whose milliseconds do not come back exactly through float arithmetic (0.35 s shows
    // as 350 ms, which stores as 0.350000024 s).
    auto g = rig.channel.fx.noiseGate.get();
    g.hold = 0.35f;
    g.release = 0.7f;
    g.range = -33.0f;
    rig.channel.fx.noiseGate.set(g);
    rig.channel.deesser.ratio.set(4.0f);

    EXPECT_NEAR(e.noiseGateControls->hold->value.get(), 350.0f, 0.01f);
    EXPECT_NEAR(e.noiseGateControls->release->value.get(), 700.0f, 0.01f);
    EXPECT_FLOAT_EQ(e.noiseGateControls->range->value.get(), 33.0f);
    EXPECT_FLOAT_EQ(e.deEssControls->ratio->value.get(), 4.0f);
    // Three members moved in a single set, which is one signal. A knob that wrote its rounded
    // value back would raise the count to two or more.
    EXPECT_EQ(gateWrites.count, 1) << "only the console's own change";
    EXPECT_EQ(deesserWrites.count, 1) << "only the console's own change";
    EXPECT_TRUE(rig.channel.fx.noiseGate.get() == g);
}

// ---------------------------------------------------------------------------------------------
// Unit conversions and mappings

TEST(ChannelProcessorConversions, GateKnobsShowAndStoreTheirMembersInTheirOwnUnits)
{
    struct Case
    {
        const char* name;
        // A function and not a pointer to a knob, because every case builds its own rig and its
        // knobs do not exist yet when the table is made.
        ParameterRotary* (*knob)(NoiseGateControls&);
        float shown;
        float NoiseGateParams::*member;
        float stored;
    };
    // Hold and release differ by a factor of 1000 (250 shown, 0.25 stored) and the range by its
    // sign. Threshold, attack and hysteresis are the same on both sides; attack, unlike the other
    // two times, is not scaled.
    const Case cases[] = {
        { "hold", [](NoiseGateControls& g) -> ParameterRotary* { return g.hold.get(); }, 250.0f, &NoiseGateParams::hold, 0.25f },
        { "release", [](NoiseGateControls& g) -> ParameterRotary* { return g.release.get(); }, 500.0f, &NoiseGateParams::release, 0.5f },
        { "range", [](NoiseGateControls& g) -> ParameterRotary* { return g.range.get(); }, 30.0f, &NoiseGateParams::range, -30.0f },
        { "range", [](NoiseGateControls& g) -> ParameterRotary* { return g.range.get(); }, 45.0f, &NoiseGateParams::range, -45.0f },
        { "threshold", [](NoiseGateControls& g) -> ParameterRotary* { return g.threshold.get(); }, -20.0f, &NoiseGateParams::threshold, -20.0f },
        { "attack", [](NoiseGateControls& g) -> ParameterRotary* { return g.attack.get(); }, 10.0f, &NoiseGateParams::attack, 10.0f },
        { "hysteresis", [](NoiseGateControls& g) -> ParameterRotary* { return g.hysteresis.get(); }, 0.5f, &NoiseGateParams::hysteresis, 0.5f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EditorRig rig;
        auto& knob = *c.knob(*rig.editor->noiseGateControls);
        auto g = rig.channel.fx.noiseGate.get();
        g.*c.member = c.stored;
        rig.channel.fx.noiseGate.set(g);
        EXPECT_NEAR(knob.value.get(), c.shown, 0.001f) << "shown";

        // Clears the member first. Otherwise the record would already hold the expected value, and
        // the knob would already show what it is about to be set to, so the second half would
        // prove nothing.
        g.*c.member = 0.0f;
        rig.channel.fx.noiseGate.set(g);
        knob.value.set(c.shown);
        EXPECT_NEAR(rig.channel.fx.noiseGate.get().*c.member, c.stored, 0.0001f) << "stored";
    }
}

TEST(ChannelProcessorConversions, CompressorKnobsEditTheSecondKindOnlyAndLeaveTheKindAlone)
{
    EditorRig rig;
    auto& comp = *rig.editor->compressorControls;
    comp.ratio->value.set(3.0f);
    EXPECT_FLOAT_EQ(rig.channel.fx.compressor.get().ratio, 3.0f);
    // The knob's edit rewrites the whole structure, so the kind has to be carried over with it.
    EXPECT_EQ(rig.channel.fx.compressor.get().kind, 2);

    // A structure of another kind takes no edit.
    CompressorParams first;
    first.kind = 1;
    first.kind1Values = { 1, 2, 3, 4, 5, 6 };
    rig.channel.fx.compressor.set(first);
    // Connected after the structure was put in place, so a count above zero could come only from
    // the knob.
    Changes<CompressorParams> writes(rig.channel.fx.compressor);
    comp.gain->value.set(7.0f);
    EXPECT_EQ(writes.count, 0);
    EXPECT_EQ(rig.channel.fx.compressor.get().kind, 1);
}

TEST(ChannelProcessorConversions, PanKnobsShowTheRecordTimesAHundredAndWriteItBackDivided)
{
    struct Case
    {
        float record;
        const char* text;
    };
    // A quarter lies halfway between the left end at 0 and the centre at 50, hence "L: 50%".
    for (const auto& c : { Case { 0.5f, "C" }, Case { 0.0f, "L: 100%" }, Case { 1.0f, "R: 100%" }, Case { 0.25f, "L: 50%" } })
    {
        EditorRig rig;
        rig.channel.pan.set(c.record);
        auto& pan = *rig.editor->panningControls->panRotary;
        EXPECT_FLOAT_EQ(pan.value.get(), c.record * 100.0f);
        EXPECT_EQ(pan.valueLabel.getText(), c.text);
    }
    EditorRig rig;
    // The right side has its own knob and its own member, scaled in the same way.
    rig.editor->panningControls->rightRotary->value.set(80.0f);
    EXPECT_FLOAT_EQ(rig.channel.panRight.get(), 0.8f);
}

TEST(ChannelProcessorConversions, SlopeTakesOnlyItsFourSteps)
{
    EditorRig rig;
    auto& slope = *rig.editor->highPassControls->slope;
    // The expected values match a straight scale from 6 to 24 rounded to the nearest multiple of
    // 6: position 0.2 gives 9.6, which goes to 12, and 0.5 gives 15, a tie that goes up to 18.
    const std::pair<double, float> steps[] = { { 0.0, 6.0f }, { 0.2, 12.0f }, { 0.34, 12.0f }, { 0.5, 18.0f },
                                               { 0.7, 18.0f }, { 0.9, 24.0f }, { 1.0, 24.0f } };
    for (const auto& [position, want] : steps)
    {
        turn(slope, position);
        EXPECT_FLOAT_EQ(rig.channel.hpf.slope.get(), want) << "at " << position;
    }
}

TEST(ChannelProcessorConversions, HostedHighPassPresetsAreExclusiveAndSetTheFrequency)
{
    EditorRig rig;
    rig.selected.set(CPT::highPass);
    rig.editHosted(true);
    auto& hp = *rig.editor->highPassControls;
    EXPECT_FALSE(hp.hpf75Button->isEnabled()) << "while the filter is off";
    rig.hosted.hpf.on.set(true);
    EXPECT_TRUE(hp.hpf75Button->isEnabled());
    EXPECT_TRUE(hp.hpf75Button->isVisible());
    // For the hosted device the preset buttons take the place of the free frequency knob.
    EXPECT_FALSE(hp.frequency->isVisible());

    hp.hpf75Button->triggerClick();
    // The wait's result is dropped; the expectation after it makes the check, and fails if the
    // click never took effect.
    pumpUntil([&] { return rig.hosted.hpf.lowerOn.get(); });
    EXPECT_TRUE(rig.hosted.hpf.lowerOn.get());
    EXPECT_FLOAT_EQ(rig.hosted.hpf.frequency.get(), 75.0f);

    hp.hpf150Button->triggerClick();
    pumpUntil([&] { return rig.hosted.hpf.higherOn.get(); });
    EXPECT_FALSE(rig.hosted.hpf.lowerOn.get()) << "choosing 150 Hz clears 75 Hz";
    EXPECT_TRUE(rig.hosted.hpf.higherOn.get());
    EXPECT_FLOAT_EQ(rig.hosted.hpf.frequency.get(), 150.0f);
    EXPECT_FALSE(hp.hpf75Button->active);

    // A click on the lit choice leaves it chosen.
    hp.hpf150Button->triggerClick();
    // Nothing is expected to change, so there is no condition to wait for; a few rounds of
    // messages let the queued click run.
    pumpMessages(5);
    EXPECT_TRUE(rig.hosted.hpf.higherOn.get());
    EXPECT_FALSE(rig.channel.hpf.higherOn.get()) << "the channel's record is not touched";
}

TEST(ChannelProcessorConversions, TheSixtyHertzHostedDeviceAlwaysGetsSixtyHertz)
{
    EditorRig rig;
    rig.hpf60.set(true);
    // Set before the record comes into use. On a device with the usual presets this flag would
    // mean 75 Hz.
    rig.hosted.hpf.lowerOn.set(true);
    rig.selected.set(CPT::highPass);
    rig.editHosted(true);
    EXPECT_FLOAT_EQ(rig.hosted.hpf.frequency.get(), 60.0f);
    auto& hp = *rig.editor->highPassControls;
    // The 60 Hz button stands in place of the 75 Hz one.
    EXPECT_TRUE(hp.hpf60Button->isVisible());
    EXPECT_FALSE(hp.hpf75Button->isVisible());
    rig.hosted.hpf.higherOn.set(true);
    EXPECT_FLOAT_EQ(rig.hosted.hpf.frequency.get(), 60.0f) << "its presets are not watched";
}

TEST(ChannelProcessorConversions, TheGateRangeReadingFollowsBoardTypeAndFirmwareAsNumbers)
{
    struct Case
    {
        int board;
        const char* version;
        bool reversed;
    };
    // Reversed needs board 2 and a version of three numeric parts starting 1 and 1. "11.1.0" and
    // "21.1.3" contain "1.1." as text but fail when compared as numbers, and an empty, short or
    // non-numeric version counts as not reversed.
    for (const auto& c : { Case { 2, "1.1.7", true }, Case { 2, "1.1.0", true }, Case { 2, "1.1.12", true },
                           Case { 2, "11.1.0", false }, Case { 2, "1.11.0", false }, Case { 2, "21.1.3", false },
                           Case { 2, "1.2.0", false }, Case { 2, "1.1", false }, Case { 2, "", false },
                           Case { 2, "v1.1.7", false }, Case { 2, "1.1.x", false }, Case { 1, "1.1.7", false },
                           Case { 0, "1.1.7", false } })
        EXPECT_EQ(NoiseGateControls::rangeReversedOn(c.board, c.version), c.reversed) << c.board << " " << c.version;
}

TEST(ChannelProcessorConversions, TheGateRangeReadingFollowsTheConsole)
{
    EditorRig rig;
    auto system = rig.console.state.getOrCreateChildWithName(SvIds::SYSTEM, nullptr);
    system.setProperty(SvIds::boardType, 2, nullptr);
    system.setProperty(SvIds::systemFirmwareVersion, "1.1.7", nullptr);
    // The board type and the first version are set before this sync, so the client gets both
    // together.
    ASSERT_TRUE(rig.syncConsole());
    auto& range = *rig.editor->noiseGateControls->range;
    // The values come over the link, so the reading changes only after messages have been handled.
    EXPECT_TRUE(pumpUntil([&] { return range.inverted; }));
    system.setProperty(SvIds::systemFirmwareVersion, "11.1.0", nullptr);
    EXPECT_TRUE(pumpUntil([&] { return ! range.inverted; })) << "a later firmware text counts too";
}

// ---------------------------------------------------------------------------------------------
// Selector and power buttons

TEST(ChannelProcessorSelector, TheArrowsStepThroughARingOfSevenWithItsCaptions)
{
    EditorRig rig;
    auto& s = *rig.editor->selector;
    EXPECT_EQ(s.nameLabel.getText(), "") << "no processor yet";
    // Calls the handler directly, so the selection has already changed on the next line. From no
    // processor, next goes to the first of the ring.
    s.nextButton->onClick();
    EXPECT_EQ(rig.selected.get(), CPT::highPass);
    // In the order of the processor values 0 to 6. The spaces around COMPRESSOR belong to the
    // expected text.
    const char* names[] = { "HIGH-PASS FILTER", "DE-ESSER", "NOISE GATE", " COMPRESSOR ", "EQUALIZER", "EXCITER", "PANNING" };
    // Checks first and steps afterwards, so the seventh step, taken on panning, is the one that
    // wraps to the high-pass.
    for (int i = 0; i < 7; ++i)
    {
        EXPECT_EQ((int) rig.selected.get(), i);
        EXPECT_EQ(s.nameLabel.getText(), names[i]);
        EXPECT_EQ(s.getDescription(), names[i]);
        s.nextButton->onClick();
    }
    EXPECT_EQ(rig.selected.get(), CPT::highPass) << "next on panning wraps";
    s.previousButton->onClick();
    EXPECT_EQ(rig.selected.get(), CPT::panning) << "previous on the high-pass wraps";

    // Needs a new rig, since the first one has left the state with no processor chosen.
    EditorRig fresh;
    fresh.editor->selector->previousButton->onClick();
    EXPECT_EQ(fresh.selected.get(), CPT::panning) << "previous from none";
    EXPECT_EQ(fresh.editor->selector->previousButton->getDescription(), "Previous processor");
    EXPECT_EQ(fresh.editor->selector->nextButton->getDescription(), "Next processor");
}

TEST(ChannelProcessorSelector, TheArrowsHideWhileTheHostedDeviceIsEdited)
{
    EditorRig rig;
    auto& s = *rig.editor->selector;
    rig.editHosted(true);
    EXPECT_FALSE(s.nextButton->isVisible());
    EXPECT_FALSE(s.previousButton->isVisible());
    // Only one flag is cleared and the hosted channel stays selected; that is enough to end hosted
    // editing and bring the arrows back.
    rig.available.set(false);
    EXPECT_TRUE(s.nextButton->isVisible());
    EXPECT_TRUE(s.previousButton->isVisible());
}

TEST(ChannelProcessorPower, ThePowerButtonSwitchesAndShowsTheProcessorOnShow)
{
    struct Case
    {
        CPT processor;
        std::function<bool(ProcessingProperties&)> on;
    };
    // The exciter counts as on only when both of its halves are enabled, so this also checks that
    // the button switches the two together. The equaliser is left out because this button does not
    // switch it; the next test shows that.
    const Case cases[] = {
        { CPT::highPass, [](auto& r) { return r.hpf.on.get(); } },
        { CPT::deEsser, [](auto& r) { return r.deesser.on.get(); } },
        { CPT::noiseGate, [](auto& r) { return r.fx.noiseGate.get().enabled; } },
        { CPT::compressor, [](auto& r) { return r.fx.compressor.get().enabled; } },
        { CPT::exciter, [](auto& r) { return r.fx.exciter.get().enabled && r.fx.bassEnhancer.get().enabled; } },
    };
    for (const bool hosted : { false, true })
        for (const auto& c : cases)
        {
            SCOPED_TRACE(testing::Message() << "processor " << (int) c.processor << (hosted ? ", hosted" : ""));
            EditorRig rig;
            rig.selected.set(c.processor);
            rig.editHosted(hosted);
            auto& other = hosted ? rig.channel : rig.hosted;
            auto& power = *rig.editor->processorPower;
            EXPECT_FALSE(power.lampOn);
            power.powerButton->onClick();
            EXPECT_TRUE(c.on(rig.inUse()));
            // The button must act on the record in use and leave the other one off.
            EXPECT_FALSE(c.on(other));
            EXPECT_TRUE(power.lampOn);
            power.powerButton->onClick();
            EXPECT_FALSE(c.on(rig.inUse()));
            EXPECT_FALSE(power.lampOn);
        }
}

TEST(ChannelProcessorPower, TheExciterLampIsLitByEitherHalfAndTheEqualiserNeverLightsIt)
{
    EditorRig rig;
    rig.selected.set(CPT::exciter);
    auto& power = *rig.editor->processorPower;
    // Enables the bass half alone, with the exciter half still off.
    rig.channel.fx.bassEnhancer.set({ true, 10.0f, 100.0f, 0.0f });
    EXPECT_TRUE(power.lampOn);
    rig.selected.set(CPT::equaliser);
    EXPECT_FALSE(power.lampOn);
    // With the equaliser on show this button leaves the equaliser's flag alone; the equaliser has
    // buttons of its own.
    power.powerButton->onClick();
    EXPECT_FALSE(rig.channel.eq.on.get());
}

TEST(ChannelProcessorPower, TheEqualiserButtonsSwitchTheirFlagsOnlyWhileTheEqualiserIsOnShow)
{
    EditorRig rig;
    auto& eq = *rig.editor->eqPower;
    rig.selected.set(CPT::compressor);
    eq.highButton->triggerClick();
    // Lets the queued click run, so that the flag is still off because the click was ignored and
    // not because it was pending.
    pumpMessages(5);
    EXPECT_FALSE(rig.channel.eq.highOn.get());

    rig.selected.set(CPT::equaliser);
    // Pairs each button with the flag it must switch, in the channel's record, which is the one in
    // use here.
    const std::pair<DeviceConfigButton*, Property_Base<bool>*> buttons[] = {
        { eq.eqButton.get(), &rig.channel.eq.on },
        { eq.highButton.get(), &rig.channel.eq.highOn },
        { eq.midButton.get(), &rig.channel.eq.midOn },
        { eq.lowButton.get(), &rig.channel.eq.lowOn },
    };
    for (const auto& [button, flag] : buttons)
    {
        button->triggerClick();
        EXPECT_TRUE(pumpUntil([&] { return flag->get(); })) << button->getDescription();
        EXPECT_TRUE(button->active);
        // Sets the flag without the button, as a change from the console would. The button has to
        // go dark without messages being pumped.
        flag->set(false);
        EXPECT_FALSE(button->active) << "the console's change shows";
    }
}

// ---------------------------------------------------------------------------------------------
// What is visible

TEST(ChannelProcessorVisibility, EachProcessorShowsItsPanelAndItsGraphOnlyWhileOn)
{
    struct Case
    {
        CPT processor;
        std::function<void(ProcessingProperties&)> switchOn;
        std::function<juce::Component*(ChannelProcessorComp&)> panel, graph;
    };
    // The exciter is missing here because its graph does not depend on its flags; it has a test of
    // its own further down.
    const Case cases[] = {
        { CPT::highPass, [](auto& r) { r.hpf.on.set(true); }, [](auto& e) -> juce::Component* { return e.highPassControls.get(); },
          [](auto& e) -> juce::Component* { return e.highPassGraph.get(); } },
        { CPT::deEsser, [](auto& r) { r.deesser.on.set(true); }, [](auto& e) -> juce::Component* { return e.deEssControls.get(); },
          [](auto& e) -> juce::Component* { return e.deesserGraph.get(); } },
        { CPT::noiseGate, [](auto& r) { auto g = r.fx.noiseGate.get(); g.enabled = true; r.fx.noiseGate.set(g); },
          [](auto& e) -> juce::Component* { return e.noiseGateControls.get(); },
          [](auto& e) -> juce::Component* { return e.noiseGateGraph.get(); } },
        { CPT::compressor, [](auto& r) { auto c = r.fx.compressor.get(); c.enabled = true; r.fx.compressor.set(c); },
          [](auto& e) -> juce::Component* { return e.compressorControls.get(); },
          [](auto& e) -> juce::Component* { return e.compressorGraph.get(); } },
        { CPT::equaliser, [](auto& r) { r.eq.on.set(true); }, [](auto& e) -> juce::Component* { return e.eqControls.get(); },
          [](auto& e) -> juce::Component* { return e.eqGraph.get(); } },
        { CPT::panning, [](auto& r) { r.panOn.set(true); }, [](auto& e) -> juce::Component* { return e.panningControls.get(); },
          [](auto& e) -> juce::Component* { return e.panningGraph.get(); } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "processor " << (int) c.processor);
        EditorRig rig;
        auto& e = *rig.editor;
        rig.selected.set(c.processor);
        // Lists all seven panels, the exciter's included, so a panel left visible from another
        // processor is noticed.
        std::vector<juce::Component*> panels { e.highPassControls.get(), e.deEssControls.get(), e.noiseGateControls.get(),
                                               e.compressorControls.get(), e.eqControls.get(), e.exciterControls.get(),
                                               e.panningControls.get() };
        for (auto* p : panels)
            EXPECT_EQ(p->isVisible(), p == c.panel(e));
        // The equaliser has its own row of power buttons, and the common one gives way to it.
        EXPECT_EQ(e.eqPower->isVisible(), c.processor == CPT::equaliser);
        EXPECT_EQ(e.processorPower->isVisible(), c.processor != CPT::equaliser);
        EXPECT_FALSE(c.graph(e)->isVisible());
        EXPECT_TRUE(e.deactivatedLabel.isVisible());
        EXPECT_FALSE(e.noiseGateGraph->shown.get());

        c.switchOn(rig.channel);
        EXPECT_TRUE(c.graph(e)->isVisible());
        EXPECT_FALSE(e.deactivatedLabel.isVisible());
        // The gate's graph also carries its own flag, which needs both the gate on show and the
        // gate switched on.
        EXPECT_EQ(e.noiseGateGraph->shown.get(), c.processor == CPT::noiseGate);
        EXPECT_TRUE(c.panel(e)->isVisible()) << "the panel stays";
    }
}

// Each panel's knobs show their names and values whole at the editor's size, at both ends of
// every knob's turn (the longest texts: "-60.0dB", "20000.0Hz"); a value label of 15 pixels cut
// the 16 pt value texts of the first row through the middle.
TEST(ChannelProcessorPicture, EveryKnobShowsItsNameAndValueWholeAtBothEnds)
{
    for (const auto processor : { CPT::highPass, CPT::deEsser, CPT::noiseGate, CPT::compressor, CPT::equaliser,
                                  CPT::exciter, CPT::panning })
    {
        SCOPED_TRACE(testing::Message() << "processor " << (int) processor);
        EditorRig rig;
        rig.selected.set(processor);
        auto& e = *rig.editor;
        // Without this a panel with no visible knobs would pass, since there would be no text to
        // find cut.
        ASSERT_GT(visibleRotaries(e), 0);
        for (const double end : { 0.0, 1.0 })
        {
            // Walks the whole component tree with an explicit stack, because the knobs sit inside
            // panels and not directly in the editor.
            std::vector<juce::Component*> pending { &e };
            while (! pending.empty())
            {
                auto* c = pending.back();
                pending.pop_back();
                // isVisible looks at the knob's own flag and not at its parents', so knobs inside
                // hidden panels are turned too.
                if (auto* knob = dynamic_cast<ParameterRotary*>(c); knob != nullptr && knob->isVisible())
                    turn(*knob, end);
                for (auto* child : c->getChildren())
                    pending.push_back(child);
            }
            // Adds a failure for every cut text and carries on, so one run names them all.
            for (const auto& what : rotaryTextsCut(e))
                ADD_FAILURE() << what << " at position " << end;
        }
    }
}

TEST(ChannelProcessorVisibility, TheExciterGraphShowsWhateverItsFlagsAndNoProcessorShowsOnlyDeactivated)
{
    EditorRig rig;
    auto& e = *rig.editor;
    // Shows the exciter first, so that the next step has a visible graph to hide.
    rig.selected.set(CPT::exciter);
    rig.selected.set(CPT::none);
    EXPECT_FALSE(e.exciterGraph->isVisible());
    EXPECT_TRUE(e.deactivatedLabel.isVisible());
    EXPECT_TRUE(e.processorPower->isVisible());
    EXPECT_FALSE(e.eqPower->isVisible());
    rig.selected.set(CPT::exciter);
    EXPECT_TRUE(e.exciterGraph->isVisible());
    EXPECT_FALSE(e.deactivatedLabel.isVisible());
    EXPECT_TRUE(e.exciterGraph->deactivatedLabel.isVisible()) << "its own label while the exciter is off";
    // The exciter half alone is enough to clear the graph's label; the bass half stays off.
    rig.channel.fx.exciter.set({ true, 50.0f, 2000.0f, 0.0f });
    EXPECT_FALSE(e.exciterGraph->deactivatedLabel.isVisible());
}

TEST(ChannelProcessorVisibility, SwitchedOffPanelsAreDimmedAndDisabled)
{
    EditorRig rig;
    auto& e = *rig.editor;
    // No processor is selected in this test: the dimming follows the on flags even while a panel
    // is not on show.
    EXPECT_FALSE(e.compressorControls->threshold->isEnabled());
    EXPECT_FLOAT_EQ(e.compressorControls->threshold->getAlpha(), 0.4f);
    // The de-esser is dimmed as a whole panel, where the compressor above dims the knob itself.
    EXPECT_FLOAT_EQ(e.deEssControls->getAlpha(), 0.4f);
    EXPECT_FALSE(e.highPassControls->frequency->isEnabled());
    rig.channel.hpf.on.set(true);
    EXPECT_TRUE(e.highPassControls->frequency->isEnabled());

    rig.channel.eq.on.set(true);
    // Switches on the two outer bands and leaves the middle one off, so the next checks can tell a
    // band's flag from the main one.
    rig.channel.eq.lowOn.set(true);
    rig.channel.eq.highOn.set(true);
    EXPECT_TRUE(e.eqControls->lowGain->isEnabled());
    EXPECT_FALSE(e.eqControls->midGain->isEnabled()) << "only the band that is off";
    EXPECT_FLOAT_EQ(e.eqControls->midBell->getAlpha(), 0.4f);
    // The high band's own flag is still on, yet the main flag overrides it and the bell is
    // disabled.
    rig.channel.eq.on.set(false);
    EXPECT_FALSE(e.eqControls->highBell->isEnabled());
}

TEST(ChannelProcessorVisibility, AStereoChannelShowsLeftAndRightInPlaceOfPan)
{
    EditorRig rig;
    auto& pan = *rig.editor->panningControls;
    EXPECT_TRUE(pan.panRotary->isVisible());
    EXPECT_EQ(pan.panRotary->getWidth(), 76);
    rig.stereo.set(true);
    EXPECT_FALSE(pan.panRotary->isVisible());
    EXPECT_TRUE(pan.leftRotary->isVisible());
    // The two knobs are narrower than the single one, 58 against 76 pixels.
    EXPECT_EQ(pan.leftRotary->getWidth(), 58);
    EXPECT_TRUE(rig.editor->panningGraph->stereo.get());
}

// ---------------------------------------------------------------------------------------------
// The graphs' inputs

TEST(ChannelProcessorGraphs, MirrorsCarryTheStructuresAndPansAboveOneAreNotDrawn)
{
    EditorRig rig;
    rig.selected.set(CPT::compressor);
    auto& e = *rig.editor;
    auto c = rig.channel.fx.compressor.get();
    c.threshold = -33.0f;
    c.ratio = 4.0f;
    c.gain = 5.0f;
    rig.channel.fx.compressor.set(c);
    EXPECT_FLOAT_EQ(e.compressorGraph->threshold.get(), -33.0f);
    EXPECT_FLOAT_EQ(e.compressorGraph->ratio.get(), 4.0f);
    EXPECT_FLOAT_EQ(e.compressorGraph->makeupGain.get(), 5.0f);
    EXPECT_FALSE(e.compressorGraph->showLevelDot);

    auto g = rig.channel.fx.noiseGate.get();
    g.threshold = -22.0f;
    g.hysteresis = 0.7f;
    rig.channel.fx.noiseGate.set(g);
    EXPECT_FLOAT_EQ(e.noiseGateGraph->threshold.get(), -22.0f);
    EXPECT_FLOAT_EQ(e.noiseGateGraph->hysteresis.get(), 0.7f);

    rig.channel.pan.set(0.3f);
    EXPECT_FLOAT_EQ(e.panningGraph->pan.get(), 0.3f);
    // Values off the scale are not passed on, so the graph keeps the last good pan, 0.3.
    rig.channel.pan.set(1.5f);
    EXPECT_FLOAT_EQ(e.panningGraph->pan.get(), 0.3f);
    // NaN compares false with everything, so a test for "greater than 1" alone would let it
    // through.
    rig.channel.pan.set(std::nanf(""));
    EXPECT_FLOAT_EQ(e.panningGraph->pan.get(), 0.3f);
    // Below the scale's left end as well (a huge negative pan overflowed the bar's position).
    for (const float below : { -0.5f, -1.0e30f, -std::numeric_limits<float>::infinity() })
    {
        rig.channel.pan.set(below);
        EXPECT_FLOAT_EQ(e.panningGraph->pan.get(), 0.3f) << below;
    }
    rig.channel.pan.set(0.0f);
    EXPECT_FLOAT_EQ(e.panningGraph->pan.get(), 0.0f) << "the left end is on the scale";
}

TEST(ChannelProcessorGraphs, TheExciterCurveHasItsKneesWhereTheTunesPutThem)
{
    // The curve's width and height are those of the display in the picture test below, and L is
    // how far a knee travels between the two cases.
    const int W = 235, H = 237, L = 94;
    struct Case
    {
        float bassTune, exciterTune, x1, x2;
    };
    // At tune 60 the left knee stays at 10, and at 312 it has moved 94 to 104. The right knee goes
    // from 225 at 5000 to 131 at 600, so the two do not cross.
    for (const auto& c : { Case { 60.0f, 5000.0f, 10.0f, (float) (W - 10) }, Case { 312.0f, 600.0f, 10.0f + L, (float) (W - 10 - L) } })
    {
        const auto path = ExciterGraphNonAudio::curveFor(W, H, { true, 50.0f, c.exciterTune, 0.0f }, { true, 50.0f, c.bassTune, 0.0f });
        juce::Path::Iterator it(path);
        std::vector<juce::Point<float>> ends;
        while (it.next())
            ends.push_back(it.elementType == juce::Path::Iterator::quadraticTo ? juce::Point<float>(it.x2, it.y2)
                                                                                : juce::Point<float>(it.x1, it.y1));
        // The start and three segment ends. It must be fatal, because the lines below index the
        // list up to 3.
        ASSERT_EQ(ends.size(), 4u);
        EXPECT_FLOAT_EQ(ends[1].x, c.x1);
        EXPECT_FLOAT_EQ(ends[2].x, c.x2);
        EXPECT_FLOAT_EQ(ends[1].y, (float) (H / 2));
        // The middle is 237 / 2 = 118 in whole pixels. A drive of 50 lifts the end by half of 59,
        // to 88.5; a smaller y is higher up.
        EXPECT_FLOAT_EQ(ends[0].y, (float) (H / 2) - 0.5f * 59.0f) << "the drive raises the left end";
        EXPECT_FLOAT_EQ(ends[3].x, (float) W);
    }
    // With no drive on either half the curve collapses to a flat line at the middle, whatever the
    // tunes are.
    const auto flat = ExciterGraphNonAudio::curveFor(W, H, { true, 0.0f, 2000.0f, 0.0f }, { true, 0.0f, 100.0f, 0.0f });
    EXPECT_FLOAT_EQ(flat.getBounds().getHeight(), 0.0f);
    EXPECT_FLOAT_EQ(flat.getBounds().getY(), (float) (H / 2));
}

// ---------------------------------------------------------------------------------------------
// The equaliser's gain/Q swap

namespace {

// Builds an event for calling the mouse handlers directly. `at` is relative to `on`, the press is
// placed at the origin, and a position other than the origin marks the event as dragged.
juce::MouseEvent eqMouseEvent(juce::Component& on, juce::Point<float> at, int clicks = 1)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), at, juce::ModifierKeys(), 0.0f, 0.0f, 0.0f,
                            0.0f, 0.0f, &on, &on, now, {}, now, clicks, at != juce::Point<float>());
}

} // namespace

TEST(ChannelProcessorEqualiser, HoldingAGainKnobStillSwapsItForQOnTheThirtyFifthTick)
{
    EditorRig rig;
    auto& eq = *rig.editor->eqControls;
    ASSERT_TRUE(eq.midGain->isVisible());
    eq.mouseDown(eqMouseEvent(*eq.midGain, {}));
    // The ticks are made by hand, so the hold needs no real time. This loop makes 34 of them, one
    // short of the swap.
    for (int tick = 1; tick < 35; ++tick)
        eq.timerCallback();
    EXPECT_TRUE(eq.midGain->isVisible()) << "not before the 35th tick";
    eq.timerCallback();
    // Mode 0 shows the gain knob and mode 1 the Q knob.
    EXPECT_EQ((int) rig.guiInfo.eqParamModeMid.get(), 1);
    EXPECT_FALSE(eq.midGain->isVisible());
    EXPECT_TRUE(eq.midQ->isVisible());
    // Forty more ticks with the button still held would be enough for a second swap if the hold
    // were armed again.
    for (int tick = 0; tick < 40; ++tick)
        eq.timerCallback();
    EXPECT_EQ((int) rig.guiInfo.eqParamModeMid.get(), 1) << "it does not swap back";
    eq.mouseUp(eqMouseEvent(*eq.midQ, {}));
}

TEST(ChannelProcessorEqualiser, AFivePixelMoveKeepsTheHoldASixPixelMoveAndLettingGoCancelIt)
{
    struct Case
    {
        juce::Point<float> moveTo;
        bool release;
        bool swaps;
    };
    // The limit is a straight-line distance with 5 included: (3, 4) is exactly 5 away and keeps
    // the hold, while (6, 0) cancels it.
    for (const auto& c : { Case { { 5.0f, 0.0f }, false, true }, Case { { 3.0f, 4.0f }, false, true },
                           Case { { 6.0f, 0.0f }, false, false }, Case { { 0.0f, 0.0f }, true, false } })
    {
        SCOPED_TRACE(testing::Message() << c.moveTo.toString() << (c.release ? " released" : ""));
        EditorRig rig;
        auto& eq = *rig.editor->eqControls;
        eq.mouseDown(eqMouseEvent(*eq.highGain, {}));
        eq.mouseDrag(eqMouseEvent(*eq.highGain, c.moveTo));
        if (c.release)
            eq.mouseUp(eqMouseEvent(*eq.highGain, c.moveTo));
        // Forty ticks go past the 35 that a hold needs, so a missing swap means that the hold was
        // cancelled.
        for (int tick = 0; tick < 40; ++tick)
            eq.timerCallback();
        EXPECT_EQ((int) rig.guiInfo.eqParamModeHigh.get(), c.swaps ? 1 : 0);
    }
}

TEST(ChannelProcessorEqualiser, ADoubleClickSwapsAtOnceAndAPressElsewhereArmsNothing)
{
    EditorRig rig;
    auto& eq = *rig.editor->eqControls;
    rig.guiInfo.eqParamModeLow.set(SvSyncTypes::EqParam::EQParamMode::Q);
    EXPECT_TRUE(eq.lowQ->isVisible());
    eq.mouseDoubleClick(eqMouseEvent(*eq.lowQ, {}, 2));
    // Started on Q, the double click goes back to gain with no tick at all, so it works in both
    // directions of the swap.
    EXPECT_EQ((int) rig.guiInfo.eqParamModeLow.get(), 0);
    EXPECT_TRUE(eq.lowGain->isVisible());

    // The event comes from the caption, a part of the knob, and not from the knob itself.
    eq.mouseDown(eqMouseEvent(eq.lowGain->nameLabel, {}));
    for (int tick = 0; tick < 40; ++tick)
        eq.timerCallback();
    EXPECT_EQ((int) rig.guiInfo.eqParamModeLow.get(), 0) << "a press on the knob's caption arms no swap";
}

// ---------------------------------------------------------------------------------------------
// The rack page

TEST(ChannelProcessorPicture, TheRackPageShowsItsFaceDisplayAndDeactivatedPerProcessor)
{
    EditorRig rig;
    auto& e = *rig.editor;
    // The application's look, which draws the labels.
    TessivLookAndFeel look;
    e.setLookAndFeel(&look);
    // Takes the look off the editor on every way out of the test. Declared after the look, it is
    // destroyed first, so the editor does not keep a pointer to a look that is gone.
    struct Detach
    {
        juce::Component& c;
        ~Detach() { c.setLookAndFeel(nullptr); }
    } detach { e };
    const char* names[] = { "highpass", "deesser", "gate", "compressor", "equaliser", "exciter", "panning" };
    // Indexed like the names above by processor value, so both lists must keep the order of CPT.
    const std::function<void(ProcessingProperties&)> switchOn[] = {
        [](auto& r) { r.hpf.on.set(true); },
        [](auto& r) { r.deesser.on.set(true); },
        [](auto& r) { auto g = r.fx.noiseGate.get(); g.enabled = true; r.fx.noiseGate.set(g); },
        [](auto& r) { auto c = r.fx.compressor.get(); c.enabled = true; r.fx.compressor.set(c); },
        [](auto& r) { r.eq.on.set(true); r.eq.lowOn.set(true); r.eq.lowGain.set(9.0f); },
        [](auto& r) { r.fx.exciter.set({ true, 80.0f, 2000.0f, 0.0f }); r.fx.bassEnhancer.set({ true, 80.0f, 100.0f, 0.0f }); },
        [](auto& r) { r.panOn.set(true); r.pan.set(0.1f); },
    };
    // Counts the pixels of an area whose red, green and blue are each within the tolerance of the
    // wanted colour. Alpha is ignored, and the right and bottom edges are exclusive.
    const auto countOf = [](const juce::Image& image, juce::Rectangle<int> area, juce::uint32 argb, int tolerance = 0) {
        const juce::Colour want(argb);
        int n = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                const auto got = image.getPixelAt(x, y);
                n += std::abs(got.getRed() - want.getRed()) <= tolerance && std::abs(got.getGreen() - want.getGreen()) <= tolerance
                             && std::abs(got.getBlue() - want.getBlue()) <= tolerance
                         ? 1
                         : 0;
            }
        return n;
    };
    // "Deactivated", a disabled label, in the display's grey #5F5F5F on the black display, not at
    // the half strength a disabled label otherwise takes.
    const juce::uint32 deactivatedGrey = 0xff5f5f5fu;
    const juce::Rectangle<int> display(21, 51, 235, 237);
    for (int t = 0; t < 7; ++t)
    {
        SCOPED_TRACE(names[t]);
        // Processors switched on in earlier rounds stay on, but the one now on show still has its
        // own flags off, so the first picture is the switched-off state.
        rig.selected.set((CPT) t);
        // Number 5 is the exciter, whose graph is shown even when off, so the editor's own label
        // is not looked for.
        const bool alwaysShown = t == 5;
        auto off = rig.snapshot(e, juce::String(names[t]) + "-off");
        EXPECT_TRUE(pixelIs(off, 10, 150, 0xffd4d7d6u, "face"));
        EXPECT_TRUE(pixelIs(off, 100, 12, 0xff262813u, "logo plate"));
        EXPECT_TRUE(pixelIs(off, 30, 280, 0xff000000u, "display"));
        EXPECT_TRUE(pixelIs(off, 440, 26, 0xff000000u, "selector"));
        if (! alwaysShown)
        {
            EXPECT_GT(countOf(off, display, deactivatedGrey, 2), 50) << "Deactivated on the display";
            EXPECT_FALSE(e.deactivatedLabel.isEnabled()) << "it stays a disabled label";
        }

        switchOn[t](rig.channel);
        auto on = rig.snapshot(e, juce::String(names[t]) + "-on");
        // The noise gate, number 2, is left out of this colour check.
        if (t != 2)
        {
            EXPECT_GT(countOf(on, display, 0xffbdff00u), 20) << "the graph in its colour";
        }
        // The equaliser, number 4, hides the common power button and with it the lamp.
        if (t != 4)
        {
            EXPECT_TRUE(pixelIs(on, 335, 223, 0xffb7e23bu, "lamp lit", 8));
        }
    }
}

