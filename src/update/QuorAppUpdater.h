// Keeps the application itself current from the devices manifest.
#pragma once

#include "core/Property_Base.h"
#include "update/FirmwareVersion.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <memory>

class QuorAppUpdater
{
public:
    // Where the application's entry lies in the manifest.
    struct ManifestKeys
    {
        juce::String manifest, platform, mainVersion, updateVersion, downloadUrl;
    };

    // Reads the latest version from `manifestText` (empty or malformed text: none is known).
    QuorAppUpdater(const juce::String& manifestText, ManifestKeys keys, const juce::String& threadName,
                   const juce::String& skippedVersion, const juce::String& ownVersion);
    virtual ~QuorAppUpdater();

    // Three numbers of a dotted text; missing or malformed parts read as 0.
    static FirmwareVersion ParseVersion(const juce::String& text);

    // True when the latest version is known and not newer than the application's own.
    bool IsUpToDate() const;

    // The manifest's download address of the latest version (empty when absent).
    juce::String DownloadUrl() const;

    // Starts downloading and installing the offered update.
    virtual void StartUpdate();

    bool updateAvailable = false;
    FirmwareVersion latestVersion;
    std::atomic<int> state { 0 };
    const std::uint32_t startTimeMs;
    const juce::String skippedVersion;
    juce::TimeSliceThread thread;

    sigslot::signal<double> progress;
    sigslot::signal<> finished;
    sigslot::signal<> failed;

protected:
    const ManifestKeys keys;
    const FirmwareVersion ownVersion;
    juce::var manifest;

private:
    void OnCancelled();
    sigslot::signal<> cancelRequested;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(QuorAppUpdater)
};
