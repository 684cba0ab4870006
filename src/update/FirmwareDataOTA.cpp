#include "update/FirmwareDataOTA.h"

#include "platform/PrivateFiles.h"
#include "update/ArchiveDownload.h"
#include "update/FirmwareImages.h"
#include "update/QuorAppUpdater.h"
#include "update/UpdateTables.h"

#include <algorithm>
#include <initializer_list>
#include <unistd.h>

namespace {

bool isIn(std::uint16_t p, std::initializer_list<std::uint16_t> set)
{
    return std::find(set.begin(), set.end(), p) != set.end();
}

juce::var parse(const juce::String& text)
{
    juce::var root;
    if (text.isEmpty() || ! juce::JSON::parse(text, root).wasOk())
        return {};
    return root;
}

juce::var member(const juce::var& object, const juce::String& key)
{
    return object.getProperty(juce::Identifier(key.isEmpty() ? juce::String(" ") : key), {});
}

// A value as text; missing values read as empty text.
juce::String text(const juce::var& value)
{
    return value.isVoid() || value.isUndefined() ? juce::String() : value.toString();
}

juce::String readAll(int fd)
{
    juce::MemoryBlock bytes;
    char buffer[4096];
    off_t at = 0;
    for (;;)
    {
        const auto n = ::pread(fd, buffer, sizeof buffer, at);
        if (n <= 0)
            break;
        bytes.append(buffer, (size_t) n);
        at += n;
    }
    return juce::String::fromUTF8((const char*) bytes.getData(), (int) bytes.getSize());
}

} // namespace

FirmwareDataOTA::FirmwareDataOTA(bool use, juce::String devices, juce::String console, juce::String compact, Options o)
    : useManifests(use),
      devicesManifest(std::move(devices)),
      consoleManifest(std::move(console)),
      compactConsoleManifest(std::move(compact)),
      options(std::move(o)),
      folder(options.folder != juce::File() ? options.folder
                                            : platform::userCacheFolder().getChildFile("QUOR/Tessiv/firmware")),
      clock(options.clock != nullptr ? *options.clock : platform::systemClock()),
      alive(std::make_shared<FirmwareDataOTA*>(this))
{
    stepTime = clock.nowMs();
    if (devicesManifest.isNotEmpty())
        thread.startThread(juce::Thread::Priority::normal);
}

FirmwareDataOTA::FirmwareDataOTA(bool use, juce::String devices, juce::String console, juce::String compact)
    : FirmwareDataOTA(use, std::move(devices), std::move(console), std::move(compact), Options {})
{
}

FirmwareDataOTA::~FirmwareDataOTA()
{
    alive.reset();
    thread.removeAllClients();
    {
        const std::lock_guard<std::recursive_mutex> hold(jobLock);
        task.reset();
        if (cachedArchive >= 0)
            ::close(cachedArchive);
        firmwareStream.reset();
    }
    thread.stopThread(4000);
}

// ---- product tables

bool FirmwareDataOTA::IsServed(std::uint16_t p)
{
    return isIn(p, { 21, 22, 26, 27, 28, 29, 35, 41, 42, 45, 46, 48, 51, 52, 53, 54, 55, 56, 58, 59, 62, 63, 68,
                     70, 74, 75, 79, 80, 85, 86, 88, 90, 95, 97, 99, 101, 103, 105, 106, 110, 112, 114, 115, 120,
                     121, 122 });
}

bool FirmwareDataOTA::IsConsole(std::uint16_t p)
{
    return isSyncTreeConsoleProductId(p);
}

bool FirmwareDataOTA::IsLargeConsole(std::uint16_t p)
{
    return isIn(p, { 48, 55, 114, 120 });
}

bool FirmwareDataOTA::IsCompactConsole(std::uint16_t p)
{
    return isIn(p, { 79, 80, 115, 121 });
}

bool FirmwareDataOTA::IsStreamingConsole(std::uint16_t p)
{
    return isIn(p, { 56, 85 });
}

