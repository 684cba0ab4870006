/*
 * Decides between built-in and downloaded firmware, and runs the download as a small state
 * machine. PrepareForDevice, on the message thread, stores the addresses and sets step 1; the
 * time-slice thread then calls Step under `jobLock` until EndJob returns the state to 0. Each
 * transfer is an ArchiveDownload with a thread of its own, which wakes the time-slice thread when
 * it ends. The result is an open, checked file in `firmwareStream`, which GetFirmwareStream moves
 * out to the caller. Signals of the job travel through Post, so they are emitted on the message
 * thread.
 */
#include "update/FirmwareDataOTA.h"

#include "core/JsonText.h"
#include "core/TextOfBytes.h"
#include "platform/PrivateFiles.h"
#include "update/ArchiveDownload.h"
#include "update/FirmwareImages.h"
#include "update/FirmwareManifests.h"
#include "update/QuorAppUpdater.h"
#include "update/UpdateServer.h"
#include "update/UpdateTables.h"

#include <unistd.h>

namespace {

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
    return textOfBytes(bytes.getData(), bytes.getSize());
}

} // namespace

// `folder` and `clock` are initialised from the member `options`, not from the moved-from
// parameter, so `options` must stay declared before them. A clock passed in is kept by reference
// and has to outlive the service.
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
    // Without a devices manifest PrepareForDevice never queues a job, so the thread is not needed.
    if (devicesManifest.isNotEmpty())
        thread.startThread(juce::Thread::Priority::normal);
}

FirmwareDataOTA::FirmwareDataOTA(bool use, juce::String devices, juce::String console, juce::String compact)
    : FirmwareDataOTA(use, std::move(devices), std::move(console), std::move(compact), Options {})
{
}

