// Every value conversion between the console tree and the application, as one table: the 47
// processing properties of a channel (default, range, value and text), the curves' edge cases,
// the channel bridge's mappings of its records and the level text of a mix. The whole table
// runs twice: in the C locale and in a locale whose decimal separator is a comma (glibc's German
// numbers, compiled for the run with localedef).
#include "console/ChannelEffectProperties.h"
#include "console/ChannelSyncTreeBridge.h"
#include "console/LevelWithAnchorT.h"
#include "console/SvIds.h"

#include "TreeUnderTest.h"
#include "support/AudioFixtures.h"
#include "support/MessageLoop.h"
#include "support/Tools.h"

#include "support/AnyValueDomain.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <locale.h>
#include <memory>

using tessiv::test::anyValue;

using tessiv::test::pumpMessages;
using tessiv::test::TreeUnderTest;
using namespace SvSyncEffects;

namespace {

// glibc's de_DE numbers (decimal comma), compiled once per run into a folder of its own.
class CommaLocale
{
public:
    // The function-local static is built on the first call, which SetUp makes only in a comma run,
    // so C locale tests never start localedef. Later comma tests share the one result, including a
    // failed one.
    static CommaLocale& get()
    {
        static CommaLocale instance;
        return instance;
    }

    // Stays 0 when any step of the constructor fails; `problem` then holds the reason, which SetUp
    // prints.
    locale_t locale = (locale_t) 0;
    juce::String problem;

private:
    CommaLocale()
    {
        folder = tessiv::test::makeTempFolder("tessiv-locale");
        if (folder == juce::File())
        {
            problem = "cannot create a folder in " + juce::File::getSpecialLocation(juce::File::tempDirectory).getFullPathName();
            return;
        }
        const auto source = folder.getChildFile("comma-decimal");
        source.replaceWithText("LC_NUMERIC\ncopy \"de_DE\"\nEND LC_NUMERIC\n");
        // localedef warns about the categories the definition leaves out and exits with 1; the
        // locale it writes is checked below instead.
        juce::ChildProcess localedef;
        // The arguments go in as an array, so a folder path with spaces stays one argument. `-c`
        // makes localedef write its output despite warnings, and the slash in the output path
        // makes it write a folder there instead of adding to the system's archive.
        const juce::StringArray args { "/usr/bin/localedef", "-c", "-i", source.getFullPathName(),
                                       folder.getChildFile("tessiv_COMMA").getFullPathName() };
        // Flags of 0 ask for neither output stream, so there is no pipe to drain while waiting, up
        // to 60000 ms.
        if (! localedef.start(args, 0) || ! localedef.waitForProcessToFinish(60000))
        {
            problem = "/usr/bin/localedef did not run (Debian's locales package provides it and de_DE)";
            return;
        }
        const char* before = std::getenv("LOCPATH");
        // The old value is copied because setenv may invalidate the pointer getenv returned. After
        // that `before` serves only to tell an unset variable from an empty one.
        const std::string previous = before != nullptr ? before : "";
        setenv("LOCPATH", folder.getFullPathName().toRawUTF8(), 1);
        // newlocale looks the name up under LOCPATH at this moment, so the variable is changed
        // just around the call. The mask covers numbers only; with a base of 0 the other
        // categories are those of the C locale.
        locale = newlocale(LC_NUMERIC_MASK, "tessiv_COMMA", (locale_t) 0);
        if (before != nullptr)
            setenv("LOCPATH", previous.c_str(), 1);
        else
            unsetenv("LOCPATH");
        if (locale == (locale_t) 0)
            problem = "localedef made no usable comma-decimal locale from de_DE";
    }

    ~CommaLocale()
    {
        // Runs at program exit. By then TearDown has moved the thread off this locale, which must
        // not be in use when it is freed.
        if (locale != (locale_t) 0)
            freelocale(locale);
        folder.deleteRecursively();
    }

    juce::File folder;
};

// The fixture of the whole table. The parameter is true for the comma run, and each test gets a
// fresh tree, so writes and channels do not leak from one test to the next.
struct LocaleRun : ::testing::TestWithParam<bool>
{
    bool comma() const { return GetParam(); }

    void SetUp() override
    {
        if (! comma())
            return;
        auto& l = CommaLocale::get();
        // A fatal failure here skips the test body, so a machine without the locale reports
        // `problem` instead of passing the comma run unnoticed.
        ASSERT_NE(l.locale, (locale_t) 0) << l.problem;
        // uselocale switches the calling thread only; other threads keep the global locale.
        uselocale(l.locale);
        char text[16];
        // Proves that the switch took effect: without a real comma the second run would merely
        // repeat the first.
        std::snprintf(text, sizeof(text), "%.1f", 0.5);
        ASSERT_STREQ(text, "0,5") << "the locale has no decimal comma";
    }
    // GoogleTest calls this even after a fatal failure in SetUp or the body, so the thread's
    // locale is restored in those cases too.
    void TearDown() override { uselocale(LC_GLOBAL_LOCALE); }

    // What printf writes under the run's locale for a text that keeps its separator.
    juce::String localised(const char* text) const
    {
        return comma() ? juce::String(text).replaceCharacter('.', ',') : juce::String(text);
    }

