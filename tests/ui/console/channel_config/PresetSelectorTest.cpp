// The presets page on an in-memory console tree: the list, applying a preset (advanced values,
// or values computed for the input's class, in their order), the highlight, renaming with the
// overwrite question, deleting after confirmation, and the preset list view's own operations.
#include "ui/console/channel_config/PresetSelector.h"

#include "console/ConsoleDomains.h"
#include "console/SvIds.h"
#include "console/TreeUnderTest.h"

#include "support/MessageLoop.h"
#include "support/OwnDisplay.h"
#include "support/PixelProbe.h"
#include "support/XWindows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>

using namespace tessiv::test;

namespace {

using Preset = SvSyncEffects::ChannelProcessingPreset;

// The channel property each entry of a preset is applied to (entries 0 to 5 are depth, sparkle
// and punch of the two input classes).
const char* const presetSlotNames[Preset::numSlots] {
    "channelDepth", "channelSparkle", "channelPunch", "channelDepth", "channelSparkle", "channelPunch",
    "channelAdvancedProcessing", "sorvikOn", "sorvikLXTune", "sorvikLXMix", "sorvikDXTune", "sorvikDXDrive",
    "compressorOn", "compressorThreshold", "compressorRatio", "compressorAttack", "compressorRelease",
    "compressorGain", "deesserOn", "deesserFrequency", "deesserThreshold", "deesserRatio", "deesserAttack",
    "deesserRelease", "deesserGain", "noiseGateOn", "noiseGateThreshold", "noiseGateAttack", "noiseGateHold",
    "noiseGateRelease", "noiseGateRange", "noiseGateHysteresis", "eqOn", "eqLowOn", "eqLowShelf", "eqLowQ",
    "eqLowGain", "eqMidOn", "eqMidBell", "eqMidQ", "eqMidGain", "eqHighOn", "eqHighBell", "eqHighQ", "eqHighGain",
    "hpfOn", "hpfFrequency", "hpfSlope", "channelPanOn", "channelPan", "channelPanL", "channelPanR",
};

// A preset whose numbers differ from each other (slot k holds 0.01 × (k + 1)) and whose
// switches are all on.
Preset distinctPreset(const juce::String& name, bool advanced)
{
    // A default preset supplies the kind of each slot, flag or number. The loop keeps that kind
    // and changes only the value, so the result is well formed: slot 14 becomes 0.15, for example.
    Preset p;
    p.name = name;
    for (int k = 0; k < Preset::numSlots; ++k)
        if (std::holds_alternative<bool>(p.values[(std::size_t) k]))
            p.values[(std::size_t) k] = true;
        else
            p.values[(std::size_t) k] = 0.01f * (float) (k + 1);
    // This must follow the loop, which has just set every flag, this one included, to true.
    p.values[Preset::channelAdvancedProcessing] = advanced;
    return p;
}

// The values of `p` as the console's text keeps them.
std::array<Preset::Value, Preset::numSlots> storedValues(const Preset& p)
{
    // Writing numbers as text may round them. Expected values take the same trip through the text
    // as the stored ones, so the two can be compared exactly.
    return Preset::fromText(p.toText()).values;
}

Preset namedPreset(const juce::String& name)
{
    // Everything but the name keeps its default, which is enough for tests that look only at the
    // list, the names or the highlight.
    Preset p;
    p.name = name;
    return p;
}

// The presets page over a console tree with ten channels, sixteen sources and the given presets.
struct PresetPage
{
    // Each pair is a preset's index and its contents. The pairs become children in the order
    // given, which need not be the order of their indices.
    explicit PresetPage(const std::vector<std::pair<int, Preset>>& presets, int deviceType = BaseSessionInfo::Bravix)
        : currentDevice(BaseSessionInfo::UID(deviceType, 1))
    {
        // The arguments are the last indices wanted: 9 stands for ten channels and 15 for sixteen
        // sources.
        tree.node(SvIds::CHANNEL, 9);
        tree.node(SvIds::INPUTSOURCE, 15);
        auto list = tree.root.getOrCreateChildWithName(SvIds::FXPRESETS, nullptr);
        for (const auto& [index, preset] : presets)
            list.appendChild(juce::ValueTree(SvIds::FXPRESET)
                                 .setProperty(SvIds::fxPresetIdx, index, nullptr)
                                 .setProperty(SvIds::fxPresetContents, preset.toText(), nullptr),
                             nullptr);
        // The list view is made after the children are in the tree, so it starts with the given
        // presets and hears no additions for them.
        fxPresets = std::make_unique<SvSyncTypes::FxPresets>(tree.client);
        // The recorders are connected before the page exists, so no prompt it raises can be
        // missed. They keep each signal's value in order, which lets a test check both the count
        // and the sequence.
        connections.emplace_back(deletePromptVisible.connect([this](bool v) { deletePrompts.push_back(v); }));
        connections.emplace_back(overwritePromptVisible.connect([this](bool v) { overwritePrompts.push_back(v); }));
        connections.emplace_back(askOverwrite.connect([this](const PresetSelector::Actions& a) { asked = a; }));
        // The page comes last because it is given the list view, the properties and the signals by
        // reference.
        selector = std::make_unique<PresetSelector>(tree.client, *fxPresets, channelIndex, deletePromptVisible,
                                                    deleteConfirmed, overwritePromptVisible, askOverwrite,
                                                    currentDevice);
        selector->setSize(400, 300);
    }

    ~PresetPage()
    {
        // The page was built on *fxPresets, so it has to go before the list view does.
        selector.reset();
        fxPresets.reset();
    }

    std::vector<int> rowIndices() const
    {
        // The indices are in the order of the page's items, so a comparison checks the sorting as
        // well as the contents.
        std::vector<int> indices;
        for (const auto& row : selector->items)
            indices.push_back(row->index);
        return indices;
    }
    PresetSelector::PresetItem& row(int index)
    {
        // For an index the test expects to be listed. Rows are made again when the list changes,
        // so a reference from here should not be kept across such a change.
        auto* r = selector->ItemFor(index);
        EXPECT_NE(r, nullptr) << "no row for preset " << index;
        return *r;
    }
    std::vector<int> litRows() const
    {
        // A list and not a single index, so that two rows lit at once, or none, show up in a
        // comparison.
        std::vector<int> lit;
        for (const auto& row : selector->items)
            if (row->selected)
                lit.push_back(row->index);
        return lit;
    }
    // The console's FXPRESET children, as index: name.
    juce::StringArray consolePresets() const
    {
        // Read from the tree and not from the list view: the children stand in the tree's order
        // and the names are as stored, without the clean-up done for display. A preset with an
        // empty name gives "9: ".
        juce::StringArray listed;
        const auto list = tree.root.getChildWithName(SvIds::FXPRESETS);
        for (int i = 0; i < list.getNumChildren(); ++i)
        {
            const auto child = list.getChild(i);
            listed.add(child[SvIds::fxPresetIdx].toString() + ": "
                       + Preset::fromText(child[SvIds::fxPresetContents].toString()).name);
        }
        return listed;
    }
    juce::var channelValue(int channel, const char* name) { return tree.node(SvIds::CHANNEL, channel)[name]; }
    // The user types `text` into the name of preset `index`'s row and leaves the editor.
    void typeName(int index, const juce::String& text) { row(index).nameLabel.setText(text, juce::sendNotificationSync); }