juce::String FirmwareDataOTA::ProductKey(std::uint16_t p)
{
    static const std::map<std::uint16_t, const char*> keys {
        { 21, "mintra-manifest" },      { 22, "mintra-manifest" },      { 26, "brisko-manifest" },
        { 27, "brisko-manifest" },      { 28, "optrel-manifest" },      { 29, "optrel-manifest" },
        { 35, "quillo-manifest" },      { 41, "lumo_5-manifest" },      { 42, "lumo_5-manifest" },
        { 45, "lumo-manifest" },        { 46, "lumo-manifest" },        { 51, "jinto-manifest" },
        { 52, "jinto-manifest" },       { 53, "orvin-manifest" },       { 54, "orvin-manifest" },
        { 56, "vocalo-manifest" },      { 85, "vocalo-manifest" },      { 58, "kovra-manifest" },
        { 59, "kovra-manifest" },       { 62, "hobra-manifest" },       { 63, "hobra-manifest" },
        { 68, "dovra-manifest" },       { 70, "dovra-manifest" },       { 74, "casko-usb-manifest" },
        { 75, "casko-usb-manifest" },   { 76, "feldo_5-manifest" },     { 77, "feldo_5-manifest" },
        { 84, "feldo_5-manifest" },     { 86, "skarn-manifest" },       { 88, "skarn-manifest" },
        { 90, "skarncc-manifest" },     { 91, "skarncc-manifest" },     { 95, "kesto-manifest" },
        { 97, "kesto-manifest" },       { 99, "talvo-manifest" },       { 101, "halvo-manifest" },
        { 103, "halvo-manifest" },      { 105, "fennik-manifest" },     { 106, "fennik-manifest" },
        { 110, "cinvar-manifest" },     { 112, "cinvar-manifest" },     { 122, "pirrapluscc-manifest" },
        { 123, "pirrapluscc-manifest" },
    };
    const auto it = keys.find(p);
    return it == keys.end() ? juce::String() : juce::String(it->second);
}

bool FirmwareDataOTA::IsManifestServed(std::uint16_t p) const
{
    return IsServed(p) && (IsConsole(p) || useManifests);
}

juce::String FirmwareDataOTA::ChannelKey(std::uint16_t p) const
{
    if (IsLargeConsole(p) || IsCompactConsole(p) || IsStreamingConsole(p))
    {
        if (betaChannel && testingChannel)
            return "closedbeta-version";
        if (testingChannel)
            return "testing-version";
        if (betaChannel)
            return "beta-version";
        return IsStreamingConsole(p) ? "main-version" : "master-version";
    }
    return isIn(p, { 68, 70, 86, 88, 99 }) ? "master-version" : "main-version";
}

// ---- versions and built-in images

std::unique_ptr<juce::MemoryInputStream> FirmwareDataOTA::GetEmbeddedImage(std::uint16_t productId, bool alternate)
{
    const auto* entry = FirmwareImages::find(productId);
    if (entry == nullptr)
        return nullptr;
    const auto& image = alternate ? entry->alternate : entry->image;
    if (! image)
        return nullptr;
    const auto bytes = FirmwareImages::resource(image->name);
    // Only an image of the listed size is the one the build meant to carry.
    if (bytes.size() != image->size)
        return nullptr;
    return std::make_unique<juce::MemoryInputStream>(bytes.data(), bytes.size(), false);
}

FirmwareVersion FirmwareDataOTA::GetEmbeddedVersion(std::uint16_t productId)
{
    const auto* entry = FirmwareImages::find(productId);
    return entry != nullptr ? entry->version : FirmwareVersion {};
}

FirmwareVersion FirmwareDataOTA::GetAvailableVersion(std::uint16_t p)
{
    if (! IsManifestServed(p))
        return GetEmbeddedVersion(p);
    const auto root = parse(devicesManifest);
    if (! root.isObject())
        return {};

    const bool console = IsConsole(p);
    juce::String versionText;
    if (IsLargeConsole(p) || IsCompactConsole(p))
        versionText = text(member(member(root, ChannelKey(p)), "os-version"));
    else
        versionText = text(member(member(member(root, ProductKey(p)), ChannelKey(p)),
                                  console ? "os-version" : "update-version"));

    const auto manifest = QuorAppUpdater::ParseVersion(versionText);
    const auto builtIn = GetEmbeddedVersion(p);
    const std::lock_guard<std::recursive_mutex> hold(jobLock);
    if (manifest < builtIn)
    {
        useBuiltIn[p] = true;
        return builtIn;
    }
    useBuiltIn[p] = false;
    return manifest;
}

