// The processing tabs of the channel configuration dialog against the bridged console through the
// property engine: the knobs' conversion, the bypass and advanced switches with what they say,
// the reset to preset 1 (values, classes, order), the larger consoles' pages, hosted limits and
// saved presets, and the streaming console's tab.
#include "ChanConfigRig.h"
#include "ConsoleTabRig.h"

#include "platform/Announcer.h"
#include "ui/console/channel_config/SrcProcessingBravixTamloShared.h"
#include "ui/console/channel_config/SrcProcessingVocalo.h"

#include <gtest/gtest.h>

#include <limits>

using namespace tessiv::test;
using Preset = SvSyncEffects::ChannelProcessingPreset;

namespace {

// The console's preset 1: `advanced`, triples A and B, and every other number `rest`.
juce::String presetOneText(bool advanced, float a, float b, float rest = 0.3f)
{
    // The order of the writes matters: `rest` fills the whole preset first, then the two triples
    // overwrite their own entries. With presetOneText(false, 0.5f, 0.2f) the three A values end at
    // 0.5, the three B values at 0.2 and the remaining floats at 0.3. Entries that don't hold a
    // float are skipped by the loop and keep their defaults unless set below.
    Preset p;
    p.name = "Default";
    for (auto& v : p.values)
        if (std::holds_alternative<float>(v))
            v = rest;
    for (const auto s : { Preset::depthA, Preset::sparkleA, Preset::punchA })
        p.values[(size_t) s] = a;
    for (const auto s : { Preset::depthB, Preset::sparkleB, Preset::punchB })
        p.values[(size_t) s] = b;
    p.values[(size_t) Preset::channelAdvancedProcessing] = advanced;
    p.values[(size_t) Preset::compressorOn] = true;
    return p.toText();
}

// Puts a preset into a console state before the rig starts. The index is a property of the node
// and not its position among the children, so a test can leave gaps, such as 0, 3, 5. The list
// node is made when the state has none.
void addPreset(juce::ValueTree& root, int index, const juce::String& text)
{
    auto presets = root.getOrCreateChildWithName(SvIds::FXPRESETS, nullptr);
    presets.appendChild(juce::ValueTree(SvIds::FXPRESET)
                            .setProperty(SvIds::fxPresetIdx, index, nullptr)
                            .setProperty(SvIds::fxPresetContents, text, nullptr),
                        nullptr);
}

// The dialog rig plus typed access to its processing tabs and one way to bring a channel up on a
// given source. `prepare` edits the console's state before the application sees it.
struct TabRig : ChanConfigRig
{
    explicit TabRig(const std::function<void(juce::ValueTree&)>& prepare = {}) : ChanConfigRig(prepare) {}

    // `type` has to be a model whose tab is of the shared class, as `large` and `compact` are
    // here; the streaming console's tab is a different class and has its own accessor.
    SrcProcessingBravixTamloShared& tab(int type)
    {
        return *dynamic_cast<SrcProcessingBravixTamloShared*>(larger(type).sourceProcessing.get());
    }
    SrcProcessingVocalo& streamingTab()
    {
        return *dynamic_cast<SrcProcessingVocalo*>(dialog->vocaloContent->sourceProcessing.get());
    }

    // Channel `c` on `source` (a microphone of `microphoneType` on it), open in the dialog.
    void open(int c, int source, int microphoneType = 2)
    {
        // The microphone type goes in before the channel is pointed at the source, so the input's
        // class is settled when the dialog binds. Sources outside 0 to 15 get no type. A failed
        // ASSERT in this method leaves the method and not the test that called it, which goes on
        // with the failure recorded.
        if (source >= 0 && source < 16)
        {
            consoleSets(SvIds::INPUTSOURCE, source, SvIds::inputMicrophoneType, microphoneType);
            ASSERT_TRUE(mirrored(SvIds::INPUTSOURCE, source, SvIds::inputMicrophoneType, microphoneType));
        }
        consoleSets(SvIds::CHANNEL, c, SvIds::channelInputSource, source);
        ASSERT_TRUE(mirrored(SvIds::CHANNEL, c, SvIds::channelInputSource, source));
        // Going through -1 makes the second set a change even when the dialog is on channel c
        // already, as when one test opens channel 1 with source 0, then 9, 11 and 2.
        dialog->channelIndex.set(-1);
        dialog->channelIndex.set(c);
        ASSERT_TRUE(pumpUntil([&] { return engine->selectedChannel.get() == c; }));
        // The selection is through at this point; this short pump lets what was posted because of
        // it run before the test touches the tab.
        pumpMessages(50);
    }

    // Reads once and does not wait, so wait for a write, with consoleHas for example, before
    // calling it.
    float consoleFloat(int c, const juce::Identifier& name) { return (float) (double) consoleValue(SvIds::CHANNEL, c, name); }

