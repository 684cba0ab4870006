#include "devices/update/WirelessProductUpdaters.h"

#include "update/FirmwareDataOTA.h"
#include "update/FirmwareImages.h"

#include <algorithm>
#include <initializer_list>

namespace {

bool isLumoProductAmong(std::uint16_t productId, std::initializer_list<std::uint16_t> ids)
{
    return std::find(ids.begin(), ids.end(), productId) != ids.end();
}

bool isLumoProductAmong(std::uint16_t productId, const std::vector<std::uint16_t>& ids)
{
    return std::find(ids.begin(), ids.end(), productId) != ids.end();
}

int lumoVersionNumber(const HidVersion& v)
{
    return v.major * 65536 + v.minor * 256 + v.patch;
}

} // namespace

WirelessSystemUpdater::WirelessSystemUpdater(Product p, HidDevices& d, juce::TimeSliceThread& t,
                                             FirmwareDataOTA& s, platform::Clock& c)
    : WirelessFirmwareUpdater(d, t, s, c), product(std::move(p))
{
}

WirelessSystemUpdater::~WirelessSystemUpdater() = default;

bool WirelessSystemUpdater::SupportsDevice(int deviceId)
{
    const auto info = devices.GetDeviceInfo(deviceId);
    return info && isLumoProductAmong(info->productId, product.productIds);
}

void WirelessSystemUpdater::Prepare(int deviceId)
{
    WirelessFirmwareUpdater::Prepare(deviceId);
    archive.reset();
    archive = OpenArchive(devices.GetDeviceInfo(deviceId), FirmwareDataOTA::GetEmbeddedImage(product.archiveProduct, false));
    readyToStart();
}

LumoFirmwareUpdater::LumoFirmwareUpdater(HidDevices& d, juce::TimeSliceThread& t, FirmwareDataOTA& s,
                                         platform::Clock& c)
    : WirelessFirmwareUpdater(d, t, s, c)
{
}

LumoFirmwareUpdater::~LumoFirmwareUpdater()
{
    bridgeArchive.reset();
    variantArchive.reset();
    standardArchive.reset();
}

void LumoFirmwareUpdater::ComputeFlags()
{
    const auto info = devices.GetDeviceInfo(target.get());
    if (! info)
    {
        variant = oldFirmware = recentFirmware = false;
        return;
    }
    const auto p = info->productId;
    const bool second = isLumoProductAmong(p, { 30, 31, 45, 46 });
    variant = p == 41 || p == 42;
    oldFirmware = second && info->version.major < 2;
    recentFirmware = second && lumoVersionNumber(info->version) >= lumoVersionNumber({ 1, 9, 3 });
}

void LumoFirmwareUpdater::StartUpdate()
{
    bridgePass = false;
    secondPassStarted = false;
    ComputeFlags();
    WirelessFirmwareUpdater::StartUpdate();
}

void LumoFirmwareUpdater::Prepare(int deviceId)
{
    WirelessFirmwareUpdater::Prepare(deviceId);
    const auto info = devices.GetDeviceInfo(deviceId);
    const auto p = info ? info->productId : 0;
    if (p == 41 || p == 42)
        variantArchive = OpenArchive(info, FirmwareDataOTA::GetEmbeddedImage(41, false));
    else
    {
        if (isLumoProductAmong(p, { 30, 31, 45, 46 }) && info->version.major < 2)
        {
            const auto bytes = FirmwareImages::resource(bridgeArchiveName);
            bridgeArchive.reset();
            if (bytes.size() == bridgeArchiveSize)
                bridgeArchive = std::make_unique<juce::ZipFile>(
                    new juce::MemoryInputStream(bytes.data(), bytes.size(), false), true);
        }
        standardArchive = OpenArchive(info, FirmwareDataOTA::GetEmbeddedImage(30, false));
    }
    readyToStart();
}

bool LumoFirmwareUpdater::SupportsDevice(int deviceId)
{
    const auto info = devices.GetDeviceInfo(deviceId);
    return info && isLumoProductAmong(info->productId, { 30, 31, 41, 42, 45, 46 });
}

juce::StringArray LumoFirmwareUpdater::RadioImageTermsRx()
{
    return UsesStandardRadio() ? juce::StringArray { "lumo.5_nordic_rx" } : juce::StringArray { "nRF52Fp" };
}

juce::StringArray LumoFirmwareUpdater::RadioImageTermsTx()
{
    return UsesStandardRadio() ? juce::StringArray { "lumo.5_nordic_tx" } : juce::StringArray { "nRF52Pp" };
}

juce::StringArray LumoFirmwareUpdater::AppImageTermsRx()
{
    return variant ? juce::StringArray { "lumo5_rx", "_ota" } : juce::StringArray { "lumo_rx", "_ota" };
}

juce::StringArray LumoFirmwareUpdater::AppImageTermsTx()
{
    return variant ? juce::StringArray { "lumo5_tx", "_ota" } : juce::StringArray { "lumo_tx", "_ota" };
}

juce::StringArray LumoFirmwareUpdater::MainImageTermsRx()
{
    return UsesStandardMain() ? juce::StringArray { "SuvekRx" } : juce::StringArray { "MorviFp", "-no-nrf" };
}

juce::StringArray LumoFirmwareUpdater::MainImageTermsTx()
{
    return UsesStandardMain() ? juce::StringArray { "SuvekTx" } : juce::StringArray { "MorviPp", "-no-nrf" };
}

juce::ZipFile* LumoFirmwareUpdater::ImageArchive()
{
    if (variant)
        return variantArchive.get();
    return bridgePass ? bridgeArchive.get() : standardArchive.get();
}

void LumoFirmwareUpdater::OnUpdateEnded(bool secondPassStarts)
{
    secondPassStarted = secondPassStarts;
    if (! secondPassStarts)
        bridgePass = false;
}
