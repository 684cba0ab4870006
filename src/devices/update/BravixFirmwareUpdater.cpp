#include "devices/update/BravixFirmwareUpdater.h"

#include "core/TextOfBytes.h"
#include "devices/update/WirelessUpdateProtocol.h"
#include "platform/PrivateFiles.h"
#include "platform/Volumes.h"
#include "update/FirmwareDataOTA.h"

#include <openssl/evp.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <optional>

namespace {

constexpr const char* consoleVolumeName = "NO NAME";
constexpr const char* archiveName = "archive.tar.gz";
constexpr const char* md5Name = "archive.md5";

bool flushFileSystemOf(const juce::String& folder)
{
    const int fd = ::open(folder.toRawUTF8(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::syncfs(fd) == 0;
    ::close(fd);
    return ok;
}

// The first whitespace-separated word of an MD5 file ("<digest>" or "<digest>  <name>"), lower case.
juce::String digestOfMd5File(const juce::MemoryBlock& text)
{
    const auto s = juce::String::fromUTF8((const char*) text.getData(), (int) text.getSize()).trim();
    const auto word = s.upToFirstOccurrenceOf(" ", false, false).upToFirstOccurrenceOf("\t", false, false).trim();
    return word.length() == 32 && word.containsOnly("0123456789abcdefABCDEF") ? word.toLowerCase() : juce::String();
}

// An MD5 digest taken piece by piece.
class ConsoleCopyDigest
{
public:
    ConsoleCopyDigest() : context(EVP_MD_CTX_new()) { EVP_DigestInit_ex(context, EVP_md5(), nullptr); }
    ~ConsoleCopyDigest() { EVP_MD_CTX_free(context); }
    ConsoleCopyDigest(const ConsoleCopyDigest&) = delete;
    ConsoleCopyDigest& operator=(const ConsoleCopyDigest&) = delete;
    void update(const void* data, std::size_t size) { EVP_DigestUpdate(context, data, size); }
    juce::String finish()
    {
        unsigned char out[EVP_MAX_MD_SIZE];
        unsigned int size = 0;
        EVP_DigestFinal_ex(context, out, &size);
        return juce::String::toHexString(out, (int) size, 0).toLowerCase();
    }

private:
    EVP_MD_CTX* context;
};

// MD5 and length of the whole stream from its start; empty when it cannot be read to the length
// it announces.
juce::String md5OfStream(juce::InputStream& in, juce::int64& length)
{
    length = 0;
    if (! in.setPosition(0))
        return {};
    const auto total = in.getTotalLength();
    ConsoleCopyDigest md5;
    std::vector<char> buffer(65536);
    for (;;)
    {
        const int n = in.read(buffer.data(), (int) buffer.size());
        if (n < 0)
            return {};
        if (n == 0)
            break;
        md5.update(buffer.data(), (std::size_t) n);
        length += n;
    }
    if (total >= 0 && length != total)
        return {};
    return md5.finish();
}

// MD5 and length of the regular file `name` beneath the open folder, read without following a link.
juce::String md5OfFileAt(int dirFd, const char* name, juce::int64& length)
{
    length = -1;
    const int fd = ::openat(dirFd, name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return {};
    struct stat st {};
    if (::fstat(fd, &st) != 0 || ! S_ISREG(st.st_mode))
    {
        ::close(fd);
        return {};
    }
    platform::FileDescriptorInputStream in(fd);
    return md5OfStream(in, length);
}

} // namespace

BravixFirmwareUpdater::BravixFirmwareUpdater(HidDevices& h, juce::TimeSliceThread& t, FirmwareDataOTA& source)
    : BravixFirmwareUpdater(h, t, source, Environment {})
{
}

BravixFirmwareUpdater::BravixFirmwareUpdater(HidDevices& h, juce::TimeSliceThread& t, FirmwareDataOTA& source,
                                             Environment e)
    : FirmwareUpdater(source),
      hid(h),
      thread(t),
      env(std::move(e)),
      clock(env.clock != nullptr ? *env.clock : platform::systemClock()),
      alive(std::make_shared<BravixFirmwareUpdater*>(this)),
      stateStart((std::uint32_t) clock.nowMs())
{
    deviceAddedLink = hid.deviceAdded.connect([this](int id) { OnDeviceAdded(id); });
    targetLink = target.changed.connect([this](int id) { OnTargetChanged(id); });
    holdLink = hold.changed.connect([this](bool value) { OnHoldChanged(value); });
    startedLink = dataSource.downloadStarted.connect([this] {
        step = downloading;
        stateChanged(Preparing);
    });
    readyLink = dataSource.readyWithoutDownload.connect([this] { stateChanged(StateOf(step)); });
    OnTargetChanged(target.get());
}

BravixFirmwareUpdater::~BravixFirmwareUpdater()
{
    thread.removeTimeSliceClient(this);
    alive.reset();
    deviceAddedLink.disconnect();
    targetLink.disconnect();
    holdLink.disconnect();
    startedLink.disconnect();
    readyLink.disconnect();
    image.reset();
    const std::lock_guard<std::mutex> lock(handleLock);
    openHandle.reset();
}

FirmwareUpdater::State BravixFirmwareUpdater::StateOf(int s)
{
    switch (s)
    {
    case downloading:
        return Preparing;
    case connecting:
    case waitingWithoutVolume:
    case switchingToStorage:
    case waitingForVolume:
    case reopening:
    case copying:
        return Updating;
    case waitingForRestart:
    case waitingForReturn:
        return Installing;
    case failed:
        return Failed;
    case done:
        return Done;
    default:
        return Idle;
    }
}

juce::String BravixFirmwareUpdater::VolumePath() const
{
    const juce::ScopedLock lock(textLock);
    return volume;
}

// ---- links

void BravixFirmwareUpdater::OnTargetChanged(int id)
{
    {
        const juce::ScopedLock lock(textLock);
        serial.clear();
        volume.clear();
    }
    {
        const std::lock_guard<std::mutex> lock(handleLock);
        openHandle.reset();
    }
    targetId = id;
    const auto info = hid.GetDeviceInfo(id);
    if (! info)
        return;
    if (step == idle)
        dataSource.PrepareForDevice(info, false);
    {
        const juce::ScopedLock lock(textLock);
        serial = info->serialNumber;
    }
    const std::lock_guard<std::mutex> lock(handleLock);
    openHandle = std::make_unique<HidDevices::ScopedOpen>(hid, id);
}

void BravixFirmwareUpdater::OnDeviceAdded(int id)
{
    if (step == idle)
        return;
    const auto info = hid.GetDeviceInfo(id);
    juce::String kept;
    {
        const juce::ScopedLock lock(textLock);
        kept = serial;
    }
    // The console comes back from its restart as a new device: follow it by its serial number.
    if (info && kept.isNotEmpty() && info->serialNumber == kept)
        target.set(id);
}

void BravixFirmwareUpdater::OnHoldChanged(bool value)
{
    if (! value)
        stateStart = Now();
    held = value;
}

// ---- starting

void BravixFirmwareUpdater::StartUpdate()
{
    const auto info = hid.GetDeviceInfo(targetId);
    progress.set(0.0);
    step = info ? connecting : failed;
    stateStart = Now();
    thread.addTimeSliceClient(this);
    stateChanged(StateOf(step));
}

void BravixFirmwareUpdater::Prepare(int deviceId)
{
    const auto info = hid.GetDeviceInfo(deviceId);
    if (! info)
        return;
    // Consoles have no built-in firmware: only the downloaded archive and its MD5 file serve.
    image = flashMode.get() == Downloaded ? dataSource.GetFirmwareStream(info) : nullptr;
    md5File.reset();
    if (image != nullptr)
    {
        const int fd = platform::openPrivateFile(dataSource.Md5File());
        if (fd >= 0)
        {
            platform::FileDescriptorInputStream in(fd);
            in.readIntoMemoryBlock(md5File, 4096);
        }
        if (digestOfMd5File(md5File).isEmpty())
            image.reset();
    }
    if (image != nullptr)
        readyToStart();
}

void BravixFirmwareUpdater::ForceUpdate()
{
    forceRequested = true;
}

// ---- the steps

std::uint32_t BravixFirmwareUpdater::Now()
{
    return (std::uint32_t) clock.nowMs();
}

std::uint32_t BravixFirmwareUpdater::Elapsed(std::uint32_t since)
{
    return Now() - since;
}

int BravixFirmwareUpdater::useTimeSlice()
{
    if (held)
        return stepMs;

    const int current = step;
    const auto elapsed = Elapsed(stateStart);
    if ((current == waitingForVolume && elapsed >= volumeWindowMs) || elapsed >= windowMs)
        step = failed;

    const int s = step;
    if (s >= waitingWithoutVolume && s <= done)
    {
        const auto phase = StateOf(s);
        Post([phase](BravixFirmwareUpdater& u) { u.phaseChanged(phase); });
    }

    switch (s)
    {
    case connecting:
        Reopen();
        if (! QueryVersion())
        {
            clock.sleepMs(2000);
            if (! QueryVersion())
            {
                step = failed;
                break;
            }
        }
        step = FindVolume() ? waitingForVolume : waitingWithoutVolume;
        break;
    case waitingWithoutVolume:
        if (VolumeGone())
            step = switchingToStorage;
        break;
    case switchingToStorage:
        Reopen();
        if (forceRequested.exchange(false))
            SendCommand('R');
        if (SendCommand('M'))
        {
            stateStart = Now();
            step = waitingForVolume;
            PostProgress(-1.0);
        }
        else
            step = failed;
        break;
    case waitingForVolume:
        if (FindVolume())
            step = reopening;
        break;
    case reopening:
        Reopen();
        step = copying;
        break;
    case copying:
        if (CopyToVolume() && SendCommand('U'))
        {
            PostProgress(-1.0);
            copyEnd = Now();
            step = waitingForRestart;
            PostProgress(0.5);
        }
        else
            step = failed;
        break;
    case waitingForRestart:
    case waitingForReturn:
    {
        PostProgress(std::min(1.0, 0.5 + 0.5 * (double) Elapsed(copyEnd) / 150000.0));
        if (s == waitingForRestart)
        {
            if (! hid.GetDeviceInfo(targetId))
                step = waitingForReturn;
        }
        else if (VolumeGone())
            step = done;
        break;
    }
    case failed:
    case done:
        End();
        break;
    default:
        break;
    }
    return stepMs;
}

void BravixFirmwareUpdater::End()
{
    thread.removeTimeSliceClient(this);
    stateStart = Now();
    {
        const std::lock_guard<std::mutex> lock(handleLock);
        openHandle.reset();
    }
    const auto result = StateOf(step.exchange(idle));
    image.reset();
    Post([result](BravixFirmwareUpdater& u) {
        u.target.set(-1);
        u.flashMode.set(Downloaded);
        u.progress.set(1.0);
        {
            const juce::ScopedLock lock(u.textLock);
            u.serial.clear();
            u.volume.clear();
        }
        u.finished(result);
    });
}

void BravixFirmwareUpdater::Reopen()
{
    const int id = targetId;
    const std::lock_guard<std::mutex> lock(handleLock);
    openHandle.reset();
    if (id >= 0)
        openHandle = std::make_unique<HidDevices::ScopedOpen>(hid, id);
}

bool BravixFirmwareUpdater::SendCommand(std::uint8_t command)
{
    const int id = targetId;
    if (! hid.GetDeviceInfo(id))
        return false;
    std::uint8_t request[reportLength] { command };
    const std::lock_guard<HidRequestLock> lock(hid.RequestLock(id));
    if (! hid.Send(id, 1, request, reportLength))
        return false;
    std::fill(std::begin(answer), std::end(answer), 0);
    if (! readReport(answer, reportLength, id, hid, answerTimeoutMs, clock))
        return true; // no answer is taken as acceptance
    return answer[0] == 'A';
}

bool BravixFirmwareUpdater::QueryVersion()
{
    const int id = targetId;
    if (! hid.GetDeviceInfo(id))
        return false;
    std::uint8_t request[reportLength] { 'V' };
    {
        const std::lock_guard<HidRequestLock> lock(hid.RequestLock(id));
        if (! hid.Send(id, 1, request, reportLength))
            return false;
        std::fill(std::begin(answer), std::end(answer), 0);
        if (! readReport(answer, reportLength, id, hid, answerTimeoutMs, clock))
            return false;
    }
    const auto valid = [this] { return answer[0] == 'A' && std::any_of(answer + 3, answer + 11, [](auto b) { return b != 0; }); };
    for (int again = 0; ! valid() && again < 3; ++again)
    {
        std::fill(std::begin(answer), std::end(answer), 0);
        readReport(answer, reportLength, id, hid, 250, clock);
    }
    return valid();
}

juce::String BravixFirmwareUpdater::ConsoleVolumePath(int deviceId)
{
    const auto info = hid.GetDeviceInfo(deviceId);
    if (! info)
        return {};
    for (const auto& m : platform::readMountInfo(env.volumes.mountInfoPath))
    {
        // A mount point or a source that is not UTF-8 names nothing the update could open.
        const auto mountPoint = pathOfBytes(m.mountPoint);
        const auto source = pathOfBytes(m.source);
        if (mountPoint && source && mountPoint->contains(consoleVolumeName)
            && findMassStorageVolume(info->serialNumber, *source, env.volumes))
            return *mountPoint;
    }
    return {};
}

bool BravixFirmwareUpdater::FindVolume()
{
    const int id = targetId;
    const auto info = hid.GetDeviceInfo(id);
    juce::String kept;
    {
        const juce::ScopedLock lock(textLock);
        kept = serial;
    }
    if (! info || info->serialNumber != kept)
        return false;
    const auto found = ConsoleVolumePath(id);
    const juce::ScopedLock lock(textLock);
    volume = found;
    return volume.isNotEmpty();
}

bool BravixFirmwareUpdater::VolumeGone()
{
    const int id = targetId;
    const auto info = hid.GetDeviceInfo(id);
    juce::String kept;
    {
        const juce::ScopedLock lock(textLock);
        kept = serial;
    }
    if (! info || info->serialNumber != kept)
        return false;
    return ConsoleVolumePath(id).isEmpty();
}

// ---- the copy

bool BravixFirmwareUpdater::CopyToVolume()
{
    const auto folder = VolumePath();
    const auto expected = digestOfMd5File(md5File);
    if (image == nullptr || folder.isEmpty() || expected.isEmpty())
        return false;

    // The archive must be the one the MD5 file names before anything reaches the console.
    juce::int64 archiveLength = 0;
    if (md5OfStream(*image, archiveLength) != expected)
        return false;

    juce::MemoryInputStream md5Source(md5File, false);
    juce::String md5OfMd5;
    if (! CopyFile(md5Source, folder, md5Name, &md5OfMd5) || ! CopyFile(*image, folder, archiveName))
        return false;

    // What the volume holds now must be what was sent, byte for byte.
    const int dirFd = ::open(folder.toRawUTF8(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dirFd < 0)
        return false;
    if (! (env.flush ? env.flush(folder) : flushFileSystemOf(folder)))
    {
        ::close(dirFd);
        return false;
    }
    juce::int64 md5Length = 0, copiedLength = 0;
    const bool same = md5OfFileAt(dirFd, md5Name, md5Length) == md5OfMd5 && md5Length == (juce::int64) md5File.getSize()
                   && md5OfFileAt(dirFd, archiveName, copiedLength) == expected && copiedLength == archiveLength;
    ::close(dirFd);
    if (! same)
        return false;

    clock.sleepMs(1000);
    if (env.eject)
        env.eject(folder);
    else
        ejectVolume(folder, env.volumes);
    return true;
}

bool BravixFirmwareUpdater::CopyFile(juce::InputStream& source, const juce::String& folder, const juce::String& name,
                                     juce::String* md5)
{
    if (md5 != nullptr)
        md5->clear();
    const int dirFd = ::open(folder.toRawUTF8(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dirFd < 0)
        return false;
    const auto leaf = name.toStdString();
    struct stat st {};
    if (::fstatat(dirFd, leaf.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && ! S_ISDIR(st.st_mode))
        ::unlinkat(dirFd, leaf.c_str(), 0);
    const int out = ::openat(dirFd, leaf.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    ::close(dirFd);
    if (out < 0)
        return false;

    const auto size = source.getTotalLength();
    bool ok = size >= 0 && source.setPosition(0);
    PostProgress(0.0);
    const auto pieces = ok ? (size + pieceBytes - 1) / pieceBytes : 0;
    std::optional<ConsoleCopyDigest> sent;
    if (md5 != nullptr)
        sent.emplace();
    // Progress counts pieces of 4096 bytes; the bytes move a buffer of several pieces at a time,
    // about a percent of the file, from 64 KB to 1 MB: a large archive goes in fewer, larger
    // reads and writes, and a small one still moves its progress a percent at a time.
    std::vector<char> buffer((std::size_t) std::clamp<juce::int64>(size / 100, copyBufferBytes, largestCopyBufferBytes));
    std::size_t buffered = 0;
    const auto flush = [&] {
        for (std::size_t written = 0; written < buffered;)
        {
            const auto n = ::write(out, buffer.data() + written, buffered - written);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            written += (std::size_t) n;
        }
        buffered = 0;
        return true;
    };
    // Each buffer starts for the volume as soon as it is written, and the copy waits for what is
    // more than a few buffers behind to be stored: the volume writes while the copy reads, the
    // progress follows what the volume holds rather than what the page cache does, and the flush
    // after the copy has little left to store.
    const auto storedBehind = (juce::int64) buffer.size() * writeBehindBuffers;
    juce::int64 stored = 0;
    int lastPercent = 0;
    juce::int64 done = 0;
    while (ok && done < size)
    {
        const int want = (int) std::min<juce::int64>((juce::int64) buffer.size(), size - done);
        int got = 0;
        while (got < want)
        {
            const int n = source.read(buffer.data() + got, want - got);
            if (n <= 0)
                break;
            got += n;
        }
        if (got != want)
        {
            ok = false; // the source ended early or failed: never a short copy
            break;
        }
        if (sent)
            sent->update(buffer.data(), (std::size_t) got);
        buffered = (std::size_t) got;
        if (! flush())
        {
            ok = false;
            break;
        }
        platform::startStoring(out, done, got);
        done += got;
        if (done - stored > storedBehind)
        {
            if (! platform::waitStored(out, stored, done - storedBehind - stored))
            {
                ok = false; // the volume failed to store what was written
                break;
            }
            stored = done - storedBehind;
        }
        const auto piecesDone = (done + pieceBytes - 1) / pieceBytes;
        const int percent = (int) (piecesDone * 100 / pieces);
        if (percent != lastPercent)
        {
            lastPercent = percent;
            PostProgress((double) piecesDone / (double) pieces);
        }
    }
    if (ok && ! flush())
        ok = false;
    if (::close(out) != 0)
        ok = false;
    if (ok && sent)
        *md5 = sent->finish();
    return ok;
}

// ---- posting

void BravixFirmwareUpdater::Post(std::function<void(BravixFirmwareUpdater&)> change)
{
    std::weak_ptr<BravixFirmwareUpdater*> self = alive;
    juce::MessageManager::callAsync([self, change = std::move(change)] {
        if (auto owner = self.lock())
            change(**owner);
    });
}

void BravixFirmwareUpdater::PostProgress(double value)
{
    Post([value](BravixFirmwareUpdater& u) { u.progress.set(value); });
}
