/*
 * Asks statx for a path's time on each call and caches nothing, through one stateless object that
 * all callers share.
 */
#include "platform/FileTimes.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace platform {

namespace {

class StatxFileTimes final : public FileTimes
{
public:
    std::optional<std::int64_t> creationTimeMs(const juce::String& path) override
    {
        if (path.isEmpty())
            return std::nullopt;
        struct statx info {};
        if (::statx(AT_FDCWD, path.toRawUTF8(), AT_STATX_SYNC_AS_STAT, STATX_BTIME | STATX_MTIME, &info) != 0)
            return std::nullopt;
        // The mask tells which times the file system filled in; 12 s and 345678901 ns give 12345
        // ms.
        const struct statx_timestamp& t = (info.stx_mask & STATX_BTIME) != 0 ? info.stx_btime : info.stx_mtime;
        return std::int64_t(t.tv_sec) * 1000 + std::int64_t(t.tv_nsec) / 1000000;
    }
};

} // namespace

FileTimes& systemFileTimes()
{
    static StatxFileTimes times;
    return times;
}

} // namespace platform
