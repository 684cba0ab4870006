// HTTPS downloads with explicit time limits.
#pragma once

#include <juce_core/juce_core.h>

#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace platform {

struct HttpOptions
{
    // Time allowed to reach the server and finish the TLS handshake.
    int connectTimeoutMs = 3000;
    // Time allowed for the whole transfer.
    int totalTimeoutMs = 10000;
    // A file of extra certificate authorities to trust besides the system's store.
    juce::String extraCertificates;
    // Larger bodies are refused.
    juce::int64 maxBytes = 64 * 1024 * 1024;
};

struct HttpResponse
{
    int status = 0;           // HTTP status, 0 when no answer came
    juce::MemoryBlock body;
    juce::String error;       // why no answer came, or empty

    bool ok() const { return status == 200 && error.isEmpty(); }
    juce::String text() const { return juce::String::fromUTF8((const char*) body.getData(), (int) body.getSize()); }
};

class HttpClient
{
public:
    virtual ~HttpClient() = default;
    // Fetches `url` (https only), following at most a few redirects, certificates verified.
    // Blocks the calling thread for at most the options' time limits.
    virtual HttpResponse get(const juce::String& url, const HttpOptions& options) = 0;
};

// libcurl.
std::unique_ptr<HttpClient> makeCurlHttpClient();

// Answers from a table; records what was asked and the limits it was asked with. Calls may
// come from several threads at once; read the records once they have ended.
class FakeHttpClient final : public HttpClient
{
public:
    struct Request
    {
        juce::String url;
        HttpOptions options;
    };

    std::map<juce::String, HttpResponse> responses;
    juce::StringArray requested;
    std::vector<Request> requests;

    HttpResponse get(const juce::String& url, const HttpOptions& options) override
    {
        const std::lock_guard<std::mutex> hold(lock);
        requested.add(url);
        requests.push_back({ url, options });
        auto it = responses.find(url);
        if (it == responses.end())
            return { 404, {}, {} };
        return it->second;
    }

private:
    std::mutex lock;
};

} // namespace platform
