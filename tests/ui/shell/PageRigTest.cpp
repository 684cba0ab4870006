// The rig headless page tests are built on: a session entry filled by hand, the
// console's tree through the session's client both ways, the announcer fake, and a picture of
// the page that a failing test keeps where its failure says.
#include "console/SyncProperty.h"

#include "console/ConsoleDomains.h"
#include "support/PageRig.h"
#include "support/RunTool.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace tessiv::test;

namespace {

// Set in the run of this program that PageRig.AFailingTestKeepsItsSnapshotWhereTheFailureSays
// starts: that run fails on purpose.
constexpr const char* failOnPurposeVariable = "TESSIV_PAGE_RIG_FAIL_ON_PURPOSE";

} // namespace

TEST(PageRig, AnEntryFilledByHandIsTheOneTheSessionFinds)
{
    PageRig rig;
    const BaseSessionInfo::UID uid(BaseSessionInfo::Quillo, 7);
    auto& info = rig.Hold(3, uid, { 1, 4, 2 });
    info.name.set("Desk Interface");

    auto& found = rig.session->FindDevice(uid).info;
    EXPECT_EQ(&found, &info);
    EXPECT_EQ(found.name.get(), "Desk Interface");
    EXPECT_EQ(found.firmwareVersion.minor, 4);
    EXPECT_TRUE(found.connected.get());
}

TEST(PageRig, TheConsolesTreeReachesThePagesAndTheirWritesReachTheConsole)
{
    PageRig rig;
    rig.console.state.appendChild(juce::ValueTree("SYSTEM").setProperty("systemChannelSelected", 5, nullptr), nullptr);
    SyncProperty<int> selected(*rig.session->syncClient, { "SYSTEM" }, "systemChannelSelected",
                               ConsoleDomains::systemChannelSelected, 0);
    ASSERT_TRUE(rig.syncConsole());
    EXPECT_EQ(selected.get(), 5);

    selected.set(9);
    EXPECT_TRUE(pumpUntil([&] { return (int) rig.console.state.getChildWithName("SYSTEM")["systemChannelSelected"] == 9; }));

    rig.console.state.getChildWithName("SYSTEM").setProperty("systemChannelSelected", 2, nullptr);
    EXPECT_TRUE(pumpUntil([&] { return selected.get() == 2; }));
}

TEST(PageRig, AnnouncementsReachTheFake)
{
    PageRig rig;
    platform::announcer().announce("Pad On", platform::Announcer::Priority::high);
    ASSERT_EQ(rig.announcer->said.size(), 1u);
    EXPECT_EQ(rig.announcer->said[0].text, "Pad On");
    EXPECT_EQ(rig.announcer->said[0].priority, platform::Announcer::Priority::high);
}

// A passing test keeps no picture; a failing one keeps it under the name its failure gives.
TEST(PageRig, AFailingTestKeepsItsSnapshotWhereTheFailureSays)
{
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const auto name = juce::String(test->test_suite_name()) + "." + test->name();
    const auto failing = std::getenv(failOnPurposeVariable) != nullptr;
    const auto kept = FailureSnapshots::fileFor("red-page");

    {
        PageRig rig;
        juce::Component page;
        page.setSize(40, 30);
        const auto image = rig.snapshot(page, "red-page", juce::Colours::red);
        EXPECT_EQ(image.getPixelAt(20, 15), juce::Colours::red);
        if (failing)
            ADD_FAILURE() << "on purpose";
    }
    if (failing)
        return;
    EXPECT_FALSE(kept.exists()) << "kept by a passing test";

    // The same test again, in a run of its own that fails on purpose.
    int exitCode = 0;
    const auto output = runTool({ findTool("env"), juce::String(failOnPurposeVariable) + "=1",
                                  juce::File::getSpecialLocation(juce::File::currentExecutableFile).getFullPathName(),
                                  "--gtest_filter=" + name, "--gtest_color=no" },
                                &exitCode);
    EXPECT_NE(exitCode, 0) << output;
    EXPECT_TRUE(output.contains("on purpose")) << output;
    EXPECT_TRUE(output.contains("is kept in " + kept.getFullPathName())) << output;
    ASSERT_TRUE(kept.existsAsFile()) << output;
    const auto picture = juce::ImageFileFormat::loadFrom(kept);
    ASSERT_TRUE(picture.isValid());
    EXPECT_EQ(picture.getWidth(), 40);
    EXPECT_EQ(picture.getPixelAt(20, 15), juce::Colours::red);
    kept.deleteFile();
}
