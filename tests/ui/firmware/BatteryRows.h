// The firmware window's battery rows brought to their reading, for the window's tests.
#pragma once

#include "ui/firmware/FirmwareUpdateComponent.h"
#include "ui/firmware/FirmwareUpdateItems.h"

#include "support/MessageLoop.h"

namespace tessiv::test {

// Starts every battery row's reading (its 1500 ms wait already passed on the window's clock)
// and pumps until no row is still checking; false when one still is after the pump's limit.
inline bool readBatteryRows(FirmwareUpdateComponent& ui)
{
    for (const auto& r : ui.Rows())
        if (auto* b = dynamic_cast<FirmwareUpdateComponent::ItemWithBattery*>(r.get()))
            b->timerCallback();
    return pumpUntil([&ui] {
        for (const auto& r : ui.Rows())
            if (r->batteryState == FirmwareUpdateComponent::Item::BatteryState::Checking)
                return false;
        return true;
    });
}

} // namespace tessiv::test
