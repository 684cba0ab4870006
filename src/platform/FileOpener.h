// Opening a file for reading where its file system may not answer: on a network or USB mount that
// went away, the stat and the open wait for as long as the mount likes. Code that must not wait
// (the message thread) opens through an opener on a thread of its own; a test hands in the held
// fake to make such a mount without one.
#pragma once

#include "platform/Clock.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_core/juce_core.h>

#include <functional>
#include <memory>

namespace platform {

class FileOpener
{
public:
    virtual ~FileOpener() = default;
    // A stream on `path` when it names a regular file, opened as `openRegularFileStream` opens
    // one; null otherwise. Any thread; it may block.
    virtual std::unique_ptr<juce::FileInputStream> open(const juce::String& path) = 0;
    // The full paths of the entries of `folder` that are no folders (links followed), in no
    // particular order; none when it cannot be listed. Any thread; it may block.
    virtual juce::StringArray listFiles(const juce::String& folder);
    // Deletes `path` when it is a regular file (never a link or a folder) and its folder, links
    // resolved, passes `folderIsAllowed`; whether it did. Any thread; it may block.
    virtual bool removeRegularFile(const juce::String& path,
                                   const std::function<bool(const juce::File& realFolder)>& folderIsAllowed);
    // Replaces the regular file `path` with `bytes` by way of a temporary file beside it (written,
    // flushed, then renamed over it); whether it did. Nothing is written where `path` is no
    // regular file. Any thread; it may block.
    virtual bool replaceRegularFile(const juce::String& path, const juce::MemoryBlock& bytes);
};

// The machine's: `openRegularFileStream`.
std::shared_ptr<FileOpener> systemFileOpener();

// A reader of `path` by the formats of its extension, as the format manager opens a file, but
// through `opener`, so on a regular file only: a FIFO of a sound's name would hold the open until
// some writer came. Null when no format reads it. Any thread; it may block as the opener does.
juce::AudioFormatReader* openAudioReader(juce::AudioFormatManager& formats, FileOpener& opener,
                                         const juce::String& path);
// The same on a stream of `path` already open (which it takes, whatever the answer).
juce::AudioFormatReader* openAudioReader(juce::AudioFormatManager& formats,
                                         std::unique_ptr<juce::FileInputStream> stream, const juce::String& path);

// The fake: an open, a listing, a deletion or a replacement of a path it holds does not return until the test
// releases the path; any other goes as the machine's opener goes. Opens that wait keep it alive (hand it around as a
// shared pointer); a test releases what it held before it ends.
class HeldFileOpener final : public FileOpener
{
public:
    HeldFileOpener();
    ~HeldFileOpener() override;

    // Holds the opens of `path` from now on.
    void hold(const juce::String& path);
    // Holds the reads of `path` from now on, on the streams this opener opened and will open: a
    // mount that stops answering in the middle of playback. A read waits until the path is
    // released; a stream that outlives the opener reads as the machine's does.
    void holdReads(const juce::String& path);
    // Holds the replacements of `path` from now on (its opens and reads go on): a mount that
    // reads but stops answering writes.
    void holdWrites(const juce::String& path);
    // Refuses the replacements of `path` from now on: each fails at once, writing nothing, as on
    // a volume that went read-only or is full (its opens and reads go on).
    void refuseWrites(const juce::String& path);
    // Lets the held opens, reads and replacements of `path` go on, and those that follow; its
    // replacements are no longer refused.
    void release(const juce::String& path);
    // Lets every held open go on.
    void releaseAll();
    // How many opens, reads, listings, deletions and replacements wait for `path` now.
    int waiting(const juce::String& path) const;
    // A clock for the code that waits a while for an open: while an open, a read or a replacement of a held path waits,
    // every wait on it runs out its whole time at once. Otherwise it waits on the machine's time
    // and moves on at a hundredth of its pace, so that a file that opens is never taken for one
    // that does not on a loaded machine. It lives as long as this object.
    Clock& clock();

    std::unique_ptr<juce::FileInputStream> open(const juce::String& path) override;
    juce::StringArray listFiles(const juce::String& folder) override;
    bool removeRegularFile(const juce::String& path,
                           const std::function<bool(const juce::File& realFolder)>& folderIsAllowed) override;
    bool replaceRegularFile(const juce::String& path, const juce::MemoryBlock& bytes) override;

private:
    void waitWhileHeld(const juce::String& path);
    struct State;
    class Stream;
    std::shared_ptr<State> state;
};

} // namespace platform
