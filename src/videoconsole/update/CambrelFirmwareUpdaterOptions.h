// What a video console firmware updater reaches: its update service, the limits of its steps and
// its links to the console. Kept apart from the updater (a component), so that the session's
// options can hold one without the interface's headers.
#pragma once

#include "platform/Clock.h"
#include "platform/HttpClient.h"
#include "transport/OscConnection.h"
#include "videoconsole/transfer/CambrelSFTPClient.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <optional>

struct CambrelFirmwareUpdaterOptions
{
    // The update service (an https base address) and what fetches from it.
    std::shared_ptr<platform::HttpClient> http;
    juce::String serviceAddress;
    // The manifest's text when the owner has fetched it already (start-up fetches it with its
    // other manifests, within their one budget); the updater then reads this text and asks the
    // service for no manifest. An empty text is a manifest that could not be had.
    std::optional<juce::String> manifest;
    // Limits of the manifest read (which blocks the constructor) and of the image download.
    platform::HttpOptions manifestLimits { 1000, 10000, {}, 1024 * 1024, 0 };
    platform::HttpOptions imageLimits { 10000, 1800000, {}, juce::int64(2) << 30, 60000 };
    // The private folder of the cached image; empty: the user's cache folder + QUOR/Tessiv/firmware.
    juce::File folder;
    Osc::TcpConnection::Options osc;
    CambrelSFTPClient::Options sftp;
    // Where the image goes on the console, and the login name there.
    juce::String remoteFolder { "/home/velmo/Documents/Quor/ZBL/tmp/" };
    juce::String user { "velmo" };
    // Times the states' limits and the old consoles' install counter; the steady clock when null.
    platform::Clock* clock = nullptr;
    int stepMs = 100;
    // How often the install counter of old consoles looks at the clock; it counts one per 1500 ms on it.
    int legacyTimerMs = 1500;
    int downloadLimitMs = 1800000;
    int uploadLimitMs = 1800000;
    int installLimitMs = 900000;
};
