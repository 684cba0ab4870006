// Every binding of the video console's remote control to what the console reports names the
// domain of the member it writes: the one the member list names for it, sound in itself, holding
// the member's first value (or declared to start outside), and set to work where values enter.
#include "videoconsole/model/CambrelDomains.h"
#include "videoconsole/remote/CambrelOscBindings.h"
#include "videoconsole/remote/CambrelOscRemoteControl.h"

#include "support/CapturingOscConnection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <iostream>
#include <set>

namespace {

namespace D = CambrelDomains;

bool startsOutsideOnPurpose(const ValueDomain* d)
{
    return std::find(std::begin(D::startingOutside), std::end(D::startingOutside), d) != std::end(D::startingOutside);
}

} // namespace

TEST(CambrelDomainWalk, EveryBindingOfTheRemoteControlNamesItsMembersDomain)
{
    const auto bindings = cambrelOscBindings();
    std::set<std::string> properties;
    int faults = 0;
    const auto fault = [&](const CambrelOscBinding& b, const std::string& what) {
        if (faults++ < 40)
            ADD_FAILURE() << "video console: " << (b.where.empty() ? "(a member the list does not name)" : b.where)
                          << (b.address.empty() ? "" : " (" + b.address + ")") << ": " << what;
    };
    for (const auto& b : bindings)
    {
        properties.insert(b.property);
        if (b.domain == nullptr)
        {
            fault(b, "no domain");
            continue;
        }
        const auto& d = *b.domain;
        if (b.where.empty())
            fault(b, "it writes no member of the record (" + d.describe() + ")");
        else if (b.listed == nullptr)
            fault(b, "the member list names no domain for it");
        else if (b.listed != b.domain)
            fault(b, "bound with " + d.describe() + ", but the member list names " + b.listed->describe());
        if (d.name != nullptr && b.property != d.name)
            fault(b, "the domain of " + std::string(d.name) + ", not of " + b.property);
        if (const auto wrong = d.fault(); ! wrong.empty())
            fault(b, "its domain is unsound: " + wrong + " (" + d.describe() + ")");
        if (! b.startsWithin && ! startsOutsideOnPurpose(b.domain))
            fault(b, "its first value lies outside its domain (" + d.describe() + ")");
    }
    std::cout << "video console: " << bindings.size() << " bindings walked, of " << properties.size() << " properties"
              << std::endl;
    EXPECT_GT(bindings.size(), 3000u) << "the walk found the remote control's bindings";
    // Each of the 27 sources' members is bound under its own address.
    const auto positions = std::count_if(bindings.begin(), bindings.end(), [](const CambrelOscBinding& b) {
        return b.property == "position" && b.address.rfind("/audioSource/", 0) == 0;
    });
    EXPECT_EQ(positions, CambrelInfo::numAudioSources);
}

// Where the console's reports enter, each domain's rule holds: a value kept as sent enters as it
// came, one kept out leaves the member as it was.
TEST(CambrelDomainWalk, TheReportsEnterByTheirDomainsRule)
{
    tessiv::test::CapturingOscConnection wire;
    CambrelOscRemoteControl remote { {}, &wire };
    const auto report = [&remote](const char* address, auto... args) {
        juce::OSCMessage m { juce::OSCAddressPattern(address) };
        (m.addArgument(juce::OSCArgument(args)), ...);
        return remote.OnOscMessage(m);
    };
    auto& wireless = remote.audioSources[3];

    // Kept as sent: the record holds what the console said; pages draw it through the domain.
    ASSERT_TRUE(report("/audioSource/3/level", 999));
    EXPECT_EQ(wireless.level.get(), 999);
    ASSERT_TRUE(report("/audioSource/3/position", 1000000));
    EXPECT_EQ(wireless.position.get(), 1000000);
    ASSERT_TRUE(report("/audioSource/3/wireless/battery_level", INT_MAX));
    EXPECT_EQ(wireless.wirelessBatteryLevel.get(), INT_MAX);
    ASSERT_TRUE(report("/audioSource/3/wireless/trimora", 7));
    EXPECT_EQ((int) wireless.wirelessTrimora.get(), 7);
    EXPECT_EQ(D::wirelessTrimora.drawnCode(wireless.wirelessTrimora.get()), WirelessDevice::TrimoraMode::off);
    ASSERT_TRUE(report("/videoIn/1/eng_a", juce::String("-1e30")));
    EXPECT_EQ(remote.videoSources[0].engA.get(), -1e30f);
    EXPECT_EQ(D::engA.drawn(remote.videoSources[0].engA.get()), 0.25f);
    ASSERT_TRUE(report("/device/buttons/4/colour", 9999));
    EXPECT_EQ(remote.panelButtons[4].colour.get(), 9999);

    // Kept out: the member keeps what it held.
    ASSERT_TRUE(report("/audioSource/3/mixSends/2/level", 1.5f));
    EXPECT_EQ(wireless.mixSends[2].level.get(), 0.0f);
    ASSERT_TRUE(report("/audioSource/3/mixSends/2/level", 0.5f));
    EXPECT_EQ(wireless.mixSends[2].level.get(), 0.5f);
    ASSERT_TRUE(report("/device/brightness/buttons", 1000));
    EXPECT_EQ(remote.brightness.get(), 0.0f);
    ASSERT_TRUE(report("/show/transition_time", juce::String("-400")));
    EXPECT_EQ(remote.transitionTime.get(), 100);
    ASSERT_TRUE(report("/show/logoPosition", 9));
    EXPECT_EQ(remote.logo.logoPosition.get(), CambrelInfo::LogoJustification::topLeft);

    EXPECT_TRUE(wire.lines().empty()) << "nothing the console reports goes back to it";
}
