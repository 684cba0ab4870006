// The update service: where manifests and archives are downloaded from.
//
// The service is named by an https base address. A host under the reserved ".invalid" domain
// (the built-in address unless the build or the settings name a service) means there is none:
// nothing is looked up or fetched. Every download is bounded by the options' time limits, and
// the manifests of start-up are fetched at the same time within one budget for all of them. An
// address that a manifest names for a download is used only over https on the service's own
// host and port.
#pragma once

#include "platform/Clock.h"
#include "platform/HttpClient.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

class UpdateServer
{
public:
    // `baseAddress` is prefixed to every path; `options` bound each download in time and name
    // any extra certificate authorities to trust. `clock` times the wait for several downloads.
    UpdateServer(std::shared_ptr<platform::HttpClient> http, juce::String baseAddress, platform::HttpOptions options,
                 platform::Clock& clock = platform::systemClock());

    // False when the base address is not an https address, or names a host under ".invalid".
    bool HasService() const;

    // The body of base address + path when the service answers 200, else an empty text.
    // Blocks the calling thread for at most the time limits; asks nothing without a service.
    juce::String DownloadText(const juce::String& path) const;

    // The bodies of base address + each path, in the order of `paths`; a download that failed
    // or had not ended in time gives an empty text. All are fetched at the same time, each on a
    // thread of its own with its time limits cut to `budgetMs`. Returns once all have ended, or
    // once `budgetMs` have passed on the clock; an answer that comes later is dropped.
    std::vector<juce::String> DownloadTexts(const juce::StringArray& paths, int budgetMs) const;

    // The https address of a download that a manifest names as "host[:port]/path", or an empty
    // text when that is not on the service's host and port.
    juce::String DownloadAddress(const juce::String& manifestValue) const;

    const juce::String baseAddress;
    const platform::HttpOptions options;

private:
    juce::String AddressOf(const juce::String& path) const;

    std::shared_ptr<platform::HttpClient> http;
    platform::Clock& clock;
};
