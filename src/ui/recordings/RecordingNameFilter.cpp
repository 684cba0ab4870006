/*
 * Filters typed and pasted text through one static function that also works without an editor.
 */
#include "ui/recordings/RecordingNameFilter.h"

juce::String RecordingNameFilter::filterNewText(juce::TextEditor&, const juce::String& newInput)
{
    return removeRefused(newInput);
}

juce::String RecordingNameFilter::removeRefused(const juce::String& text)
{
    return text.removeCharacters(refused);
}
