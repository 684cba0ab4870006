// The hostile console cases without the values that take the page away by the pages' own rule
// (a lockout, the reset cover), for the walks that look at a page while a case holds.
#pragma once

#include "console/SyncValueTraits.h"

#include "support/HostileConsoles.h"

#include <algorithm>
#include <vector>

namespace tessiv::test::hostile {

// The properties the cases leave at rest where a hostile value takes the page away by its own
// rule: a console that asks for its own reset gets the reset cover, which only its "Done!" takes
// away; a console that records pads or imports a show gets its lockout, which also closes the
// channel configuration dialog. A new device on the console's USB host port closes the channel
// configuration's sub-pages (a processor's editor, the effects), which were of the device before.
// The walk would end there. The record state locks out only while it records (1) or pauses (2):
// every other value it is given, past its enumeration included, and the page must stay.
inline const std::vector<juce::Identifier> coveringTheWindow { "updateResetDeviceRequested", "recordState", "padRecordState",
                                                               "showControlImport", "showControlLockoutTessiv", "usbHostOnUsb2" };

inline bool coversByRule(const TreeEdit& e)
{
    if (std::find(coveringTheWindow.begin(), coveringTheWindow.end(), e.name) == coveringTheWindow.end())
        return false;
    if (e.name == juce::Identifier("recordState"))
    {
        const auto state = SyncValueTraits<int>::read(e.value);
        return state.has_value() && (*state == 1 || *state == 2);
    }
    return true;
}

inline std::vector<ConsoleCase> withoutCovers(std::vector<ConsoleCase> cases)
{
    for (auto& c : cases)
        c.edits.erase(std::remove_if(c.edits.begin(), c.edits.end(), coversByRule), c.edits.end());
    return cases;
}

} // namespace tessiv::test::hostile
