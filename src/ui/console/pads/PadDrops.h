// Which dragged files a pad or the sound pad page takes: one readable, non-empty audio file of
// a format the application knows, while drops are enabled and the console's pad storage is
// mounted here (transfer mode 2 with a storage path).
#pragma once

#include "platform/FileLooks.h"
#include "session/Session.h"

#include <juce_audio_formats/juce_audio_formats.h>

// The file is looked at through `padSoundLooks()`: one whose file system does not answer within
// the looks' patience is not taken, and the window goes on.
bool acceptsPadSound(const juce::StringArray& files, bool dropsEnabled, Session& session,
                     BaseSessionInfo::UID device, juce::AudioFormatManager& formats);

// How the pages look at a dragged or chosen sound. Message thread; a test may put other looks in.
platform::FileLooks& padSoundLooks();

// Whether a file chosen as a pad's sound goes to the assigner: it is there and is no folder
// (looked at through `padSoundLooks()`, nothing opened). The assigner decides the rest.
bool isChosenSound(const juce::File& file);

// A file name without its folder and extension, for the drag's caption.
juce::String draggedName(const juce::StringArray& files);
