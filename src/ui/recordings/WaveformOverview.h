// The strip along the top of the waveform panel that shows the whole recording: its own
// waveform and markers, the play position, the selection range and the part of the recording
// that the main view shows. A click or a drag seeks (through seekRequested); a right-button
// press and drag draws a selection from the press point, the play position staying on the
// selection's start.
#pragma once

#include "ui/kit/WaveformThumbnail.h"
#include "ui/recordings/WaveformMarkers.h"

class WaveformPanel::Overview : public juce::Component
{
public:
    Overview(FilePlayer& player, TessivContents& library, juce::AudioFormatManager& formats,
             Property_Base<unsigned long long>& nextMarker, Property_Base<unsigned long long>& previousMarker,
             Property_Base<MarkerSearch>& markerSearch, Property_Base<std::uint64_t>& selectionStart,
             Property_Base<std::uint64_t>& selectionEnd);
    ~Overview() override;

    void mouseDown(const juce::MouseEvent&) override;
    void mouseDrag(const juce::MouseEvent&) override;
    void lookAndFeelChanged() override;
    void paintOverChildren(juce::Graphics&) override;
    void resized() override;

    void OnFilesChanged(juce::StringArray files);

    // Seconds to seek to.
    sigslot::signal<float> seekRequested;
    Property_Base<bool> hasSelection { false };
    // The length of the main view's window in seconds.
    Property_Base<float> visibleSeconds { 0.0f };

    FilePlayer& player;
    TessivContents& library;
    Property_Base<std::uint64_t>& selectionStart;
    Property_Base<std::uint64_t>& selectionEnd;

    WaveformThumbnail thumbnail;
    Markers markers;
    // The sample where the last right-button press happened.
    std::uint64_t anchor = 0;

private:
    // Both span the whole recording: their scale is their width over its duration (0 when the
    // recording has none).
    void UpdateScale();
    // The time under x, as a share of the width clamped or not.
    float TimeAt(float x, bool clamped);

    // Where the play position's line and the main view's band lie at `progress` (x from, x to).
    struct Marks
    {
        float lineLeft, lineRight, bandLeft, bandRight;
    };
    Marks MarksAt(float progress) const;
    // Repaints what a move of the play position changes.
    void OnProgressChanged(float progress);
    // The progress the last paint drew.
    float paintedProgress = 0.0f;

    // The waveform and the markers over it stand still while the play position moves: both are
    // drawn once into one picture over the waveform's opaque backdrop, which the waveform's place
    // in the tree copies in (Composed) while the markers' draws nothing (Still); either asking to
    // be repainted has the picture drawn again. Where that cannot stand for both (the markers
    // elsewhere, a pixel not a point, a translucent child) each is drawn straight.
    class Composed;
    class Still;
    bool composes(const juce::Graphics&) const;
    bool pictureValid = false;
    bool pictureHasMarkers = false;
    // The picture, and the format asked for when it was made (of what it is copied onto).
    juce::Image picture;
    juce::Image::PixelFormat pictureFormat = juce::Image::RGB;

    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Overview)
};