    // Constructed before SetUp and destroyed after TearDown, hence outside the run's locale.
    TreeUnderTest tree;
};

// The returned text ends the test's name, as in
// LocaleRun.TheSlopeControlHasFourPositions/CommaDecimal. GoogleTest requires such names to be
// unique and made of letters, digits and underscores.
std::string localeName(const ::testing::TestParamInfo<bool>& info)
{
    return info.param ? "CommaDecimal" : "CLocale";
}

// One row of the processing property table of a channel.
struct Row
{
    const char* id;
    bool isSwitch;
    // The stored form, normalised to 0..1 for a parameter; for a switch, anything but 0 means on.
    // Switch rows leave the fields below at their defaults, as the test does not read them there.
    float defaultValue;
    // `min` and `max` are in the displayed unit, `interval` is a step of the stored 0..1 value.
    // `decades` is log10(max / min) on logarithmic curves, for example log10(200 / 5) = 1.60206,
    // and 0 on the others.
    float min = 0, max = 0, interval = 0, decades = 0;
    // What the default displays, which may differ from the round number behind it: a threshold of
    // 0.6666667 is first rounded to 0.67, and -60 + 60 * 0.67 gives -19.8, not -20.
    double value = 0;
    const char* text = "";
};

// Rows stand in the order of the set's members(), which the first test checks by position, so a
// new property needs its row at the same place. Square-law rows give min + (max - min) * v * v:
// 0.52704626 squared is 0.27778, and 20 + 180 * 0.27778 is 70 Hz. Logarithmic rows give min *
// 10^(decades * v): 0.1 * 10^(2 * 0.422549) is 0.7 ms.
const Row channelTable[] = {
    { "compressorOn", true, 1 },
    { "compressorThreshold", false, 0.6666667f, -60, 0, 0.01f, 0, -19.8, "-19.8dB" },
    { "compressorRatio", false, 0.4082483f, 1.5f, 4.5f, 0.01f, 0, 2, "2.0 : 1" },
    { "compressorAttack", false, 0.422549f, 0.1f, 10, 0.01f, 2, 0.7, "0.70ms" },
    { "compressorRelease", false, 0.38902995f, 5, 200, 0.01f, 1.60206f, 21, "21.0ms" },
    { "compressorGain", false, 0.22222222f, 0, 9, 0.01f, 0, 1.98, "2.0dB" },
    { "deesserOn", true, 1 },
    { "deesserThreshold", false, 0.6666667f, -60, 0, 0.01f, 0, -19.8, "-19.8dB" },
    { "deesserRatio", false, 0.47140452f, 1, 10, 0.01f, 0, 3, "3.0 : 1" },
    { "deesserAttack", false, 0.422549f, 0.1f, 10, 0.01f, 2, 0.7, "0.70ms" },
    { "deesserRelease", false, 0.38902995f, 50, 2000, 0.01f, 1.60206f, 210, "210.0ms" },
    { "deesserGain", false, 0, 0, 9, 0.01f, 0, 0, "0.0dB" },
    { "deesserFrequency", false, 0.75592893f, 1000, 8000, 0.01f, 0.90309f, 4815.8, "4815.8Hz" },
    { "noiseGateOn", true, 1 },
    { "noiseGateThreshold", false, 0.25f, -60, 0, 0.01f, 0, -45, "-45.0dB" },
    { "noiseGateAttack", false, 0.61928034f, 0.1f, 1000, 0.01f, 4, 30, "30.00ms" },
    { "noiseGateHold", false, 0, 50, 2000, 0.01f, 1.60206f, 50, "50.0ms" },
    { "noiseGateRelease", false, 0.37580368f, 50, 2000, 0.01f, 1.60206f, 200, "200.0ms" },
    { "noiseGateRange", false, 0.3f, 0, 100, 0.01f, 0, 84, "84.0dB" },
    { "noiseGateHysteresis", false, 0.2f, 0, 1, 0.01f, 0, 0.2, "0.20" },
    { "hpfOn", true, 1 },
    { "hpfLowerOn", true, 0 },
    { "hpfHigherOn", true, 0 },
    { "hpfFrequency", false, 0.52704626f, 20, 200, 0.01f, 0, 70, "70.0Hz" },
    { "hpfSlope", false, 0.33333334f, 6, 24, 0.33333334f, 0, 12, "12dB/Oct" },
    { "eqOn", true, 1 },
    { "eqLowOn", true, 1 },
    { "eqLowShelf", false, 0.6666667f, 20, 200, 0.01f, 0, 100, "100.0Hz" },
    { "eqLowGain", false, 0.5f, -12, 12, 0.01f, 0, 0, "0.0dB" },
    { "eqLowQ", false, 0.020202022f, 0.1f, 10, 0.01f, 0, 0.3, "0.30" },
    { "eqMidOn", true, 1 },
    { "eqMidBell", false, 0.33333334f, 200, 2000, 0.01f, 0, 400, "400.0Hz" },
    { "eqMidGain", false, 0.5f, -12, 12, 0.01f, 0, 0, "0.0dB" },
    { "eqMidQ", false, 0.040404044f, 0.1f, 10, 0.01f, 0, 0.5, "0.50" },
    { "eqHighOn", true, 1 },
    { "eqHighBell", false, 0.8944272f, 2000, 12000, 0.01f, 0, 10000, "10000.0Hz" },
    { "eqHighGain", false, 0.5f, -12, 12, 0.01f, 0, 0, "0.0dB" },
    { "eqHighQ", false, 0.020202022f, 0.1f, 10, 0.01f, 0, 0.3, "0.30" },
    { "sorvikOn", true, 1 },
    { "sorvikLXTune", false, 0.81184417f, 600, 5000, 0.01f, 0, 3500, "3500.0Hz" },
    { "sorvikLXMix", false, 0.55f, 0, 100, 0.01f, 0, 55, "55%" },
    { "sorvikDXDrive", false, 0.55f, 0, 100, 0.01f, 0, 55, "55%" },
    { "sorvikDXTune", false, 0.34503278f, 60, 312, 0.01f, 0, 90, "90.0Hz" },
    { "channelPanOn", true, 1 },
    { "channelPan", false, 0.5f, 0, 100, 0.01f, 0, 0, "C" },
    { "channelPanL", false, 0, 0, 100, 0.01f, 0, -100, "L: 100%" },
    { "channelPanR", false, 1, 0, 100, 0.01f, 0, 100, "R: 100%" },
};

// The three logarithmic classes are asked one by one through the base class. Any other curve
// yields 0, matching the default of Row::decades.
float decadesOf(const ParameterProperty& p)
{
    if (auto* a = dynamic_cast<const AttackProperty*>(&p))
        return a->decades;
    if (auto* r = dynamic_cast<const ReleaseProperty*>(&p))
        return r->decades;
    if (auto* d = dynamic_cast<const DeesserFrequencyProperty*>(&p))
        return d->decades;
    return 0.0f;
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Locales, LocaleRun, ::testing::Bool(), localeName);

TEST_P(LocaleRun, AChannelSetWritesEveryPropertyWithItsDefaultAndShowsTheTablesValuesAndTexts)
{
    auto node = tree.node(SvIds::CHANNEL, 0);
    auto set = makeChannelEffectProperties(tree.client, 0);
    auto members = set.members();
    // Fatal, since the loop below indexes `members` by table row.
    ASSERT_EQ(members.size(), std::size(channelTable));
    // Equal counts here, together with the names checked in the loop, mean that building the set
    // stored nothing beyond the table.
    EXPECT_EQ(node.getNumProperties(), (int) std::size(channelTable));
    EXPECT_EQ(set.switches().size() + set.parameters().size(), std::size(channelTable));

    for (std::size_t i = 0; i < std::size(channelTable); ++i)
    {
        const auto& row = channelTable[i];
        SCOPED_TRACE(row.id);
        ASSERT_EQ(members[i]->name.toString(), row.id) << "table order";
        EXPECT_EQ(members[i]->index, 0);
        const auto& stored = node[row.id];
        if (row.isSwitch)
        {
            auto* s = dynamic_cast<SyncProperty<bool>*>(members[i]);
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(s->get(), row.defaultValue != 0);
            // The stored type matters as well as the value: a 1 stored as an integer would compare
            // as true but fail here.
            EXPECT_TRUE(stored.isBool());
            continue;
        }
        auto* p = dynamic_cast<ParameterProperty*>(members[i]);
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(stored.isDouble()) << "parameters are written as doubles";
        // An exact comparison works because widening a float to a double loses nothing.
        EXPECT_EQ((double) stored, (double) row.defaultValue);
        EXPECT_EQ(p->get(), row.defaultValue);
        EXPECT_EQ(p->min, row.min);
        EXPECT_EQ(p->max, row.max);
        EXPECT_EQ(p->interval, row.interval);
        EXPECT_NEAR(decadesOf(*p), row.decades, 1e-5);
        // The tolerance allows for table values given to one decimal, such as 4815.8.
        EXPECT_NEAR(p->getDisplayValue(), row.value, 0.05);
        // Only the gate range keeps the locale's decimal separator.
        const bool keepsSeparator = dynamic_cast<GateRangeProperty*>(p) != nullptr;
        EXPECT_EQ(p->toText(false), keepsSeparator ? localised(row.text) : juce::String(row.text));
    }

    // A second set reads the written defaults back unchanged and writes nothing.
    tree.writes.clear();
    auto again = makeChannelEffectProperties(tree.client, 0);
    // Defaults are written only where a property is missing; rewriting existing ones would send
    // needless changes to the other side of the tree.
    EXPECT_TRUE(tree.writes.empty());
    const auto first = set.parameters();
    const auto second = again.parameters();
    for (std::size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(first[i]->get(), second[i]->get()) << first[i]->name.toString();
    // The negative form counts down from fully open: 84 - 100 = -16.
    EXPECT_EQ(again.noiseGate.noiseGateRange.toText(true), localised("-16.0dB"));
}

TEST_P(LocaleRun, AChannelSetReadsAndWritesOnlyItsOwnChannel)
{
    // Channel i holds 0.1 * i, so a read from the wrong channel shows up as a different number.
    for (int i = 0; i < 4; ++i)
        tree.node(SvIds::CHANNEL, i).setProperty(SvIds::hpfFrequency, 0.1 * i, nullptr);
    auto set = makeChannelEffectProperties(tree.client, 3);
    EXPECT_FLOAT_EQ(set.hpf.hpfFrequency.get(), 0.3f);
    set.hpf.hpfFrequency.set(0.9f);
    EXPECT_DOUBLE_EQ((double) tree.node(SvIds::CHANNEL, 3)[SvIds::hpfFrequency], (double) 0.9f);
    EXPECT_DOUBLE_EQ((double) tree.node(SvIds::CHANNEL, 0)[SvIds::hpfFrequency], 0.0);
    // The set built for channel 3 wrote its missing defaults there; channel 0 must not have
    // received any.
    EXPECT_FALSE(tree.node(SvIds::CHANNEL, 0).hasProperty(SvIds::eqOn));

    // A channel the tree lacks, other than the next one, is not stood in for by channel 0.
    auto missing = makeChannelEffectProperties(tree.client, 7);
    // Four channels exist, so 7 is neither present nor the next index. The property stays unbound,
    // adds no channel and answers with its default.
    EXPECT_FALSE(missing.hpf.hpfFrequency.isBound());
    EXPECT_EQ(countChildrenOfType(tree.root, SvIds::CHANNEL), 4);
    EXPECT_FLOAT_EQ(missing.hpf.hpfFrequency.get(), 0.52704626f) << "the default";
}

TEST_P(LocaleRun, TheSlopeControlHasFourPositions)
{
    auto set = makeChannelEffectProperties(tree.client, 0);
    auto& slope = set.hpf.hpfSlope;
    const float expected[] = { 6, 12, 18, 24 };
    for (int step = 0; step < 4; ++step)
    {
        // The interval is a third, so the steps store 0, 1/3, 2/3 and 1, and 6 + 18 * v gives the
        // four slopes.
        slope.set((float) step * slope.interval);
        EXPECT_EQ(slope.getDisplayValue(), expected[step]);
        EXPECT_EQ(slope.toText(), juce::String((int) expected[step]) + "dB/Oct");
    }
}

namespace {

// An edge case of one curve: a property of `make`'s class holding `stored`.
struct Edge
{
    const char* what;
    // Builds the property under the given name with the float as its default, which is how
    // `stored` gets in.
    std::function<std::unique_ptr<ParameterProperty>(SyncMultiClient&, const juce::Identifier&, float)> make;
    float stored;
    double value;
    const char* text;
    // Null means that toText(true) is not checked for the row; only the gate range rows fill it
    // in.
    const char* negativeText = nullptr;
};

// Binds a property class and its range into a factory, so that different classes fit in one table.
// The products sit on channel 0 with an interval of 0.01, and SlopeProperty too gets that instead
// of its usual third.
template <typename P>
auto maker(float min, float max)
{
    return [min, max](SyncMultiClient& c, const juce::Identifier& name,
                      float stored) -> std::unique_ptr<ParameterProperty> {
        return std::make_unique<P>(c, 0, SyncPath { SvIds::CHANNEL }, name, anyValue<float>(), stored, min, max, 0.01f);
    };
}

// The rows sit where rounding or formatting changes. A plain linear value is not rounded first:
// 0.555 of 100 is 55.5, and the text cuts it to 55%. Pan is (v - 0.5) * 200 after rounding to
// hundredths, so 0.49 gives -2, while 0.495 becomes 0.50 and shows C instead of -1. A frequency
// from 1 to 5 prints two decimals, one from 20 to 200 prints one. The gate range runs backwards:
// 100 * sqrt(1 - 0.3) is 83.67, shown as 84.
const Edge curveEdges[] = {
    { "linear 0..100 truncates", maker<ParameterProperty>(0, 100), 0.555f, 55.5, "55%" },
    { "linear 0..1", maker<ParameterProperty>(0, 1), 0.2f, 0.2, "0.20" },
    { "linear 0.1..10", maker<ParameterProperty>(0.1f, 10), 0.020202022f, 0.3, "0.30" },
    { "gain -12..12", maker<GainProperty>(-12, 12), 0.5f, 0, "0.0dB" },
    { "gain 0..9", maker<GainProperty>(0, 9), 0.2222222f, 1.98, "2.0dB" },
    { "gain -60..0 quantises first", maker<GainProperty>(-60, 0), 0.6666667f, -19.8, "-19.8dB" },
    { "pan centre", maker<PanProperty>(0, 100), 0.5f, 0, "C" },
    { "pan full left", maker<PanProperty>(0, 100), 0, -100, "L: 100%" },
    { "pan full right", maker<PanProperty>(0, 100), 1, 100, "R: 100%" },
    { "pan a step left", maker<PanProperty>(0, 100), 0.49f, -2, "L: 2%" },
    { "pan rounds to centre", maker<PanProperty>(0, 100), 0.495f, 0, "C" },
    { "slope", maker<SlopeProperty>(6, 24), 1.0f / 3.0f, 12, "12dB/Oct" },
    { "frequency", maker<FrequencyProperty>(20, 200), 0.52704626f, 70, "70.0Hz" },
    { "frequency, narrow range", maker<FrequencyProperty>(1, 5), 0.5f, 2, "2.00Hz" },
    { "ratio", maker<RatioProperty>(1.5f, 4.5f), 0.4082483f, 2, "2.0 : 1" },
    { "attack", maker<AttackProperty>(0.1f, 10), 0.422549f, 0.7, "0.70ms" },
    { "release", maker<ReleaseProperty>(50, 2000), 0.3758037f, 200, "200.0ms" },
    { "de-esser frequency", maker<DeesserFrequencyProperty>(1000, 8000), 0.7559289f, 4815.8, "4815.8Hz" },
    { "gate range", maker<GateRangeProperty>(0, 100), 0.3f, 84, "84.0dB", "-16.0dB" },
    { "gate range fully open", maker<GateRangeProperty>(0, 100), 0, 100, "100.0dB", "0.0dB" },
    { "gate range closed", maker<GateRangeProperty>(0, 100), 1, 0, "0.0dB", "-100.0dB" },
};

} // namespace

TEST_P(LocaleRun, EachCurveGivesItsValueAndText)
{
    int n = 0;
    for (const auto& e : curveEdges)
    {
        SCOPED_TRACE(e.what);
        // The name is new for each row because a property already in the tree keeps its value, and
        // the row's default would then be ignored.
        auto p = e.make(tree.client, juce::Identifier("edge" + juce::String(n++)), e.stored);
        EXPECT_NEAR(p->getDisplayValue(), e.value, 0.05);
        const bool keepsSeparator = dynamic_cast<GateRangeProperty*>(p.get()) != nullptr;
        const auto expect = [&](const char* t) { return keepsSeparator ? localised(t) : juce::String(t); };
        EXPECT_EQ(p->toText(false), expect(e.text));
        if (e.negativeText != nullptr)
        {
            EXPECT_EQ(p->toText(true), expect(e.negativeText));
        }
    }

    GateRangeProperty range(tree.client, 0, SyncPath { SvIds::CHANNEL }, "range", anyValue<float>(), 0.3f, 0, 100,
                            0.01f);
    // The squared curve is 100 * (1 - v)^2, so 0.3 gives 49 where the usual one gives 84.
    EXPECT_EQ(range.getDisplayValueSquared(), 49.0f);
}

// Clamping belongs to the display and not to storage: get() must return the odd value untouched,
// while the display shows what 0 or 1 would.
TEST_P(LocaleRun, StoredValuesOutsideZeroToOneStayAndShowTheEndsOfTheCurve)
{
    // The element type is spelled out because every maker() lambda has a type of its own, which
    // rules out deduction.
    const std::function<std::unique_ptr<ParameterProperty>(SyncMultiClient&, const juce::Identifier&, float)> classes[] = {
        maker<ParameterProperty>(0, 100),   maker<GainProperty>(-60, 0),           maker<SlopeProperty>(6, 24),
        maker<PanProperty>(0, 100),         maker<FrequencyProperty>(20, 200),     maker<RatioProperty>(1.5f, 4.5f),
        maker<AttackProperty>(0.1f, 10),    maker<ReleaseProperty>(50, 2000),      maker<DeesserFrequencyProperty>(1000, 8000),
        maker<GateRangeProperty>(0, 100),
    };
    int n = 0;
    for (const auto& make : classes)
    {
        auto low = make(tree.client, juce::Identifier("low" + juce::String(n)), -0.5f);
        // The increment comes with the second name, so both share a number and the trace below
        // counts the classes from 1.
        auto high = make(tree.client, juce::Identifier("high" + juce::String(n++)), 1.5f);
        SCOPED_TRACE(n);
        EXPECT_EQ(low->get(), -0.5f);
        EXPECT_EQ(high->get(), 1.5f);
        EXPECT_EQ(low->getDisplayValue(), low->displayOf(0.0f));
        EXPECT_EQ(high->getDisplayValue(), high->displayOf(1.0f));
        EXPECT_NEAR(low->displayOf(std::nanf("")), low->displayOf(0.0f), 1e-6) << "NaN reads as 0";
        // Every inverse stays within 0..1, whatever it is given.
        for (float x : { low->min - 1000.0f, low->min, low->max, low->max * 10.0f + 1.0f, std::nanf(""), -1e30f, 1e30f })
        {
            const float v = low->normalise(x);
            // Written as one condition on purpose: a NaN result fails both comparisons and so
            // fails the test.
            EXPECT_TRUE(v >= 0.0f && v <= 1.0f) << x << " gives " << v;
        }
        EXPECT_EQ(low->normalise(std::nanf("")), low->normalise(low->min)) << "NaN counts as min";
    }
    GateRangeProperty range(tree.client, 0, SyncPath { SvIds::CHANNEL }, "range", anyValue<float>(), 0, 0, 100, 0.01f);
    // Stored 0 is the fully open end and 1 the closed one, the reverse of the other curves.
    EXPECT_EQ(range.getDisplayValue(), 100.0f);
    range.set(1.0f);
    EXPECT_EQ(range.getDisplayValue(), 0.0f);
}

TEST_P(LocaleRun, TheInversesOfTheCurves)
{
    auto set = makeChannelEffectProperties(tree.client, 0);
    const auto& c = set.compressor;
    EXPECT_EQ(c.compressorAttack.normalise(0.1f), 0.0f);
    EXPECT_EQ(c.compressorAttack.normalise(10.0f), 1.0f);
    // Above the maximum the logarithm would give log10(1000) / 2 = 1.5; the result is held at 1.
    EXPECT_EQ(c.compressorAttack.normalise(100.0f), 1.0f);
    // sqrt((70 - 20) / 180) = 0.527.
    EXPECT_FLOAT_EQ(set.hpf.hpfFrequency.normalise(70.0f), 0.527046263f);
    EXPECT_EQ(set.hpf.hpfFrequency.normalise(250.0f), 1.0f);
    EXPECT_FLOAT_EQ(set.hpf.hpfSlope.normalise(12.0f), 0.333333343f);
    EXPECT_FLOAT_EQ(set.eq.eqLowGain.normalise(3.0f), 0.625f);
    EXPECT_EQ(set.eq.eqLowGain.normalise(20.0f), 1.0f);
    // log10(4000 / 1000) / log10(8) = 2/3.
    EXPECT_FLOAT_EQ(set.deesser.deesserFrequency.normalise(4000.0f), 0.6666667f);
    EXPECT_FLOAT_EQ(set.deesser.deesserAttack.normalise(1.0f), 0.5f);
    // This gives 0.2944 and not the default 0.3 that displays as 84, because the display rounded
    // 83.67 up. A trip through the usual gate curve can therefore shift the stored value.
    EXPECT_FLOAT_EQ(set.noiseGate.noiseGateRange.normalise(84.0f), 1.0f - 0.84f * 0.84f);
    // The squared curve comes back exactly: 1 - sqrt(0.49) = 0.3.
    EXPECT_FLOAT_EQ(set.noiseGate.noiseGateRange.normaliseSquared(49.0f), 0.3f);
    // Below its minimum a square-law curve gives 0, not the root of a negative number.
    EXPECT_EQ(set.hpf.hpfFrequency.normalise(5.0f), 0.0f);
    // The logarithm of 0 is minus infinity and that of a negative number is NaN; both inputs must
    // give 0.
    EXPECT_EQ(c.compressorAttack.normalise(0.0f), 0.0f);
    EXPECT_EQ(c.compressorAttack.normalise(-3.0f), 0.0f);
}

namespace {

// A channel bridge switched on over channel 0 of the tree.
struct OnChannel
{
    explicit OnChannel(TreeUnderTest& t, bool squared = false) : tree(t)
    {
        tree.node(SvIds::CHANNEL, 0);
        bridge = std::make_unique<ChannelSyncTreeBridge>(tree.client, record, 0);
        // Chosen before the bridge is enabled, so that whatever enabling transfers already goes
        // through the right curve.
        bridge->squaredGateRange = squared;
        bridge->enabled.set(true);
        pumpMessages(5);
        // Whatever was written while starting up is dropped, so tests see just the writes they
        // cause.
        tree.writes.clear();
    }

    float stored(const juce::Identifier& id) { return (float) (double) tree.node(SvIds::CHANNEL, 0)[id]; }

    // A reference: the tree must outlive this object, which holds as long as tests create it
    // locally from the fixture's tree.
    TreeUnderTest& tree;
    ChannelProcessingRecord record;
    // Declared after `record`, hence destroyed before it; the bridge is built on that record.
    std::unique_ptr<ChannelSyncTreeBridge> bridge;
};

// A tree value and what the record shows of it.
struct TreeToRecord
{
    const char* id;
    double treeValue;
    // Returns a double whatever the record's own type, so integers, floats and flags share one
    // comparison.
    std::function<double(ChannelProcessingRecord&)> field;
    double expected;
    // 0 demands an exact match.
    double tolerance = 0;
};

// The rows run in order on one record, and some lean on the row before: depth 3.0 is refused and
// leaves the 100 just set. 0.57 and 0.29 are chosen because multiplied by 100 as doubles they fall
// just short of 57 and 29, so plain truncation would lose one, yet 0.999 must still give 99. Units
// differ within the gate: the hold is in seconds (50 ms is 0.05), the attack in milliseconds (30).
const TreeToRecord treeToRecord[] = {
    { "channelDepth", 0.57, [](auto& r) { return r.dsp.depth.get(); }, 57 },
    { "channelDepth", 0.999, [](auto& r) { return r.dsp.depth.get(); }, 99 },
    { "channelDepth", 1.0, [](auto& r) { return r.dsp.depth.get(); }, 100 },
    // Outside 0..1 a value is kept out: the record keeps what it held.
    { "channelDepth", 3.0, [](auto& r) { return r.dsp.depth.get(); }, 100 },
    { "channelSparkle", 0.29, [](auto& r) { return r.dsp.sparkle.get(); }, 29 },
    { "channelPunch", 0.4, [](auto& r) { return r.dsp.punch.get(); }, 40 },
    { "channelPunch", -0.01, [](auto& r) { return r.dsp.punch.get(); }, 40 },
    // The record says whether processing is on, the tree whether it is bypassed.
    { "channelBypassProcessing", 1, [](auto& r) { return r.dsp.processing.get(); }, 0 },
    { "channelBypassProcessing", 0, [](auto& r) { return r.dsp.processing.get(); }, 1 },
    { "hpfFrequency", 0.5, [](auto& r) { return r.hpf.frequency.get(); }, 65, 1e-4 },
    { "hpfSlope", 0.5, [](auto& r) { return r.hpf.slope.get(); }, 15 },
    { "hpfSlope", 0.52, [](auto& r) { return r.hpf.slope.get(); }, 15 },
    { "eqLowGain", 0.504, [](auto& r) { return r.eq.lowGain.get(); }, 0 },
    { "eqLowGain", 0.506, [](auto& r) { return r.eq.lowGain.get(); }, 0.24, 1e-5 },
    { "eqMidQ", 0.040404044, [](auto& r) { return r.eq.midQ.get(); }, 0.5, 1e-6 },
    { "deesserThreshold", 0.6666667, [](auto& r) { return r.deesser.threshold.get(); }, -19.8, 1e-5 },
    { "deesserFrequency", 0.755928934, [](auto& r) { return r.deesser.frequency.get(); }, 4815.8, 0.05 },
    { "channelPan", 0.5, [](auto& r) { return r.pan.pan.get(); }, 0.5 },
    { "channelPanL", 0.25, [](auto& r) { return r.pan.panLeft.get(); }, 0.25 },
    { "compressorThreshold", 0.6666667, [](auto& r) { return r.fx.compressor.get().threshold; }, -19.8, 1e-5 },
    { "compressorRatio", 0.4082483, [](auto& r) { return r.fx.compressor.get().ratio; }, 2, 1e-5 },
    { "compressorAttack", 0.422549, [](auto& r) { return r.fx.compressor.get().attack; }, 0.7, 1e-5 },
    { "noiseGateHold", 0, [](auto& r) { return r.fx.noiseGate.get().hold; }, 0.05, 1e-7 },
    { "noiseGateRelease", 0.3758037, [](auto& r) { return r.fx.noiseGate.get().release; }, 0.2, 1e-6 },
    { "noiseGateAttack", 0.6192803, [](auto& r) { return r.fx.noiseGate.get().attack; }, 30, 1e-3 },
    { "noiseGateRange", 0.3, [](auto& r) { return r.fx.noiseGate.get().range; }, -84 },
    { "noiseGateHysteresis", 0.75, [](auto& r) { return r.fx.noiseGate.get().hysteresis; }, 0.75 },
    { "sorvikLXMix", 0.31, [](auto& r) { return r.fx.exciter.get().harmonics; }, 31, 1e-4 },
    { "sorvikDXTune", 1.0, [](auto& r) { return r.fx.bassEnhancer.get().tune; }, 312 },
};

// A record change and the stored value it writes.
struct RecordToTree
{
    const char* what;
    void (*change)(ChannelProcessingRecord&);
    const char* id;
    double expected;
    // Covers the rounding of a float stored as a double.
    double tolerance = 1e-7;
};

// Order matters here too: each row has to differ from what the record holds at that point,
// otherwise no write follows and the test fails. The two directions treat excess differently: a
// depth of 255 is written as 2.55, while 250 Hz and 20 dB end at 1.0.
const RecordToTree recordToTree[] = {
    { "depth 100", [](auto& r) { r.dsp.depth.set(100); }, "channelDepth", 1.0 },
    { "depth 255", [](auto& r) { r.dsp.depth.set(255); }, "channelDepth", 2.55 },
    // Processing is on (not bypassed) to begin with.
    { "processing off", [](auto& r) { r.dsp.processing.set(false); }, "channelBypassProcessing", 1 },
    { "processing on", [](auto& r) { r.dsp.processing.set(true); }, "channelBypassProcessing", 0 },
    { "high-pass 250 Hz", [](auto& r) { r.hpf.frequency.set(250); }, "hpfFrequency", 1.0 },
    // Back to the default, which the tree held before.
    { "high-pass 70 Hz", [](auto& r) { r.hpf.frequency.set(70); }, "hpfFrequency", 0.527046263 },
    { "slope 12", [](auto& r) { r.hpf.slope.set(12); }, "hpfSlope", 0.333333343 },
    { "low gain 3 dB", [](auto& r) { r.eq.lowGain.set(3); }, "eqLowGain", 0.625 },
    { "low gain 20 dB", [](auto& r) { r.eq.lowGain.set(20); }, "eqLowGain", 1.0 },
    { "de-esser 4000 Hz", [](auto& r) { r.deesser.frequency.set(4000); }, "deesserFrequency", 0.6666667 },
    { "de-esser attack 1 ms", [](auto& r) { r.deesser.attack.set(1); }, "deesserAttack", 0.5 },
    { "pan 0.75", [](auto& r) { r.pan.pan.set(0.75f); }, "channelPan", 0.75 },
    { "gate hold 0.2 s",
      [](auto& r)
      {
          auto p = r.fx.noiseGate.get();
          // 0.2 s is 200 ms, and log10(200 / 50) / 1.60206 = 0.3758.
          p.hold = 0.2f;
          r.fx.noiseGate.set(p);
      },
      "noiseGateHold", 0.3758, 1e-4 },
    { "gate range -84 dB",
      [](auto& r)
      {
          auto p = r.fx.noiseGate.get();
          // The record holds the range as a negative number; its size goes through the inverse, 1
          // - 0.84 * 0.84 = 0.2944.
          p.range = -84;
          r.fx.noiseGate.set(p);
      },
      "noiseGateRange", 1.0 - 0.84 * 0.84, 1e-6 },
    { "compressor threshold -30 dB",
      [](auto& r)
      {
          auto p = r.fx.compressor.get();
          p.threshold = -30;
          r.fx.compressor.set(p);
      },
      "compressorThreshold", 0.5 },
    { "exciter harmonics 80",
      [](auto& r)
      {
          auto p = r.fx.exciter.get();
          p.harmonics = 80;
          r.fx.exciter.set(p);
      },
      "sorvikLXMix", 0.8 },
};

} // namespace

TEST_P(LocaleRun, TheChannelBridgeShowsTreeValuesInTheRecordsUnits)
{
    OnChannel channel(tree);
    for (const auto& row : treeToRecord)
    {
        SCOPED_TRACE(juce::String(row.id) + " " + juce::String(row.treeValue));
        tree.consoleSets(SvIds::CHANNEL, 0, row.id, row.treeValue);
        // Read without pumping messages: a tree change must be in the record by the time
        // consoleSets returns.
        EXPECT_NEAR(row.field(channel.record), row.expected, row.tolerance);
    }
    pumpMessages(5);
    // Values that came from the tree must not be written back to it. The message text is evaluated
    // only on failure, when `writes` has a first element to name.
    EXPECT_TRUE(tree.writes.empty()) << tree.writes.size() << " echoes, the first of "
                                     << tree.writes.front().name.toString();
}

TEST_P(LocaleRun, TheChannelBridgeWritesRecordChangesNormalised)
{
    // The gate range starts fully open and the slope at 24 dB, so that -84 dB and 12 dB are changes.
    tree.node(SvIds::CHANNEL, 0).setProperty(SvIds::noiseGateRange, 0.0, nullptr).setProperty(SvIds::hpfSlope, 1.0, nullptr);
    OnChannel channel(tree);
    for (const auto& row : recordToTree)
    {
        SCOPED_TRACE(row.what);
        tree.writes.clear();
        row.change(channel.record);
        pumpMessages(5);
        const auto written = tree.writesOf(row.id);
        // Exactly one write, neither lost nor repeated. It is fatal because front() below needs an
        // element.
        ASSERT_EQ(written.size(), 1u);
        EXPECT_NEAR((double) written.front(), row.expected, row.tolerance);
    }
}

TEST_P(LocaleRun, TheGateRangeCurvesOfBothConsoleFamilies)
{
    tree.node(SvIds::CHANNEL, 0).setProperty(SvIds::noiseGateRange, 0.0, nullptr);
    OnChannel squared(tree, true);
    tree.consoleSets(SvIds::CHANNEL, 0, SvIds::noiseGateRange, 0.3);
    // 100 * (1 - 0.3)^2 = 49, negated; without the flag the same stored value gives -84 in the
    // table above.
    EXPECT_EQ(squared.record.fx.noiseGate.get().range, -49.0f);

    // Moves the record away from -49, so that setting it again below is a real change and causes a
    // write.
    tree.consoleSets(SvIds::CHANNEL, 0, SvIds::noiseGateRange, 0.0);
    tree.writes.clear();
    auto p = squared.record.fx.noiseGate.get();
    p.range = -49;
    squared.record.fx.noiseGate.set(p);
    pumpMessages(5);
    ASSERT_EQ(tree.writesOf(SvIds::noiseGateRange).size(), 1u);
    EXPECT_NEAR(squared.stored(SvIds::noiseGateRange), 0.3, 1e-6);
}

TEST_P(LocaleRun, LevelTextsAreWrittenAndReadInTheCLocale)
{
    using SvSyncTypes::Mix::LevelWithAnchorT;
    LevelWithAnchorT v;
    EXPECT_EQ(v.toText(), "-1|-1");
    v.level = 0.7f;
    v.anchor = 0.25f;
    // The separator stays a dot in the comma run, so both sides can read the text whatever their
    // locale.
    EXPECT_EQ(v.toText(), "0.7|0.25");
    v.level = 1234567.0f;
    v.anchor = 0.00001f;
    // Floats are written with six significant digits, so 1234567 comes back as 1234570.
    EXPECT_EQ(v.toText(), "1.23457e+06|1e-05");
    v.level = 0.5;
    v.anchor = juce::String("x");
    EXPECT_EQ(v.toText(), "0.5|x");
    // The text follows the type held: true is written as 1, an integer without a decimal point.
    v.level = true;
    v.anchor = (juce::int64) -42;
    EXPECT_EQ(v.toText(), "1|-42");

    // Without a `|` both parts fall back to -1, even when the text is a number. With one, a part
    // that is empty, not a number, not finite or too large for a float reads as 0, and anything
    // after a second `|` is ignored. The comma texts read as 0 in both runs, so the locale must
    // not reach the parser.
    const struct
    {
        const char* text;
        float level, anchor;
    } reads[] = {
        { "0.5|0.25", 0.5f, 0.25f }, { "0.5|", 0.5f, 0 },       { "0.5", -1, -1 },        { "|", 0, 0 },
        { " 0.125|abc", 0.125f, 0 }, { "2e-3|1|9", 0.002f, 1 }, { "0,5|0,25", 0, 0 },     { "nan|inf", 0, 0 },
        { "1e99|-7", 0, -7 },        { "+3|x4", 3, 0 },         { "", -1, -1 },
    };
    for (const auto& r : reads)
    {
        SCOPED_TRACE(r.text);
        const auto read = LevelWithAnchorT::fromText(r.text);
        // Fatal, because std::get throws when another alternative is held. Reading yields floats
        // whatever type was written.
        ASSERT_TRUE(std::holds_alternative<float>(read.level));
        ASSERT_TRUE(std::holds_alternative<float>(read.anchor));
        EXPECT_EQ(std::get<float>(read.level), r.level);
        EXPECT_EQ(std::get<float>(read.anchor), r.anchor);
    }
}
