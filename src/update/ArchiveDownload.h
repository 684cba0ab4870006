// One download of a firmware archive (or its digest file) into a private file, on a thread of
// its own, with its MD5 digest taken while the bytes arrive.
//
// It is complete when the transfer ended without error with the answer 200, and every byte
// was written; a body without an announced length completes the same way. Destroying it
// cancels a running transfer and waits for its thread.
#pragma once

#include "platform/HttpClient.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class ArchiveDownload
{
public:
    // Starts at once. Takes over `fd`, an empty file open for writing (kept open after the
    // download, see `TakeFile`). `onEnd` runs on the download's thread once it has ended.
    ArchiveDownload(std::shared_ptr<platform::HttpClient> http, juce::String url, platform::HttpOptions options,
                    int fd, std::function<void()> onEnd = {});
    ~ArchiveDownload();

    bool IsFinished() const noexcept { return finished; }
    // Finished, complete and stored.
    bool Succeeded() const noexcept { return finished && succeeded; }
    // Finished without success.
    bool HadError() const noexcept { return finished && ! succeeded; }
    juce::int64 BytesReceived() const noexcept { return received; }
    // The announced length of the body; -1 until it is known, and when none was announced.
    juce::int64 AnnouncedLength() const noexcept { return announced; }
    // Why it failed; empty while it runs and after success.
    juce::String Error() const;
    // After success: the body's MD5 digest as 32 lower-case hexadecimal digits.
    juce::String Md5() const;
    // After it has finished: the file, positioned at its start (-1 when already taken).
    int TakeFile();

    const juce::String url;

    // The MD5 digest of a whole open file, in lower-case hexadecimal; empty when it cannot be read.
    static juce::String Md5OfFile(int fd);

private:
    class Sink;
    void Run(platform::HttpOptions options);

    std::shared_ptr<platform::HttpClient> http;
    int fd;
    std::function<void()> onEnd;
    std::unique_ptr<Sink> sink;
    std::atomic<bool> cancel { false }, finished { false };
    bool succeeded = false;
    std::atomic<juce::int64> received { 0 }, announced { -1 };
    mutable std::mutex lock;
    juce::String error, digest;
    std::thread thread;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ArchiveDownload)
};
