// What a test reads of the video console updater's manifest, without the updater's header: the
// updater is a component, and its header would bring the interface's headers into a test that
// needs none of them.
#pragma once

#include <juce_core/juce_core.h>

class CambrelFirmwareUpdater;

namespace tessiv::test {

// The version the updater holds for `channel` from the manifest's "full-version".
juce::String cambrelUpdaterVersion(CambrelFirmwareUpdater& updater, int channel);

} // namespace tessiv::test
