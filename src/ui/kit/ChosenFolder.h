// What a folder chooser answered, looked at before a page takes it: JUCE's chooser hands back
// whatever was typed into it, a plain file or a FIFO as readily as a folder. The look runs as the
// choosers' starts are looked at (ChooserStart.h), on a thread of its own with the looks'
// patience, so that a file system that does not answer holds the window no longer than that;
// nothing is opened. Message thread.
#pragma once

#include "platform/FileLooks.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Why `chosen` cannot be taken as a folder, for the user ("… is not a folder.", "The folder …
// does not exist.", "The folder … does not answer."); empty when it is a folder.
juce::String whyNotAFolder(const juce::File& chosen);

// The looks of the chosen folders; tests put their own in its place.
platform::FileLooks& chosenFolderLooks();

// Says `message` over `owner`, with one button that closes it (alertService()).
void tellAboutChoice(juce::Component& owner, const juce::String& message);
