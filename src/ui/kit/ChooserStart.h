// Where the application's file and folder choosers start.
//
// JUCE's chooser looks at its start on the message thread: zenity and kdialog stat it, and its
// own dialog stats it, opens the folder it lists and stats that folder's first entry. A start on
// a mount that stopped answering held the window for as long as the mount liked. Every chooser is
// made here: its start is looked at first, on a thread of its own with the looks' patience, and
// kept only when that look answered in time and found it; else the chooser starts in the user's
// home folder. A page that would rather start somewhere else than home (the last folder it used,
// else the documents folder) hands all its starts to the one look, which looks at them together
// within one patience: a page never looks at a start of its own before the chooser looks again.
// Message thread.
#pragma once

#include "platform/FileLooks.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

// Where a chooser may start, best first: the first that the look finds as it is wanted.
struct ChooserStart
{
    enum class Want
    {
        anything, // whatever is there
        file, // a regular file, shown in its folder
        folder,
    };
    struct Candidate
    {
        juce::File file;
        Want want = Want::anything;
    };

    ChooserStart() = default;
    // One start, of any kind (none when `start` is an empty file).
    ChooserStart(const juce::File& start) { orElse(start); }

    // `file` as the next start to try, when it is one (an empty file is none).
    ChooserStart& orElse(const juce::File& file, Want want = Want::anything)
    {
        if (file != juce::File())
            candidates.push_back({ file, want });
        return *this;
    }

    std::vector<Candidate> candidates;
};

// The looks the choosers' starts are looked at with (what a file browser reads to show the
// folder); tests put their own in its place.
platform::FileLooks& chooserStartLooks();

// The first of `start`'s candidates that the look found as it is wanted, all looked at within one
// patience; else the user's home folder. No candidate at all stays none (an empty file).
juce::File chooserStartFor(const ChooserStart& start);

// A chooser, to launch with `launchChooserOver`, that starts where `chooserStartFor` says.
std::unique_ptr<juce::FileChooser> makeChooser(const juce::String& title, const ChooserStart& start,
                                               const juce::String& patterns);
