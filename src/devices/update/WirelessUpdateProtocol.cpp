#include "devices/update/WirelessUpdateProtocol.h"

#include "transport/HidDevices.h"

bool readReport(std::uint8_t* buffer, std::uint8_t length, int deviceId, HidDevices& hidDevices, int timeoutMs,
                platform::Clock& clock)
{
    if (length == 0)
        return false;
    const auto start = clock.nowMs();
    for (;;)
    {
        buffer[0] = 0;
        if (hidDevices.Read(deviceId, buffer, length))
            return true;
        if (! hidDevices.GetDeviceInfo(deviceId).has_value())
            return false;

        const auto elapsed = clock.nowMs() - start;
        if (elapsed >= timeoutMs)
            return false;
        clock.waitForEvent((int) (timeoutMs - elapsed),
                           [&hidDevices, deviceId](int maxMs) { hidDevices.WaitForInput(deviceId, maxMs); });
    }
}
