/*
 * Returns a copy of the entry that `channel` indexes in the updater's own `versions`.
 */
#include "support/CambrelUpdaterVersions.h"

#include "videoconsole/update/CambrelFirmwareUpdater.h"

namespace tessiv::test {

juce::String cambrelUpdaterVersion(CambrelFirmwareUpdater& updater, int channel)
{
    return updater.versions[channel];
}

} // namespace tessiv::test
