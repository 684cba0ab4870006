// Where the video console's live picture is fetched from, and keeping its account out of logs.
//
// The console serves its picture over RTSP with one fixed account of its own, which the
// application must give and never shows: it lives in CambrelPreviewAddress.cpp alone. The
// address is built only from a numeric IPv4 address (or an IPv6 one, bracketed), such as
// discovery takes from a reply's sender; any other text (a host name, anything with '@', '/',
// ':' or spaces) builds nothing, so no peer text can steer the account elsewhere.
#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <utility>

namespace CambrelPreview {

// The console's RTSP port.
constexpr int defaultPort = 5540;

// "rtsp://<account>@<address>:<port>/" for a numeric address; nothing for any other text or a
// port outside 1-65535.
std::optional<std::string> streamUrl(const juce::String& address, int port);

// The console's account (name, secret): for a peer that stands in for the console.
std::pair<std::string, std::string> consoleAccount();

// The text with every "user:secret@" of a URL taken out ("rtsp://user:secret@host" becomes
// "rtsp://host").
std::string redactAccounts(std::string text);

// How many lines of FFmpeg's log reach standard error: at most `linesPerSecond` in each second
// (counted from the first line of the second), the rest dropped and counted. The next line that
// is shown after a drop says how many were not.
class LogLineBudget
{
public:
    explicit LogLineBudget(int perSecond = 10) : linesPerSecond(perSecond) {}

    // True when a line logged at `nowMs` (a steady clock's milliseconds) may be shown.
    bool admit(std::int64_t nowMs);
    // The lines dropped since the last call; zero when none.
    std::uint64_t takeDroppedReport();
    std::uint64_t dropped() const { return droppedTotal; }

private:
    int linesPerSecond;
    std::int64_t windowStartMs = std::numeric_limits<std::int64_t>::min() / 2;
    int linesInWindow = 0;
    std::uint64_t droppedTotal = 0;
    std::uint64_t droppedUnreported = 0;
};

// FFmpeg's log from then on passes through redactAccounts and goes to `sink`. With no sink set,
// only warnings and errors (and not below FFmpeg's own log level) go to standard error, within a
// LogLineBudget of 10 lines a second. Process-wide; a test may set its own sink, which hears every
// line at FFmpeg's log level, and later hand back an empty one.
void installLogFilter();
void setLogSink(std::function<void(int level, const std::string& line)> sink);

} // namespace CambrelPreview
