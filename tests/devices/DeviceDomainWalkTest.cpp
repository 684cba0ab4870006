// Every value the wireless systems' and the USB microphones' models read from their devices is
// bound with a domain of its family's table: the walk over each model the session builds
// (DeviceDomainBindings.h), which prints how many bindings of how many properties it walked.
#include "DeviceDomainBindings.h"

#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <map>

using namespace tessiv::test;

TEST(DeviceDomainWalk, EveryBindingOfTheWirelessAndUsbModelsNamesADomainOfItsFamilysTable)
{
    const auto families = deviceFamilies();
    ASSERT_EQ(families.size(), 2u);
    for (const auto& family : families)
    {
        SCOPED_TRACE(family.family);
        std::map<std::string, int> byProperty;
        for (const auto& b : family.bindings)
            ++byProperty[b.property];
        std::cout << family.family << ": " << family.bindings.size() << " bindings walked, of " << byProperty.size()
                  << " properties" << std::endl;
        EXPECT_FALSE(family.bindings.empty());
        for (const auto& fault : faultsOf(family))
            ADD_FAILURE() << fault;
        // A domain of the table that no binding names is one the family no longer reads.
        for (const auto* domain : family.table)
            if (std::none_of(family.bindings.begin(), family.bindings.end(),
                             [domain](const DeviceDomainBinding& b) { return b.domain == domain; }))
                ADD_FAILURE() << "the table declares " << domain->describe() << ", which no binding names";
    }
    pumpMessages();
}
