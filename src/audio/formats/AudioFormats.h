// The audio formats the engine's format manager knows, in this order: MP3 through LAME, the
// recorders' UQZ and EQZ files, then WAV (the default, JUCE's with our checks and metadata),
// AIFF, FLAC and Ogg Vorbis. The manager picks one by file extension.
#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

namespace quor {

void registerAudioFormats(juce::AudioFormatManager& manager);

} // namespace quor
