// libFuzzer target: the discovery reply reader takes any datagram and either gives a record
// within its caps or nothing.
#include "videoconsole/discovery/DiscoveredDevice.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto d = DiscoveredDevice::parseReply(data, size);
    if (! d)
        return 0;
    if (d->name.trim().isEmpty() || d->name.length() > DiscoveredDevice::maxNameLength
        || ! DiscoveredDevice::isUsableSerial(d->serialNo) || d->swVersion.length() > DiscoveredDevice::maxVersionLength
        || d->updateMode.isEmpty() || d->updateMode.length() > DiscoveredDevice::maxUpdateModeLength || d->model < 0
        || d->model > 999 || d->address.isNotEmpty())
        std::abort();
    return 0;
}
