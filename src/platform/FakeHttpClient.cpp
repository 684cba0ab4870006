#include "platform/HttpClient.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace platform {

HttpResponse FakeHttpClient::answer(const juce::String& url, const HttpOptions& options)
{
    requested.add(url);
    requests.push_back({ url, options });
    auto it = responses.find(url);
    if (it == responses.end())
        return { 404, {}, {} };
    return it->second;
}

HttpResponse FakeHttpClient::download(const juce::String& url, const HttpOptions& options, HttpSink& sink,
                                      const std::atomic<bool>& cancel)
{
    HttpResponse response;
    bool stall = false, announce = true;
    {
        const std::lock_guard<std::mutex> hold(lock);
        response = answer(url, options);
        stall = stalled.count(url) > 0;
        announce = unannounced.count(url) == 0;
    }
    const auto body = std::move(response.body);
    response.body.reset();
    if (! response.ok())
    {
        if (response.error.isEmpty())
            response.error = "the server answered " + juce::String(response.status);
        return response;
    }
    if (announce && (juce::int64) body.getSize() > options.maxBytes)
    {
        response.error = "the answer is larger than allowed";
        return response;
    }
    sink.begin(announce ? (juce::int64) body.getSize() : -1);
    while (stall && ! cancel)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));

    constexpr std::size_t chunk = 16384;
    for (std::size_t done = 0; done < body.getSize(); done += chunk)
    {
        if (cancel)
        {
            response.error = "the download was cancelled";
            return response;
        }
        const auto n = std::min(chunk, body.getSize() - done);
        if ((juce::int64) (done + n) > options.maxBytes)
        {
            response.error = "the answer is larger than allowed";
            return response;
        }
        if (! sink.write(static_cast<const char*>(body.getData()) + done, n))
        {
            response.error = "the download could not be stored";
            return response;
        }
    }
    if (cancel)
        response.error = "the download was cancelled";
    return response;
}

} // namespace platform
