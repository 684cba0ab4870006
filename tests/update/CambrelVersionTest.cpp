// Video console version texts read as the C library's atoi reads numbers, and refused where it
// would overflow.
#include "update/CambrelVersion.h"
#include "update/UpdateTables.h"

#include <gtest/gtest.h>

TEST(ParseVersion, ReadsThreeNumbersAndABuildAsAtoiDoes)
{
    struct Case
    {
        const char* text;
        bool parses;
        int major, minor, patch, build;
    };
    const std::vector<Case> cases {
        { "2.1.3", true, 2, 1, 3, 0 },       { "2.1.3.45", true, 2, 1, 3, 45 },
        { "1.300.0", true, 1, 44, 0, 0 },    { "1.2.3.4.5", true, 1, 2, 3, 4 },
        { "1..3", true, 1, 0, 3, 0 },        { " 7.-1.256", true, 7, 255, 0, 0 },
        { "1.1.00.836", true, 1, 1, 0, 836 }, { "3a.2b.1c.9z", true, 3, 2, 1, 9 },
        { "2.1", false, 9, 9, 9, 99 },       { "", false, 9, 9, 9, 99 },
        // A number past int in one of the four fields does not parse; in a fifth it is not read.
        { "1.2.4294967299", false, 9, 9, 9, 99 }, { "1.2.3.2147483648", false, 9, 9, 9, 99 },
        { "-2147483649.0.0", false, 9, 9, 9, 99 }, { "1.2.3.4.99999999999", true, 1, 2, 3, 4 },
        { "255.2147483647.-2147483648.2147483647", true, 255, 255, 0, 2147483647 },
    };
    for (const auto& c : cases)
    {
        std::uint8_t bytes[3] = { 9, 9, 9 };
        int build = 99;
        EXPECT_EQ(parseVersion(c.text, bytes, build), c.parses) << c.text;
        EXPECT_EQ((int) bytes[0], c.major) << c.text;
        EXPECT_EQ((int) bytes[1], c.minor) << c.text;
        EXPECT_EQ((int) bytes[2], c.patch) << c.text;
        EXPECT_EQ(build, c.build) << c.text;
    }
    const std::uint8_t v[3] = { 1, 0, 1 };
    EXPECT_EQ(packVersion(v), 0x10001);
}

TEST(IsVersionOlder, ComparesAgainstTheFloorWithTheBuildOnlyWhenTheTextHasOne)
{
    struct Case
    {
        const char* floor;
        const char* text;
        bool older;
    };
    const std::vector<Case> cases {
        { "1.1.00.836", "1.1.00.835", true },
        { "1.1.00.836", "1.1.00.836", false },
        { "1.1.00.836", "1.1.00.900", false },
        { "1.1.00.836", "1.1.0", false },      // no build number: equal versions are not older
        { "1.1.00.836", "1.1.0.0", false },    // nor with an explicit build 0
        { "1.1.00.836", "1.0.99.999", true },  // a lower patch wins over any build
        { "1.1.00.836", "1.2.0.1", false },
        { "1.1.00.836", "0.255.255", true },
        { "1.1.00.836", "1.1.256.1", true },   // patch 256 is 0: the build decides
        { "1.1.00.836", "1.1", false },        // does not parse
        { "1.1.00.836", "", false },
        { "1.1.00.836", "garbage", false },
        { "1.1", "0.0.1", false },             // a floor that does not parse makes nothing older
        { "1.1.0", "1.1.0.5", false },         // a floor without build: its build 0 is not greater
        { "1.2.0.5", "1.2.0.4", true },
    };
    const auto saved = minimumCambrelVersion;
    for (const auto& c : cases)
    {
        minimumCambrelVersion = c.floor;
        EXPECT_EQ(isVersionOlder(c.text), c.older) << c.text << " against " << c.floor;
    }
    minimumCambrelVersion = saved;
}
