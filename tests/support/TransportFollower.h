// For a simulated device that a test looks at from the message thread: the transport hands the
// writes made there to each device's writer and does not wait for them, so a look at what the
// device received (its log, its table) first waits for what the transport was handed for it
// until then (HidDevices::WaitForWrites). A write a page made has then reached the device.
// Looks from other threads (the device's own answers, on the writer's thread) never wait.
#pragma once

#include "transport/HidDevices.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>

namespace tessiv::test {

class TransportFollower
{
public:
    // `transport` outlives the device; `deviceId` gives the HID id the device has now.
    void follow(HidDevices& transport, std::function<int()> deviceId)
    {
        id = std::move(deviceId);
        followed = &transport;
    }

    void settle() const
    {
        auto* transport = followed.load();
        if (transport != nullptr && juce::MessageManager::existsAndIsCurrentThread())
            transport->WaitForWrites(id());
    }

private:
    std::atomic<HidDevices*> followed { nullptr };
    std::function<int()> id;
};

} // namespace tessiv::test
