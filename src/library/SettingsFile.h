// A properties file in JUCE's XML layout (<PROPERTIES><VALUE name=".." val=".."/>...),
// loaded once and written back whole. Writing goes to a temporary file beside the target,
// which is flushed to disk and then renamed over it, so the file on disk is always either
// the old one or the new one, never a part of either.
#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <mutex>

class SettingsFile : public juce::PropertySet
{
public:
    enum class LoadResult
    {
        Missing,   // no file yet: every key is missing
        Loaded,    // read as it was
        Damaged,   // unreadable, truncated, not XML or not a properties file: moved aside
        DamagedKept // as Damaged, but it could not be moved aside; it stays, and is never overwritten
    };

    // Keys are compared with regard to case.
    explicit SettingsFile(const juce::File& file);
    ~SettingsFile() override;

    // Reads the file. A damaged file is renamed to damagedCopyName() beside it before anything
    // else happens, so that a later save never replaces it.
    LoadResult load();

    // Writes every key now. Returns false (and keeps the changes pending) when it cannot.
    // Any thread: saves never overlap, and a value stored while one writes stays pending for the
    // next (the keys are read, and the changes taken as saved, under the set's lock).
    bool save();
    // Writes when a change is pending.
    bool saveIfNeeded();
    bool needsToBeSaved() const noexcept { return dirty.load(); }

    const juce::File& getFile() const noexcept { return file; }
    // Where a damaged file was moved; empty unless load() found one.
    const juce::File& getDamagedCopy() const noexcept { return damagedCopy; }

    // Called after every store that changed a value (not for stores of an unchanged value).
    std::function<void()> onChange;

    // For tests: runs after the temporary file is complete and before it replaces the file;
    // returning false stops the save there, as a crash at that moment would.
    std::function<bool(const juce::File& temporary)> beforeReplace;

    // Files larger than this are not settings files of ours.
    static constexpr juce::int64 maxFileSize = 1024 * 1024;

private:
    void propertyChanged() override;
    juce::File temporaryFile() const;
    juce::File nextDamagedName() const;
    bool parse();

    const juce::File file;
    juce::File damagedCopy;
    std::atomic<bool> dirty { false };
    bool savingBlocked = false;
    // Held by a save from start to end: one temporary file, one rename at a time.
    std::mutex saving;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SettingsFile)
};
