// HTTPS downloads with explicit time limits.
//
// Every hop is https (a redirect elsewhere fails the download), certificates are verified, and
// each transfer is bounded in time (to connect, in all, and without a byte), and in size. A
// download into a sink is complete only when it ends without error with the answer 200; its
// body may come with or without an announced length. A download can be cancelled from any thread.
#pragma once

#include "core/TextOfBytes.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <set>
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
    // A transfer through which no byte has come for this long fails; 0: no such limit.
    int stallTimeoutMs = 0;
};

// Receives a download's body as it arrives, on the downloading thread.
class HttpSink
{
public:
    virtual ~HttpSink() = default;
    // The length the server announced for the body, -1 when it announced none; comes once,
    // before the first bytes, and only for an answer of 200.
    virtual void begin(juce::int64 announcedLength) = 0;
    // Takes the next bytes of the body; false fails the download.
    virtual bool write(const void* data, std::size_t size) = 0;
};

struct HttpResponse
{
    int status = 0;           // HTTP status, 0 when no answer came
    juce::MemoryBlock body;
    juce::String error;       // why no answer came, or empty

    bool ok() const { return status == 200 && error.isEmpty(); }
    // The body as text (core/TextOfBytes.h: bytes that are not UTF-8 are taken as Latin-1).
    juce::String text() const { return textOfBytes(body.getData(), body.getSize()); }
};

class HttpClient
{
public:
    virtual ~HttpClient() = default;
    // Fetches `url` (https only), following at most a few redirects, certificates verified.
    // Blocks the calling thread for at most the options' time limits.
    virtual HttpResponse get(const juce::String& url, const HttpOptions& options) = 0;
    // Fetches `url` (https only) into `sink`: only the body of a final answer of 200 reaches it,
    // and the response carries no body. Blocks the calling thread for at most the options' time
    // limits, and ends, failed, soon after `cancel` becomes true.
    virtual HttpResponse download(const juce::String& url, const HttpOptions& options, HttpSink& sink,
                                  const std::atomic<bool>& cancel) = 0;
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
    // Downloads of these addresses announce no length.
    std::set<juce::String> unannounced;
    // Downloads of these addresses send nothing until they are cancelled.
    std::set<juce::String> stalled;
    juce::StringArray requested;
    std::vector<Request> requests;

    HttpResponse get(const juce::String& url, const HttpOptions& options) override
    {
        const std::lock_guard<std::mutex> hold(lock);
        return answer(url, options);
    }

    HttpResponse download(const juce::String& url, const HttpOptions& options, HttpSink& sink,
                          const std::atomic<bool>& cancel) override;

private:
    HttpResponse answer(const juce::String& url, const HttpOptions& options);

    std::mutex lock;
};

} // namespace platform
