// A device value's domain: what a page draws of a value within and outside it, what a gesture
// that starts from such a value writes, and what a domain says of itself.
#include "core/ValueDomain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace {

// The source and the reason text of a rule come back word for word in describe(), so rewording
// this one also changes the strings expected from gain and preset below.
constexpr DomainRule asSent { OutsideRule::keptAsSent, RuleSource::protocol, "kept as the device sent it" };
constexpr DomainRule keptOut { OutsideRule::keptOut, RuleSource::obviousFault, "a value outside addresses nothing" };

// Both ends belong to the range: 0 and 76 are held, -1 and 77 are not.
constexpr auto gain = Domain<int>::whole("gain", 0, 76, asSent);
constexpr auto share = Domain<float>::real("share", 0.0, 1.0, asSent);

// The fixed underlying type lets the tests cast codes such as 99 or -2 to Preset with a defined
// result. The enumerators name fewer codes than the set below holds, so 1 and 2 are held without
// having a name.
enum class Preset : int
{
    custom = -1,
    streaming = 0,
    gaming = 3
};
constexpr int presets[] { -1, 0, 1, 2, 3 };
constexpr auto preset = Domain<Preset>::listed("preset", presets, asSent);

constexpr std::int64_t i64max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t i64min = std::numeric_limits<std::int64_t>::min();

} // namespace

TEST(ValueDomain, WholeNumbersAreDrawnWithinTheirRangeAndAStepNeverGoesAgainstItsDirection)
{
    // An empty `written` means that the step must write nothing, which is different from writing
    // the value already there.
    struct Case
    {
        int from;
        int by;
        int drawn;
        std::optional<int> written;
    };
    // The rows at the limits of int show that a step starts from the drawn value, not the raw one:
    // the lowest int by +5 is first drawn as 0 and then gives 5, while adding 1 to the highest int
    // itself would overflow.
    const Case cases[] = {
        { 40, +1, 40, 41 },
        { 40, -1, 40, 39 },
        { 76, +1, 76, std::nullopt },           // at the top: + writes nothing
        { 0, -1, 0, std::nullopt },             // at the bottom: - writes nothing
        { 999, +1, 76, std::nullopt },          // above: + would lower it
        { 999, -1, 76, 75 },                    // above: - steps down from what is drawn
        { -1, +1, 0, 1 },                       // below: + steps up from what is drawn
        { -1, -1, 0, std::nullopt },            // below: - would raise it
        { std::numeric_limits<int>::max(), +1, 76, std::nullopt },
        { std::numeric_limits<int>::min(), -1, 0, std::nullopt },
        { std::numeric_limits<int>::min(), +5, 0, 5 },
        { 40, 0, 40, std::nullopt },            // no step, no write
        { 70, +10, 70, 76 },                    // a big step stops at the top
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.from << " by " << c.by);
        EXPECT_EQ(gain.drawn(c.from), c.drawn);
        EXPECT_EQ(gain.stepped(c.from, c.by), c.written);
        // holds() judges the value as it came, before any clamping, so 999 is not held although it
        // is drawn as 76. The bounds are repeated here and must follow those of gain.
        EXPECT_EQ(gain.holds(c.from), c.from >= 0 && c.from <= 76);
    }
    // The arithmetic of the step cannot overflow at 64 bits either.
    constexpr auto any = Domain<long long>::whole("bytes", i64min, i64max, asSent);
    // This range spans the whole type, so clamping the start leaves the sum exposed: at either end
    // the lack of room has to be found without computing a value past it.
    EXPECT_EQ(any.stepped(i64max, 1), std::nullopt);
    EXPECT_EQ(any.stepped(i64min, -1), std::nullopt);
    EXPECT_EQ(any.stepped(i64max, -1), i64max - 1);
}

TEST(ValueDomain, RealNumbersDrawNaNAtTheBottomAndStepLikeWholeNumbers)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(share.drawn(nan), 0.0f);
    EXPECT_EQ(share.drawn(inf), 1.0f);
    EXPECT_EQ(share.drawn(-inf), 0.0f);
    EXPECT_EQ(share.drawn(0.25f), 0.25f);
    EXPECT_FALSE(share.holds(nan));
    EXPECT_FALSE(share.holds(1.5f));
    EXPECT_TRUE(share.holds(1.0f));

    // 5 is drawn as 1, so stepping up could only lower it and writes nothing, while stepping down
    // gives 1 - 0.25 = 0.75. NaN starts from 0 in the same way, and a step that is itself NaN
    // writes nothing. The quarters are exact in binary, so plain equality is enough.
    EXPECT_EQ(share.stepped(5.0f, 0.25f), std::nullopt);
    EXPECT_EQ(share.stepped(5.0f, -0.25f), 0.75f);
    EXPECT_EQ(share.stepped(nan, 0.25f), 0.25f);
    EXPECT_EQ(share.stepped(nan, -0.25f), std::nullopt);
    EXPECT_EQ(share.stepped(0.5f, nan), std::nullopt);

    // A check of its own narrows the kind's: here, a share that names one of five steps.
    constexpr auto steps = share.checking([](const float& v) { return v * 4.0f == (float) (int) (v * 4.0f); });
    // 0.75 * 4 is 3, a whole number, but 0.7 * 4 is about 2.8 and is cut to 2. The last value, 2,
    // passes the added check (8 is whole) and is still refused, because the range of share keeps
    // applying.
    EXPECT_TRUE(steps.holds(0.75f));
    EXPECT_FALSE(steps.holds(0.7f));
    EXPECT_FALSE(steps.holds(2.0f));
}

