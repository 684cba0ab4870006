// The firmware download service: which firmware is current for each of the maker's products,
// and the download of a product's firmware archive.
//
// It reads the three update manifests start-up fetched (devices, console, compact console) and
// answers the available version of a product from them, or from the firmware built into the
// application when that is newer or the product is not taken from the manifests. When a device
// updater prepares a device, the service either answers at once (`readyWithoutDownload`, for
// built-in firmware) or downloads the archive's MD5 file and then the archive into its private
// folder on its thread "Firmware File Downloader" (`downloadStarted`, later `downloadFinished`),
// checks the archive's digest while it arrives, and hands the checked open file out once
// through `GetFirmwareStream`, to the product it was prepared for. A new preparation or a failed
// job drops an archive nobody took.
//
// Downloads use https on every hop with certificates verified, within time and size limits; a
// download is complete when it ends without error with the answer 200, whether or not its length
// was announced. Each phase of the job (MD5 file, archive, check) has `phaseLimitMs` on the
// clock. Files in the private folder are created exclusively and never reached through a link;
// a cached archive that matches a fresh MD5 file is used without downloading it again. An
// address a manifest names is fetched only from the update service's own host and port
// (`UpdateServer::DownloadAddress`); any other fails the job before anything is asked.
#pragma once

#include "core/Property_Base.h"
#include "platform/Clock.h"
#include "platform/HttpClient.h"
#include "transport/HidDevices.h"
#include "update/FirmwareManifests.h"
#include "update/FirmwareVersion.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

class ArchiveDownload;

class FirmwareDataOTA : public juce::TimeSliceClient
{
public:
    struct Options
    {
        // Does the downloads; none are made without one.
        std::shared_ptr<platform::HttpClient> http;
        // Limits of the archive download and of the MD5 file's; the extra certificate
        // authorities of both.
        platform::HttpOptions archive { 10000, 180000, {}, 256 * 1024 * 1024, 60000 };
        platform::HttpOptions digest { 10000, 60000, {}, 4096, 60000 };
        // The update service's base address: manifests' addresses elsewhere are refused.
        juce::String service;
        // The private folder of the archives; empty: the user's cache folder + QUOR/Tessiv/firmware.
        juce::File folder;
        // Times the phases; the steady clock when null.
        platform::Clock* clock = nullptr;
        int stepMs = 500;
        int phaseLimitMs = 180000;
    };

    FirmwareDataOTA(bool useManifests, juce::String devicesManifest, juce::String consoleManifest,
                    juce::String compactConsoleManifest, Options options);
    FirmwareDataOTA(bool useManifests, juce::String devicesManifest, juce::String consoleManifest,
                    juce::String compactConsoleManifest);
    ~FirmwareDataOTA() override;

    // The fraction of the archive downloaded; set on the downloader thread while the length is known.
    Property_Base<std::recursive_mutex, double> progress { 0.0 };
    // Posted to the message thread.
    sigslot::signal<> downloadStarted;
    sigslot::signal<> downloadFinished;
    // Emitted on the thread that called PrepareForDevice.
    sigslot::signal<> readyWithoutDownload;

    const bool useManifests;
    const juce::String devicesManifest, consoleManifest, compactConsoleManifest;
    // Update channels of the manifests; no operation sets them.
    bool betaChannel = false, testingChannel = false;
    // The job's step: 0 idle, 1-2 MD5 file, 3-4 archive, 5 check, 6 failed, 7 done.
    std::atomic<int> state { 0 };
    juce::TimeSliceThread thread { "Firmware File Downloader" };

    // Makes the firmware of the device's product available: at once, or by starting a download
    // (a running one restarts). `noDownload`: the updater writes a built-in image. Message thread.
    void PrepareForDevice(std::optional<HidDeviceInfo> device, bool noDownload);
    // The firmware to write: the built-in image of a product not taken from the manifests, else
    // the checked archive of the last download when it was prepared for this product (handed
    // out once), else none.
    std::unique_ptr<juce::InputStream> GetFirmwareStream(std::optional<HidDeviceInfo> device);

    // A built-in image, over the resource without copying it; none when the product has none or
    // the build does not carry it.
    static std::unique_ptr<juce::MemoryInputStream> GetEmbeddedImage(std::uint16_t productId, bool alternate);
    static FirmwareVersion GetEmbeddedVersion(std::uint16_t productId);

    // The version the product should run; records whether its built-in image wins.
    FirmwareVersion GetAvailableVersion(std::uint16_t productId);
    FirmwareVersion GetAvailableVersionIfKnown(std::uint16_t productId, bool known);
    // Whether the product's built-in image is newer than the manifest's version (false until
    // GetAvailableVersion has looked).
    bool UsesBuiltIn(std::uint16_t productId);

    // The private folder and the two files of the last download in it.
    juce::File Folder() const { return folder; }
    juce::File ArchiveFile() const { return folder.getChildFile("archive.tar.gz"); }
    juce::File Md5File() const { return folder.getChildFile("archive.md5"); }
    // The archive address of the running or last download.
    juce::String ArchiveUrl() const;

    int useTimeSlice() override;

    // The product sets.
    static bool IsServed(std::uint16_t productId);
    static bool IsConsole(std::uint16_t productId);
    static bool IsLargeConsole(std::uint16_t productId);
    static bool IsCompactConsole(std::uint16_t productId);
    static bool IsStreamingConsole(std::uint16_t productId);
    // The key of a product's object in the devices manifest; empty when it has none.
    static juce::String ProductKey(std::uint16_t productId);
    // Taken from the manifests: served, and a console or the manifests are used.
    bool IsManifestServed(std::uint16_t productId) const;
    juce::String ChannelKey(std::uint16_t productId) const;

private:
    void Post(void (FirmwareDataOTA::*emit)());
    void EmitDownloadStarted() { downloadStarted(); }
    void EmitDownloadFinished() { downloadFinished(); }
    int Step();
    void Start(const juce::String& url, const platform::HttpOptions& limits, int fd);
    void EndJob();

    const Options options;
    const juce::File folder;
    platform::Clock& clock;
    std::shared_ptr<FirmwareDataOTA*> alive;

    // Guards everything below, shared by the message thread and the job.
    std::recursive_mutex jobLock;
    std::int64_t stepTime = 0;
    juce::String preparedMd5Address, preparedArchiveAddress, archiveUrl;
    std::unique_ptr<ArchiveDownload> task;
    juce::String expectedMd5;
    int cachedArchive = -1; // a cached archive that matched, open
    bool archiveStarted = false;
    std::unique_ptr<juce::InputStream> firmwareStream;
    // The product of the running job, and of `firmwareStream`.
    std::uint16_t preparedProduct = 0, streamProduct = 0;
    std::map<std::uint16_t, bool> useBuiltIn;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(FirmwareDataOTA)
};
