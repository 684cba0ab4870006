// The wireless systems' and the USB microphones' tables declare only what their models read: the
// domain walk (DomainWalkTest.cpp) finds every binding's domain in its family's table, and here
// every domain of the tables is named by a binding of the models the session builds.
#include "DeviceDomainBindings.h"

#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace tessiv::test;

TEST(DeviceDomainWalk, EveryDomainOfTheWirelessAndUsbTablesIsNamedByABinding)
{
    const auto families = deviceFamilies();
    ASSERT_EQ(families.size(), 2u);
    for (const auto& family : families)
    {
        SCOPED_TRACE(family.family);
        EXPECT_FALSE(family.bindings.empty());
        // A domain of the table that no binding names is one the family no longer reads.
        for (const auto* domain : family.table)
            if (std::none_of(family.bindings.begin(), family.bindings.end(),
                             [domain](const DeviceDomainBinding& b) { return b.domain == domain; }))
                ADD_FAILURE() << "the table declares " << domain->describe() << ", which no binding names";
    }
    pumpMessages();
}
