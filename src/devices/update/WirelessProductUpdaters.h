// The wireless systems' updaters: which products each serves, its archive and the names of its
// images in it. Archives come from the download service when it has one ready, else built in.
#pragma once

#include "devices/update/WirelessFirmwareUpdater.h"

#include <cstdint>
#include <vector>

// A system whose updater differs from the others only in data.
class WirelessSystemUpdater : public WirelessFirmwareUpdater
{
public:
    struct Product
    {
        // A copy of its own: an initializer_list's elements last only as long as the expression
        // that wrote them, not as long as the updater.
        std::vector<std::uint16_t> productIds;
        // The product whose built-in archive the system uses.
        std::uint16_t archiveProduct;
        juce::StringArray appTermsRx, appTermsTx;
        bool restartsFirst = false;
    };

    WirelessSystemUpdater(Product product, HidDevices& devices, juce::TimeSliceThread& thread,
                          FirmwareDataOTA& source, platform::Clock& clock);
    ~WirelessSystemUpdater() override;

    void Prepare(int deviceId) override;
    bool SupportsDevice(int deviceId) override;
    juce::StringArray AppImageTermsRx() override { return product.appTermsRx; }
    juce::StringArray AppImageTermsTx() override { return product.appTermsTx; }
    juce::ZipFile* ImageArchive() override { return archive.get(); }
    bool NeedsResetFromNormalMode() override { return product.restartsFirst; }

private:
    const Product product;
    std::unique_ptr<juce::ZipFile> archive;
};

class CinvarFirmwareUpdater final : public WirelessSystemUpdater
{
public:
    CinvarFirmwareUpdater(HidDevices& d, juce::TimeSliceThread& t, FirmwareDataOTA& s,
                          platform::Clock& c = platform::systemClock())
        : WirelessSystemUpdater({ { 110, 112 }, 110, { "cinvar_rx", "_ota" }, { "cinvar_tx", "_ota" }, true }, d, t,
                                s, c)
    {
    }
};

class TalvoFirmwareUpdater final : public WirelessSystemUpdater
{
public:
    TalvoFirmwareUpdater(HidDevices& d, juce::TimeSliceThread& t, FirmwareDataOTA& s,
                         platform::Clock& c = platform::systemClock())
        : WirelessSystemUpdater({ { 99 }, 99, {}, { "talvo_tx", "_ota" } }, d, t, s, c)
    {
    }
};

class KestoFirmwareUpdater final : public WirelessSystemUpdater
{
public:
    KestoFirmwareUpdater(HidDevices& d, juce::TimeSliceThread& t, FirmwareDataOTA& s,
                         platform::Clock& c = platform::systemClock())
        : WirelessSystemUpdater({ { 95, 97 }, 95, { "kesto_rx", "_ota" }, { "kesto_tx", "_ota" } }, d, t, s, c)
    {
    }
};

class DovraFirmwareUpdater final : public WirelessSystemUpdater
{
public:
    DovraFirmwareUpdater(HidDevices& d, juce::TimeSliceThread& t, FirmwareDataOTA& s,
                         platform::Clock& c = platform::systemClock())
        : WirelessSystemUpdater({ { 68, 70 }, 68, { "dovra_rx", "_ota" }, { "dovra_tx", "_ota" } }, d, t, s, c)
    {
    }
};

class SkarnFirmwareUpdater final : public WirelessSystemUpdater
{
public:
    SkarnFirmwareUpdater(HidDevices& d, juce::TimeSliceThread& t, FirmwareDataOTA& s,
                         platform::Clock& c = platform::systemClock())
        : WirelessSystemUpdater({ { 86, 88 }, 86, { "skarn_rx", "_ota" }, { "skarn_tx", "_ota" } }, d, t, s, c)
    {
    }
};

// The second-generation system: three archives (standard; the variant products 41 and 42; a
// bridge for firmware below 2, whose devices take a first pass from it and a second one from
// the standard archive), a loader and a main-processor phase except on the variant.
class LumoFirmwareUpdater final : public WirelessFirmwareUpdater
{
public:
    static constexpr const char* bridgeArchiveName = "Lumo bridge 1.93.zip";
    static constexpr std::size_t bridgeArchiveSize = 2507125;

    LumoFirmwareUpdater(HidDevices& devices, juce::TimeSliceThread& thread, FirmwareDataOTA& source,
                        platform::Clock& clock = platform::systemClock());
    ~LumoFirmwareUpdater() override;

    void StartUpdate() override;
    void Prepare(int deviceId) override;

    bool SupportsDevice(int deviceId) override;
    juce::StringArray RadioImageTermsRx() override;
    juce::StringArray RadioImageTermsTx() override;
    juce::StringArray AppImageTermsRx() override;
    juce::StringArray AppImageTermsTx() override;
    juce::StringArray MainImageTermsRx() override;
    juce::StringArray MainImageTermsTx() override;
    juce::ZipFile* ImageArchive() override;
    bool AsksStreamBeforeOffset() override { return ! variant && oldFirmware; }
    bool OffsetQueryWithArgument() override { return variant; }
    bool UsesBrevoStart() override { return ! variant; }
    bool PreparesRadio() override { return variant; }
    bool ShowsRestartWait() override { return variant; }
    bool NeedsSecondPass() override { return bridgePass && ! secondPassStarted; }
    void OnDeviceFound() override { ComputeFlags(); }
    void OnHexPhaseStart() override { bridgePass = oldFirmware && ! secondPassStarted; }
    void OnUpdateEnded(bool secondPassStarts) override;

    bool InBridgePass() const noexcept { return bridgePass; }

private:
    void ComputeFlags();
    bool UsesStandardRadio() const { return variant || (! bridgePass && recentFirmware); }
    bool UsesStandardMain() const { return recentFirmware && ! bridgePass; }

    std::unique_ptr<juce::ZipFile> standardArchive, variantArchive, bridgeArchive;
    bool bridgePass = false, secondPassStarted = false, variant = false, oldFirmware = false,
         recentFirmware = false;
};
