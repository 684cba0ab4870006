// Numbers at the start of outside texts: what atoi reads where it is defined, nothing (or the
// nearest int) past int.
#include "core/LeadingInt.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>

TEST(LeadingInt, ReadsWhatAtoiReadsAndNothingPastInt)
{
    // Within int, the C library is the reference.
    for (const char* text : { "12", " -7x", "+3", "\t\n\v\f\r42", "", "abc", "-", "+-1", "2147483647", "-2147483648",
                              "00000000000000000012", "1 2", "0x10", "3.9", "REC", " 0012.WAV" })
    {
        const auto read = leadingInt(text);
        ASSERT_TRUE(read.has_value()) << text;
        EXPECT_EQ(*read, std::atoi(text)) << text;
    }
    // Past int: nothing, or clamped to its range.
    struct Past
    {
        const char* text;
        int clamped;
    };
    for (const auto& [text, clamped] : { Past { "2147483648", INT_MAX }, Past { "-2147483649", INT_MIN },
                                         Past { "99999999999999999999999999", INT_MAX },
                                         Past { "-99999999999999999999999999", INT_MIN }, Past { " +4294967296x", INT_MAX } })
    {
        EXPECT_FALSE(leadingInt(text).has_value()) << text;
        bool past = false;
        EXPECT_EQ(clampedLeadingInt(text, &past), clamped) << text;
        EXPECT_TRUE(past) << text;
    }
}