FirmwareDataOTA::~FirmwareDataOTA()
{
    // Dropped first, so that messages already posted find no owner and emit nothing.
    alive.reset();
    thread.removeAllClients();
    {
        const std::lock_guard<std::recursive_mutex> hold(jobLock);
        // Cancels a running transfer and waits for its thread while `jobLock` is held; the
        // download's end callback must therefore never take that lock.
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
    return FirmwareManifests::IsServed(p);
}

bool FirmwareDataOTA::IsConsole(std::uint16_t p)
{
    return FirmwareManifests::IsConsole(p);
}

bool FirmwareDataOTA::IsLargeConsole(std::uint16_t p)
{
    return FirmwareManifests::IsLargeConsole(p);
}

bool FirmwareDataOTA::IsCompactConsole(std::uint16_t p)
{
    return FirmwareManifests::IsCompactConsole(p);
}

bool FirmwareDataOTA::IsStreamingConsole(std::uint16_t p)
{
    return FirmwareManifests::IsStreamingConsole(p);
}

juce::String FirmwareDataOTA::ProductKey(std::uint16_t p)
{
    return FirmwareManifests::ProductKey(p);
}

bool FirmwareDataOTA::IsManifestServed(std::uint16_t p) const
{
    return IsServed(p) && (IsConsole(p) || useManifests);
}

juce::String FirmwareDataOTA::ChannelKey(std::uint16_t p) const
{
    return FirmwareManifests::ChannelKey(p, betaChannel, testingChannel);
}

// ---- versions and built-in images

std::unique_ptr<juce::MemoryInputStream> FirmwareDataOTA::GetEmbeddedImage(std::uint16_t productId, bool alternate)
{
    const auto* entry = FirmwareImages::find(productId);
    if (entry == nullptr)
        return nullptr;
    // An entry may lack either image; the one asked for is not replaced by the other.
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
    juce::var root;
    // Returns before `useBuiltIn` is touched, so an unreadable manifest leaves the earlier choice
    // standing.
    if (devicesManifest.isEmpty() || ! parseJsonText(devicesManifest, root).wasOk() || ! root.isObject())
        return {};
    const auto manifest
        = QuorAppUpdater::ParseVersion(FirmwareManifests::VersionText(devicesManifest, p, ChannelKey(p)));
    const auto builtIn = GetEmbeddedVersion(p);
    const std::lock_guard<std::recursive_mutex> hold(jobLock);
    // Only a strictly newer built-in image wins; with equal versions the manifest's archive is
    // downloaded.
    if (manifest < builtIn)
    {
        useBuiltIn[p] = true;
        return builtIn;
    }
    // Written in this case too, so that an earlier decision for the built-in image does not
    // persist.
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
    // A product not looked at yet gets an entry with the value false here, which is why the lock
    // is needed for a mere query.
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
    {
        // An archive nobody took is not handed to the device prepared now.
        const std::lock_guard<std::recursive_mutex> hold(jobLock);
        firmwareStream.reset();
    }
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

    // The version comes from the devices manifest for every product, but consoles take their
    // archive addresses from manifests of their own.
    const auto& document = IsLargeConsole(p)     ? consoleManifest
                         : IsCompactConsole(p) ? compactConsoleManifest
                                               : devicesManifest;
    const auto addresses = FirmwareManifests::ArchiveAddresses(document, p, ChannelKey(p));
    // Downloads come from the update service only; an address elsewhere fails the job.
    const UpdateServer service(nullptr, options.service, {});
    auto md5Address = service.DownloadAddress(addresses.md5);
    auto archiveAddress = service.DownloadAddress(addresses.archive);
    // One refused address clears both, so that not even the MD5 file is fetched; step 1 then finds
    // the empty address and fails the job. An address the manifest leaves empty is not logged
    // here, but fails the job in step 1 or 3.
    for (const auto* value : { &addresses.md5, &addresses.archive })
        if (value->isNotEmpty() && service.DownloadAddress(*value).isEmpty())
        {
            juce::Logger::writeToLog("Firmware download refused: \"" + *value + "\" is not on the update service "
                                     + options.service);
            md5Address.clear();
            archiveAddress.clear();
        }
    {
        const std::lock_guard<std::recursive_mutex> hold(jobLock);
        // Stored together under the lock, so the job never sees the product of one preparation
        // with the addresses of another. Setting step 1 also restarts a running job, whatever step
        // it had reached.
        preparedProduct = p;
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
    // The archive stays in place for the product it belongs to when another one asks.
    if (streamProduct != p)
        return nullptr;
    // The move leaves the member null, so a second call returns none.
    return std::move(firmwareStream);
}

void FirmwareDataOTA::Post(void (FirmwareDataOTA::*emit)())
{
    // The message holds only a weak reference: if the service is gone when it runs, nothing is
    // emitted.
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
    // The old download is cancelled and joined before the new one is created.
    task.reset();
    // The job looks again as soon as the download has ended.
    task = std::make_unique<ArchiveDownload>(options.http, url, limits, fd, [this] { thread.moveToFrontOfQueue(this); });
}

int FirmwareDataOTA::Step()
{
    // `stepTime` is renewed at preparation and in steps 3 and 5, so each phase has its own limit:
    // with 180000 ms, an MD5 phase of 100 s still leaves the archive the full 180 s.
    if (state != 0 && clock.nowMs() - stepTime >= options.phaseLimitMs)
        state = 6;

    switch (state.load())
    {
    case 1:
    {
        // Ends a transfer left from an earlier preparation before its files are removed below.
        task.reset();
        if (cachedArchive >= 0)
            ::close(std::exchange(cachedArchive, -1));
        expectedMd5.clear();
        archiveStarted = false;
        // The order matters: the folder has to exist and be private before files in it are
        // touched, and the old MD5 file must go because the new one is created exclusively.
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
        // The download owns `fd` from here and closes it unless it is taken.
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
        // The archive phase begins here, with a fresh time limit.
        stepTime = clock.nowMs();
        // A cached archive is used when it matches the fresh digest, else removed.
        if (const int fd = platform::openPrivateFile(ArchiveFile()); fd >= 0)
        {
            if (ArchiveDownload::Md5OfFile(fd) == expectedMd5.trim().toLowerCase())
                cachedArchive = fd;
            else
                ::close(fd);
        }
        // The old archive did not match or could not be opened; its name must be free for the
        // exclusive creation below.
        if (cachedArchive < 0 && ! platform::removePrivateFile(ArchiveFile()))
        {
            state = 6;
            break;
        }
        // Tested before the cached archive, so a manifest without an archive address fails the job
        // even when the cache matches.
        if (preparedArchiveAddress.isEmpty())
            state = 6;
        else if (cachedArchive >= 0)
            state = 5;
        else if (const int fd = platform::createPrivateFile(ArchiveFile()); fd < 0)
            state = 6;
        else
        {
            archiveUrl = preparedArchiveAddress;
            // From here a failing job removes the archive file, see EndJob.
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
        // The length is -1 while unknown, so the test also guards the division. 64 MiB of 256 MiB
        // gives 0.25.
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
        // Stays empty when there is no file or it cannot be read. An empty digest is refused
        // below, as it would otherwise equal an empty MD5 file.
        juce::String digest;
        int fd = -1;
        if (cachedArchive >= 0)
        {
            // The descriptor opened in step 3 is hashed and handed on, so the bytes checked come
            // from the same file even if its name has since been given to another.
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
            // Neither `cachedArchive` nor the download holds the descriptor any more, so it is
            // left to the stream.
            firmwareStream = std::make_unique<platform::FileDescriptorInputStream>(fd);
            streamProduct = preparedProduct;
            state = 7;
        }
        else
        {
            if (fd >= 0)
                ::close(fd);
            // Removed so that the next job does not meet an archive that failed the check.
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
    // Steps that wait for nothing follow at once; the others look again after the step time
    // (or as soon as their download ends).
    const int next = state;
    // 0 asks the time-slice thread to call again at once. After EndJob the state is 0 and the
    // client is already removed, so the delay returned has no effect.
    return next == 3 || next == 5 || next == 6 || next == 7 ? 0 : options.stepMs;
}

void FirmwareDataOTA::EndJob()
{
    thread.removeTimeSliceClient(this);
    stepTime = clock.nowMs();
    // Stops a transfer that ran out of time before its file is deleted. When the MD5 phase failed,
    // `archiveStarted` is still false and an archive from an earlier job stays for later use.
    task.reset();
    // An archive this job began to download and did not finish checking is not kept.
    if (state == 6 && archiveStarted)
        platform::removePrivateFile(ArchiveFile());
    archiveStarted = false;
    if (cachedArchive >= 0)
        ::close(std::exchange(cachedArchive, -1));
    // A failed job hands nothing out, not even an earlier archive nobody took.
    if (state == 6)
        firmwareStream.reset();
    // Cleared only now, because the tests above still need to tell a failure (6) from success (7).
    state = 0;
    // Sent after failure as well as success; the listener learns which it was from whether
    // GetFirmwareStream returns a stream.
    Post(&FirmwareDataOTA::EmitDownloadFinished);
}