    // Declared first and so destroyed last, since the views and the page below all work on its
    // client.
    TreeUnderTest tree;
    // A view of the client made before the list, as the application's are: a full sync reaches
    // the list before the views are bound to the new tree.
    SyncProperty<int> earlierView { tree.client,
                                    0,
                                    SyncPath { SvIds::CHANNEL },
                                    SvIds::channelCurrentFxPreset,
                                    ConsoleDomains::channelCurrentFxPreset,
                                    0 };
    std::unique_ptr<SvSyncTypes::FxPresets> fxPresets;
    // -1 means that no channel has been chosen yet. A test picks one by setting this, and the page
    // then follows that channel.
    Property_Base<int> channelIndex { -1 };
    sigslot::signal_st<bool> deletePromptVisible, overwritePromptVisible;
    sigslot::signal_st<> deleteConfirmed;
    sigslot::signal_st<PresetSelector::Actions> askOverwrite;
    Property_Base<BaseSessionInfo::UID> currentDevice;
    std::vector<bool> deletePrompts, overwritePrompts;
    // The answers that came with the latest overwrite question, empty while none has been asked.
    // Entry 0 overwrites and entry 1 keeps the old name.
    std::optional<PresetSelector::Actions> asked;
    // Declared after the signals, so that the connections are dropped before the signals they
    // belong to.
    std::vector<sigslot::scoped_connection> connections;
    std::unique_ptr<PresetSelector> selector;
};

} // namespace

TEST(PresetSelector, ListsThePresetsByIndexWithBinAndNameEditingOnUserPresetsOnly)
{
    // The presets are given as 5, 0, 3 on purpose, so that the expected 0, 3, 5 proves the rows
    // are sorted by index and not by place in the tree.
    PresetPage page({ { 5, namedPreset("Five") }, { 0, namedPreset("Natural") }, { 3, namedPreset("Mine") } });
    EXPECT_EQ(page.rowIndices(), (std::vector<int> { 0, 3, 5 }));

    struct Case
    {
        int index;
        bool userPreset;
        const char* name;
    };
    for (const Case c : { Case { 0, false, "Natural" }, Case { 3, true, "Mine" }, Case { 5, true, "Five" } })
    {
        SCOPED_TRACE(c.index);
        auto& row = page.row(c.index);
        EXPECT_EQ(row.nameLabel.getText(), juce::String(c.name));
        // Preset 0 is the fixed one: its bin is hidden and its name cannot be edited. Presets 3
        // and 5 belong to the user and have both.
        EXPECT_EQ(row.deleteButton->isVisible(), c.userPreset);
        EXPECT_EQ(row.nameLabel.isEditableOnDoubleClick(), c.userPreset);
        EXPECT_FALSE(row.nameLabel.isEditableOnSingleClick());
        EXPECT_EQ(row.getDescription(), "Preset " + juce::String(c.name));
        EXPECT_EQ(row.deleteButton->getDescription(), "Delete preset " + juce::String(c.name));
    }

    // Rows of 53 pixels, 4 apart, as wide as the viewport less 7; the bin at the right, 42 wide.
    EXPECT_EQ(page.selector->viewport.getBounds(), juce::Rectangle<int>(7, 5, 386, 290));
    // The page is 400 by 300, so the viewport is 386 wide and a row 379. Rows start every 57
    // pixels (53 + 4), at 0, 57 and 114, and three of them take 3 * 57 - 4 = 167, as no gap
    // follows the last.
    const auto rowWidth = 386 - 7;
    EXPECT_EQ(page.row(0).getBounds(), juce::Rectangle<int>(0, 0, rowWidth, 53));
    EXPECT_EQ(page.row(5).getBounds(), juce::Rectangle<int>(0, 114, rowWidth, 53));
    EXPECT_EQ(page.selector->content.getHeight(), 3 * 57 - 4);
    EXPECT_EQ(page.row(3).deleteButton->getBounds(), juce::Rectangle<int>(rowWidth - 42, 0, 42, 53));
    // The name is centred between two margins as wide as the bin: 42 + (379 - 84) / 2 = 189. The
    // width left is odd, hence the tolerance of one pixel.
    EXPECT_NEAR(page.row(3).nameLabel.getBounds().getCentreX(), 42 + (rowWidth - 84) / 2, 1);
}

