// The announcer seam: widgets announce through the one installed, else JUCE's call.
#include "platform/Announcer.h"

#include <gtest/gtest.h>

TEST(Announcer, WidgetsReachTheInstalledAnnouncerUntilItIsRemoved)
{
    auto fake = std::make_shared<platform::FakeAnnouncer>();
    {
        platform::ScopedAnnouncer scope(fake);
        EXPECT_EQ(&platform::announcer(), fake.get());
        platform::announcer().announce("-30dB", platform::Announcer::Priority::medium);
        platform::announcer().announce("Muted", platform::Announcer::Priority::high);
    }
    ASSERT_EQ(fake->said.size(), 2u);
    EXPECT_EQ(fake->said[0].text, "-30dB");
    EXPECT_EQ(fake->said[0].priority, platform::Announcer::Priority::medium);
    EXPECT_EQ(fake->said[1].priority, platform::Announcer::Priority::high);

    // Without one, JUCE's call takes the announcements (on Linux it drops them).
    EXPECT_NE(&platform::announcer(), fake.get());
    platform::announcer().announce("ignored", platform::Announcer::Priority::low);
    EXPECT_EQ(fake->said.size(), 2u);
}
