// The current recording's user markers and dropout ranges drawn over a waveform, and the search
// for the previous and next marker of the kind the marker search names, around the play
// position. Two instances exist: one over the main waveform (flags and lines), one in the
// overview (lines only); both publish to the same next- and previous-marker properties.
//
// Cues and search positions are kept sorted, so a move of the play position costs two binary
// searches, and only the cues in view (plus one either side) are drawn.
#pragma once

#include "audio/metadata/RecordingMarkers.h"
#include "ui/recordings/WaveformPanel.h"

#include <cstdint>
#include <vector>

class WaveformPanel::Markers : public juce::Component
{
public:
    // None: the value of a marker property when no marker lies in that direction.
    static constexpr unsigned long long none = ~0ull;

    Markers(FilePlayer& player, TessivContents& library, Property_Base<unsigned long long>& nextMarker,
            Property_Base<unsigned long long>& previousMarker, Property_Base<MarkerSearch>& markerSearch,
            int isOverview);
    ~Markers() override;

    void paint(juce::Graphics&) override;

    void OnRecordingChanged(int index);
    void RebuildSearchList(MarkerSearch kind);
    void UpdateNeighbours();

    Property_Base<int> centreX { 0 };
    Property_Base<std::uint64_t> positionSamples { 0 };
    Property_Base<double> pixelsPerMs { 0.0 };

    FilePlayer& player;
    TessivContents& library;
    Property_Base<unsigned long long>& next;
    Property_Base<unsigned long long>& previous;
    Property_Base<MarkerSearch>& markerKind;
    const int isOverview;

    // The current record's markers, cues in order of position.
    quor::RecordingMarkers recordingMarkers;
    // Sorted sample positions the search runs over.
    std::vector<double> searchList;
    int firstVisible = -1, lastVisible = -1;

private:
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Markers)
};
