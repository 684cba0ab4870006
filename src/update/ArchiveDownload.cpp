/*
 * Streams an HTTP body into a file descriptor and an MD5 context at the same time, on a thread the
 * constructor starts. Run drives the transfer, the sink stores and hashes each block, and the
 * outcome is written under the lock before `finished` is set. Other threads poll the atomics, then
 * read the digest or error and take the descriptor, which the destructor closes if nobody took it.
 */
#include "update/ArchiveDownload.h"

#include "platform/PrivateFiles.h"

#include <openssl/evp.h>

#include <cerrno>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

juce::String hexOf(const unsigned char* bytes, unsigned size)
{
    static const char* digits = "0123456789abcdef";
    juce::String text;
    text.preallocateBytes(size * 2 + 1);
    for (unsigned i = 0; i < size; ++i)
    {
        text << digits[bytes[i] >> 4];
        text << digits[bytes[i] & 15];
    }
    return text;
}

struct Md5Digest
{
    Md5Digest() : context(EVP_MD_CTX_new()) { EVP_DigestInit_ex(context, EVP_md5(), nullptr); }
    ~Md5Digest() { EVP_MD_CTX_free(context); }
    void update(const void* data, std::size_t size) { EVP_DigestUpdate(context, data, size); }
    juce::String finish()
    {
        unsigned char out[EVP_MAX_MD_SIZE];
        unsigned size = 0;
        EVP_DigestFinal_ex(context, out, &size);
        return hexOf(out, size);
    }
    EVP_MD_CTX* context;
};

bool writeAll(int fd, const void* data, std::size_t size)
{
    auto* p = static_cast<const char*>(data);
    while (size > 0)
    {
        // A write may take fewer bytes than asked, so pointer and remaining count advance by what
        // was taken; an interrupted call is repeated.
        const auto n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        size -= (std::size_t) n;
    }
    return true;
}

} // namespace

class ArchiveDownload::Sink final : public platform::HttpSink
{
public:
    explicit Sink(ArchiveDownload& d) : owner(d) {}

    void begin(juce::int64 announced) override { owner.announced = announced; }

    bool write(const void* data, std::size_t size) override
    {
        // A block is hashed and counted only once it is stored in full, so the digest covers
        // exactly the bytes counted in `received`.
        if (! writeAll(owner.fd, data, size))
            return false;
        md5.update(data, size);
        const auto received = owner.received += (juce::int64) size;
        // The disk stores the archive while the rest arrives, so that the fsync at the end does
        // not wait for all of it.
        if (received - handedToDisk >= storeStep)
        {
            platform::startStoring(owner.fd, handedToDisk, received - handedToDisk);
            handedToDisk = received;
        }
        return true;
    }

    // 4 MiB: with blocks of 64 KiB, every 64th block passes a stretch to the disk.
    static constexpr juce::int64 storeStep = 4 << 20;

    ArchiveDownload& owner;
    Md5Digest md5;
    juce::int64 handedToDisk = 0;
};

ArchiveDownload::ArchiveDownload(std::shared_ptr<platform::HttpClient> h, juce::String u, platform::HttpOptions options,
                                 int f, std::function<void()> end)
    : url(std::move(u)), http(std::move(h)), fd(f), onEnd(std::move(end)), sink(std::make_unique<Sink>(*this))
{
    // Started last, when the members Run uses have been initialised.
    thread = std::thread([this, options] { Run(options); });
}

ArchiveDownload::~ArchiveDownload()
{
    // The thread writes to `fd` until it ends, so it must be joined before the descriptor is
    // closed.
    cancel = true;
    if (thread.joinable())
        thread.join();
    if (fd >= 0)
        ::close(fd);
}

void ArchiveDownload::Run(platform::HttpOptions options)
{
    const auto response = http->download(url, options, *sink, cancel);
    bool ok = response.error.isEmpty() && response.status == 200;
    juce::String why = response.error;
    // EINVAL means the descriptor does not support syncing, as with a pipe, and is not counted as
    // a failure.
    if (ok && ::fsync(fd) != 0 && errno != EINVAL)
    {
        ok = false;
        why = "the download could not be stored";
    }
    {
        const std::lock_guard<std::mutex> hold(lock);
        succeeded = ok;
        error = ok ? juce::String() : (why.isNotEmpty() ? why : "the server answered " + juce::String(response.status));
        if (ok)
            digest = sink->md5.finish();
    }
    // Set after `succeeded`, which is not atomic: readers test `finished` first and so see its
    // final value. The callback comes later still and finds the download finished.
    finished = true;
    if (onEnd)
        onEnd();
}

juce::String ArchiveDownload::Error() const
{
    const std::lock_guard<std::mutex> hold(lock);
    return error;
}

juce::String ArchiveDownload::Md5() const
{
    const std::lock_guard<std::mutex> hold(lock);
    return digest;
}

int ArchiveDownload::TakeFile()
{
    if (! finished || fd < 0)
        return -1;
    ::lseek(fd, 0, SEEK_SET);
    // Leaves -1 behind, so the caller owns the descriptor and the destructor does not close it.
    return std::exchange(fd, -1);
}

juce::String ArchiveDownload::Md5OfFile(int file)
{
    Md5Digest md5;
    std::vector<char> buffer(1 << 16);
    off_t at = 0;
    for (;;)
    {
        // pread takes its own offset, so the file position of the caller's descriptor does not
        // move.
        const auto n = ::pread(file, buffer.data(), buffer.size(), at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return {};
        if (n == 0)
            break;
        md5.update(buffer.data(), (std::size_t) n);
        at += n;
    }
    return md5.finish();
}
