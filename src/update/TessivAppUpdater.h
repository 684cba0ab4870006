// The application updater of Tessiv: its own version, the skip rule, the file names and the steps.
#pragma once

#include "update/QuorAppUpdater.h"

class TessivAppUpdater final : public QuorAppUpdater
{
public:
    static constexpr const char* ownVersion = "2.0.65";
    // The manifest entry of this platform's build.
    static constexpr const char* platformKey = "linux";

    // Decides `updateWanted` from the manifest and the skipped version (the setting
    // "SkipTessivUpdate"); when it is wanted, sets the shared download address and starts the
    // update thread.
    TessivAppUpdater(const juce::String& manifestText, const juce::String& skipVersion, Options options = {});
    ~TessivAppUpdater() override;

    // False while no version is published; otherwise whether the published one is not newer
    // than this build.
    bool IsAppUpToDate() const;

    // "<new download folder>/Tessiv Linux v<version>.zip".
    juce::String getDownloadFile() override;
    // "<unpack folder>/<first entry>".
    juce::String getExtractedFile() override;

    int useTimeSlice() override;

    // Where this version is unpacked: <data folder>/<version>.
    juce::File UnpackFolder() const;

    const juce::String skipVersion;

private:
    void Unpack();
    void Open();
    juce::String firstEntry;
};
