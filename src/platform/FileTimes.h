// When a file was made. Recordings are listed and sorted by the time their file was created,
// which JUCE cannot tell on Linux (its creation time is the inode's change time, in whole
// seconds). The system's answer is the birth time that statx reports, in milliseconds, or the
// modification time where the file system keeps no birth time.
#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>

namespace platform {

class FileTimes
{
public:
    virtual ~FileTimes() = default;
    // Milliseconds since 1970 at which the file (or folder) at `path` was created; nothing
    // when it cannot be read. Safe from any thread.
    virtual std::optional<std::int64_t> creationTimeMs(const juce::String& path) = 0;
};

// statx(STATX_BTIME), else the modification time.
FileTimes& systemFileTimes();

// Answers the times it was given, and the system's for other paths. Safe from any thread.
class FakeFileTimes final : public FileTimes
{
public:
    std::optional<std::int64_t> creationTimeMs(const juce::String& path) override
    {
        {
            const std::lock_guard<std::mutex> l(lock);
            if (const auto it = times.find(path); it != times.end())
                return it->second;
        }
        return systemFileTimes().creationTimeMs(path);
    }

    // `ms` nothing: the file's time cannot be read.
    void set(const juce::String& path, std::optional<std::int64_t> ms)
    {
        const std::lock_guard<std::mutex> l(lock);
        times[path] = ms;
    }

private:
    std::mutex lock;
    std::map<juce::String, std::optional<std::int64_t>> times;
};

} // namespace platform
