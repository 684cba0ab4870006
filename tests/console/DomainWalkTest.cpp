// Every binding of every device family of this program names its value's domain: the walk over
// each family's bindings (the families register beside their own tests, support/DomainWalk.h).
#include "support/DomainWalk.h"

#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

// Checks the domain walk from two sides. The first test runs the walks of the registered families
// and turns each fault they collected into a test failure, printing how much was covered. The
// second feeds one walk hand-made bindings and compares its fault list, so that a silent first
// test can be told from a walk that detects nothing.
TEST(DomainWalk, EveryBindingOfEveryFamilyNamesItsValuesDomain)
{
    const auto walks = tessiv::test::runDomainWalks();
    // With no walks the loop below would run zero times and the test would pass without checking a
    // binding.
    ASSERT_FALSE(walks.empty()) << "no family registered";
    int bindings = 0;
    std::size_t properties = 0;
    for (const auto& walk : walks)
    {
        bindings += walk.bindings();
        properties += walk.properties().size();
        SCOPED_TRACE(walk.family());
        std::cout << walk.family() << ": " << walk.bindings() << " bindings walked, of " << walk.properties().size()
                  << " properties" << std::endl;
        // A family that walked nothing has no faults to report either, so an empty walk must fail
        // by itself.
        EXPECT_GT(walk.bindings(), 0);
        for (const auto& fault : walk.faults())
            ADD_FAILURE() << fault;
    }
    std::cout << "in all, " << walks.size() << " families: " << bindings << " bindings walked, of " << properties
              << " properties" << std::endl;
}

// The walk fails on each binding that breaks a rule, naming it.
TEST(DomainWalk, NamesABindingWithoutADomainOrWithAnotherPropertysOrAnUnsoundOne)
{
    constexpr DomainRule rule { OutsideRule::keptAsSent, RuleSource::protocol, "as sent" };
    constexpr auto gain = Domain<int>::whole("gain", 0, 76, rule);
    // The lower bound 5 lies above the upper bound 4, so no value fits.
    constexpr auto empty = Domain<int>::whole("level", 5, 4, rule);
    tessiv::test::DomainWalk walk("a family");
    // The sound binding: it adds to the counts but to no fault.
    walk.visit({ "INPUT[0]/gain", "gain", &gain, true });
    walk.visit({ "INPUT[1]/gain", "gain", nullptr, true });
    walk.visit({ "INPUT[2]/trim", "trim", &gain, true });
    walk.visit({ "INPUT[3]/level", "level", &empty, true });
    walk.visit({ "INPUT[4]/gain", "gain", &gain, false });
    walk.visit({ "INPUT[5]/gain", "gain", &gain, true, false });
    EXPECT_EQ(walk.bindings(), 6);
    // Properties count once by name: six bindings share gain, trim and level.
    EXPECT_EQ(walk.properties().size(), 3u);
    // One fault per bad binding, in the order visited; the text must match exactly, the domain's
    // description included.
    const std::vector<std::string> expected {
        "a family: INPUT[1]/gain: no domain",
        "a family: INPUT[2]/trim: the domain of gain, not of trim",
        "a family: INPUT[3]/level: its domain is unsound: its range is empty (level: whole 5 to 4; kept as sent (protocol: as sent))",
        "a family: INPUT[4]/gain: its default lies outside its domain (gain: whole 0 to 76; kept as sent (protocol: as sent))",
        "a family: INPUT[5]/gain: its domain is not in its family's table (gain: whole 0 to 76; kept as sent (protocol: as sent))",
    };
    EXPECT_EQ(walk.faults(), expected);
}
