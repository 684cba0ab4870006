// The writes of a console's "Meta.xml" (renaming and colouring a recording), made on a thread of
// their own so that a volume that stops answering holds that thread and never the caller's.
//
// One worker writes the files one after another in the order their edits came. An edit of a file
// whose write has not begun joins the one waiting (the later name and colour win), so that only
// the last state is written; an edit that comes while its file is being written waits for that
// write and follows it. Each write reads the file through the opener it was handed, sets the
// values that differ and replaces the file through the same opener. A file that is missing, damaged
// or does not hold a value as plain text is left alone, and that and a write that fails are
// written to the log with the file's path; the caller's value stands as the user set it. The
// values of a write that could not read or replace its file go again with that file's next write
// (whose own values win), so that a later colour keeps a rename that failed in the file.
//
// The worker holds only its queue and the openers, so the writer's end waits for nothing: its
// owner waits for the queue a while first (waitUntilWritten), and a write still held by a mount
// that does not answer is left to finish alone.
#pragma once

#include "library/ConsoleMetadata.h"
#include "platform/Clock.h"
#include "platform/FileOpener.h"

#include <juce_core/juce_core.h>

#include <memory>

class ConsoleMetadataWriter
{
public:
    // The queue and its worker's state, shared with the worker.
    struct State;

    ConsoleMetadataWriter();
    ~ConsoleMetadataWriter();

    // Queues `edit` of the "Meta.xml" at `path`, to be written through `opener`; returns at once.
    // Any thread.
    void write(std::shared_ptr<platform::FileOpener> opener, const juce::String& path, ConsoleMetadataEdit edit);

    // Waits at most `ms` of `clock` until every queued write has ended; whether they have.
    bool waitUntilWritten(int ms, platform::Clock& clock = platform::systemClock());

    // The line a write that did not land writes to the log.
    static juce::String failureText(const juce::String& path, const juce::String& why);

private:
    std::shared_ptr<State> state;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ConsoleMetadataWriter)
};
