#include "session/FirmwareStateChecks.h"

#include "transport/HidDevices.h"

bool deviceRequiresFirmwareUpdate(int hidId, HidDevices& hidDevices)
{
    const auto info = hidDevices.GetDeviceInfo(hidId);
    if (! info)
        return false;
    for (const auto& known : knownHidDevices())
        if (known.vendorId == info->vendorId && known.bootloaderProductId == info->productId)
            return true;
    return false;
}

bool isNewerFirmwareAvailable(int hidId, HidDevices& hidDevices, std::uint32_t version)
{
    const auto info = hidDevices.GetDeviceInfo(hidId);
    if (! info || version == 0)
        return false;
    const auto offered = ((version & 0xFFu) << 16) | (version & 0xFF00u) | ((version >> 16) & 0xFFu);
    const auto own = ((std::uint32_t) info->version.major << 16) | ((std::uint32_t) info->version.minor << 8)
                     | info->version.patch;
    return own < offered;
}
