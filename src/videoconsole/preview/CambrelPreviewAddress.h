// Where the video console's live picture is fetched from, and keeping its account out of logs.
//
// The console serves its picture over RTSP with one fixed account of its own, which the
// application must give and never shows: it lives in CambrelPreviewAddress.cpp alone. The
// address is built only from a numeric IPv4 address (or an IPv6 one, bracketed), such as
// discovery takes from a reply's sender; any other text (a host name, anything with '@', '/',
// ':' or spaces) builds nothing, so no peer text can steer the account elsewhere.
#pragma once

#include <juce_core/juce_core.h>

#include <functional>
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

// FFmpeg's log from then on passes through redactAccounts and goes to `sink` (standard error
// for the lines at or above FFmpeg's log level when none is set). Process-wide; a test may set
// its own sink and later hand back an empty one.
void installLogFilter();
void setLogSink(std::function<void(int level, const std::string& line)> sink);

} // namespace CambrelPreview
