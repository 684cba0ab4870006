// The current recording's user markers and dropout ranges drawn over a waveform, and the search
// for the previous and next marker of the kind the marker search names, around the play
// position. Two instances exist: one over the main waveform (flags and lines), one in the
// overview (lines only); both publish to the same next- and previous-marker properties.
//
// Cues, dropout ranges and search positions are kept sorted, so a move of the play position costs
// a few binary searches, and only the cues and ranges in view (plus one cue after) are visited.
//
// The main view's overlay lies over the panel's waveform: it hands its marks on the waveform's
// columns to the waveform, which draws them as tints of its own backdrop and pills, and draws only
// what lies outside the waveform itself (the flags and the lines above it).
#pragma once

#include "audio/metadata/RecordingMarkers.h"
#include "ui/recordings/WaveformPanel.h"

#include <cstdint>
#include <vector>

class WaveformThumbnail;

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

    // Hands the marks over `strip` (a waveform under this overlay, inside its bounds and below the
    // flags) to the strip, which draws them into its own columns; this overlay then leaves the
    // strip's area alone. Null takes them back.
    void drawMarksInto(WaveformThumbnail* strip);

    // The part of this overlay that its next paint covers with opaque pixels (in its own
    // coordinates): the rows above the strip, drawn over a known backdrop, when there are marks to
    // draw. Empty otherwise.
    juce::Rectangle<int> opaqueArea();

    // The opaque colour that lies under this overlay wherever the strip does not (transparent:
    // not known). Over a known one the marks are laid over it once, into a picture that is copied
    // in rather than blended at every paint.
    Property_Base<juce::Colour> backdrop { juce::Colour() };

    Property_Base<int> centreX { 0 };
    Property_Base<std::uint64_t> positionSamples { 0 };
    Property_Base<double> pixelsPerMs { 0.0 };

    FilePlayer& player;
    TessivContents& library;
    Property_Base<unsigned long long>& next;
    Property_Base<unsigned long long>& previous;
    Property_Base<MarkerSearch>& markerKind;
    const int isOverview;

    // The current record's markers, cues in order of position and dropout ranges in order of start.
    quor::RecordingMarkers recordingMarkers;
    // Sorted sample positions the search runs over.
    std::vector<double> searchList;
    int firstVisible = -1, lastVisible = -1;

private:
    // Where the flags over the overlay start: a bit per kind on each flag's first column, and per
    // kind the nearest first column left of the overlay of a flag that reaches in (INT_MIN: none).
    // The flags' rows follow from these alone.
    struct FlagStarts
    {
        std::vector<std::uint8_t> columns;
        int leftOfView[2] {};
        bool any[2] {};
        int rows = 0;
        bool operator==(const FlagStarts&) const = default;
    };
    // Which marks lie on each column of the overlay (a bit per kind) and, when `flags` is given,
    // where the flags over the first `flagRows` rows start. False when nothing is drawn.
    bool markColumns(std::vector<std::uint8_t>& columns, FlagStarts* flags, int flagRows) const;
    // Which flags lie on each pixel of the first rows that `starts` covers.
    static void flagPixels(const FlagStarts& starts, std::vector<std::uint8_t>& flags);
    // The marks on the strip's columns, one tint per column of its width.
    void tintStrip(std::vector<juce::Colour>& tints);
    // The strip's bounds in this overlay's own coordinates; empty when it cannot take the marks.
    juce::Rectangle<int> stripArea() const;
    int flagRows() const;

    // What markColumns found for the view it was last asked about; the strip's paint and this
    // overlay's share it, and it is found again only when the view or the cues change. `band` is
    // the overlay's rows above the strip (all of it without one) as drawn: an opaque picture of the
    // marks over the backdrop when there is one (RGB, or ARGB where it is copied onto ARGB).
    struct Marks
    {
        std::uint64_t position = 0;
        double scale = 0.0, rate = 0.0;
        int centre = 0, width = 0, height = 0, first = -1, last = -1;
        unsigned cuesVersion = 0;
        bool valid = false, any = false;
        std::vector<std::uint8_t> columns, flags;
        FlagStarts starts;
        juce::Image band;
    };
    const Marks& currentMarks();
    // The band of `rows` rows; over a known backdrop, in `opaqueFormat`.
    const juce::Image& bandOf(int rows, juce::Image::PixelFormat opaqueFormat);

    Marks marks;
    // The vectors of the marks found before these, kept for their room.
    std::vector<std::uint8_t> spareColumns, spareFlags;
    FlagStarts spareStarts;
    unsigned cuesVersion = 0;
    // For each dropout range, the furthest end of it and the ranges before it: the ranges before
    // the first whose reach gets to a view's left edge all end left of it.
    std::vector<double> dropoutReach;
    // The positions of the cues that draw a line (not a start, not a dropout's), in order, and for
    // each cue the number of them before it (one more entry: all of them).
    std::vector<double> linePositions;
    std::vector<size_t> linesBefore;
    // The widest gap between two lines next to each other, in blocks of gaps, and that of the
    // gaps from line `from` to line `to - 1`.
    static constexpr size_t gapBlock = 64;
    std::vector<double> widestGapOfBlock;
    double widestGap(size_t from, size_t to) const;
    juce::Component::SafePointer<WaveformThumbnail> strip;
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Markers)
};