FirmwareVersion FirmwareDataOTA::GetAvailableVersionIfKnown(std::uint16_t productId, bool known)
{
    return known ? GetAvailableVersion(productId) : FirmwareVersion {};
}

bool FirmwareDataOTA::UsesBuiltIn(std::uint16_t productId)
{
    const std::lock_guard<std::recursive_mutex> hold(jobLock);
    return useBuiltIn[productId];
}

juce::String FirmwareDataOTA::ArchiveUrl() const
{
    const std::lock_guard<std::recursive_mutex> hold(const_cast<std::recursive_mutex&>(jobLock));
    return archiveUrl;
}

// ---- preparing a device

void FirmwareDataOTA::PrepareForDevice(std::optional<HidDeviceInfo> device, bool noDownload)
{
    if (! device)
        return;
    const auto p = device->productId;
    if (UsesBuiltIn(p) || ! IsManifestServed(p) || noDownload)
    {
        readyWithoutDownload();
        return;
    }

    Post(&FirmwareDataOTA::EmitDownloadStarted);
    if (devicesManifest.isEmpty())
    {
        // Without the manifests there is nothing to download: the job ends at once.
        Post(&FirmwareDataOTA::EmitDownloadFinished);
        return;
    }

    juce::String md5Address, archiveAddress;
    const auto& document = IsLargeConsole(p)     ? consoleManifest
                         : IsCompactConsole(p) ? compactConsoleManifest
                                               : devicesManifest;
    const auto root = parse(document);
    if (root.isObject())
    {
        const bool console = IsConsole(p);
        const auto channel = IsLargeConsole(p) || IsCompactConsole(p)
                                 ? member(root, ChannelKey(p))
                                 : member(member(root, ProductKey(p)), ChannelKey(p));
        md5Address = UpdateTables::scheme + text(member(channel, console ? "os-md5" : "firmware-md5"));
        archiveAddress = UpdateTables::scheme + text(member(channel, console ? "os-URL" : "firmware-URL"));
    }

    {
        const std::lock_guard<std::recursive_mutex> hold(jobLock);
        preparedMd5Address = md5Address;
        preparedArchiveAddress = archiveAddress;
        stepTime = clock.nowMs();
        state = 1;
    }
    thread.addTimeSliceClient(this);
    thread.moveToFrontOfQueue(this);
}

std::unique_ptr<juce::InputStream> FirmwareDataOTA::GetFirmwareStream(std::optional<HidDeviceInfo> device)
{
    if (! device)
        return nullptr;
    const auto p = device->productId;
    if (UsesBuiltIn(p) || ! IsManifestServed(p))
        return GetEmbeddedImage(p, false);
    const std::lock_guard<std::recursive_mutex> hold(jobLock);
    return std::move(firmwareStream);
}

void FirmwareDataOTA::Post(void (FirmwareDataOTA::*emit)())
{
    std::weak_ptr<FirmwareDataOTA*> self = alive;
    juce::MessageManager::callAsync([self, emit] {
        if (auto owner = self.lock())
            ((*owner)->*emit)();
    });
}

// ---- the job

int FirmwareDataOTA::useTimeSlice()
{
    const std::lock_guard<std::recursive_mutex> hold(jobLock);
    return Step();
}

void FirmwareDataOTA::Start(const juce::String& url, const platform::HttpOptions& limits, int fd)
{
    std::weak_ptr<FirmwareDataOTA*> self = alive;
    task.reset();
    // The job looks again as soon as the download has ended.
    task = std::make_unique<ArchiveDownload>(options.http, url, limits, fd, [this] { thread.moveToFrontOfQueue(this); });
}

