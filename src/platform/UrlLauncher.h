// Opens web addresses (help pages, camera makers' pages, support) in the user's browser.
//
// Only an absolute https:// address made of URL-safe characters is ever handed on; anything
// else opens nothing, so text that came from a table or a device cannot become an argument the
// opener reads as something other than an address. Pages open through urlLauncher(), the one
// the application installed, else the system's. Message thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace platform {

class ProcessRunner;

// An absolute https:// address with a host, of URL-safe characters only (RFC 3986's unreserved
// and reserved sets and '%'), at most 2048 characters.
bool isLaunchableAddress(const std::string& address);

class UrlLauncher
{
public:
    virtual ~UrlLauncher() = default;
    // Hands `address` to the browser when it is launchable; false (and nothing opened) when it
    // is not, or when no opener could be found.
    virtual bool open(const std::string& address) = 0;
};

// Runs `xdg-open <address>` (found on PATH when it is called) with an argument vector, never a
// shell, on a thread of its own: a browser that stays in the foreground never holds the caller.
// `runner` must outlive every launch (the system's, when null).
std::shared_ptr<UrlLauncher> makeSystemUrlLauncher(ProcessRunner* runner = nullptr);

// The launcher pages use: the installed one, else the system's.
UrlLauncher& urlLauncher();
// Installs `l` for the pages (nullptr goes back to the system's).
void installUrlLauncher(std::shared_ptr<UrlLauncher> l);

// Keeps the addresses it was asked to open (launchable ones only, as the system's would).
class FakeUrlLauncher final : public UrlLauncher
{
public:
    bool open(const std::string& address) override
    {
        if (! isLaunchableAddress(address))
            return false;
        opened.push_back(address);
        return true;
    }
    std::vector<std::string> opened;
};

// Installs a launcher for the lifetime of the scope and then puts back the system's.
class ScopedUrlLauncher
{
public:
    explicit ScopedUrlLauncher(std::shared_ptr<UrlLauncher> l) { installUrlLauncher(std::move(l)); }
    ~ScopedUrlLauncher() { installUrlLauncher(nullptr); }
    ScopedUrlLauncher(const ScopedUrlLauncher&) = delete;
    ScopedUrlLauncher& operator=(const ScopedUrlLauncher&) = delete;
};

} // namespace platform
