// Every binding of every device family of this program names its value's domain: the walk over
// each family's bindings (the families register beside their own tests, support/DomainWalk.h).
#include "support/DomainWalk.h"

#include <gtest/gtest.h>

#include <iostream>

TEST(DomainWalk, EveryBindingOfEveryFamilyNamesItsValuesDomain)
{
    const auto walks = tessiv::test::runDomainWalks();
    ASSERT_FALSE(walks.empty()) << "no family registered";
    for (const auto& walk : walks)
    {
        SCOPED_TRACE(walk.family());
        std::cout << walk.family() << ": " << walk.bindings() << " bindings walked, of " << walk.properties().size()
                  << " properties" << std::endl;
        EXPECT_GT(walk.bindings(), 0);
        for (const auto& fault : walk.faults())
            ADD_FAILURE() << fault;
    }
}
