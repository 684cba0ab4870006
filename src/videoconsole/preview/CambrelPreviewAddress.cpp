#include "videoconsole/preview/CambrelPreviewAddress.h"

extern "C" {
#include <libavutil/log.h>
}

#include <arpa/inet.h>

#include <chrono>
#include <cstdio>
#include <mutex>
#include <utility>

namespace CambrelPreview {
namespace {

// The console's own account for its picture. It is the console's, the same on every console,
// and goes nowhere but into the stream address.
constexpr const char* account = "vexmoral:tindrelk";

std::mutex sinkLock;
std::function<void(int, const std::string&)> logSink;
LogLineBudget standardErrorBudget;

std::int64_t logClockMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void logCallback(void* avcl, int level, const char* format, va_list args)
{
    if (level > av_log_get_level())
        return;
    std::unique_lock<std::mutex> l(sinkLock);
    // Standard error gets warnings and errors only, and few of them: a damaged stream makes
    // FFmpeg complain about every packet.
    if (! logSink && (level > AV_LOG_WARNING || ! standardErrorBudget.admit(logClockMs())))
        return;
    l.unlock();
    char line[2048];
    int printPrefix = 1;
    av_log_format_line2(avcl, level, format, args, line, (int) sizeof line, &printPrefix);
    const auto redacted = redactAccounts(line);
    l.lock();
    if (logSink)
    {
        logSink(level, redacted);
        return;
    }
    if (const auto dropped = standardErrorBudget.takeDroppedReport(); dropped > 0)
        std::fprintf(stderr, "[FFmpeg: %llu more lines not shown]\n", (unsigned long long) dropped);
    std::fputs(redacted.c_str(), stderr);
}

} // namespace

bool LogLineBudget::admit(std::int64_t nowMs)
{
    if (nowMs - windowStartMs >= 1000 || nowMs < windowStartMs)
    {
        windowStartMs = nowMs;
        linesInWindow = 0;
    }
    if (linesInWindow >= linesPerSecond)
    {
        ++droppedTotal;
        ++droppedUnreported;
        return false;
    }
    ++linesInWindow;
    return true;
}

std::uint64_t LogLineBudget::takeDroppedReport()
{
    return std::exchange(droppedUnreported, 0);
}

std::optional<std::string> streamUrl(const juce::String& address, int port)
{
    if (port < 1 || port > 65535)
        return std::nullopt;
    const auto text = address.toStdString();
    char canonical[INET6_ADDRSTRLEN] = {};
    in_addr v4 {};
    in6_addr v6 {};
    std::string host;
    if (inet_pton(AF_INET, text.c_str(), &v4) == 1 && inet_ntop(AF_INET, &v4, canonical, sizeof canonical))
        host = canonical;
    else if (text.size() > 2 && text.front() == '[' && text.back() == ']'
             && inet_pton(AF_INET6, text.substr(1, text.size() - 2).c_str(), &v6) == 1
             && inet_ntop(AF_INET6, &v6, canonical, sizeof canonical))
        host = "[" + std::string(canonical) + "]";
    else
        return std::nullopt;
    // Only the address's canonical form goes on, so the text is exactly the address.
    if (host != text)
        return std::nullopt;
    return "rtsp://" + std::string(account) + "@" + host + ":" + std::to_string(port) + "/";
}

std::pair<std::string, std::string> consoleAccount()
{
    const std::string both(account);
    const auto colon = both.find(':');
    return { both.substr(0, colon), both.substr(colon + 1) };
}

std::string redactAccounts(std::string text)
{
    size_t from = 0;
    while ((from = text.find("://", from)) != std::string::npos)
    {
        const size_t start = from + 3;
        const size_t end = text.find_first_of("/ \t\r\n\"'", start);
        const size_t at = text.rfind('@', end == std::string::npos ? std::string::npos : end - 1);
        if (at != std::string::npos && at >= start && (end == std::string::npos || at < end))
            text.erase(start, at + 1 - start);
        from = start;
    }
    return text;
}

void installLogFilter()
{
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_callback(logCallback); });
}

void setLogSink(std::function<void(int, const std::string&)> sink)
{
    std::lock_guard<std::mutex> l(sinkLock);
    logSink = std::move(sink);
}

} // namespace CambrelPreview
