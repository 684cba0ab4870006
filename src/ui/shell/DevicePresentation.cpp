#include "ui/shell/DevicePresentation.h"

#include "session/Session.h"
#include "session/TessivSession.h"
#include "transport/HidDevices.h"
#include "transport/UsbDetector.h"
#include "ui/kit/Artwork.h"
#include "videoconsole/discovery/CambrelDevices.h"

#include <algorithm>
#include <array>

namespace {

using UID = BaseSessionInfo::UID;
using Type = BaseSessionInfo::Type;

constexpr const char* unknownDevicePicture = "device-unknown.svg";

// By type code, 0 to 29; null where a type has no picture of its own.
constexpr std::array<const char*, 30> picturesByType {
    nullptr,                         // 0
    "device-console-large.png",      // 1
    "device-console-compact.svg",    // 2
    "device-streaming-console.svg",  // 3
    "device-storage.png",            // 4
    "device-lumo-rx.svg",            // 5
    "device-lumo-tx.svg",            // 6
    "device-dovra-rx.svg",           // 7
    "device-dovra-tx.svg",           // 8
    "device-skarn-case.svg",         // 9
    "device-skarn-rx.svg",           // 10
    "device-skarn-tx.svg",           // 11
    "device-pirra-tx.svg",           // 12
    "device-pirra-rx.svg",           // 13
    "device-talvo.png",              // 14
    "device-fennik-rx.png",          // 15
    "device-fennik-tx.png",          // 16
    "device-cinvar-rx.png",          // 17
    "device-cinvar-tx.png",          // 18
    nullptr,                         // 19
    nullptr,                         // 20
    "device-quillo.svg",             // 21
    "device-optrel.svg",             // 22
    "device-jinto.png",              // 23
    "device-orvin.png",              // 24
    "device-kovra.png",              // 25
    "device-hobra.png",              // 26
    "device-casko.svg",              // 27
    "device-feldo.svg",              // 28
    "device-cambrel.svg",            // 29
};

// Product ids 8 to 122: the products that show a type's picture, and the older products that
// have pictures of their own. Not the session's product table: some products the session types
// (29, 91, 123) show the default picture.
struct ProductPicture
{
    std::uint16_t productId;
    std::int32_t type;       // a type's picture, or
    const char* picture;     // a picture of the product's own
};

constexpr ProductPicture productPictures[] = {
    { 8, 0, "device-legacy-stand.svg" },  { 9, 0, "device-legacy-stand.svg" },
    { 10, 0, "device-legacy-desk.svg" },  { 11, 0, "device-legacy-desk.svg" },
    { 21, 0, "device-legacy-pack.png" },  { 22, 0, "device-legacy-pack.png" },
    { 26, 0, "device-legacy-stick.svg" }, { 27, 0, "device-legacy-stick.svg" },
    { 28, Type::Optrel, nullptr },
    { 30, Type::LumoTx, nullptr },        { 41, Type::LumoTx, nullptr },      { 45, Type::LumoTx, nullptr },
    { 31, Type::LumoRx, nullptr },        { 42, Type::LumoRx, nullptr },      { 46, Type::LumoRx, nullptr },
    { 35, Type::Quillo, nullptr },
    { 48, Type::Bravix, nullptr },        { 55, Type::Bravix, nullptr },      { 114, Type::Bravix, nullptr },
    { 120, Type::Bravix, nullptr },
    { 51, Type::Jinto, nullptr },         { 52, Type::Jinto, nullptr },
    { 53, Type::Orvin, nullptr },         { 54, Type::Orvin, nullptr },
    { 56, Type::Vocalo, nullptr },        { 85, Type::Vocalo, nullptr },
    { 58, Type::Kovra, nullptr },         { 59, Type::Kovra, nullptr },
    { 62, Type::Hobra, nullptr },         { 63, Type::Hobra, nullptr },
    { 68, Type::DovraTx, nullptr },       { 70, Type::DovraRx, nullptr },
    { 74, Type::Casko, nullptr },         { 75, Type::Casko, nullptr },
    { 76, Type::FeldoFifthGen, nullptr }, { 77, Type::FeldoFifthGen, nullptr }, { 84, Type::FeldoFifthGen, nullptr },
    { 79, Type::Tamlo, nullptr },         { 80, Type::Tamlo, nullptr },       { 115, Type::Tamlo, nullptr },
    { 121, Type::Tamlo, nullptr },
    { 86, Type::SkarnTx, nullptr },       { 88, Type::SkarnRx, nullptr },
    { 90, Type::SkarnChargeCase, nullptr }, { 122, Type::SkarnChargeCase, nullptr },
    { 95, Type::KestoTx, nullptr },       { 97, Type::KestoRx, nullptr },
    { 99, Type::Talvo, nullptr },
    { 101, 0, "device-unmodelled.png" },  { 103, 0, "device-unmodelled.png" },
    { 105, Type::FennikTx, nullptr },     { 106, Type::FennikRx, nullptr },
    { 110, Type::CinvarTx, nullptr },     { 112, Type::CinvarRx, nullptr },
};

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

const char* devicePictureOfType(std::int32_t type)
{
    return type >= 0 && type < (std::int32_t) picturesByType.size() ? picturesByType[(std::size_t) type] : nullptr;
}

const char* devicePictureOfProduct(std::uint16_t productId)
{
    for (const auto& p : productPictures)
        if (p.productId == productId)
            return p.picture != nullptr ? p.picture : devicePictureOfType(p.type);
    return unknownDevicePicture;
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
