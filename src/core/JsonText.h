// A JSON text from outside (a file, a download, a device's message), measured before a parser
// sees it. Two kinds of text that are JSON, or close to it, crash the parsers we have:
//   - deep nesting: rapidjson (unless it parses iteratively; cereal's archives do not) and
//     JUCE's JSON go down one call per array or object, and JUCE's values are destroyed the same
//     way, so a text of a hundred thousand '[' overflows the stack;
//   - in rapidjson, directly or through cereal, a number whose size no double can hold, written
//     with hundreds of zeros before its first digit ("0.000…0005"): its full-precision
//     conversion misses that it is below every double and reads far outside its table of powers
//     of ten.
//   - in JUCE's JSON, a number whose digits before its point (or its exponent) make a whole
//     number beyond the largest int64, or whose exponent's digits make one beyond an int: it
//     gathers each in one integer of that size, and overflows (undefined; on this machine the
//     value wraps); and a '-' that white space and a digit do not follow: it takes the next
//     character for a digit whatever it is, the text's terminator too, and reads on past it.
// A reader measures the text with checkJsonText() and refuses it, as it refuses any damaged
// text, when it nests deeper than that text ever does or holds such a number; JUCE's JSON is
// called through parseJsonText() and jsonValueOfText(), which refuse deep texts and such numbers
// themselves.
// Every layer may use it.
#pragma once

#include <juce_core/juce_core.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

struct JsonTextMeasure
{
    int deepestNesting = 0; // arrays and objects, strings skipped
    bool numbersFitDoubles = true;
    bool numbersJuceReads = true; // each number's whole part within an int64, its exponent nine digits
};

