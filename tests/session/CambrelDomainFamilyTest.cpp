// The video console's bindings join the domain walk of the program that holds the other families
// (support/DomainWalk.h), so that one test prints every family's count and their total: each
// binding of the remote control to a console report (videoconsole/remote/CambrelOscBindings.h),
// with the domain its member list names for it as the family's table. The video console's own
// walk (tests/videoconsole/CambrelDomainWalkTest.cpp) says which rule a binding breaks.
#include "videoconsole/model/CambrelDomains.h"
#include "videoconsole/remote/CambrelOscBindings.h"

#include "support/DomainWalk.h"

#include <algorithm>
#include <iterator>

namespace {

using tessiv::test::DomainFamily;
using tessiv::test::DomainWalk;

const DomainFamily videoConsole("video console", [](DomainWalk& walk) {
    const auto& outside = CambrelDomains::startingOutside;
    for (const auto& b : cambrelOscBindings())
    {
        const bool startsOutsideOnPurpose = std::find(std::begin(outside), std::end(outside), b.domain) != std::end(outside);
        walk.visit({ (b.where.empty() ? "(a member the list does not name)" : b.where)
                         + (b.address.empty() ? "" : " (" + b.address + ")"),
                     b.property, b.domain, b.startsWithin || startsOutsideOnPurpose,
                     ! b.where.empty() && b.listed != nullptr && b.listed == b.domain });
    }
});

} // namespace