TEST(ValueDomain, ACodeOutsideItsSetIsDrawnAsNoneOrAsTheCodeTheDomainNames)
{
    EXPECT_EQ(preset.drawnCode(Preset::gaming), Preset::gaming);
    EXPECT_EQ(preset.drawnCode(Preset::custom), Preset::custom);
    EXPECT_EQ(preset.drawnCode(static_cast<Preset>(99)), std::nullopt);
    EXPECT_EQ(preset.drawnCode(static_cast<Preset>(-2)), std::nullopt);
    EXPECT_FALSE(preset.holds(static_cast<Preset>(99)));

    // The call gives a new domain and leaves preset as it was, still drawing foreign codes as
    // none.
    constexpr auto asCustom = preset.drawingOutsideAs(Preset::custom);
    EXPECT_EQ(asCustom.drawnCode(static_cast<Preset>(99)), Preset::custom);
    EXPECT_EQ(asCustom.drawnCode(Preset::streaming), Preset::streaming);
    // Drawing it so does not take it into the set.
    EXPECT_FALSE(asCustom.holds(static_cast<Preset>(99)));

    constexpr auto range = Domain<int>::codeRange("mode", 0, 2, keptOut);
    EXPECT_TRUE(range.holds(2));
    EXPECT_FALSE(range.holds(3));
    EXPECT_EQ(range.drawnCode(3), std::nullopt);
    EXPECT_TRUE(range.keepsOut());
}

TEST(ValueDomain, ANarrowedDomainKeepsTheTighterEndOfEach)
{
    // The ends are chosen separately: the lower is the greater of 0 and -12, the upper the lesser
    // of 76 and 12. A value of 40, fine for gain, now lies above the range and steps down from 12
    // to 11.
    const auto line = gain.narrowed(-12, 12);
    EXPECT_EQ(line.least, 0);
    EXPECT_EQ(line.most, 12);
    EXPECT_EQ(line.drawn(40), 12);
    EXPECT_EQ(line.stepped(40, +1), std::nullopt);
    EXPECT_EQ(line.stepped(40, -1), 11);
    EXPECT_STREQ(line.name, "gain");
    EXPECT_EQ(share.narrowed(0.5f, 2.0f).drawn(0.0f), 0.5f);
}

TEST(ValueDomain, ADomainDescribesItselfAndSaysWhatIsWrongWithIt)
{
    EXPECT_EQ(gain.describe(), "gain: whole 0 to 76; kept as sent (protocol: kept as the device sent it)");
    EXPECT_EQ(preset.describe(), "preset: code -1, 0, 1, 2, 3; kept as sent (protocol: kept as the device sent it)");
    EXPECT_EQ(gain.fault(), "");
    EXPECT_EQ(preset.fault(), "");

    constexpr DomainRule noReason { OutsideRule::keptOut, RuleSource::protocol, "" };
    // Building a faulty domain succeeds; the trouble shows only when fault() is asked. Here the
    // least value, 5, is above the greatest, 4.
    const auto empty = Domain<int>::whole("empty", 5, 4, asSent);
    const auto unexplained = Domain<int>::whole("unexplained", 0, 4, noReason);
    const auto infinite = Domain<double>::real("infinite", 0.0, std::numeric_limits<double>::infinity(), asSent);
    // 7 is not among the listed codes, so a foreign code would be drawn as another foreign code.
    const auto drawnAsForeign = preset.drawingOutsideAs(static_cast<Preset>(7));
    EXPECT_EQ(empty.fault(), "its range is empty");
    EXPECT_EQ(unexplained.fault(), "its rule gives no reason");
    EXPECT_EQ(infinite.fault(), "its range is empty or not finite");
    EXPECT_EQ(drawnAsForeign.fault(), "it draws a code outside as one it does not hold");
}

TEST(ValueDomain, CompositeValuesBringTheirOwnCheckAndDrawnForm)
{
    struct Span
    {
        int total, used;
    };
    // The first function decides what holds() accepts, the second makes the form that drawn()
    // returns.
    constexpr auto span = Domain<Span>::composite(
        "span", asSent, [](const Span& s) { return s.total >= 0 && s.used >= 0 && s.used <= s.total; },
        [](const Span& s) {
            // The total is mended first because the used part is capped by it: { 10, 40 } becomes
            // { 10, 10 }, and { -5, 3 } becomes { 0, 0 }. Whatever comes in, the result passes the
            // check above.
            const int total = s.total < 0 ? 0 : s.total;
            return Span { total, s.used < 0 ? 0 : s.used > total ? total : s.used };
        });
    EXPECT_TRUE(span.holds({ 10, 4 }));
    EXPECT_FALSE(span.holds({ 10, 40 }));
    const auto drawn = span.drawn({ 10, 40 });
    EXPECT_EQ(drawn.total, 10);
    EXPECT_EQ(drawn.used, 10);
}
