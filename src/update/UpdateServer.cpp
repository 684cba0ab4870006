/*
 * Fetches texts below one https base address, singly or many at once, and decides whether a
 * download named by a manifest may be used. httpsOrigin reduces an address to host and port;
 * HasService and DownloadAddress both build on it, so the two sides are compared in the same form.
 * DownloadTexts hands its work to detached threads that share a heap block with the caller and
 * never touch this object, so they may finish after the call, or after the server object itself.
 */
#include "update/UpdateServer.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

namespace {

// How often a wait for downloads looks at the clock.
constexpr int waitTickMs = 20;

// Where an https address points: its host (lower case) and port.
struct Origin
{
    // An IPv6 host keeps its square brackets.
    juce::String host;
    int port = 443;
};

// The host and port of an https address; nothing for any other address, or one that names a
// user, carries white space or control characters, or whose port is not a number.
std::optional<Origin> httpsOrigin(const juce::String& address)
{
    if (! address.startsWithIgnoreCase("https://"))
        return std::nullopt;
    for (auto c : address)
        if (c <= ' ' || c == 0x7f)
            return std::nullopt;

    const auto rest = address.substring(8);
    // The authority ends at the first slash, question mark or hash: "host:8443/a?b" gives
    // "host:8443".
    const auto end = rest.indexOfAnyOf("/?#");
    const auto authority = end < 0 ? rest : rest.substring(0, end);
    // An at sign would put a user name before the host, and a backslash or percent escape could
    // make another parser read a different host.
    if (authority.isEmpty() || authority.containsAnyOf("@\\%"))
        return std::nullopt;

    Origin origin;
    juce::String port;
    if (authority.startsWithChar('['))
    {
        // Colons inside the brackets belong to the address, so a port is looked for only after the
        // closing one. "[::1]:8443" gives host "[::1]" and port 8443, while "[::1]:" is refused.
        const auto close = authority.indexOfChar(']');
        if (close < 0)
            return std::nullopt;
        origin.host = authority.substring(0, close + 1);
        const auto after = authority.substring(close + 1);
        if (after.isNotEmpty() && ! after.startsWithChar(':'))
            return std::nullopt;
        port = after.substring(1);
        if (after.isEmpty())
            port = {};
        else if (port.isEmpty())
            return std::nullopt;
    }
    else
    {
        // Splits at the first colon. A second one ends up in the port and fails the digit test
        // below, so "a:1:2" is refused.
        const auto colon = authority.indexOfChar(':');
        origin.host = colon < 0 ? authority : authority.substring(0, colon);
        if (colon >= 0)
        {
            port = authority.substring(colon + 1);
            if (port.isEmpty())
                return std::nullopt;
        }
    }
    if (origin.host.isEmpty() || origin.host == "[]")
        return std::nullopt;
    if (port.isNotEmpty())
    {
        // Five digits at most keep the conversion from overflowing; 99999 still converts and is
        // then refused by the range.
        if (port.length() > 5 || ! port.containsOnly("0123456789"))
            return std::nullopt;
        origin.port = port.getIntValue();
        if (origin.port < 1 || origin.port > 65535)
            return std::nullopt;
    }
    // Host names ignore case, so lower case makes a plain comparison enough.
    origin.host = origin.host.toLowerCase();
    return origin;
}

// Names under the reserved ".invalid" domain never resolve; they are not even looked up.
bool isReservedInvalid(juce::String host)
{
    // A trailing dot only marks a name as complete, so "x.invalid." is treated like "x.invalid".
    if (host.endsWithChar('.'))
        host = host.dropLastCharacters(1);
    return host == "invalid" || host.endsWith(".invalid");
}

} // namespace

UpdateServer::UpdateServer(std::shared_ptr<platform::HttpClient> h, juce::String base, platform::HttpOptions o,
                           platform::Clock& c)
    : baseAddress(std::move(base)), options(std::move(o)), http(std::move(h)), clock(c)
{
}

bool UpdateServer::HasService() const
{
    const auto origin = httpsOrigin(baseAddress);
    return origin && ! isReservedInvalid(origin->host);
}

