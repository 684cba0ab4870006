/*
 * Builds the tables of bad numbers, codes, texts and raw answers that tests feed to simulated
 * devices, and checks whether a text can stand on one line. Each table is built on first use and
 * handed out by const reference, so callers share one copy and may keep the reference. The byte
 * answers have one table per answer size, while the text check keeps no state.
 */
#include "support/HostileValues.h"

#include <limits>
#include <map>

namespace tessiv::test::hostile {

const std::vector<Named<double>>& numbers()
{
    // 2^31 and -2^31-1 are the first whole numbers outside int32 on either side, and a double
    // holds both exactly.
    static const std::vector<Named<double>> values {
        { "NaN", std::numeric_limits<double>::quiet_NaN() },
        { "+inf", std::numeric_limits<double>::infinity() },
        { "-inf", -std::numeric_limits<double>::infinity() },
        { "max double", std::numeric_limits<double>::max() },
        { "lowest double", std::numeric_limits<double>::lowest() },
        { "1e30", 1e30 },
        { "-1e30", -1e30 },
        { "2^31", 2147483648.0 },
        { "-2^31-1", -2147483649.0 },
        { "-1", -1.0 },
        { "1e9", 1e9 },
    };
    return values;
}

const std::vector<Named<std::int64_t>>& integers()
{
    static const std::vector<Named<std::int64_t>> values {
        { "-1", -1 },
        { "-2", -2 },
        { "int32 min", std::numeric_limits<std::int32_t>::min() },
        { "int32 max", std::numeric_limits<std::int32_t>::max() },
        { "999", 999 },
        { "7992", 7992 },
        { "100000", 100000 },
    };
    return values;
}

const std::vector<Named<juce::String>>& texts()
{
    static const std::vector<Named<juce::String>> values = []
    {
        juce::String tenKb;
        // The length is tested before each round, so the text ends on a whole line: rounds add 10
        // to 12 characters and the last one takes it from 10234 to 10246.
        for (int i = 0; tenKb.length() < 10240; ++i)
            tenKb << "Name\x01\x07\t" << i << "\r\n";
        return std::vector<Named<juce::String>> {
            { "empty", {} },
            { "10 kB with control characters", tenKb },
            { "line breaks", "first\nsecond\r\nthird" },
            { "escape and delete", juce::String("a\x1b[2Jb\x7f") },
            { "tabs", "\t\t\tx\t\t\t" },
            { "CJK", juce::String(juce::CharPointer_UTF8("\xe6\xbc\xa2\xe5\xad\x97\xe3\x81\x8b\xe3\x81\xaa")) },
            { "right to left", juce::String(juce::CharPointer_UTF8("\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d\xe2\x80\x8f")) },
            // An override that would draw the rest backwards, an isolate, a C1 line break and the
            // Unicode line separator.
            { "bidirectional and C1 controls",
              juce::String(juce::CharPointer_UTF8("photo\xe2\x80\xaegnp.exe\xc2\x85\xe2\x81\xa6x\xe2\x81\xa9\xe2\x80\xa8y")) },
        };
    }();
    return values;
}

const std::vector<Named<std::vector<std::uint8_t>>>& answers(std::size_t usualSize)
{
    // One table per size asked for; the tests ask for few sizes.
    static std::map<std::size_t, std::vector<Named<std::vector<std::uint8_t>>>> tables;
    // The first use of a size inserts an empty table, which the test below takes as not yet built.
    // Adding another size to a std::map leaves references returned earlier valid.
    auto& table = tables[usualSize];
    if (table.empty())
    {
        table.push_back({ "empty", {} });
        table.push_back({ "one byte", { 0x01 } });
        // Size 0 is handled apart because 0 - 1 would wrap to a huge unsigned count.
        table.push_back({ "short by one", std::vector<std::uint8_t>(usualSize > 0 ? usualSize - 1 : 0, 0x01) });
        table.push_back({ "all 0xff", std::vector<std::uint8_t>(usualSize, 0xff) });
        table.push_back({ "all zeros", std::vector<std::uint8_t>(usualSize, 0x00) });
        std::vector<std::uint8_t> lying(usualSize, 0x20);
        // With two bytes or fewer there is no index 2, so the row stays all 0x20.
        if (lying.size() > 2)
            lying[1] = lying[2] = 0xff; // a length field, where there is one, says far more than came
        table.push_back({ "lying length", lying });
    }
    return table;
}

bool isOneLine(const juce::String& text)
{
    // Steps by whole characters, not bytes. A tab fails as a line break does; empty text passes,
    // and so does the "right to left" row, whose closing U+200F lies below 0x2028.
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;
        if (c < 0x20 || (c >= 0x7f && c < 0xa0) || c == 0x2028 || c == 0x2029 || (c >= 0x202a && c <= 0x202e)
            || (c >= 0x2066 && c <= 0x2069))
            return false;
    }
    return true;
}

} // namespace tessiv::test::hostile
