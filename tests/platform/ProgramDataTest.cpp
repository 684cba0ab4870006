#include "platform/ProgramData.h"

#include "support/AudioFixtures.h"

#include <gtest/gtest.h>

using namespace tessiv::test;

// The share folder beside the build's program, or beside the program's bin folder when
// installed; only one that holds the program's fonts counts.
TEST(ProgramData, TheShareFolderBesideTheProgramOrItsBinFolder)
{
    TemporaryFolder folder;
    const auto made = [&](const char* path) {
        const auto f = folder / path;
        f.createDirectory();
        return f;
    };
    made("build/share/fonts/tessiv");
    made("opt/bin");
    made("opt/share/fonts/tessiv");
    made("bare/bin");
    made("bare/share/icons");

    struct Case
    {
        const char* program;
        const char* data; // empty: none
    };
    const Case cases[] = {
        { "build/Tessiv", "build/share" },
        { "opt/bin/Tessiv", "opt/share" },
        { "bare/bin/Tessiv", "" }, // a share folder without the fonts
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::programDataFolderOf(folder / c.program),
                  *c.data == 0 ? juce::File() : folder / c.data)
            << c.program;
}