    // Waits until the console's channel c holds `v` in `name`.
    bool consoleHas(int c, const juce::Identifier& name, const juce::var& v)
    {
        // The comparison is exact, which suits the flags it is used for; numbers that went through
        // float arithmetic are compared with a tolerance in the tests instead.
        return pumpUntil([&] { return consoleValue(SvIds::CHANNEL, c, name) == v; });
    }
};

// For the tests that run on ConsoleTabRig, which does not have TabRig's accessors.
SrcProcessingBravixTamloShared& largeTab(ChanConfigPopup& dialog)
{
    return *dynamic_cast<SrcProcessingBravixTamloShared*>(dialog.bravixContent->sourceProcessing.get());
}

SrcProcessingVocalo& streamingTabOf(ChanConfigPopup& dialog)
{
    return *dynamic_cast<SrcProcessingVocalo*>(dialog.vocaloContent->sourceProcessing.get());
}

float floatOf(const juce::var& v)
{
    return (float) (double) v;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The basic form and the two switches

TEST(SrcProcessing, AKnobWritesItsHundredthAndShowsTheConsolesValueTruncated)
{
    // 48 is 0x30, the product id the TabRig tests plug as a large console; the second argument is
    // the channel the checks below look at.
    ConsoleTabRig r(48, 1);
    ASSERT_TRUE(r.synced);
    auto& tab = largeTab(*r.dialog);
    auto& depth = *tab.basicControls->knobs[0];
    // The synchronous notification runs the slider's listeners before setValue returns. The
    // console gets the value over the bridge, so the check still has to pump. 37 on the knob is
    // 0.37 on the console.
    depth.slider.setValue(37.0, juce::sendNotificationSync);
    EXPECT_TRUE(pumpUntil([&] {
        return std::abs(floatOf(r.consoleValue(SvIds::CHANNEL, 1, SvIds::channelDepth)) - 0.37f) < 1e-6f;
    }));

    // 0.379 tells truncating from rounding: times 100 it is 37.9, which truncates to 37 and would
    // round to 38.
    r.node(SvIds::CHANNEL, 1).setProperty(SvIds::channelSparkle, 0.379, nullptr);
    EXPECT_TRUE(pumpUntil([&] { return tab.basicControls->knobs[1]->value.get() == 37; }));
    ASSERT_TRUE(deliverPosted());
    EXPECT_DOUBLE_EQ(tab.basicControls->knobs[1]->slider.getValue(), 37.0);
    // Gives a write-back time to arrive. If showing 37 wrote the knob's value, the console would
    // hold 0.37 and miss 0.379 by far more than the tolerance.
    pumpMessages(50);
    EXPECT_NEAR(floatOf(r.consoleValue(SvIds::CHANNEL, 1, SvIds::channelSparkle)), 0.379f, 1e-6f)
        << "showing the value writes nothing back";
}

TEST(SrcProcessing, BypassingShowsTheSwitchRedAndDimsAndDisablesTheControls)
{
    ConsoleTabRig r(48, 1);
    ASSERT_TRUE(r.synced);
    auto& tab = largeTab(*r.dialog);
    // The last `true` checks that the controls dim again after having been enabled, and not just
    // from their initial look.
    for (const bool bypassed : { true, false, true })
    {
        SCOPED_TRACE(bypassed);
        r.node(SvIds::CHANNEL, 1).setProperty(SvIds::channelBypassProcessing, bypassed, nullptr);
        // processingOn is the inverse of the console's bypass flag. The checks after this wait do
        // not pump again, so the switch, the enabling and the alpha have to change together with
        // it.
        ASSERT_TRUE(pumpUntil([&] { return tab.bypassButton->processingOn.get() == ! bypassed; }));
        EXPECT_EQ(tab.bypassButton->toggle.active, ! bypassed);
        EXPECT_EQ(tab.basicControls->knobs[0]->isEnabled(), ! bypassed);
        EXPECT_EQ(tab.advancedControls->chainButtons[3]->isEnabled(), ! bypassed);
        EXPECT_EQ(tab.effectsControls->echoButton->isEnabled(), ! bypassed);
        EXPECT_FLOAT_EQ(tab.basicControls->getAlpha(), bypassed ? 0.4f : 1.0f);
        EXPECT_FLOAT_EQ(tab.advancedControls->getAlpha(), bypassed ? 0.4f : 1.0f);
        EXPECT_FLOAT_EQ(tab.effectsControls->getAlpha(), bypassed ? 0.4f : 1.0f);
        EXPECT_EQ(tab.basicControls->knobLook->drawValuePie, ! bypassed);
    }
}

TEST(SrcProcessing, TheSwitchAndTheAdvancedToggleWriteTheChannelAndSayWhatTheyDid)
{
    // The announcer is declared before the rig, so it is in place while the dialog is built and
    // goes away after the dialog does.
    auto announcer = std::make_shared<platform::FakeAnnouncer>();
    platform::ScopedAnnouncer installed(announcer);
    // Both flags start from a known false, so the first click on each control turns it on, and the
    // announcements below have a fixed order.
    ConsoleTabRig r(48, 1, [](juce::ValueTree& root) {
        getChildOfTypeAt(root, SvIds::CHANNEL, 1)
            .setProperty(SvIds::channelBypassProcessing, false, nullptr)
            .setProperty(SvIds::channelAdvancedProcessing, false, nullptr);
    });
    ASSERT_TRUE(r.synced);
    // On a window of its own (the application's main window holds it otherwise).
    r.dialog->addToDesktop(0);
    r.dialog->dialogVisible(true);
    auto& tab = largeTab(*r.dialog);
    // isShowing asks for a visible chain of parents that ends in a window, so it cannot become
    // true without the two calls above.
    ASSERT_TRUE(pumpUntil([&] { return tab.isShowing(); }));
    int asked = 0;
    // The connection is declared after the rig and so is cut before the rig is destroyed. Just
    // requests that carry true are counted.
    sigslot::scoped_connection asking = r.confirmDisableAdvanced.connect([&](bool v) { asked += v ? 1 : 0; });
    // Drops whatever was said while the dialog opened, so the list compared at the end holds the
    // clicks' announcements alone.
    announcer->said.clear();

    // triggerClick posts the click and does not run it in place; without deliverPosted the checks
    // would look at the state before the click.
    tab.bypassButton->toggle.triggerClick();
    ASSERT_TRUE(deliverPosted());
    EXPECT_TRUE(r.channelHolds(1, SvIds::channelBypassProcessing, true));
    tab.bypassButton->toggle.triggerClick();
    ASSERT_TRUE(deliverPosted());
    EXPECT_TRUE(r.channelHolds(1, SvIds::channelBypassProcessing, false));

    tab.advancedToggle->triggerClick();
    ASSERT_TRUE(deliverPosted());
    EXPECT_TRUE(r.channelHolds(1, SvIds::channelAdvancedProcessing, true));
    EXPECT_TRUE(tab.advancedControls->isVisible());
    EXPECT_FALSE(tab.basicControls->isVisible());
    EXPECT_EQ(tab.advancedToggle->indicatorColour, juce::Colour(0xff24ff00));

    // Off only after the user agrees: the tab asks and changes nothing.
    tab.advancedToggle->triggerClick();
    ASSERT_TRUE(deliverPosted());
    EXPECT_EQ(asked, 1);
    // There is no change to wait for here, so the pump gives a wrong write time to reach the
    // console before the flag is read.
    pumpMessages(50);
    EXPECT_TRUE((bool) r.consoleValue(SvIds::CHANNEL, 1, SvIds::channelAdvancedProcessing));
    EXPECT_TRUE(tab.advancedControls->isVisible());

    // Four clicks were made and three announcements are expected: the last one, on the advanced
    // toggle, asks a question and leaves the mode alone, so there is nothing to say.
    std::vector<juce::String> said;
    for (const auto& a : announcer->said)
    {
        said.push_back(a.text);
        EXPECT_EQ(a.priority, platform::Announcer::Priority::medium);
    }
    EXPECT_EQ(said, (std::vector<juce::String> { "Processing Bypassed", "Processing Active",
                                                  "Advanced Processing Toggle: Advanced Processing Mode Active" }));
    EXPECT_EQ(tab.bypassButton->toggle.getDescription(), juce::String("Bypass Processing"));
}

// ---------------------------------------------------------------------------------------------
// The reset to preset 1

TEST(SrcProcessing, TheResetWritesPresetOneWithTheTripleOfTheInputsClass)
{
    // One reset: the model, the input and whether preset 1 is an advanced one, then the values the
    // console has to hold afterwards. The three values of a triple are equal, so one number, 0.5
    // for A or 0.2 for B, feeds the whole row.
    struct Case
    {
        const char* what;
        int type, productId, source, microphoneType;
        bool advanced;
        float eqLow, eqMid, dxDrive, compThreshold, gateRange, depth;
    };
    // The noise gate's range for the first triple: the root of 0.13 * 0.5 = 0.065, about 0.255.
    // The streaming console takes one minus that, about 0.745.
    const float range = std::sqrt(0.13f * 0.5f);
    // For a knob value k the basic form expects 0.5 + 0.125k, 0.5 - 0.0625k, 0.9k and 0.76666665 -
    // 0.26666665k. With k = 0.5 that gives 0.5625, 0.46875, 0.45 and 0.6333333; with k = 0.2 it
    // gives 0.525, 0.4875, 0.18 and 0.7133333. The advanced row skips the conversion and keeps the
    // preset's 0.3, while the depth is still that of triple A.
    const Case cases[] = {
        { "dynamic on a combo input: the first triple", large, 0x30, 0, 2, false, 0.5625f, 0.46875f, 0.45f, 0.6333333f,
          range, 0.5f },
        { "condenser on a combo input: the second triple", large, 0x30, 1, 3, false, 0.5f + 0.125f * 0.2f,
          0.5f - 0.0625f * 0.2f, 0.9f * 0.2f, 0.76666665f - 0.26666665f * 0.2f, std::sqrt(0.13f * 0.2f), 0.2f },
        { "condenser beyond the combo inputs: the first triple", large, 0x30, 7, 3, false, 0.5625f, 0.46875f, 0.45f,
          0.6333333f, range, 0.5f },
        { "the streaming console's gate range", streaming, 0x38, 0, 2, false, 0.5625f, 0.46875f, 0.45f, 0.6333333f,
          1.0f - range, 0.5f },
        { "an advanced preset: its own values", large, 0x30, 0, 2, true, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.5f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        TabRig r([&](juce::ValueTree& root) { addPreset(root, 1, presetOneText(c.advanced, 0.5f, 0.2f)); });
        ASSERT_TRUE(r.synced);
        r.plug((std::uint16_t) c.productId, c.type);
        // The channel starts out with the opposite of what the reset must leave: bypassed, the
        // other mode, preset 4. A check that passes therefore shows a write and not a value that
        // happened to be there.
        r.consoleSets(SvIds::CHANNEL, 1, SvIds::channelBypassProcessing, true);
        r.consoleSets(SvIds::CHANNEL, 1, SvIds::channelAdvancedProcessing, ! c.advanced);
        r.consoleSets(SvIds::CHANNEL, 1, SvIds::channelCurrentFxPreset, 4);
        r.open(1, c.source, c.microphoneType);
        r.resetProcessing();
        // The reset writes the advanced flag after the values, as the next test checks. Once the
        // flag has arrived the others are there too and can be read without waiting.
        ASSERT_TRUE(r.consoleHas(1, SvIds::channelAdvancedProcessing, c.advanced));
        EXPECT_NEAR(r.consoleFloat(1, SvIds::eqLowGain), c.eqLow, 1e-6f);
        EXPECT_NEAR(r.consoleFloat(1, SvIds::eqMidGain), c.eqMid, 1e-6f);
        EXPECT_NEAR(r.consoleFloat(1, SvIds::sorvikDXDrive), c.dxDrive, 1e-6f);
        EXPECT_NEAR(r.consoleFloat(1, SvIds::compressorThreshold), c.compThreshold, 1e-6f);
        EXPECT_NEAR(r.consoleFloat(1, SvIds::noiseGateRange), c.gateRange, 1e-5f);
        EXPECT_NEAR(r.consoleFloat(1, SvIds::channelDepth), c.depth, 1e-6f);
        // This value has no basic knob behind it, so it comes straight from the preset's `rest` in
        // both modes.
        EXPECT_NEAR(r.consoleFloat(1, SvIds::hpfFrequency), 0.3f, 1e-6f);
        EXPECT_TRUE((bool) r.consoleValue(SvIds::CHANNEL, 1, SvIds::compressorOn));
        EXPECT_FALSE((bool) r.consoleValue(SvIds::CHANNEL, 1, SvIds::channelBypassProcessing));
        EXPECT_EQ((int) r.consoleValue(SvIds::CHANNEL, 1, SvIds::channelCurrentFxPreset), 1);
    }
}

TEST(SrcProcessing, TheResetWritesTheValuesBeforeTheAdvancedFlagAndOnlyOnce)
{
    TabRig r([](juce::ValueTree& root) { addPreset(root, 1, presetOneText(false, 0.5f, 0.2f)); });
    ASSERT_TRUE(r.synced);
    r.plug(0x30, large);
    // The preset's flag is false, so the channel has to start at true: a ValueTree tells its
    // listeners nothing when a property is set to the value it already has, and the flag would be
    // missing from the record.
    r.consoleSets(SvIds::CHANNEL, 1, SvIds::channelAdvancedProcessing, true);
    r.open(1, 0);
    std::vector<juce::Identifier> order;
    // Notes the names of the changed properties in the order they reach the console. It holds a
    // reference, so `order` has to outlive it.
    struct Recorder : juce::ValueTree::Listener
    {
        std::vector<juce::Identifier>& order;
        explicit Recorder(std::vector<juce::Identifier>& o) : order(o) {}
        void valueTreePropertyChanged(juce::ValueTree&, const juce::Identifier& name) override { order.push_back(name); }
    } recorder(order);
    // A listener belongs to the ValueTree object it was added to and not to the shared node, so
    // this handle has to stay alive for the whole recording. It is attached after open, which
    // keeps the set-up's own writes out of the record.
    auto node = r.node(SvIds::CHANNEL, 1);
    node.addListener(&recorder);
    r.resetProcessing();
    ASSERT_TRUE(r.consoleHas(1, SvIds::channelAdvancedProcessing, false));
    // Leaves time for a second round of writes from another tab; stopping at the flag could miss
    // it.
    pumpMessages(100);
    // The tree keeps a plain pointer to the recorder, which dies at the end of the test.
    node.removeListener(&recorder);
    // Gives the position of the first write of a name. A name that was not written gives
    // order.size(), which cannot be less than another position, so it fails on the left of
    // EXPECT_LT.
    const auto at = [&](const juce::Identifier& name) {
        return std::find(order.begin(), order.end(), name) - order.begin();
    };
    EXPECT_LT(at(SvIds::eqLowGain), at(SvIds::noiseGateRange));
    EXPECT_LT(at(SvIds::noiseGateRange), at(SvIds::sorvikOn));
    EXPECT_LT(at(SvIds::channelPanR), at(SvIds::channelCurrentFxPreset));
    EXPECT_LT(at(SvIds::channelCurrentFxPreset), at(SvIds::channelAdvancedProcessing));
    EXPECT_EQ(std::count(order.begin(), order.end(), SvIds::channelCurrentFxPreset), 1)
        << "the compact console's tab, alive beside it, writes nothing";
}

TEST(SrcProcessing, WithoutPresetOneTheResetChangesNothing)
{
    // No preparation, so the console has no preset with index 1 for the reset to find.
    TabRig r;
    ASSERT_TRUE(r.synced);
    r.plug(0x30, large);
    r.consoleSets(SvIds::CHANNEL, 1, SvIds::channelAdvancedProcessing, true);
    // 0.125 has an exact binary form, so it comes back from the bridge unchanged. It also differs
    // from what a reset to the test presets would write, 0.5625 for example.
    r.consoleSets(SvIds::CHANNEL, 1, SvIds::eqLowGain, 0.125);
    r.consoleSets(SvIds::CHANNEL, 1, SvIds::channelCurrentFxPreset, 4);
    r.open(1, 0);
    r.resetProcessing();
    // Nothing is expected to change, so there is no condition to wait for; the pump gives an
    // unwanted write the time to show up.
    pumpMessages(100);
    EXPECT_TRUE((bool) r.consoleValue(SvIds::CHANNEL, 1, SvIds::channelAdvancedProcessing));
    EXPECT_FLOAT_EQ(r.consoleFloat(1, SvIds::eqLowGain), 0.125f);
    EXPECT_EQ((int) r.consoleValue(SvIds::CHANNEL, 1, SvIds::channelCurrentFxPreset), 4);
}

// ---------------------------------------------------------------------------------------------
// The larger consoles' pages

TEST(SrcProcessingLarger, EachPageShowsItsOwnWidgets)
{
    TabRig r;
    ASSERT_TRUE(r.synced);
    r.plug(0x30, large);
    r.consoleSets(SvIds::CHANNEL, 1, SvIds::channelAdvancedProcessing, false);
    r.open(1, 0);
    auto& tab = r.tab(large);
    // Joins the names of the visible widgets in the table's order. Comparing the whole string
    // catches a widget that should have been hidden as well as one that is missing. isVisible
    // looks at the component's own flag and not its parents', so the dialog need not be on screen.
    const auto shown = [&] {
        juce::StringArray s;
        const std::pair<const char*, juce::Component*> widgets[] = {
            { "basic", tab.basicControls.get() },     { "chain", tab.advancedControls.get() },
            { "effects", tab.effectsControls.get() }, { "processingTab", tab.processingTab.get() },
            { "effectsTab", tab.effectsTab.get() },   { "presets", tab.presetsToggle.get() },
            { "advanced", tab.advancedToggle.get() }, { "add", tab.addPresetButton.get() },
            { "pads", tab.goToZOPPAButton.get() },    { "bypass", tab.bypassButton.get() },
            { "list", tab.presetSelector.get() },
        };
        for (const auto& [name, c] : widgets)
            if (c->isVisible())
                s.add(name);
        return s.joinIntoString(" ");
    };
    EXPECT_EQ(shown(), "basic processingTab effectsTab presets advanced bypass");
    EXPECT_TRUE(tab.processingTab->selected);

    tab.effectsTab->triggerClick();
    ASSERT_TRUE(deliverPosted());
    EXPECT_EQ(shown(), "effects processingTab effectsTab pads bypass");
    EXPECT_TRUE(tab.effectsTab->selected);
    EXPECT_FALSE(tab.processingTab->selected);
    // The presets toggle is hidden on this page, but triggerClick reaches it all the same; the
    // mode has to refuse the change by itself.
    tab.presetsToggle->triggerClick();
    ASSERT_TRUE(deliverPosted());
    EXPECT_EQ(tab.mode.get(), SrcProcessingBase::Effects) << "no presets from the effects page";

    // The presets page opens from the processing page, so the test goes back there first.
    tab.processingTab->triggerClick();
    ASSERT_TRUE(deliverPosted());
    tab.presetsToggle->triggerClick();
    ASSERT_TRUE(deliverPosted());
    // The two tabs, the advanced toggle and the bypass make way for the list; the presets toggle
    // stays, since it is the way back.
    EXPECT_EQ(shown(), "presets add list");
    EXPECT_EQ(tab.presetsToggle->getDescription(), juce::String("Back to processing"));
    tab.presetsToggle->triggerClick();
    ASSERT_TRUE(deliverPosted());
    EXPECT_EQ(tab.presetsToggle->getDescription(), juce::String("Presets"));

    // The advanced flag (the engine's record, here set as the console's would set it) swaps the forms.
    r.engine->channelProcessing.dsp.advanced.set(true);
    // There is no pump after the set, so the swap of the forms has to be done by the time it
    // returns.
    EXPECT_EQ(shown(), "chain processingTab effectsTab presets advanced bypass");
}

TEST(SrcProcessingLarger, TheChannelsSourceDecidesTheEffectsTabAndWhetherTheTabCanBeUsed)
{
    TabRig r;
    ASSERT_TRUE(r.synced);
    r.plug(0x30, large);
    r.open(1, 0);
    auto& tab = r.tab(large);
    // Starts on the effects page so that the change of source has a page to leave.
    tab.mode.set(SrcProcessingBase::Effects);

    // A digital source has no effects: a single full-width tab, never drawn selected, and the
    // effects page gives way to the processing page.
    r.open(1, 9);
    EXPECT_EQ(tab.mode.get(), SrcProcessingBase::Processing);
    EXPECT_FALSE(tab.effectsTab->isVisible());
    EXPECT_TRUE(tab.processingTab->single);
    EXPECT_FALSE(tab.processingTab->selected);
    EXPECT_EQ(tab.processingTab->getWidth(), tab.getWidth());

    // Source 11 disables and dims the tab as a whole, yet brings back the effects tab that source
    // 9 had hidden. Source 2 then shows that the dimming is undone too.
    r.open(1, 11);
    EXPECT_FALSE(tab.isEnabled());
    EXPECT_FLOAT_EQ(tab.getAlpha(), 0.4f);
    EXPECT_TRUE(tab.effectsTab->isVisible()) << "the sounds source keeps its effects";
    r.open(1, 2);
    EXPECT_TRUE(tab.isEnabled());
    EXPECT_FLOAT_EQ(tab.getAlpha(), 1.0f);
}

TEST(SrcProcessingLarger, AHostedDeviceLimitsTheTogglesAndTheProcessingRow)
{
    // The product id of the device behind the console's USB input, and what remains usable on the
    // tab while the channel plays from it.
    struct Case
    {
        int productId;
        bool advancedUsable, presetsUsable, bypassShown;
    };
    // 99 is a device whose processing the application does not edit: nothing is limited.
    const Case cases[] = { { 26, false, false, false }, { 74, true, false, true }, { 84, true, false, true },
                           { 21, false, false, false }, { 99, true, true, true } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.productId);
        ConsoleTabRig r(48, 1);
        ASSERT_TRUE(r.synced);
        auto& tab = largeTab(*r.dialog);
        // The presets page open from the channel's earlier source.
        tab.mode.set(SrcProcessingBase::Presets);
        // The hosted id is in place before the channel moves to source 9, so the limits are
        // already known when the tab learns that its source is the USB input.
        r.session->FindDevice(r.consoleUid).info.bravixInfo.usbHostSource.hostedProductId.set(c.productId);
        r.node(SvIds::CHANNEL, 1).setProperty(SvIds::channelInputSource, 9, nullptr);
        ASSERT_TRUE(pumpUntil([&] { return r.engine->sourceIsUsb2Main.get(); }));
        pumpMessages(50);
        EXPECT_EQ(tab.advancedToggle->isEnabled(), c.advancedUsable);
        EXPECT_FLOAT_EQ(tab.advancedToggle->getAlpha(), c.advancedUsable ? 1.0f : 0.4f);
        EXPECT_EQ(tab.presetsToggle->isEnabled(), c.presetsUsable);
        // Where the toggle cannot take the user back, the processing page shows instead.
        EXPECT_EQ(tab.mode.get() == SrcProcessingBase::Presets, c.presetsUsable);
        EXPECT_EQ(tab.presetSelector->isVisible(), c.presetsUsable);
        // The bypass is hidden on the presets page whatever the device is, so it is judged on the
        // processing page. Without this line, device 99 would look limited.
        tab.mode.set(SrcProcessingBase::Processing);
        EXPECT_EQ(tab.bypassButton->isVisible(), c.bypassShown);
    }
}

TEST(SrcProcessingLarger, AddPresetSavesTheChannelUnderTheFirstFreeNameAtTheNextIndex)
{
    // The presets a console already has, as index and name, with the name and index the added one
    // must get.
    struct Case
    {
        std::vector<std::pair<int, const char*>> existing;
        const char* name;
        int index;
    };
    // The name is "Custom", then "Custom1", "Custom2" and so on until one is free, and case
    // counts: "custom1" does not take "Custom1". The index is one past the highest in use and not
    // the number of presets, so 0, 3, 5 gives 6. At int's maximum one more would overflow, so the
    // lowest gap is taken: with 0 in use, that is 1.
    const Case cases[] = {
        { {}, "Custom", 0 },
        { { { 0, "Custom" }, { 1, "Custom1" } }, "Custom2", 2 },
        { { { 0, "Custom1" } }, "Custom", 1 },
        { { { 0, "Voice" }, { 3, "Custom" }, { 5, "custom1" } }, "Custom1", 6 },
        // A console whose presets reach int's top: no index after them, the first free one.
        { { { 0, "Voice" }, { std::numeric_limits<int>::max(), "Top" } }, "Custom", 1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        TabRig r([&](juce::ValueTree& root) {
            for (const auto& [index, name] : c.existing)
            {
                Preset p;
                p.name = name;
                addPreset(root, index, p.toText());
            }
        });
        ASSERT_TRUE(r.synced);
        r.plug(0x30, large);
        // Two marks to recognise later: the threshold of 0.25 has to turn up in the saved preset,
        // and the current preset has to be 2 still, as saving does not select the new one.
        r.consoleSets(SvIds::CHANNEL, 1, SvIds::channelCurrentFxPreset, 2);
        r.consoleSets(SvIds::CHANNEL, 1, SvIds::compressorThreshold, 0.25);
        r.open(1, 0);
        auto& tab = r.tab(large);
        tab.mode.set(SrcProcessingBase::Presets);
        tab.addPresetButton->triggerClick();
        ASSERT_TRUE(deliverPosted());
        // A ValueTree is a handle to shared data, so children added later show up here without
        // fetching the list again.
        const auto presets = r.rig.console.state.getChildWithName(SvIds::FXPRESETS);
        ASSERT_TRUE(pumpUntil([&] { return presets.getNumChildren() == (int) c.existing.size() + 1; }));
        juce::ValueTree added;
        // The new node can be there before its contents are, so the count alone is not enough to
        // read it. The child is fetched again on each try.
        ASSERT_TRUE(pumpUntil([&] {
            added = presets.getChild(presets.getNumChildren() - 1);
            return added[SvIds::fxPresetContents].toString().isNotEmpty();
        }));
        EXPECT_EQ((int) added[SvIds::fxPresetIdx], c.index);
        const auto saved = Preset::fromText(added[SvIds::fxPresetContents].toString());
        EXPECT_EQ(saved.name, juce::String(c.name));
        EXPECT_NEAR(saved.number(Preset::compressorThreshold), 0.25f, 1e-6f);
        // The tabs of the other models are alive as well; the pump gives a second save the time to
        // appear before the count is checked again.
        pumpMessages(100);
        EXPECT_EQ(presets.getNumChildren(), (int) c.existing.size() + 1) << "one preset, from the shown model's tab";
        EXPECT_EQ((int) r.consoleValue(SvIds::CHANNEL, 1, SvIds::channelCurrentFxPreset), 2);
    }
}

TEST(SrcProcessingLarger, MoreEffectsOnTheZoppaPadsHidesTheDialogAndOpensThePadsPage)
{
    TabRig r;
    ASSERT_TRUE(r.synced);
    r.plug(0x30, large);
    r.open(1, 0);
    r.dialog->dialogVisible(true);
    auto& tab = r.tab(large);
    // The link to the pads is shown on the effects page and on neither of the other two, so that
    // page is opened first.
    tab.effectsTab->triggerClick();
    ASSERT_TRUE(deliverPosted());
    tab.goToZOPPAButton->triggerClick();
    ASSERT_TRUE(deliverPosted());
    EXPECT_TRUE(r.dialogHidden.get());
    EXPECT_EQ(r.pageMode.get(), BravixPads);
}

// ---------------------------------------------------------------------------------------------
// The streaming console's tab

TEST(SrcProcessingStreaming, ABypassOnTheConsoleDimsTheControlsAtOnceAndAgainWhenTheDialogOpens)
{
    TabRig r;
    ASSERT_TRUE(r.synced);
    r.plug(0x38, streaming);
    r.open(1, 1);
    auto& tab = r.streamingTab();
    // The rest of the test needs a bound channel; an unbound tab would not follow the console's
    // flag.
    ASSERT_NE(tab.channel, nullptr);
    r.consoleSets(SvIds::CHANNEL, 1, SvIds::channelBypassProcessing, true);
    ASSERT_TRUE(pumpUntil([&] { return ! tab.basicControls->knobs[0]->isEnabled(); }));
    EXPECT_FLOAT_EQ(tab.basicControls->getAlpha(), 0.4f);
    EXPECT_FALSE(tab.advancedControls->chainButtons[0]->isEnabled());

    // Something else enabled them meanwhile: showing the dialog goes back to the channel's flag.
    for (auto& k : tab.basicControls->knobs)
        k->setEnabled(true);
    // The console's flag is still true, so no change notification will come to correct the knobs.
    // Opening the dialog has to read the flag again, and to do so before dialogVisible returns, as
    // the next check does not pump.
    r.dialog->dialogVisible(true);
    EXPECT_FALSE(tab.basicControls->knobs[0]->isEnabled());

    r.consoleSets(SvIds::CHANNEL, 1, SvIds::channelBypassProcessing, false);
    ASSERT_TRUE(pumpUntil([&] { return tab.basicControls->knobs[0]->isEnabled(); }));
    EXPECT_FLOAT_EQ(tab.basicControls->getAlpha(), 1.0f);
}

TEST(SrcProcessingStreaming, OnlyTheThreeChannelsOfAStreamingConsoleAreBound)
{
    TabRig r;
    ASSERT_TRUE(r.synced);
    r.plug(0x30, large);
    auto& tab = r.streamingTab();
    r.open(1, 1);
    EXPECT_EQ(tab.channel, nullptr) << "another console binds nothing";
    const auto image = r.rig.snapshot(tab, "streaming-tab-on-large");
    // The fixed size makes the pixel positions below valid: x 190 is the middle of 380, and y 5 is
    // where the header would be.
    tab.setSize(380, 300);
    EXPECT_TRUE(pixelIs(r.rig.snapshot(tab, "streaming-tab-on-large"), 190, 5, 0xff000000, "no header"));

    TabRig s;
    ASSERT_TRUE(s.synced);
    s.plug(0x38, streaming);
    auto& streamingTab = s.streamingTab();
    // Channel 2 is the last of the three, counted from 0, so this also checks the upper bound of
    // the range.
    s.open(2, 2);
    auto* bound = streamingTab.channel.get();
    ASSERT_NE(bound, nullptr);
    // One past the last channel. The tab keeps the record it has and does not drop to null, so the
    // comparison is with the earlier pointer.
    s.dialog->channelIndex.set(3);
    pumpMessages(50);
    EXPECT_EQ(streamingTab.channel.get(), bound);
    streamingTab.setSize(380, 300);
    EXPECT_TRUE(pixelIs(s.rig.snapshot(streamingTab, "streaming-tab"), 190, 2, 0xff363636, "header top", 3));
}

TEST(SrcProcessingStreaming, TheAdvancedToggleWorksOnTheChannelRecord)
{
    // The flag starts at false, so the first click switches advanced on without a question and the
    // second one has to ask.
    ConsoleTabRig r(0x38, 0, [](juce::ValueTree& root) {
        getChildOfTypeAt(root, SvIds::CHANNEL, 0).setProperty(SvIds::channelAdvancedProcessing, false, nullptr);
    });
    ASSERT_TRUE(r.synced);
    auto& tab = streamingTabOf(*r.dialog);
    int asked = 0;
    sigslot::scoped_connection asking = r.confirmDisableAdvanced.connect([&](bool) { ++asked; });
    tab.advancedToggle->triggerClick();
    ASSERT_TRUE(deliverPosted());
    EXPECT_TRUE(r.channelHolds(0, SvIds::channelAdvancedProcessing, true));
    EXPECT_TRUE(tab.advancedControls->isVisible());
    tab.advancedToggle->triggerClick();
    ASSERT_TRUE(deliverPosted());
    EXPECT_EQ(asked, 1);
}

// ---------------------------------------------------------------------------------------------
// Snapshots

TEST(SrcProcessingSnapshot, TheLargerConsolesTabDrawsItsTabsRowsSwitchAndIndicator)
{
    TabRig r;
    ASSERT_TRUE(r.synced);
    r.plug(0x30, large);
    r.open(1, 0);
    auto& tab = r.tab(large);
    // Both records are set directly, so the switch and the indicator are drawn in known states
    // whatever the console sent before.
    r.engine->channelProcessing.dsp.processing.set(true);
    r.engine->channelProcessing.dsp.advanced.set(true);
    const int w = tab.getWidth(), h = tab.getHeight();
    ASSERT_GT(w, 200);
    // On a white backdrop, whatever the tab leaves unpainted stays exactly white, which the probe
    // below the tab row relies on.
    const auto image = r.rig.snapshot(tab, "larger-tab", juce::Colours::white);

    // Two equal halves with a gap of 2 px between them, or 3 px when the width is odd: 380 gives
    // halves of 189 and a gap of 2, 381 gives 189 and 3. The bottom strip is 46 px high.
    const int half = (w - 2) / 2, bottom = h - 46;
    const auto toggle = tab.advancedToggle->getBounds();
    // The indicator's bounds are relative to the toggle and the switch's to its button, so the
    // parent's position is added to get a point in the tab's image.
    const auto indicator = tab.advancedToggle->indicatorBounds.getCentre() + toggle.getPosition();
    const auto sw = tab.bypassButton->toggle.getBounds() + tab.bypassButton->getPosition();
    struct Probe
    {
        const char* what;
        int x, y;
        juce::uint32 argb;
        int tolerance;
    };
    // Flat areas are compared exactly; gradients and the round shapes get a tolerance. The
    // divider's probe is in the middle of the gap and 23 px down, halfway into the strip. The
    // ring's probe is 1 px inside the top of a circle as wide as the switch.
    const Probe probes[] = {
        { "the selected processing tab's top", w / 4, 1, 0xffdddddd, 4 },
        { "the selected processing tab's foot, 46 px down", w / 4, 44, 0xfffdfdfd, 6 },
        { "below the tab row", w / 4, 48, 0xffffffff, 0 },
        { "the effects tab's top", 3 * w / 4, 1, 0xff363636, 4 },
        { "the divider", half + (w - 2 * half) / 2, bottom + 23, 0xff494949, 0 },
        { "the advanced indicator", indicator.x, indicator.y, 0xff24ff00, 8 },
        { "the bypass switch's ring, processing on", sw.getCentreX(), sw.getCentreY() - sw.getWidth() / 2 + 1, 0xff24ff00, 30 },
    };
    for (const auto& p : probes)
    {
        SCOPED_TRACE(p.what);
        EXPECT_TRUE(pixelIs(image, p.x, p.y, p.argb, "larger-tab", p.tolerance));
    }
}

// On the effects page the selected tab's caption shows on its white face, and the strip's divider
// does not run through "More Effects on ZOPPA Pads".
TEST(SrcProcessingSnapshot, TheEffectsPageShowsItsCaptionAndThePadsLinkClearOfTheDivider)
{
    TabRig r;
    ASSERT_TRUE(r.synced);
    r.plug(0x30, large);
    r.open(1, 0);
    auto& tab = r.tab(large);
    tab.effectsTab->triggerClick();
    ASSERT_TRUE(deliverPosted());
    ASSERT_TRUE(tab.effectsTab->selected && tab.goToZOPPAButton->isVisible());
    const auto image = r.rig.snapshot(tab, "larger-tab-effects");

    // Counts the pixels of an area that satisfy the given predicate. The area is in the tab's
    // coordinates, which are the image's.
    const auto count = [&](juce::Rectangle<int> area, auto&& counts) {
        int n = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                n += counts(image.getPixelAt(x, y)) ? 1 : 0;
        return n;
    };
    const auto caption = tab.effectsTab->label.getBounds() + tab.effectsTab->getPosition();
    // Looks for dark pixels because the selected tab's face is white; a caption in a light colour
    // would leave almost none. More than 20 are asked for, so that a few stray ones do not pass as
    // text.
    EXPECT_GT(count(caption, [](juce::Colour c) { return c.getBrightness() < 0.4f; }), 20) << "the caption is not seen";
    const auto link = tab.goToZOPPAButton->label.getBounds() + tab.goToZOPPAButton->getPosition();
    EXPECT_GT(count(link, [](juce::Colour c) { return c.getBrightness() > 0.8f; }), 20) << "no text of the link";
    // The divider: a solid run of its colour down the strip's middle columns. (A letter's edge
    // may have its grey in a pixel or two.)
    const int half = (tab.getWidth() - 2) / 2;
    // These are the columns of the gap between the two halves: 189 and 190 for a width of 380.
    for (int x = half; x < tab.getWidth() - half; ++x)
    {
        // `run` is the current stretch of divider-coloured pixels and falls back to 0 at another
        // colour, while `longest` keeps the maximum. Two such pixels, a gap and one more give 2.
        int run = 0, longest = 0;
        for (int y = link.getY(); y < link.getBottom(); ++y)
            longest = std::max(longest, run = image.getPixelAt(x, y).getARGB() == 0xff494949u ? run + 1 : 0);
        EXPECT_LT(longest, 4) << "the divider runs through the text at x " << x;
    }
}

TEST(SrcProcessingSnapshot, TheChainsTagIsBlackWithItsNameAndTheStreamingHeaderIsAGradientBar)
{
    TabRig r;
    ASSERT_TRUE(r.synced);
    r.plug(0x38, streaming);
    r.open(1, 1);
    auto& tab = r.streamingTab();
    // A fixed size for the positions below. The header is 46 px high: y 1 is at the top of its
    // gradient, y 44 near the foot, and y 48 is already the untouched backdrop.
    tab.setSize(380, 380);
    const auto image = r.rig.snapshot(tab, "streaming-tab", juce::Colours::white);
    EXPECT_TRUE(pixelIs(image, 190, 1, 0xff363636, "streaming-tab", 4));
    EXPECT_TRUE(pixelIs(image, 190, 44, 0xff0c0c0c, "streaming-tab", 6));
    EXPECT_TRUE(pixelIs(image, 190, 48, 0xffffffff, "streaming-tab", 0));

    auto& chain = *tab.advancedControls;
    chain.setSize(380, 240);
    // The argument is the index of the tag to show; -1, further down, hides it again.
    chain.ShowTag(3);
    // A copy taken while the tag is up, since the same place is probed again after it is hidden.
    // Empty bounds would leave the loops below with no pixels to count, so they stop the test
    // here.
    const auto tagBounds = chain.chainTags[3]->getBounds();
    ASSERT_FALSE(tagBounds.isEmpty());
    const auto withTag = r.rig.snapshot(chain, "chain-with-tag", juce::Colours::white);
    // A black bubble with the name in white over the white backdrop.
    int black = 0, white = 0;
    for (int y = tagBounds.getY(); y < tagBounds.getBottom(); ++y)
        for (int x = tagBounds.getX(); x < tagBounds.getRight(); ++x)
        {
            const auto px = withTag.getPixelAt(x, y);
            black += px.getBrightness() < 0.05f ? 1 : 0;
            white += px.getBrightness() > 0.95f ? 1 : 0;
        }
    // More than 1540 black pixels, a filled block of 77 by 20; an outline or the letters alone
    // would not reach that.
    EXPECT_GT(black, 77 * 20) << "the tag's black inside";
    EXPECT_GT(white, 0);
    chain.ShowTag(-1);
    const auto without = r.rig.snapshot(chain, "chain-without-tag", juce::Colours::white);
    EXPECT_TRUE(pixelIs(without, tagBounds.getCentreX(), tagBounds.getY() + 4, 0xffffffff, "chain-without-tag", 0));
}

TEST(SrcProcessingLarger, SavePresetFromTheQuestionSavesOnceThroughTheShownModelsTab)
{
    TabRig r;
    ASSERT_TRUE(r.synced);
    r.plug(0x4F, compact);
    r.open(1, 0);
    int pressed = 0;
    // Saving has to count as use of the tab. The number of signals is left open, so the check at
    // the end asks for at least one.
    sigslot::scoped_connection counting = r.tab(compact).interaction.connect([&] { ++pressed; });
    // The request comes from the dialog and not from a button on a tab, so the other models' tabs
    // could act on it as well. The compact tab is the one in use and has to be the one that saves.
    r.savePreset();
    const auto presets = r.rig.console.state.getChildWithName(SvIds::FXPRESETS);
    // Waits for the contents too, as the node may arrive before they do and the name is read from
    // them.
    ASSERT_TRUE(pumpUntil([&] {
        return presets.getNumChildren() == 1 && presets.getChild(0)[SvIds::fxPresetContents].toString().isNotEmpty();
    }));
    pumpMessages(100);
    EXPECT_EQ(presets.getNumChildren(), 1) << "the large console's tab saves nothing for a compact console";
    EXPECT_EQ(Preset::fromText(presets.getChild(0)[SvIds::fxPresetContents].toString()).name, juce::String("Custom"));
    EXPECT_GE(pressed, 1);
}
