#include "devices/update/BravixFirmwareUpdater.h"

#include <juce_events/juce_events.h>

BravixFirmwareUpdater::BravixFirmwareUpdater(HidDevices& d, juce::TimeSliceThread& t, FirmwareDataOTA& source)
    : FirmwareUpdater(source), devices(d), thread(t)
{
}

void BravixFirmwareUpdater::StartUpdate() {}

void BravixFirmwareUpdater::Prepare(int) {}

void BravixFirmwareUpdater::ForceUpdate() {}

int BravixFirmwareUpdater::useTimeSlice()
{
    return -1;
}