namespace jsontext_detail {

// Whether the JSON number (or the run of number characters) at the start of `text` is of an order
// of magnitude that doubles have: from 1e-324 (the smallest double is about 4.9e-324) to below
// 1e309 (the largest is about 1.8e308; the parser refuses what lies between). A zero is measured
// by its last digit as written: "0.000" is fine, a zero with hundreds of digits after the point
// is not. Sets `length` to the characters it takes.
inline bool numberFitsDouble(std::string_view text, std::size_t& length)
{
    std::size_t i = 0;
    const auto digit = [&](std::size_t at) { return at < text.size() && text[at] >= '0' && text[at] <= '9'; };
    if (i < text.size() && text[i] == '-')
        ++i;
    // The digits before and after the point, the zeros before the first that is not one.
    long long wholeDigits = 0, leadingZeros = 0;
    bool nonZero = false;
    const auto take = [&] {
        if (text[i] != '0')
            nonZero = true;
        else if (! nonZero)
            ++leadingZeros;
        ++i;
    };
    while (digit(i))
        take(), ++wholeDigits;
    if (i < text.size() && text[i] == '.')
        for (++i; digit(i);)
            take();
    long long exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E'))
    {
        ++i;
        bool negative = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            negative = text[i++] == '-';
        constexpr long long far = 1000000; // well past either end of a double
        for (; digit(i); ++i)
            exponent = std::min(far, exponent * 10 + (text[i] - '0'));
        if (negative)
            exponent = -exponent;
    }
    length = std::max<std::size_t>(i, 1);
    if (wholeDigits == 0 && leadingZeros == 0 && ! nonZero)
        return true; // no digits: not a number at all
    // A zero counts as its last digit: the conversion keeps one digit of it, and with the point
    // hundreds of digits before that digit it misses the table as it does for any other number.
    if (! nonZero)
        --leadingZeros;
    // The value (for a zero, its last digit) lies in [10^(m-1), 10^m).
    const long long m = wholeDigits - leadingZeros + exponent;
    return m >= -323 && m <= 309;
}

// Whether JUCE's JSON parser reads the number (or run of number characters) at the start of
// `text` without overflowing or reading past it: a '-' is followed by a digit (after white space,
// which JUCE skips there), the digits up to its point or exponent make a whole number no larger
// than the largest int64, and its exponent's digits (zeros before the first other one aside) one
// of nine digits at most (JUCE adds the whole part's digits past its precision to it, in an int;
// no double needs more than three).
inline bool numberJuceReads(std::string_view text)
{
    std::size_t i = 0;
    const auto digit = [&](std::size_t at) { return at < text.size() && text[at] >= '0' && text[at] <= '9'; };
    if (i < text.size() && text[i] == '-')
    {
        for (++i; i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'));)
            ++i;
        if (! digit(i))
            return false;
    }
    std::uint64_t whole = 0;
    constexpr std::uint64_t largestWhole = 0x7FFFFFFFFFFFFFFFu;
    for (; digit(i); ++i)
    {
        const auto d = static_cast<std::uint64_t>(text[i] - '0');
        if (whole > (largestWhole - d) / 10)
            return false;
        whole = whole * 10 + d;
    }
    if (i < text.size() && text[i] == '.')
        for (++i; digit(i);)
            ++i;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E'))
    {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        long long exponent = 0;
        for (; digit(i); ++i)
        {
            exponent = exponent * 10 + (text[i] - '0');
            if (exponent > 999999999)
                return false;
        }
    }
    return true;
}

// What a byte outside a string starts.
enum Starts : unsigned char
{
    startsNothing,
    startsString,
    startsNesting,
    endsNesting,
    startsNumber
};

inline constexpr auto startsTable = [] {
    std::array<unsigned char, 256> t {};
    t['"'] = startsString;
    t['['] = t['{'] = startsNesting;
    t[']'] = t['}'] = endsNesting;
    t['-'] = startsNumber;
    for (int d = '0'; d <= '9'; ++d)
        t[d] = startsNumber;
    return t;
}();

// Past the string whose opening quote `from` points at: its closing quote is the first one after
// an even number of backslashes. (A file is mostly its strings: memchr finds their ends.)
inline const char* pastString(const char* from, const char* end)
{
    for (const char* q = from + 1;; ++q)
    {
        q = static_cast<const char*>(std::memchr(q, '"', static_cast<std::size_t>(end - q)));
        if (q == nullptr)
            return end;
        const char* b = q;
        while (b > from + 1 && b[-1] == '\\')
            --b;
        if ((q - b) % 2 == 0)
            return q + 1;
    }
}

} // namespace jsontext_detail

inline JsonTextMeasure checkJsonText(std::string_view text)
{
    using namespace jsontext_detail;
    JsonTextMeasure measure;
    int depth = 0;
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p < end)
    {
        switch (startsTable[static_cast<unsigned char>(*p)])
        {
            case startsString:
                p = pastString(p, end);
                break;
            case startsNesting:
                measure.deepestNesting = std::max(measure.deepestNesting, ++depth);
                ++p;
                break;
            case endsNesting:
                depth = std::max(0, depth - 1);
                ++p;
                break;
            case startsNumber:
            {
                std::size_t length = 0;
                const std::string_view number(p, static_cast<std::size_t>(end - p));
                if (! numberFitsDouble(number, length))
                    measure.numbersFitDoubles = false;
                if (! numberJuceReads(number))
                    measure.numbersJuceReads = false;
                p += length;
                break;
            }
            default:
                // Pretty-printed texts are mostly indentation: runs of spaces go eight at a time.
                for (++p; end - p >= 8; p += 8)
                {
                    std::uint64_t eight;
                    std::memcpy(&eight, p, 8);
                    if (eight != 0x2020202020202020u)
                        break;
                }
        }
    }
    return measure;
}

// Nesting that no text we read from outside comes near.
inline constexpr int maxOutsideJsonNesting = 64;

namespace jsontext_detail {

inline JsonTextMeasure measure(const juce::String& text)
{
    return checkJsonText(std::string_view(text.toRawUTF8(), text.getNumBytesAsUTF8()));
}

} // namespace jsontext_detail

// juce::JSON::parse (an object or an array) for a text from outside.
inline juce::Result parseJsonText(const juce::String& text, juce::var& result,
                                  int maxNesting = maxOutsideJsonNesting)
{
    const auto measure = jsontext_detail::measure(text);
    if (measure.deepestNesting > maxNesting)
    {
        result = juce::var();
        return juce::Result::fail("The text nests deeper than " + juce::String(maxNesting) + " levels.");
    }
    if (! measure.numbersJuceReads)
    {
        result = juce::var();
        return juce::Result::fail("The text holds a number too large to read.");
    }
    return juce::JSON::parse(text, result);
}

// juce::JSON::fromString (any value; nothing for a text that is not one) for a text from outside.
inline juce::var jsonValueOfText(const juce::String& text, int maxNesting = maxOutsideJsonNesting)
{
    const auto measure = jsontext_detail::measure(text);
    if (measure.deepestNesting > maxNesting || ! measure.numbersJuceReads)
        return {};
    return juce::JSON::fromString(text);
}
