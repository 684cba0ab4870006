// Where the application's file and folder choosers start.
//
// JUCE's chooser looks at its start on the message thread: zenity and kdialog stat it, and its
// own dialog stats it, opens the folder it lists and stats that folder's first entry. A start on
// a mount that stopped answering held the window for as long as the mount liked. Every chooser is
// made here: its start is looked at first, on a thread of its own with the looks' patience, and
// kept only when that look answered in time and found it; else the chooser starts in the user's
// home folder. Message thread.
#pragma once

#include "platform/FileLooks.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The looks the choosers' starts are looked at with (what a file browser reads to show the
// folder); tests put their own in its place.
platform::FileLooks& chooserStartLooks();

// `start` when a look at it answered in time and found it, else the user's home folder. No
// start (an empty file) stays none.
juce::File chooserStartFor(const juce::File& start);

// A chooser, to launch with `launchChooserOver`, that starts where `chooserStartFor` says.
std::unique_ptr<juce::FileChooser> makeChooser(const juce::String& title, const juce::File& start,
                                               const juce::String& patterns);