juce::String UpdateServer::AddressOf(const juce::String& path) const
{
    // Supplies the slash between base and path when the base has none, so `path` is expected
    // without a leading slash.
    auto address = baseAddress;
    if (! address.endsWithChar('/'))
        address << '/';
    return address + path;
}

juce::String UpdateServer::DownloadText(const juce::String& path) const
{
    if (! HasService())
        return {};
    const auto response = http->get(AddressOf(path), options);
    return response.ok() ? response.text() : juce::String();
}

std::vector<juce::String> UpdateServer::DownloadTexts(const juce::StringArray& paths, int budgetMs) const
{
    // Sized up front, so that even without a service the result has one empty text per path.
    std::vector<juce::String> texts((size_t) paths.size());
    if (! HasService() || paths.isEmpty())
        return texts;

    // Shared with the download threads, which may outlive this call: a late answer lands here
    // and is dropped with it.
    struct Downloads
    {
        std::mutex lock;
        std::condition_variable ended;
        std::vector<std::optional<juce::String>> texts;
        int running = 0;
    };
    auto downloads = std::make_shared<Downloads>();
    // Sized before any thread starts, so the vector never moves while the threads write their own
    // slots.
    downloads->texts.resize(texts.size());

    auto limited = options;
    // The budget can only shorten a limit: 10000 ms with a budget of 3000 becomes 3000, while 2000
    // stays.
    limited.connectTimeoutMs = std::min(limited.connectTimeoutMs, budgetMs);
    limited.totalTimeoutMs = std::min(limited.totalTimeoutMs, budgetMs);
    const auto deadline = clock.nowMs() + budgetMs;

    for (size_t i = 0; i < texts.size(); ++i)
    {
        {
            const std::lock_guard<std::mutex> hold(downloads->lock);
            // Counted before the thread exists; otherwise the wait below could see zero and return
            // too early.
            ++downloads->running;
        }
        try
        {
            // Captures copies and the shared client, not `this`.
            std::thread([downloads, client = http, address = AddressOf(paths[(int) i]), limited, i] {
                const auto response = client->get(address, limited);
                const std::lock_guard<std::mutex> hold(downloads->lock);
                downloads->texts[i] = response.ok() ? response.text() : juce::String();
                --downloads->running;
                downloads->ended.notify_all();
            }).detach();
        }
        catch (const std::system_error&)
        {
            // No thread for it: that text stays empty.
            const std::lock_guard<std::mutex> hold(downloads->lock);
            // Takes back the count, or the wait would last the whole budget for a download that
            // never began.
            --downloads->running;
        }
    }

    // Apart from the waits, the lock is held until the texts are copied, so a late thread cannot
    // write a slot while it is read.
    std::unique_lock<std::mutex> hold(downloads->lock);
    while (downloads->running > 0)
    {
        const auto left = deadline - clock.nowMs();
        if (left <= 0)
            break;
        // Waits in short ticks because the deadline is read from `clock`, which the caller may
        // supply and which need not keep pace with the real-time wait. With 5 ms left it waits 5,
        // not 20.
        downloads->ended.wait_for(hold, std::chrono::milliseconds(std::min<std::int64_t>(left, waitTickMs)));
    }
    // An unset slot means the download had not ended, and its text stays empty.
    for (size_t i = 0; i < texts.size(); ++i)
        if (downloads->texts[i])
            texts[i] = *downloads->texts[i];
    return texts;
}

juce::String UpdateServer::DownloadAddress(const juce::String& manifestValue) const
{
    // Manifests name downloads without a scheme; they are fetched over https only.
    const auto address = "https://" + manifestValue;
    const auto service = httpsOrigin(baseAddress);
    const auto download = httpsOrigin(address);
    // With the service on port 443, "host:443/a.zip" passes and "host:8443/a.zip" does not. A
    // value that brings its own scheme is refused too: its authority reads "https:", which has an
    // empty port.
    if (! HasService() || ! download || download->host != service->host || download->port != service->port)
        return {};
    return address;
}
