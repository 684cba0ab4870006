#include "ui/shell/DevicePresentation.h"

#include "session/Session.h"
#include "session/TessivSession.h"
#include "transport/HidDevices.h"
#include "transport/UsbDetector.h"
#include "ui/kit/Artwork.h"
#include "core/DeviceText.h"
#include "ui/kit/ProductPictures.h"
#include "videoconsole/discovery/CambrelDevices.h"

#include <algorithm>
#include <array>

namespace {

using UID = BaseSessionInfo::UID;
using Type = BaseSessionInfo::Type;

constexpr const char* unknownDevicePicture = unknownDevicePictureName;

bool containsId(const std::vector<int>& ids, int id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

bool listsId(const std::vector<UID>& uids, std::uint32_t id)
{
    return std::any_of(uids.begin(), uids.end(), [id](const UID& u) { return u.id == id; });
}

} // namespace

juce::String deviceRoleLetter(std::uint32_t type)
{
    switch (type)
    {
        case 6: case 8: case 11: case 12: case 14: case 18:
            return "TX";
        case 5: case 7: case 10: case 13: case 17:
            return "RX";
        default:
            return {};
    }
}

std::unique_ptr<juce::Drawable> deviceImage(UID uid, HidDevices& hidDevices)
{
    const char* picture = nullptr;
    if (uid.type >= 1 && uid.type <= 29 && ! BaseSessionInfo::isTxThru(uid.type))
        picture = devicePictureOfType(uid.type);
    else
    {
        const auto info = hidDevices.GetDeviceInfo((int) uid.id);
        if (! info.has_value())
            return nullptr;
        // Ids below 8 wrap round to large numbers here, like those above 122.
        const auto index = (std::uint16_t) (info->productId - 8);
        picture = index <= 114 ? devicePictureOfProduct(info->productId) : unknownDevicePicture;
    }
    return createArtworkDrawable(picture != nullptr ? picture : unknownDevicePicture);
}

juce::String deviceDefaultName(const juce::String& name, std::uint32_t type)
{
    if (name.isNotEmpty())
        return name;
    switch (type)
    {
        case 5: case 6:   return "Lumo";
        case 7: case 8:   return "Dovra";
        case 10: case 11: return "Skarn";
        case 12: case 13: return "Pirra";
        case 14:          return "Talvo";
        case 15: case 16: return "Fennik";
        // The filmmaker kit's name as the pages show it (its code name is Cinvar).
        case 17: case 18: return "Linvar";
        case 29:          return "Cambrel";
        default:          return {};
    }
}

juce::String deviceShownName(const juce::String& name, std::uint32_t type)
{
    return oneLineText(deviceDefaultName(name, type));
}

std::vector<UID> buildDeviceList(TessivSession& session, HidDevices& hidDevices, Usb::DeviceDetector& usbDetector)
{
    const auto hidIds = hidDevices.GetDeviceIds();
    const auto& restarting = session.pendingRefreshIds;

    // 1. The session's devices that are there (or restarting), but no relayed transmitters.
    std::vector<UID> kept;
    for (const auto& device : session.devices)
    {
        if (! device.info.connected.get())
            continue;
        const auto uid = device.info.uid;
        if (BaseSessionInfo::isTxThru(uid.type))
            continue;
        if (uid.type != Type::Cambrel && ! containsId(hidIds, (int) uid.id) && ! containsId(restarting, (int) uid.id))
            continue;
        kept.push_back(uid);
    }

    // 2. HID devices the session does not hold.
    std::vector<int> hidOnly;
    for (const int id : hidIds)
        if (! listsId(kept, (std::uint32_t) id))
            hidOnly.push_back(id);

    // 3. The serial numbers of the consoles found on the network.
    std::vector<int> discovered;
    juce::StringArray consoleSerials;
    if (auto* discovery = session.cambrelDevices.get())
    {
        discovered = discovery->GetDeviceIds();
        for (const int key : discovered)
            if (const auto info = discovery->GetDeviceInfo(key))
                consoleSerials.add(info->serialNo);
    }

    // 4. Consoles attached over USB and not found on the network, one per serial number.
    std::vector<UID> list;
    juce::StringArray usbSerials;
    for (const auto& device : usbDetector.getDetector().getDevices())
    {
        if (! usbDetector.matches(device))
            continue;
        // A console without a serial number names no USB console: it hides none of them.
        const bool onNetwork = std::any_of(consoleSerials.begin(), consoleSerials.end(), [&](const juce::String& s) {
            return s.isNotEmpty() && device.serialNumber.startsWithIgnoreCase(s);
        });
        if (onNetwork || usbSerials.contains(device.serialNumber, true))
            continue;
        list.push_back(BaseSessionInfo::usbVideoConsole);
        usbSerials.add(device.serialNumber);
    }

    // 5. Discovered consoles the session does not hold.
    discovered.erase(std::remove_if(discovered.begin(), discovered.end(),
                                    [&](int key) { return listsId(kept, (std::uint32_t) key); }),
                     discovered.end());

    // 6. The HID-only devices, typed by product; one audio or streaming console is enough.
    const bool keptConsole = std::any_of(kept.begin(), kept.end(), [](const UID& u) { return BaseSessionInfo::isConsole(u.type); });
    for (const int id : hidOnly)
    {
        const auto info = hidDevices.GetDeviceInfo(id);
        if (! info.has_value())
            continue;
        const auto type = BaseSessionInfo::typeOfProductId(info->productId);
        if (keptConsole && BaseSessionInfo::isConsole(type))
            continue;
        list.push_back(UID::of(type, id));
    }

    // 7. The discovered consoles, if they are still known.
    if (auto* discovery = session.cambrelDevices.get())
        for (const int key : discovered)
            if (discovery->GetDeviceInfo(key).has_value())
                list.push_back(UID::of(Type::Cambrel, key));

    // 8. The session's own.
    list.insert(list.end(), kept.begin(), kept.end());
    return list;
}
