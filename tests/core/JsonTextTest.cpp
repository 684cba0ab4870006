// JSON texts measured before the parser sees them: how deep they nest, and whether every number
// in them has a size a double can hold.
#include "core/JsonText.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

std::string zeroDigits(std::size_t n) { return std::string(n, '0'); }

} // namespace

TEST(JsonText, NumbersOutsideEveryDoubleAreFoundWhereverTheyAreWritten)
{
    struct Case
    {
        const char* what;
        std::string text;
        bool fits;
    };
    const Case cases[] {
        { "ordinary numbers", "{\"a\": [0, -1, 2.5, 1e3, -0.25E-2, 123456789012345678901234567890]}", true },
        { "zeros", "[0, -0, 0.0, 0e5, 0." + zeroDigits(300) + "]", true },
        // The conversion keeps the last digit of a zero, and misses the table as for any number.
        { "a zero with hundreds of digits after the point", "[0." + zeroDigits(400) + "]", false },
        { "a zero with an exponent far below every double", "[0e-999999999]", false },
        { "the largest double", "[1.7976931348623157e308]", true },
        { "just above the largest", "[1e309]", false },
        { "many digits, past the largest", "[1" + zeroDigits(309) + "]", false },
        { "the smallest double", "[4.9406564584124654e-324]", true },
        { "below the smallest", "[1e-325]", false },
        { "hundreds of zeros before the first digit", "{\"Level0\": 0." + zeroDigits(350) + "5}", false },
        { "zeros before the digit and an exponent that brings it back", "[0." + zeroDigits(350) + "5e340]", true },
        { "an exponent of many digits", "[1e-" + std::string(40, '9') + "]", false },
        { "numbers inside strings are text", "[\"0." + zeroDigits(350) + "5\", \"1e999\"]", true },
        { "an escaped quote does not end a string", "[\"\\\"1e999\"]", true },
        { "a cut-off number", "[-", true },
        { "words of the reader's own", "[NaN, -Infinity, Infinity]", true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(checkJsonText(c.text).numbersFitDoubles, c.fits);
    }
}

TEST(JsonText, NestingIsCountedOutsideStrings)
{
    struct Case
    {
        const char* what;
        std::string text;
        int deepest;
    };
    const Case cases[] {
        { "flat", "1", 0 },
        { "an object of arrays", "{\"a\": [1, [2]], \"b\": []}", 3 },
        { "brackets inside strings", "[\"[[[{{{\"]", 1 },
        { "an escaped quote inside a string", "[\"\\\"[[[\"]", 1 },
        { "more closing than opening", "]]]}[", 1 },
        { "a million opening", std::string(1000000, '['), 1000000 },
        { "a string never closed", "[\"[[[", 1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(checkJsonText(c.text).deepestNesting, c.deepest);
    }
}


// JUCE's parser, and the destruction of what it builds, go down a call per level: a hundred
// thousand levels ran out of stack. Texts deeper than the limit are refused before it runs.
TEST(JsonText, JucesParserIsHandedOnlyTextsWithinTheNesting)
{
    const auto deep = [](int levels) {
        return juce::String::repeatedString("[", levels) + juce::String::repeatedString("]", levels);
    };
    juce::var v;
    EXPECT_TRUE(parseJsonText(deep(maxOutsideJsonNesting), v).wasOk());
    EXPECT_TRUE(v.isArray());
    EXPECT_TRUE(jsonValueOfText(deep(maxOutsideJsonNesting)).isArray());
    for (const int levels : { maxOutsideJsonNesting + 1, 100000 })
    {
        SCOPED_TRACE(levels);
        v = 1;
        const auto parsed = parseJsonText(deep(levels), v);
        EXPECT_FALSE(parsed.wasOk());
        EXPECT_TRUE(parsed.getErrorMessage().contains("nests deeper"));
        EXPECT_TRUE(v.isVoid());
        EXPECT_TRUE(jsonValueOfText(deep(levels)).isVoid());
    }
    EXPECT_EQ((int) jsonValueOfText("[[7]]")[0][0], 7);
    EXPECT_TRUE(parseJsonText("{\"a\": [1, {\"b\": 2}]}", v).wasOk());
    EXPECT_EQ((int) v["a"][1]["b"], 2);
}

// JUCE's parser gathers a number's digits before its point or exponent in an int64 before it
// looks further, and its exponent's digits in an int, and overflowed (undefined behaviour) on a
// longer run of either: a manifest holding "9999999999999999999999" was read as whatever the wrap
// made of it. It takes the character after a '-' for a digit, whatever it is: at the text's end it
// stepped over the terminator and read on. Such a text is refused, and every number within those
// ends is still read as it is written.
TEST(JsonText, JucesParserIsHandedOnlyNumbersItReads)
{
    struct Case
    {
        const char* what;
        juce::String text;
        bool read;
    };
    const Case cases[] {
        { "the largest int64", "[9223372036854775807]", true },
        { "the smallest int64 but one", "[-9223372036854775807]", true },
        { "one past the largest", "[9223372036854775808]", false },
        { "twenty digits", "{\"size\": 99999999999999999999}", false },
        { "many digits before a point", "[12345678901234567890.5]", false },
        { "many digits before an exponent", "[12345678901234567890e-3]", false },
        { "many digits after the point", "[0.12345678901234567890123]", true },
        { "many zeros before the digits", "[0000000000000000000000000007]", true },
        { "a long number inside a string", "[\"99999999999999999999\"]", true },
        { "an exponent of nine digits", "[1e999999999]", true },
        { "an exponent of the largest int", "[1e2147483647]", false },
        { "zeros before the exponent's digits", "[1e-00000000000000000001]", true },
        { "an exponent past int", "{\"version\": 1e8888888888}", false },
        { "an exponent past int after a point", "[2.5E-2147483648]", false },
        // JUCE takes whatever follows a '-' for a digit, the text's terminator too.
        { "a '-' at the end", "[-", false },
        { "a '-' before a bracket", "[1, -]", false },
        { "a '-' before a letter", "{\"a\": -x}", false },
        { "a '-' and white space before its digits", "[- 5]", true },
        { "a '-' inside a string", "[\"-\"]", true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(checkJsonText(c.text.toStdString()).numbersJuceReads, c.read);
        juce::var v = 1;
        const auto parsed = parseJsonText(c.text, v);
        EXPECT_EQ(parsed.wasOk(), c.read);
        EXPECT_EQ(jsonValueOfText(c.text).isVoid(), ! c.read);
        if (! c.read)
        {
            EXPECT_TRUE(parsed.getErrorMessage().contains("too large"));
            EXPECT_TRUE(v.isVoid());
        }
    }
    juce::var v;
    ASSERT_TRUE(parseJsonText("[9223372036854775807, -9223372036854775807]", v).wasOk());
    EXPECT_EQ((juce::int64) v[0], std::numeric_limits<juce::int64>::max());
    EXPECT_EQ((juce::int64) v[1], -std::numeric_limits<juce::int64>::max());
}
