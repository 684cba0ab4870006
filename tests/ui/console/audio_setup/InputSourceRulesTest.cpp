// The input sources' keys and names, the strip drag form, the drop announcements, the clash
// rule over assignments, clearing sources and the exchange of two channels on the console.
#include "console/Channel.h"
#include "console/EffectsParameters.h"
#include "ui/console/audio_setup/InputSourceRules.h"
#include "ui/console/audio_setup/SourceIcons.h"

#include "AudioSetupRig.h"

using namespace tessiv::test;

// Codes 0 to 15 are the sources, and -1 and 16 lie just outside on either side. Key, spoken name
// and tile name can all differ: code 8 is USB1Comm as a key, "USB Chat" when spoken and "Chat" on
// its tile.
TEST(InputSources, CodesHaveTheirKeysSpokenNamesAndTileNames)
{
    struct Case
    {
        int code;
        const char* key;
        const char* spoken;
        const char* shown;
    };
    const Case cases[] = {
        { 0, "COMBO1", "Input 1", "COMBO1" },
        { 3, "COMBO4", "Input 4", "COMBO4" },
        { 4, "COMBO5", "Linked inputs 1 and 2", "COMBO5" },
        { 6, "COMBO7", "Linked inputs 3 and 4", "COMBO7" },
        { 7, "USB1Main", "USB 1", "USB 1" },
        { 8, "USB1Comm", "USB Chat", "Chat" },
        { 9, "USB2Main", "USB 2", "USB 2" },
        { 10, "Bluetooth", "Bluetooth", "Bluetooth" },
        { 11, "Sounds", "Sounds", "ZOPPA Pads" },
        { 12, "Game", "Game", "Game" },
        { 13, "Music", "Music", "Music" },
        { 14, "VirtualA", "Virtual A", "A" },
        { 15, "VirtualB", "Virtual B", "B" },
        { -1, "", "", "" },
        { 16, "", "", "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(inputSourceKey(c.code), c.key);
        EXPECT_EQ(inputSourceSpokenName(c.code), c.spoken);
        EXPECT_EQ(sourceDisplayName(c.code), c.shown);
        // The way back from key to code is tried for the sixteen real sources, since the two codes
        // outside have no key of their own to return from.
        if (c.code >= 0 && c.code < 16)
        {
            EXPECT_EQ(InputSourceFromKey(c.key), c.code);
        }
    }
    // The lookup takes the whole key exactly: another case, a trailing space, a key cut short and
    // the strip drag form all give -1.
    for (const char* other : { "", "combo1", "COMBO1 ", "USB1", "chan_0_1", "COMBO" })
        EXPECT_EQ(InputSourceFromKey(other), -1) << other;
}

// The accepted form is chan_, a channel from 0 to 8, an underscore and a source from -1 to 15,
// with nothing after it. A source of -1 is a strip that holds none, which may still be dragged.
TEST(InputSources, OnlyTheStripFormIsAStripDrag)
{
    struct Case
    {
        const char* text;
        int channel; // -1: refused
        int source;
    };
    const Case cases[] = {
        { "chan_2_5", 2, 5 },   { "chan_0_0", 0, 0 },   { "chan_8_15", 8, 15 }, { "chan_3_-1", 3, -1 },
        { "chan_9_1", -1, 0 },  { "chan_3_16", -1, 0 }, { "chan_3_05", -1, 0 }, { "chan_3_", -1, 0 },
        { "chan_", -1, 0 },     { "chan", -1, 0 },      { "chanX3_1", -1, 0 },  { "chan_3_1x", -1, 0 },
        { "chan_a_1", -1, 0 },  { "chan_3_1_2", -1, 0 }, { "chan_-1_1", -1, 0 }, { "USB1Main", -1, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        const auto parsed = parseStripDrag(c.text);
        // Stops at a row whose acceptance is wrong, before the parsed value is looked at.
        ASSERT_EQ(parsed.has_value(), c.channel >= 0);
        if (parsed)
        {
            EXPECT_EQ(parsed->channel, c.channel);
            EXPECT_EQ(parsed->source, c.source);
            // Accepted text must be rebuilt character for character. That fits the refusal of
            // chan_3_05, because channel 3 with source 5 is written chan_3_5.
            EXPECT_EQ(stripDragDescription(c.channel, c.source), c.text);
        }
    }
}

TEST(InputSources, AnnouncementsSayWhatTheDropDoes)
{
    struct Case
    {
        const char* description;
        int channel;
        const char* said;
    };
    // Channels count from 0 in the code and from 1 in speech, so channel 2 is announced as channel
    // 3. USB1Main dropped as a tile is read out by its key, while the same source in a strip drag,
    // chan_1_7, is called USB 1.
    const Case cases[] = {
        { "COMBO1", 2, "Drop to assign Input 1 to channel 3" },
        { "COMBO6", 0, "Drop to assign Linked inputs 2 and 3 to channel 1" },
        { "USB1Main", 2, "Drop to assign USB1Main to channel 3" },
        { "chan_1_7", 4, "Drop to reassign USB 1 from channel 2 to channel 5" },
        { "chan_8_15", 0, "Drop to reassign Virtual B from channel 9 to channel 1" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(dropAnnouncement(c.description, c.channel), c.said) << c.description;
}

TEST(InputSources, TheClashRuleListsHoldersThatShareAnInput)
{
    struct Case
    {
        std::vector<int> held; // channel 0.. sources, -1 for none
        int source;
        std::vector<int> clashes;
    };
    // Codes 4, 5 and 6 are pairs over the single inputs 0 and 1, 1 and 2, 2 and 3. In the first
    // row source 4 covers 0 and 1: channel 0 holds 0, and channel 3 holds 5, which shares input 1.
    // A held pair that overlaps a different requested pair is listed twice, hence 0, 5, 5. Against
    // the single source 1, a held 4 is listed once.
    const Case cases[] = {
        { { 0, -1, -1, 5 }, 4, { 0, 5, 5 } },
        { { 0, -1, -1, 5 }, 0, { 0 } },
        { { 0, -1, -1, 5 }, 7, {} },
        { { 4 }, 1, { 4 } },
        { { 4 }, 2, {} },
        { { 5, 1, 2 }, 1, { 5, 1 } },
        { { 6, -1, 3 }, 5, { 6, 6 } },
        { { 7, 7 }, 7, { 7, 7 } },
        { { 7 }, -1, {} },
        { { -1, -1, -1, -1, -1, -1, -1, -1, 0 }, 0, { 0 } },
    };
    AudioSetupRig setup;
    setup.build();
    for (const auto& c : cases)
    {
        // One console serves all rows, so every channel is written each time, and those the row
        // leaves out go back to -1. Otherwise a source from the previous row would show up as a
        // clash.
        for (int i = 0; i < 9; ++i)
            setup.assign(i, i < (int) c.held.size() ? c.held[(size_t) i] : -1);
        std::vector<int> got;
        for (auto s : CollectClashingInputSources(setup.client(), (InputSourceType) c.source))
            got.push_back((int) s);
        EXPECT_EQ(got, c.clashes) << "source " << c.source;
    }
}

TEST(InputSources, ClearingAPairClearsItsSingleInputsToo)
{
    AudioSetupRig setup;
    setup.build();
    const std::vector<int> before { 4, 0, 1, 2, 5, 3, 7, -1, 1 };
    for (int i = 0; i < 9; ++i)
        setup.assign(i, before[(size_t) i]);
    // COMBO6 is code 5, the pair of inputs 1 and 2, so the channels holding 5, 1 and 2 are
    // emptied. Channel 0 keeps code 4 although that pair also contains input 1: clearing does not
    // reach overlapping pairs, unlike the clash rule.
    ClearSourcesFromChannels(setup.client(), { InputSourceType::COMBO6 });
    EXPECT_TRUE(setup.consoleHolds({ 4, 0, -1, -1, -1, 3, 7, -1, -1 }));
    // Several sources go in one call: COMBO5 takes off 4 and its single input 0, and USB1Main
    // takes off 7. Input 3 belongs to neither and stays on channel 5.
    ClearSourcesFromChannels(setup.client(), { InputSourceType::COMBO5, InputSourceType::USB1Main });
    EXPECT_TRUE(setup.consoleHolds({ -1, -1, -1, -1, -1, 3, -1, -1, -1 }));
}

TEST(InputSources, AColourIsInUseWhenASourceHasItExactly)
{
    AudioSetupRig setup;
    setup.build();
    setup.colour(15, 0xffdd1919);
    EXPECT_TRUE(IsInputColourInUse(setup.client(), juce::Colour(0xffdd1919)));
    // One step of blue away from the colour in use already counts as another colour.
    EXPECT_FALSE(IsInputColourInUse(setup.client(), juce::Colour(0xffdd191a)));
    EXPECT_EQ(firstFreeSourceColour(setup.client())->getARGB(), 0xffff7a00u);
    // Sources 0 to 11 take the first twelve candidates while source 15 still holds its own colour.
    // With no candidate left the answer is an empty optional, not a colour used twice.
    for (int k = 0; k < 12; ++k)
        setup.colour(k, candidateSourceColours()[(size_t) k].getARGB());
    EXPECT_FALSE(firstFreeSourceColour(setup.client()).has_value());
}

namespace {

// Gives every exchanged property of channel `c` and its effect set a value of its own.
void markChannel(AudioSetupRig& setup, int c, float seed)
{
    SvSyncTypes::Channel view(setup.client(), c);
    SvSyncEffects::EffectsParameters<false> effects(setup.client(), { "EFFECTS_PARAMETERS" }, c, c);
    // The count runs on from the channel's members into the effect set's, so a value depends on
    // the member's position. For the third member, seed 1 gives 31, 1.003 or true, and seed 2
    // gives 32, 2.003 or false. Two seeds must differ in parity, or the switches of both channels
    // would be equal.
    int n = 0;
    auto mark = [&](SyncAddress* m) {
        ++n;
        if (auto* b = dynamic_cast<SyncProperty<bool>*>(m))
            b->set((n + (int) seed) % 2 == 0);
        else if (auto* i = dynamic_cast<SyncProperty<int>*>(m))
            i->set(n * 10 + (int) seed);
        else if (auto* f = dynamic_cast<SyncProperty<float>*>(m))
            f->set(seed + (float) n / 1000.0f);
    };
    for (auto* m : view.members())
        if (m != &view.channelInputSource)
            mark(m);
    for (auto* m : effects.members())
        mark(m);
}

// Takes the property names from the views but the values from the console's own tree, so it sees
// what has arrived there. The order is the same for each channel, which lets two results be
// compared as whole vectors.
std::vector<juce::var> valuesOf(AudioSetupRig& setup, int c)
{
    std::vector<juce::var> values;
    SvSyncTypes::Channel view(setup.client(), c);
    SvSyncEffects::EffectsParameters<false> effects(setup.client(), { "EFFECTS_PARAMETERS" }, c, c);
    const auto add = [&](const std::vector<SyncAddress*>& members, juce::ValueTree n) {
        for (auto* m : members)
            if (m != &view.channelInputSource)
                values.push_back(n[m->name]);
    };
    add(view.members(), setup.node("CHANNEL", c));
    add(effects.members(), setup.node("EFFECTS_PARAMETERS", c));
    return values;
}

} // namespace

TEST(SwapChannels, ExchangesSourcesSettingsAndEffectSetsBeforeItReturns)
{
    AudioSetupRig setup;
    setup.build();
    setup.assign(2, 7);
    setup.assign(7, 10);
    markChannel(setup, 2, 1.0f);
    markChannel(setup, 7, 2.0f);
    // Gives the marks time to reach the console, where valuesOf reads them.
    pumpMessages(50);
    const auto before2 = valuesOf(setup, 2);
    const auto before7 = valuesOf(setup, 7);
    // 58 channel properties besides the source, and 19 of the effect set. A property added to
    // either view changes the sum and must be counted here.
    ASSERT_EQ(before2.size(), 58u + 19u);
    // If both channels held the same values, an exchange that did nothing would pass.
    ASSERT_NE(before2, before7);

    // What the application's own tree holds is what it just wrote.
    SwapChannels(setup.client(), 7, 2);
    // No messages are pumped between the call and these checks, so the new sources must already be
    // in the local tree when SwapChannels returns.
    const auto tree = setup.client().tree;
    const auto local = [&](const char* type, int i) { return getChildOfTypeAt(tree, type, i); };
    EXPECT_EQ((int) local("CHANNEL", 2)["channelInputSource"], 10);
    EXPECT_EQ((int) local("CHANNEL", 7)["channelInputSource"], 7);

    EXPECT_TRUE(setup.consoleHolds({ -1, -1, 10, -1, -1, -1, -1, 7, -1 }));
    EXPECT_TRUE(pumpUntil([&] { return valuesOf(setup, 2) == before7 && valuesOf(setup, 7) == before2; }, 10000));
}

TEST(SwapChannels, FadersMoveOnlyForChannelsSixToEight)
{
    struct Case
    {
        int a, b;
        int faderA, faderB; // after; before they hold 100 + a and 100 + b
    };
    // A channel from 6 to 8 takes the other's level, and a lower one keeps its own. With 7 and 2
    // the levels start at 107 and 102: fader 7 becomes 102 and fader 2 stays at 102, whichever is
    // named first. With 8 and 6 both move, and with 5 and 3 neither does.
    const Case cases[] = {
        { 0, 1, 100, 101 }, { 7, 2, 102, 102 }, { 2, 7, 102, 102 }, { 8, 6, 106, 108 }, { 5, 3, 105, 103 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String(c.a) + " onto " + juce::String(c.b));
        AudioSetupRig setup;
        // Set before the page is built, so that the levels come with the first synchronisation.
        for (int i = 0; i < 9; ++i)
            setup.fader(i).setProperty("faderLevel", 100 + i, nullptr);
        setup.build();
        SwapChannels(setup.client(), c.a, c.b);
        EXPECT_TRUE(pumpUntil([&] {
            return (int) setup.fader(c.a)["faderLevel"] == c.faderA && (int) setup.fader(c.b)["faderLevel"] == c.faderB;
        }, 10000)) << (int) setup.fader(c.a)["faderLevel"] << " " << (int) setup.fader(c.b)["faderLevel"];
        for (int i = 0; i < 9; ++i)
            if (i != c.a && i != c.b)
            {
                EXPECT_EQ((int) setup.fader(i)["faderLevel"], 100 + i);
            }
    }
}

TEST(SwapChannels, ChannelsOutsideTheConsoleExchangeNothing)
{
    AudioSetupRig setup;
    setup.build();
    setup.assign(0, 3);
#if JUCE_DEBUG
    GTEST_SKIP() << "asserts in a debug build";
#endif
    // One index below the range and one above, each beside the valid channel 0, whose source would
    // change if half an exchange were carried out.
    SwapChannels(setup.client(), -1, 0);
    SwapChannels(setup.client(), 0, 9);
    // Lets a mistaken write arrive, since sourceOn reads the console's tree.
    pumpMessages(50);
    EXPECT_EQ(setup.sourceOn(0), 3);
}

TEST(EffectsParameters, ABareNodeReceivesEveryDefaultAndShowsItsTexts)
{
    AudioSetupRig setup;
    setup.build();
    // The rig's effect nodes start without properties, so whatever the node holds afterwards came
    // from building this view.
    SvSyncEffects::EffectsParameters<false> set(setup.client(), { "EFFECTS_PARAMETERS" }, 4, 4);
    pumpMessages(50);
    const auto node = setup.node("EFFECTS_PARAMETERS", 4);
    struct Case
    {
        const char* name;
        double stored;
        const char* shown; // "" for switches
    };
    // The stored number and its text are separate things: an echo low cut of 0.5 reads 140.0Hz,
    // and semitones stored as 7.0 read 12.00. The rows stand in the order of the set's members,
    // which the loop relies on.
    const Case cases[] = {
        { "reverbOn", 0, "" },          { "reverbMix", 0.5, "0.50" },          { "reverbLowCut", 0.6661456, "233.0Hz" },
        { "reverbHighCut", 0.33332455, "3111.0Hz" }, { "reverbModel", 0.6, "0.60" }, { "echoOn", 0, "" },
        { "echoLowCut", 0.5, "140.0Hz" }, { "echoHighCut", 0.5, "5750.0Hz" },   { "echoDelay", 0.165, "0.17" },
        { "echoMix", 0.5, "0.50" },     { "echoDecay", 0.5, "0.50" },          { "pitchShiftOn", 0, "" },
        { "pitchShiftSemitones", 7.0, "12.00" }, { "distortionOn", 0, "" },    { "distortionIntensity", 0.7, "0.70" },
        { "robotOn", 0, "" },           { "robotMix", 0.0, "0.00" },           { "robotLevel", 0.0, "0.00" },
        { "voiceDisguiseOn", 0, "" },
    };
    const auto members = set.members();
    // Must stop the test on a mismatch, because the loop indexes the table by member.
    ASSERT_EQ(members.size(), std::size(cases));
    for (std::size_t i = 0; i < members.size(); ++i)
    {
        const auto& c = cases[i];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(members[i]->name.toString(), c.name);
        // A missing property reads as 0, which would pass for the switches and the other defaults
        // of 0.
        ASSERT_TRUE(node.hasProperty(c.name));
        EXPECT_NEAR((double) node[c.name], c.stored, 1e-6);
        if (auto* p = dynamic_cast<SvSyncEffects::ParameterProperty*>(members[i]))
        {
            EXPECT_EQ(p->toText(), c.shown);
        }
    }
    EXPECT_EQ((int) node["effectsIdx"], 4);
    EXPECT_NEAR(set.robot.robotMix.interval, 1.0f / 3.0f, 1e-7);
    EXPECT_NEAR(set.echo.echoMix.interval, 0.01f, 1e-7);
}

TEST(InputSources, IconsHaveTheirSizesByCode)
{
    struct Case
    {
        int code;
        int stripW, stripH;     // 0: none
        int containerW, containerH;
    };
    const Case cases[] = {
        { 0, 0, 0, 30, 50 },    { 3, 0, 0, 30, 50 },    { 4, 0, 0, 0, 0 },      { 7, 25, 36, 24, 35 },
        { 8, 22, 25, 22, 24 },  { 9, 28, 36, 24, 35 },  { 10, 29, 42, 28, 41 }, { 11, 33, 30, 32, 29 },
        { 12, 26, 26, 26, 26 }, { 13, 20, 21, 20, 21 }, { 14, 17, 18, 17, 17 }, { 15, 16, 18, 15, 17 },
        { -1, 0, 0, 0, 0 },     { 16, 0, 0, 0, 0 },
    };
    // No icon counts as an empty rectangle, so rows of zeros stand for a missing picture.
    // Fractional bounds are rounded outwards to whole pixels.
    const auto sizeOf = [](const Icon& d) {
        return d == nullptr ? juce::Rectangle<int>() : d->getDrawableBounds().getSmallestIntegerContainer();
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(sizeOf(audiosetup::stripSourceIcon(c.code)).getWidth(), c.stripW);
        EXPECT_EQ(sizeOf(audiosetup::stripSourceIcon(c.code)).getHeight(), c.stripH);
        EXPECT_EQ(sizeOf(audiosetup::dragContainerIcon(c.code, audiosetup::Model::large)).getWidth(), c.containerW);
        EXPECT_EQ(sizeOf(audiosetup::dragContainerIcon(c.code, audiosetup::Model::large)).getHeight(), c.containerH);
    }
    const std::pair<int, int> typeSizes[] = { { 27, 37 }, { 15, 36 }, { 28, 24 }, { 40, 30 } };
    for (int type = 0; type < 4; ++type)
    {
        EXPECT_EQ(sizeOf(audiosetup::inputTypeIcon(type)).getWidth(), typeSizes[type].first);
        EXPECT_EQ(sizeOf(audiosetup::inputTypeIcon(type)).getHeight(), typeSizes[type].second);
    }
    // Types run from 0 to 3, and the first one past them has no icon.
    EXPECT_EQ(audiosetup::inputTypeIcon(4), nullptr);
    // These compare the whole rectangle, so the drawing must also begin at the origin.
    EXPECT_EQ(sizeOf(audiosetup::digitDisc(3)), juce::Rectangle<int>(0, 0, 21, 21));
    EXPECT_EQ(sizeOf(audiosetup::linkIcon()), juce::Rectangle<int>(0, 0, 22, 21));
    EXPECT_EQ(sizeOf(audiosetup::headsetIcon()), juce::Rectangle<int>(0, 0, 142, 171));
}