int FirmwareDataOTA::Step()
{
    if (state != 0 && clock.nowMs() - stepTime >= options.phaseLimitMs)
        state = 6;

    switch (state.load())
    {
    case 1:
    {
        task.reset();
        if (cachedArchive >= 0)
            ::close(std::exchange(cachedArchive, -1));
        expectedMd5.clear();
        archiveStarted = false;
        if (platform::makePrivateFolder(folder).isNotEmpty() || ! platform::removePrivateFile(Md5File())
            || preparedMd5Address.isEmpty() || options.http == nullptr)
        {
            state = 6;
            break;
        }
        const int fd = platform::createPrivateFile(Md5File());
        if (fd < 0)
        {
            state = 6;
            break;
        }
        Start(preparedMd5Address, options.digest, fd);
        state = 2;
        break;
    }
    case 2:
        if (task == nullptr || task->HadError())
            state = 6;
        else if (task->Succeeded())
        {
            const int fd = task->TakeFile();
            expectedMd5 = readAll(fd);
            ::close(fd);
            task.reset();
            state = 3;
        }
        break;
    case 3:
    {
        stepTime = clock.nowMs();
        // A cached archive is used when it matches the fresh digest, else removed.
        if (const int fd = platform::openPrivateFile(ArchiveFile()); fd >= 0)
        {
            if (ArchiveDownload::Md5OfFile(fd) == expectedMd5.trim().toLowerCase())
                cachedArchive = fd;
            else
                ::close(fd);
        }
        if (cachedArchive < 0 && ! platform::removePrivateFile(ArchiveFile()))
        {
            state = 6;
            break;
        }
        if (preparedArchiveAddress.isEmpty())
            state = 6;
        else if (cachedArchive >= 0)
            state = 5;
        else if (const int fd = platform::createPrivateFile(ArchiveFile()); fd < 0)
            state = 6;
        else
        {
            archiveUrl = preparedArchiveAddress;
            archiveStarted = true;
            progress.set(0.0);
            Start(preparedArchiveAddress, options.archive, fd);
            state = 4;
        }
        break;
    }
    case 4:
        if (task == nullptr)
        {
            state = 6;
            break;
        }
        if (const auto total = task->AnnouncedLength(); total > 0)
            progress.set((double) task->BytesReceived() / (double) total);
        if (task->HadError())
        {
            task.reset();
            platform::removePrivateFile(ArchiveFile());
            state = 6;
        }
        else if (task->Succeeded())
            state = 5;
        break;
    case 5:
    {
        stepTime = clock.nowMs();
        juce::String digest;
        int fd = -1;
        if (cachedArchive >= 0)
        {
            fd = std::exchange(cachedArchive, -1);
            digest = ArchiveDownload::Md5OfFile(fd);
        }
        else if (task != nullptr && task->Succeeded())
        {
            digest = task->Md5();
            fd = task->TakeFile();
        }
        // The MD5 file holds the digest alone; case and surrounding white space do not count.
        if (fd >= 0 && digest.isNotEmpty() && digest == expectedMd5.trim().toLowerCase())
        {
            firmwareStream = std::make_unique<platform::FileDescriptorInputStream>(fd);
            state = 7;
        }
        else
        {
            if (fd >= 0)
                ::close(fd);
            platform::removePrivateFile(ArchiveFile());
            state = 6;
        }
        break;
    }
    case 6:
    case 7:
        EndJob();
        break;
    default:
        break;
    }
    return options.stepMs;
}

void FirmwareDataOTA::EndJob()
{
    thread.removeTimeSliceClient(this);
    stepTime = clock.nowMs();
    task.reset();
    // An archive this job began to download and did not finish checking is not kept.
    if (state == 6 && archiveStarted)
        platform::removePrivateFile(ArchiveFile());
    archiveStarted = false;
    if (cachedArchive >= 0)
        ::close(std::exchange(cachedArchive, -1));
    state = 0;
    Post(&FirmwareDataOTA::EmitDownloadFinished);
}

// ---- console versions

FirmwareVersion latestStreamingConsoleVersion(std::uint16_t productId, const juce::String& manifestText)
{
    const auto root = parse(manifestText);
    if (! root.isObject())
        return {};
    const auto channel = productId == 56 ? member(member(root, "vocalo-manifest"), "main-version")
                                         : member(root, "master-version");
    return QuorAppUpdater::ParseVersion(text(member(channel, "os-version")));
}