TEST(PresetSelector, ApplyingAPresetWritesItsValuesOrComputesThemForTheInputsClass)
{
    struct Case
    {
        const char* what;
        bool advanced;
        int source, microphoneType, deviceType;
        bool classB;
    };
    // The class depends on both the source and its microphone type. Type 3 is class B on source 0,
    // yet class A on source 7 or with no source, where the microphone type does not count.
    const Case cases[] {
        { "advanced, dynamic on combo 1", true, 0, 2, BaseSessionInfo::Bravix, false },
        { "advanced, condenser on combo 2", true, 1, 3, BaseSessionInfo::Bravix, true },
        { "basic, dynamic on combo 1", false, 0, 2, BaseSessionInfo::Bravix, false },
        { "basic, SM7B on combo 4", false, 3, 10, BaseSessionInfo::Tamlo, false },
        { "basic, condenser on combo 1", false, 0, 3, BaseSessionInfo::Bravix, true },
        { "basic, transmitter on linked combo 1+2", false, 4, 11, BaseSessionInfo::Bravix, true },
        { "basic, Feldo-A on combo 3", false, 2, 8, BaseSessionInfo::Tamlo, true },
        { "basic, USB 1 (no microphone)", false, 7, 3, BaseSessionInfo::Bravix, false },
        { "basic, no source", false, -1, 3, BaseSessionInfo::Bravix, false },
        { "basic, on the streaming console", false, 0, 2, BaseSessionInfo::Vocalo, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const auto preset = distinctPreset("Test", c.advanced);
        PresetPage page({ { 0, namedPreset("Natural") }, { 4, preset } }, c.deviceType);
        // With source -1 there is no source node to give a microphone type to.
        if (c.source >= 0)
            page.tree.consoleSets(SvIds::INPUTSOURCE, c.source, SvIds::inputMicrophoneType, c.microphoneType);
        page.tree.consoleSets(SvIds::CHANNEL, 2, SvIds::channelInputSource, c.source);
        // Every value on the console differs from what the preset gives it, so every write shows.
        for (int k = Preset::channelAdvancedProcessing; k < Preset::numSlots; ++k)
            page.tree.consoleSets(SvIds::CHANNEL, 2, presetSlotNames[k],
                                  std::holds_alternative<bool>(preset.values[(std::size_t) k]) ? juce::var(! c.advanced && k == 6)
                                                                                                : juce::var(0.987));
        // The loop above starts at the advanced flag, so these three, which stand in slots 0 to 5
        // under repeated names, need their own starting value.
        for (const char* dsp : { "channelDepth", "channelSparkle", "channelPunch" })
            page.tree.consoleSets(SvIds::CHANNEL, 2, dsp, 0.987);
        page.channelIndex.set(2);
        // Choosing the channel binds the page's views, which may write defaults. Clearing here
        // leaves only the writes made by applying the preset.
        page.tree.writes.clear();

        page.row(4).triggerClick();
        // The click is posted, so the preset is applied only when the message loop delivers it.
        ASSERT_TRUE(deliverPosted());
        // Depth, sparkle and punch go to the console once the message loop comes round again.
        ASSERT_TRUE(deliverPosted());

        // The order of the writes: the advanced flag, the ten values it decides, the rest in
        // table order, the preset's index; then depth, sparkle and punch.
        const juce::StringArray dependent { "eqLowGain", "eqMidGain", "eqHighGain", "sorvikDXDrive", "sorvikLXMix",
                                            "compressorThreshold", "compressorGain", "deesserThreshold",
                                            "noiseGateThreshold", "noiseGateRange" };
        // The expected order is built from the same slot table. It starts with the flag, and the
        // loop below begins one slot after it, so that the flag is not listed twice.
        juce::StringArray expectedOrder { "channelAdvancedProcessing" };
        expectedOrder.addArray(dependent);
        for (int k = Preset::sorvikOn; k < Preset::numSlots; ++k)
            if (! dependent.contains(presetSlotNames[k]))
                expectedOrder.add(presetSlotNames[k]);
        expectedOrder.addArray({ "channelCurrentFxPreset", "channelDepth", "channelSparkle", "channelPunch" });
        juce::StringArray order;
        // Writes to any node but channel 2 fail the test, so applying a preset cannot touch
        // another channel or the source unnoticed.
        for (const auto& w : page.tree.writes)
            if (w.node == page.tree.node(SvIds::CHANNEL, 2))
                order.add(w.name.toString());
            else
                ADD_FAILURE() << "written elsewhere: " << w.name.toString();
        // The names are joined into one string, so that a failure prints both whole sequences and
        // the point where they part.
        EXPECT_EQ(order.joinIntoString(" "), expectedOrder.joinIntoString(" "));

        const auto at = [&](int k) { return 0.01f * (float) (k + 1); };
        // Class A uses slots 0 to 2 and class B slots 3 to 5. In this preset that gives 0.01, 0.02
        // and 0.03 for class A, and 0.04, 0.05 and 0.06 for class B.
        const float d = at(c.classB ? 3 : 0), s = at(c.classB ? 4 : 1), p = at(c.classB ? 5 : 2);
        // For class A, punch 0.03 gives sqrt(0.0039), about 0.0624. The streaming console takes
        // the range the other way round, about 0.9376.
        const float range = std::sqrt(0.13f * p);
        // In the same order as `dependent`, since both are read with the same i. With depth 0.01
        // the low and high gains are 0.50125 and the middle gain 0.499375. With punch 0.03 the
        // compressor's threshold is 0.75867 and its gain 0.01.
        const std::vector<float> computed {
            0.125f * d + 0.5f, 0.5f - 0.0625f * d, 0.125f * d + 0.5f, 0.9f * d, 0.9f * s,
            0.76666665f - 0.26666665f * p, 0.33333334f * p, 0.5833333f - 0.08333331f * p, 0.16666666f * p + 0.25f,
            c.deviceType == BaseSessionInfo::Vocalo ? 1.0f - range : range,
        };
        for (int i = 0; i < dependent.size(); ++i)
        {
            const char* name = dependent[i].toRawUTF8();
            // Finds the slot of this name, which an advanced preset's value is read from. The ten
            // dependent names each stand once in the table, so the first match is the only one.
            const int slot = (int) (std::find_if(std::begin(presetSlotNames), std::end(presetSlotNames),
                                                 [&](const char* n) { return dependent[i] == n; })
                                    - std::begin(presetSlotNames));
            // An advanced preset gives its stored numbers. A basic one gives the computed numbers,
            // although its own slots hold others. The console's value is narrowed to float because
            // the preset holds floats.
            EXPECT_FLOAT_EQ((float) (double) page.channelValue(2, name), c.advanced ? at(slot) : computed[(std::size_t) i])
                << name;
        }
        // These two values do not depend on the flag or the class: they are copied from their
        // slots in every case.
        EXPECT_FLOAT_EQ((float) (double) page.channelValue(2, "compressorRatio"), at(Preset::compressorRatio));
        EXPECT_FLOAT_EQ((float) (double) page.channelValue(2, "channelPanR"), at(Preset::channelPanR));
        EXPECT_TRUE((bool) page.channelValue(2, "hpfOn"));
        EXPECT_EQ((bool) page.channelValue(2, "channelAdvancedProcessing"), c.advanced);
        // Depth, sparkle and punch follow the input's class for advanced presets too, even though
        // the ten dependent values then ignore them.
        EXPECT_FLOAT_EQ((float) (double) page.channelValue(2, "channelDepth"), d);
        EXPECT_FLOAT_EQ((float) (double) page.channelValue(2, "channelSparkle"), s);
        EXPECT_FLOAT_EQ((float) (double) page.channelValue(2, "channelPunch"), p);
        EXPECT_EQ((int) page.channelValue(2, "channelCurrentFxPreset"), 4);
    }
}

TEST(PresetSelector, TheFiguresOfTheDynamicMicrophoneExample)
{
    // Depth 0.4 for class A: the equaliser gains and the bass enhancer's drive.
    auto preset = namedPreset("Voice");
    // The two classes get different depths, so that reading the wrong one would show.
    preset.values[Preset::depthA] = 0.4f;
    preset.values[Preset::depthB] = 0.9f;
    // The second argument chooses class B. The results come in the order of the ten dependent
    // values, so entries 0 to 2 are the equaliser gains and entry 3 the drive.
    const auto a = PresetSelector::DependentValues(preset, false, false);
    // Traced by hand: 0.125 * 0.4 + 0.5 = 0.55, 0.5 - 0.0625 * 0.4 = 0.475 and 0.9 * 0.4 = 0.36.
    EXPECT_FLOAT_EQ(a[0], 0.55f);
    EXPECT_FLOAT_EQ(a[1], 0.475f);
    EXPECT_FLOAT_EQ(a[2], 0.55f);
    EXPECT_FLOAT_EQ(a[3], 0.36f);
    // The same preset read for class B takes depth 0.9, so the drive is 0.9 * 0.9 = 0.81.
    EXPECT_FLOAT_EQ(PresetSelector::DependentValues(preset, true, false)[3], 0.81f);
}

TEST(PresetSelector, AnEntryOfTheWrongKindCountsAsItsDefault)
{
    // An untouched preset says what the defaults are, so the expectations follow them if they
    // change.
    const Preset defaults;
    auto preset = distinctPreset("Odd", true);
    preset.values[Preset::channelAdvancedProcessing] = 0.75f;  // a number where the flag belongs
    preset.values[Preset::eqLowGain] = true;                   // a flag where a number belongs
    // A zero where a flag belongs is not read as false: the slot falls back to its default like
    // any other entry of the wrong kind.
    preset.values[Preset::hpfOn] = 0.0f;

    struct Case
    {
        Preset::Slot slot;
        Preset::Value expected;
    };
    // The last two cases are well-formed neighbours. They show that a wrong entry does not spoil
    // the ones around it.
    const Case cases[] {
        { Preset::channelAdvancedProcessing, defaults.values[Preset::channelAdvancedProcessing] },
        { Preset::eqLowGain, defaults.values[Preset::eqLowGain] },
        { Preset::hpfOn, defaults.values[Preset::hpfOn] },
        { Preset::eqMidGain, preset.values[Preset::eqMidGain] },
        { Preset::eqOn, Preset::Value(true) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE((int) c.slot);
        // The kind of the expected value chooses the reader: FlagOf for switches and NumberOf for
        // numbers.
        if (std::holds_alternative<bool>(c.expected))
            EXPECT_EQ(PresetSelector::FlagOf(preset, c.slot), std::get<bool>(c.expected));
        else
            EXPECT_EQ(PresetSelector::NumberOf(preset, c.slot), std::get<float>(c.expected));
    }
    // The advanced flag read as its default (off): the dependent values are computed.
    EXPECT_FLOAT_EQ(PresetSelector::DependentValues(preset, false, false)[0], 0.125f * 0.01f + 0.5f);
}

// A preset as a hostile console may hold it: a name that breaks lines shows on one line, and
// depth, sparkle and punch past their knob's range (or no number at all) are applied within 0 ... 1.
TEST(PresetSelector, AHostilePresetShowsOnOneLineAndAppliesOnlyShares)
{
    // The preset is basic and its name holds a line break, a tab and two control characters, none
    // of which may reach the row as they are.
    auto preset = distinctPreset("Warm\nVoice\t\x01\x7f!", false);
    // One value far above the range, one below it and one just above. Applied, they must come out
    // as 1, 0 and 1.
    preset.values[Preset::depthA] = 1e30f;
    preset.values[Preset::sparkleA] = -5.0f;
    preset.values[Preset::punchA] = 1.5f;
    // Fields no float holds arrive as text; they read as malformed (0).
    auto text = preset.toText();
    // Field 0 of the text is the name, so slot k stands in field 1 + k. This is why the two fields
    // below are addressed with an offset of one.
    auto fields = juce::StringArray::fromTokens(text, "|", "");
    fields.set(1 + Preset::punchB, "1e400");
    fields.set(1 + Preset::sparkleB, "nan");
    PresetPage page({ { 0, namedPreset("Natural") }, { 4, Preset::fromText(fields.joinIntoString("|")) } });
    // Each unprintable character becomes one space: the line break gives the single space, and the
    // tab and the two control characters give the three before the "!".
    EXPECT_EQ(page.row(4).nameLabel.getText(), "Warm Voice   !");
    EXPECT_TRUE(page.row(4).nameLabel.getText().containsOnly(
        " !ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) << "one line";
    EXPECT_EQ(page.consolePresets()[1], "4: Warm\nVoice\t\x01\x7f!") << "the stored name is kept";

    // Read through the list view, after the text has been stored and parsed again, and not from
    // the preset built above.
    const auto stored = page.fxPresets->get(4)->fxPresetContents.get();
    EXPECT_EQ(PresetSelector::NumberOf(stored, Preset::punchB), 0.0f);
    EXPECT_EQ(PresetSelector::NumberOf(stored, Preset::sparkleB), 0.0f);

    // Source 7 is no microphone input, so class A applies, and with it the three out-of-range
    // values set above. The malformed class B fields are not used here.
    page.tree.consoleSets(SvIds::CHANNEL, 2, SvIds::channelInputSource, 7);
    page.channelIndex.set(2);
    page.row(4).triggerClick();
    // The first round delivers the click, the second the delayed writes of depth, sparkle and
    // punch.
    ASSERT_TRUE(deliverPosted());
    ASSERT_TRUE(deliverPosted());
    EXPECT_EQ((double) page.channelValue(2, "channelDepth"), 1.0);
    EXPECT_EQ((double) page.channelValue(2, "channelSparkle"), 0.0);
    EXPECT_EQ((double) page.channelValue(2, "channelPunch"), 1.0);
}

TEST(PresetSelector, TheRowOfThePresetTheChannelUsesIsLit)
{
    PresetPage page({ { 0, namedPreset("Natural") }, { 3, namedPreset("Mine") }, { 5, namedPreset("Five") } });
    // The channel already has its preset before the page looks at it, so the row must light from
    // the value found on binding and not from a change heard later.
    page.tree.consoleSets(SvIds::CHANNEL, 1, SvIds::channelCurrentFxPreset, 3);
    EXPECT_TRUE(page.litRows().empty()) << "no channel yet";

    page.channelIndex.set(1);
    EXPECT_EQ(page.litRows(), std::vector<int> { 3 });
    // The lit row's name is dark and the others' white, to match the row backgrounds that the
    // snapshot test checks.
    EXPECT_EQ(page.row(3).nameLabel.findColour(juce::Label::textColourId), juce::Colour(0xff131313));
    EXPECT_EQ(page.row(0).nameLabel.findColour(juce::Label::textColourId), juce::Colour(0xffffffff));

    // The console changes the channel's preset; then applying one here.
    page.tree.consoleSets(SvIds::CHANNEL, 1, SvIds::channelCurrentFxPreset, 5);
    EXPECT_EQ(page.litRows(), std::vector<int> { 5 });
    // Applying writes the preset's index to the channel, and the highlight follows that value
    // without waiting for the console.
    page.selector->ApplyPreset(0);
    EXPECT_EQ(page.litRows(), std::vector<int> { 0 });

    // Channel 2's node had no current preset: it got 0 when the page bound to it.
    page.channelIndex.set(2);
    EXPECT_EQ((int) page.channelValue(2, "channelCurrentFxPreset"), 0);
    EXPECT_EQ(page.litRows(), std::vector<int> { 0 });

    // A channel the dialog does not have applies nothing and lights nothing.
    for (const int outside : { 9, 12 })
    {
        SCOPED_TRACE(outside);
        page.channelIndex.set(outside);
        EXPECT_TRUE(page.litRows().empty());
        page.tree.writes.clear();
        page.selector->ApplyPreset(3);
        // Channel 1 was the last valid one. Its change must light nothing now, which shows that
        // the page has let go of it.
        page.tree.consoleSets(SvIds::CHANNEL, 1, SvIds::channelCurrentFxPreset, 3);
        EXPECT_TRUE(page.tree.writes.empty());
        EXPECT_TRUE(page.litRows().empty());
    }
    // Back on a channel, and a negative index keeps it.
    page.channelIndex.set(1);
    // A negative index, unlike one that is too high, leaves the page on channel 1. Its preset
    // became 3 in the loop above, so row 3 is lit.
    page.channelIndex.set(-1);
    EXPECT_EQ(page.litRows(), std::vector<int> { 3 });
}

// The rows of every list made again, and of a list that was empty, follow the channel's
// preset as the first rows did.
TEST(PresetSelector, RowsMadeAgainFollowTheChannelsPresetToo)
{
    // The page starts without any row, so none of the rows checked below can have been set up with
    // the page itself.
    PresetPage page({});
    page.channelIndex.set(1);
    // Appends to the console's tree directly, as a preset arriving from the console would, without
    // going through the page or its list view.
    const auto consoleAdds = [&](int index) {
        const auto contents = namedPreset("P" + juce::String(index)).toText();
        page.tree.node(SvIds::FXPRESETS)
            .appendChild(juce::ValueTree(SvIds::FXPRESET)
                             .setProperty(SvIds::fxPresetIdx, index, nullptr)
                             .setProperty(SvIds::fxPresetContents, contents, nullptr),
                         nullptr);
    };
    const auto consolePicks = [&](int channel, int index) {
        page.tree.consoleSets(SvIds::CHANNEL, channel, SvIds::channelCurrentFxPreset, index);
    };
    struct Step
    {
        const char* what;
        std::function<void()> act;
        std::vector<int> rows, lit;
    };
    // The steps share one page and build on each other, so their order matters. Channel 1 got
    // preset 0 by default when it was bound, which is why row 0 is lit as soon as it appears.
    const Step steps[] {
        { "the first presets", [&] { consoleAdds(0); consoleAdds(3); }, { 0, 3 }, { 0 } },
        { "the console picks one", [&] { consolePicks(1, 3); }, { 0, 3 }, { 3 } },
        { "another preset", [&] { consoleAdds(5); }, { 0, 3, 5 }, { 3 } },
        { "the console picks it", [&] { consolePicks(1, 5); }, { 0, 3, 5 }, { 5 } },
        { "another channel's pick", [&] { consolePicks(2, 0); }, { 0, 3, 5 }, { 5 } },
        { "applied here", [&] { page.selector->ApplyPreset(0); }, { 0, 3, 5 }, { 0 } },
        { "every preset gone", [&] { page.tree.node(SvIds::FXPRESETS).removeAllChildren(nullptr); }, {}, {} },
        { "one back, the channel's own", [&] { consoleAdds(0); }, { 0 }, { 0 } },
        { "the console picks none", [&] { consolePicks(1, -1); }, { 0 }, {} },
    };
    // Rows and highlight are checked after every step, so that a row made without its highlight is
    // caught at the step that made it.
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(page.rowIndices(), step.rows);
        EXPECT_EQ(page.litRows(), step.lit);
    }
}

// The input's class comes from what the console holds as the source's microphone type; a
// source that holds none gets the type's default written, as any view of it would write it.
TEST(PresetSelector, TheInputsClassIsReadFromWhatTheSourceHolds)
{
    struct Case
    {
        const char* what;
        juce::var held;  // void: the source's node has no microphone type
        bool classB;
        juce::var afterwards;
    };
    // Text is read as a number where it is one, so "3" means class B. Values that cannot be read
    // count as class A. In every case but "none held" the source's value stays as it was, its type
    // included.
    const Case cases[] {
        { "condenser", 3, true, 3 },
        { "dynamic", 2, false, 2 },
        { "condenser as text", "3", true, "3" },
        { "none held", {}, false, 0 },
        { "a text that is no number", "x", false, "x" },
        { "not a number", std::numeric_limits<double>::quiet_NaN(), false, {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        PresetPage page({ { 0, namedPreset("Natural") }, { 4, distinctPreset("Test", false) } });
        // A void value means the property must be missing, not set to void, so nothing is written
        // to the source then.
        if (! c.held.isVoid())
            page.tree.consoleSets(SvIds::INPUTSOURCE, 1, SvIds::inputMicrophoneType, c.held);
        page.tree.consoleSets(SvIds::CHANNEL, 2, SvIds::channelInputSource, 1);
        page.channelIndex.set(2);

        page.selector->ApplyPreset(4);
        // Depth is written with a delay. This sends it at once, so the test need not run the
        // message loop.
        page.selector->channel->channelDepth.writePendingNow();
        // Depth is entry 0 for class A (0.01 in this preset) and entry 3 for class B (0.04).
        EXPECT_FLOAT_EQ((float) (double) page.channelValue(2, "channelDepth"), c.classB ? 0.04f : 0.01f);
        const auto afterwards = page.tree.node(SvIds::INPUTSOURCE, 1)[SvIds::inputMicrophoneType];
        // NaN is not equal to itself, so that case leaves its expected value void and is checked
        // with isnan instead.
        if (c.afterwards.isVoid())
            EXPECT_TRUE(std::isnan((double) afterwards)) << "kept as the console holds it";
        else
            EXPECT_TRUE(afterwards.equalsWithSameType(c.afterwards)) << afterwards.toString();
        // Only the source without a microphone type gets a write, the default 0, and it gets
        // exactly one. Reading a value that is present must not write it back.
        EXPECT_EQ(page.tree.writesOf(SvIds::inputMicrophoneType).size(), c.held.isVoid() ? 1u : 0u);
    }
}

TEST(PresetSelector, ARenameIsStoredRefusedOrAskedAbout)
{
    struct Case
    {
        const char* what;
        const char* typed;
        const char* stored;  // preset 4's name afterwards
        bool asked;
    };
    // An empty name is accepted. The fixed preset's name is refused outright, while another user
    // preset's name is asked about. Names are compared with case, so "seven" does not clash with
    // "Seven".
    const Case cases[] {
        { "a free name", "Warm Voice", "Warm Voice", false },
        { "the separator and control characters", "A|B\tC\n", "A/BC", false },
        { "an empty name", "", "", false },
        { "a fixed preset's name", "Natural", "Mine", false },
        { "its own name", "Mine", "Mine", false },
        { "another user preset's name", "Seven", "Mine", true },
        { "a name that only differs in case", "seven", "seven", false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Preset 4 has distinct values and the others have defaults, so values lost or moved by a
        // rename would be noticed.
        PresetPage page({ { 0, namedPreset("Natural") }, { 4, distinctPreset("Mine", true) }, { 7, namedPreset("Seven") } });
        page.typeName(4, c.typed);
        EXPECT_EQ(page.asked.has_value(), c.asked);
        EXPECT_EQ(page.fxPresets->get(4)->fxPresetContents.get().name, juce::String(c.stored));
        // The names of presets 0 and 7 must stay as they were, whatever was typed for preset 4.
        EXPECT_EQ(page.consolePresets().joinIntoString(", "), "0: Natural, 4: " + juce::String(c.stored) + ", 7: Seven");
        const auto text = page.tree.node(SvIds::FXPRESETS).getChild(1)[SvIds::fxPresetContents].toString();
        // The separator must not survive in a name: "A|B" stored as typed would add a field and
        // push every value one slot along.
        EXPECT_EQ(juce::StringArray::fromTokens(text, "|", "").size(), Preset::numSlots + 1) << text;
        EXPECT_EQ(Preset::fromText(text).values, storedValues(distinctPreset("", true))) << "the values stay in their slots";
        // While the question is open the label is not checked, as the name is not decided yet.
        // Otherwise it must show the stored name, which for a refused name is the old one.
        if (! c.asked)
        {
            EXPECT_EQ(page.row(4).nameLabel.getText(), juce::String(c.stored));
        }
        // The spoken description follows whatever the label shows, in the undecided case too.
        EXPECT_EQ(page.row(4).getDescription(), "Preset " + page.row(4).nameLabel.getText());
    }
}

TEST(PresetSelector, TheOverwriteQuestionReplacesTheOtherPresetOrKeepsTheOldName)
{
    struct Case
    {
        const char* what;
        bool overwrite;
        // Before the answer: the console adds a preset (rebuilding every row), or the page goes.
        bool consoleAddsAPreset, pageGoes;
        const char* listed;
    };
    // To overwrite means that preset 4 takes the name "Seven" and preset 7 goes. Preset 4 keeps
    // its index and its values.
    const Case cases[] {
        { "overwrite", true, false, false, "0: Natural, 4: Seven" },
        { "keep", false, false, false, "0: Natural, 4: Mine, 7: Seven" },
        { "overwrite after the rows were rebuilt", true, true, false, "0: Natural, 4: Seven, 9: " },
        { "keep after the rows were rebuilt", false, true, false, "0: Natural, 4: Mine, 7: Seven, 9: " },
        { "overwrite once the page is gone", true, false, true, "0: Natural, 4: Mine, 7: Seven" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        PresetPage page({ { 0, namedPreset("Natural") }, { 4, distinctPreset("Mine", true) }, { 7, namedPreset("Seven") } });
        page.typeName(4, "Seven");
        ASSERT_TRUE(page.asked.has_value());
        EXPECT_EQ(page.consolePresets().joinIntoString(", "), "0: Natural, 4: Mine, 7: Seven") << "nothing changed yet";
        // A preset without contents is enough to make every row anew. The answers were handed out
        // before that, so they must still reach preset 4 when its old row no longer exists.
        if (c.consoleAddsAPreset)
            page.tree.node(SvIds::FXPRESETS)
                .appendChild(juce::ValueTree(SvIds::FXPRESET).setProperty(SvIds::fxPresetIdx, 9, nullptr), nullptr);
        // The answers outlive the page here. Calling one must then change nothing on the console,
        // even when it is the one that overwrites.
        if (c.pageGoes)
            page.selector.reset();

        (*page.asked)[c.overwrite ? 0 : 1]();
        // Part of the answer's work may be posted, so the message loop runs before the console is
        // looked at.
        ASSERT_TRUE(deliverPosted());

        EXPECT_EQ(page.consolePresets().joinIntoString(", "), juce::String(c.listed));
        // The checks below use the page's rows, which no longer exist in this case.
        if (c.pageGoes)
            continue;
        // One signal with false, and no other: the answer closes the question exactly once,
        // whichever answer it was.
        EXPECT_EQ(page.overwritePrompts, std::vector<bool> { false });
        EXPECT_EQ(page.row(4).nameLabel.getText(), c.overwrite ? "Seven" : "Mine");
        // The name is the only part of preset 4 that either answer may change.
        EXPECT_EQ(page.fxPresets->get(4)->fxPresetContents.get().values, storedValues(distinctPreset("", true)));
        EXPECT_EQ(page.fxPresets->get(7) != nullptr, ! c.overwrite);
    }
}

TEST(PresetSelector, APresetGoesOnlyWhenTheDeleteIsConfirmed)
{
    PresetPage page({ { 0, namedPreset("Natural") }, { 4, namedPreset("Mine") }, { 6, namedPreset("Six") } });
    // Two channels use preset 4 and one uses preset 6, so the test can tell the channels of the
    // deleted preset from the rest.
    for (const int c : { 2, 5 })
        page.tree.consoleSets(SvIds::CHANNEL, c, SvIds::channelCurrentFxPreset, 4);
    page.tree.consoleSets(SvIds::CHANNEL, 3, SvIds::channelCurrentFxPreset, 6);
    page.channelIndex.set(2);
    page.tree.writes.clear();

    // The bin asks; cancelling (no confirmation) leaves the console as it was.
    page.row(4).deleteButton->triggerClick();
    ASSERT_TRUE(deliverPosted());
    EXPECT_EQ(page.deletePrompts, std::vector<bool> { true });
    // The page remembers which preset was asked about, because the confirmation signal carries no
    // index.
    EXPECT_EQ(page.selector->pendingDelete, 4);
    EXPECT_TRUE(page.tree.writes.empty());
    EXPECT_EQ((int) page.channelValue(2, "channelCurrentFxPreset"), 4);
    EXPECT_EQ(page.litRows(), std::vector<int> { 4 });

    // A second request replaces the first; the confirmation deletes that one and frees its channels.
    page.row(6).deleteButton->triggerClick();
    ASSERT_TRUE(deliverPosted());
    EXPECT_EQ(page.selector->pendingDelete, 6);
    // The confirmation applies to preset 6, the latest request. Preset 4, asked about first, stays
    // in the list.
    page.deleteConfirmed();
    pumpMessages();
    EXPECT_EQ(page.consolePresets().joinIntoString(", "), "0: Natural, 4: Mine");
    EXPECT_EQ(page.rowIndices(), (std::vector<int> { 0, 4 }));
    // A channel that used the deleted preset gets -1, no preset, while channel 2 keeps its own.
    EXPECT_EQ((int) page.channelValue(3, "channelCurrentFxPreset"), -1);
    EXPECT_EQ((int) page.channelValue(2, "channelCurrentFxPreset"), 4);
    EXPECT_EQ(page.selector->pendingDelete, -1);

    // A confirmation with nothing pending, or for a preset the console removed meanwhile,
    // changes nothing.
    page.tree.writes.clear();
    // pendingDelete is -1 at this point, so the confirmation has nothing to act on.
    page.deleteConfirmed();
    page.row(4).deleteButton->triggerClick();
    ASSERT_TRUE(deliverPosted());
    // The list is now 0 and 4, so child 1 is preset 4, the very one whose deletion has just been
    // asked about.
    page.tree.node(SvIds::FXPRESETS).removeChild(1, nullptr);
    EXPECT_EQ(page.rowIndices(), (std::vector<int> { 0 }));
    page.deleteConfirmed();
    EXPECT_EQ(page.selector->pendingDelete, -1);
    // The console removed the preset itself, so the page leaves the channel's index alone and only
    // forgets the request.
    EXPECT_EQ((int) page.channelValue(2, "channelCurrentFxPreset"), 4);
    EXPECT_TRUE(page.tree.writes.empty());

    // A request for a preset that is gone is not asked about.
    page.deletePrompts.clear();
    // Called directly, because preset 4 has no row left and so no bin to click.
    page.selector->OnDeleteRequested(4);
    EXPECT_TRUE(page.deletePrompts.empty());
    EXPECT_EQ(page.selector->pendingDelete, -1);
}

TEST(PresetSelector, TheListViewFindsCreatesAndRemovesPresets)
{
    PresetPage page({ { 0, namedPreset("Natural") }, { 3, namedPreset("Mine") } });
    // Two listeners after the page's own, writing into one log: the last registered hears first.
    struct Heard final : SyncArray::Indexed<SvSyncTypes::FxPreset>::Listener
    {
        // The tag tells the two listeners apart in the shared log: "+" and "-" stand for an
        // element added or removed, "*" for the change of the whole list.
        Heard(juce::StringArray& l, const char* t) : log(l), tag(t) {}
        void elementAdded(SyncArray::Indexed<SvSyncTypes::FxPreset>&, SvSyncTypes::FxPreset& p) override
        {
            log.add(tag + "+" + juce::String(p.fxPresetIdx.get()));
        }
        void elementRemoved(SyncArray::Indexed<SvSyncTypes::FxPreset>&, SvSyncTypes::FxPreset& p) override
        {
            log.add(tag + "-" + juce::String(p.fxPresetIdx.get()));
        }
        void arrayChanged(SyncArray::Indexed<SvSyncTypes::FxPreset>&) override { log.add(tag + "*"); }
        juce::StringArray& log;
        juce::String tag;
    };
    juce::StringArray log;
    Heard first(log, "a"), second(log, "b");
    auto& presets = *page.fxPresets;
    // Registered in the order a, b, so b is expected first in the log.
    presets.addListener(&first);
    presets.addListener(&second);
    // The pointer turns null once its row is deleted, which is how the loop tells rows made again
    // from rows kept.
    juce::Component::SafePointer<juce::Component> rowBefore(&page.row(0));

    struct Case
    {
        const char* what;
        std::function<void()> act;
        const char* listed;
        const char* heard;
    };
    // The cases run in order on one list: index 8, made by the fourth, is still there for the last
    // two. On an addition each listener hears the element and then the change before the next one
    // is told. On a removal both hear the element first, and only then the change.
    const Case cases[] {
        { "get of an absent index", [&] { EXPECT_EQ(presets.get(8), nullptr); }, "0: Natural, 3: Mine", "" },
        { "get of a present one", [&] { EXPECT_EQ(presets.get(3)->fxPresetIdx.get(), 3); }, "0: Natural, 3: Mine", "" },
        { "getOrCreate of a present one", [&] { EXPECT_EQ(presets.getOrCreate(3), presets.get(3)); },
          "0: Natural, 3: Mine", "" },
        { "getOrCreate of an absent one", [&] { EXPECT_EQ(presets.getOrCreate(8)->fxPresetIdx.get(), 8); },
          "0: Natural, 3: Mine, 8: ", "b+8 b* a+8 a*" },
        { "remove of an absent one", [&] { presets.remove(11); }, "0: Natural, 3: Mine, 8: ", "" },
        { "remove of a present one", [&] { presets.remove(3); }, "0: Natural, 8: ", "b-3 a-3 b* a*" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Cleared for each case, so the log holds only what that one call caused.
        log.clear();
        c.act();
        EXPECT_EQ(log.joinIntoString(" "), juce::String(c.heard));
        EXPECT_EQ(page.consolePresets().joinIntoString(", "), juce::String(c.listed));
        // The page's rows are made again exactly when the list changed.
        EXPECT_EQ(rowBefore == nullptr, log.contains("a*"));
        // Points at the current row 0 again. Preset 0 is never removed here, so that row always
        // exists.
        rowBefore = &page.row(0);
        EXPECT_EQ(page.rowIndices().size(), presets.size());
    }
    // The new preset has the default contents and is the last child.
    EXPECT_EQ(page.tree.node(SvIds::FXPRESETS).getChild(1)[SvIds::fxPresetContents].toString(), Preset().toText());
    // Both listeners live on the stack and go before the page does, so they must be taken off the
    // list first.
    presets.removeListener(&second);
    presets.removeListener(&first);
}

// A full sync from the console brings a new tree: the list shows the presets that tree holds,
// none left over from the last one.
TEST(PresetSelector, AFullSyncListsOnlyThePresetsOfTheNewTree)
{
    struct Case
    {
        const char* what;
        std::vector<int> kept;
        std::vector<int> rows;
        std::vector<int> lit;
    };
    // Channel 0 uses preset 3 throughout. Where the new tree lacks that preset no row is lit,
    // although the channel still names it.
    const Case cases[] {
        { "none", {}, {}, {} },
        { "fewer", { 0, 5 }, { 0, 5 }, {} },
        { "the lit one among them", { 3 }, { 3 }, { 3 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        PresetPage page({ { 0, namedPreset("Natural") }, { 3, namedPreset("Mine") }, { 5, namedPreset("Five") } });
        page.tree.consoleSets(SvIds::CHANNEL, 0, SvIds::channelCurrentFxPreset, 3);
        page.channelIndex.set(0);
        ASSERT_EQ(page.rowIndices(), (std::vector<int> { 0, 3, 5 }));

        // A deep copy, so that removing presets from it does not touch the tree the page is still
        // bound to. Otherwise the page would see single removals and not a full sync.
        auto next = page.tree.root.createCopy();
        auto list = next.getChildWithName(SvIds::FXPRESETS);
        // Counted down, because removing a child moves those after it and would make an upward
        // loop skip one.
        for (int i = list.getNumChildren(); i-- > 0;)
            if (std::find(c.kept.begin(), c.kept.end(), (int) list.getChild(i)[SvIds::fxPresetIdx]) == c.kept.end())
                list.removeChild(i, nullptr);
        // The tree is replaced first and announced afterwards, so the views find the new tree when
        // they hear the message.
        page.tree.client.tree = next;
        page.tree.client.sendSynchronousChangeMessage();

        EXPECT_EQ(page.rowIndices(), c.rows);
        EXPECT_EQ(page.litRows(), c.lit);
        // A row still tied to the old tree would have no name to show, even if its index happened
        // to be right.
        for (const auto& row : page.selector->items)
            EXPECT_FALSE(row->StoredName().isEmpty()) << "row " << row->index << " has lost its preset";
    }
}

TEST(PresetSelector, SnapshotOfTheListWithTheChannelsPresetLit)
{
    PresetPage page({ { 0, namedPreset("Natural") }, { 3, namedPreset("Mine") }, { 5, namedPreset("Five") } });
    page.tree.consoleSets(SvIds::CHANNEL, 0, SvIds::channelCurrentFxPreset, 3);
    page.channelIndex.set(0);
    const auto image = snapshot(*page.selector, "preset-selector");
    const juce::uint32 unlit = 0xff343434, lit = 0xffdddddd;
    // Viewport at (7, 5); rows 53 high every 57 pixels.
    EXPECT_TRUE(pixelIs(image, 20, 5 + 26, unlit, "preset-selector"));
    EXPECT_TRUE(pixelIs(image, 20, 5 + 57 + 26, lit, "preset-selector"));
    EXPECT_TRUE(pixelIs(image, 20, 5 + 114 + 26, unlit, "preset-selector"));
    // The first row ends at 53 and the next begins at 57, so 55 lies inside the gap.
    EXPECT_TRUE(pixelIs(image, 20, 5 + 55, 0xff000000, "preset-selector")) << "the gap between rows";
    // The bin of the lit row is black, of an unlit one white.
    for (const auto& [index, colour] : { std::pair { 3, 0xff000000u }, std::pair { 5, 0xffffffffu } })
    {
        auto& bin = *page.row(index).deleteButton;
        // The icon's place is known relative to its bin, while the picture is of the whole page.
        // The point is therefore converted before the pixel is read.
        const auto at = page.selector->getLocalPoint(&bin, bin.iconBounds.getPosition() + juce::Point<int>(6, 9));
        EXPECT_TRUE(pixelIs(image, at.x, at.y, colour, "preset-selector", 8)) << index;
    }
}

TEST(PresetSelectorOnScreen, AClickOnANameAppliesADoubleClickRenamesAndTheBinOnlyAsks)
{
    if (! runOnOwnDisplay(true))
        return;
    PresetPage page({ { 0, namedPreset("Natural") }, { 3, distinctPreset("Mine", false) } });
    page.channelIndex.set(1);
    auto& window = *page.selector;
    // The page is put on the desktop as a window of its own, so that xdotool's real pointer and
    // key events can reach it without the rest of the application.
    window.setTopLeftPosition(20, 20);
    window.addToDesktop(juce::ComponentPeer::windowAppearsOnTaskbar);
    window.setVisible(true);
    XWindows x;
    ASSERT_TRUE(x.xdotool.isNotEmpty()) << "xdotool (scripts/packages.txt)";
    // The clicks aim at screen positions, so the window must have come to rest first.
    ASSERT_TRUE(x.settled(window));

    // A click on the name applies the preset to the channel.
    x.click(page.row(3).nameLabel);
    // The click arrives through the X server at some later moment, so the result is polled.
    ASSERT_TRUE(pollWhilePumping([&] { return (int) page.channelValue(1, "channelCurrentFxPreset") == 3; }));
    EXPECT_EQ(page.litRows(), std::vector<int> { 3 });

    // A double click opens the name for editing; the typed separator becomes "/".
    const auto at = page.row(3).nameLabel.getScreenBounds().getCentre();
    // Both clicks come from one xdotool command, 60 ms apart, so that they count as a double click
    // however long it takes to start a process.
    x.run({ x.xdotool, "mousemove", juce::String(at.x), juce::String(at.y), "click", "--repeat", "2", "--delay", "60", "1" });
    ASSERT_TRUE(pollWhilePumping([&] { return page.row(3).nameLabel.isBeingEdited(); }));
    // The whole old name is selected first, so that the typed text replaces it and is not added to
    // it.
    x.run({ x.xdotool, "key", "ctrl+a" });
    x.run({ x.xdotool, "type", "--delay", "20", "Warm|Voice" });
    // Return ends the editing, and only then is the name stored.
    x.run({ x.xdotool, "key", "Return" });
    ASSERT_TRUE(pollWhilePumping([&] { return page.fxPresets->get(3)->fxPresetContents.get().name == "Warm/Voice"; }));
    EXPECT_EQ(page.consolePresets().joinIntoString(", "), "0: Natural, 3: Warm/Voice");
    EXPECT_EQ(page.row(3).nameLabel.getText(), "Warm/Voice");

    // The bin asks and changes nothing on the console until the answer.
    page.tree.writes.clear();
    x.click(*page.row(3).deleteButton);
    ASSERT_TRUE(pollWhilePumping([&] { return page.deletePrompts.size() == 1; }));
    EXPECT_EQ((int) page.channelValue(1, "channelCurrentFxPreset"), 3);
    EXPECT_TRUE(page.tree.writes.empty());
    EXPECT_EQ(page.rowIndices(), (std::vector<int> { 0, 3 }));
}
