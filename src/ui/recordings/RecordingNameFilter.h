// The input filter of every recording-name editor: it drops the characters that cannot stand in
// a file name on one of the systems the recordings travel to (. " # @ , ; : < > * ^ | ? \ /) and
// keeps everything else as typed, in any length.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class RecordingNameFilter : public juce::TextEditor::InputFilter
{
public:
    ~RecordingNameFilter() override = default;
    juce::String filterNewText(juce::TextEditor&, const juce::String& newInput) override;

    static juce::String removeRefused(const juce::String& text);
    static constexpr const char* refused = ".\"#@,;:<>*^|?\\/";
};
