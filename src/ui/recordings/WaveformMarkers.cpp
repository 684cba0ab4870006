#include "ui/recordings/WaveformMarkers.h"

#include "audio/streams/FilePlayer.h"
#include "library/TessivContents.h"
#include "ui/recordings/PlayerTimes.h"

#include <algorithm>
#include <limits>
#include <mutex>

namespace {

// A search position as a sample index.
unsigned long long markerSampleIndex(double position)
{
    return position > 0.0 ? (unsigned long long) position : 0ull;
}

void fillMarkerFlag(juce::Graphics& g, float x)
{
    juce::Path flag;
    flag.addTriangle(x, 0.0f, x, 10.0f, x + 15.0f, 5.0f);
    g.fillPath(flag);
}

} // namespace

WaveformPanel::Markers::Markers(FilePlayer& p, TessivContents& l, Property_Base<unsigned long long>& nextMarker,
                                Property_Base<unsigned long long>& previousMarker,
                                Property_Base<MarkerSearch>& markerSearch, int overview)
    : player(p), library(l), next(nextMarker), previous(previousMarker), markerKind(markerSearch),
      isOverview(overview)
{
    connections.emplace_back(library.CurrentIndexChanged.connect([this](int i) { OnRecordingChanged(i); }));
    connections.emplace_back(markerKind.changed.connect([this](MarkerSearch k) { RebuildSearchList(k); }));
    connections.emplace_back(positionSamples.changed.connect([this](std::uint64_t) { UpdateNeighbours(); }));
    connections.emplace_back(pixelsPerMs.changed.connect([this](double) { UpdateNeighbours(); }));
    connections.emplace_back(centreX.changed.connect([this](int) { repaint(); }));
}

WaveformPanel::Markers::~Markers()
{
    connections.clear();
}

void WaveformPanel::Markers::OnRecordingChanged(int)
{
    {
        const std::lock_guard<std::recursive_mutex> l(library.CurrentIndexLock);
        recordingMarkers = library.GetRecording(library.CurrentIndex).markers;
    }
    auto& cues = recordingMarkers.markers;
    std::stable_sort(cues.begin(), cues.end(), [](const auto& a, const auto& b) { return a.position < b.position; });
    RebuildSearchList(markerKind.get());
}

void WaveformPanel::Markers::RebuildSearchList(MarkerSearch kind)
{
    searchList.clear();
    if (kind != Dropouts)
        for (const auto& cue : recordingMarkers.markers)
            if (cue.isDropout == 0)
                searchList.push_back(cue.position);
    if (kind != UserMarkers)
        for (const auto& range : recordingMarkers.dropouts)
            searchList.push_back(range.start);
    std::sort(searchList.begin(), searchList.end());
    UpdateNeighbours();
}

void WaveformPanel::Markers::UpdateNeighbours()
{
    const std::uint64_t length = playerTimes::length(player);
    const double p = (double) positionSamples.get();
    unsigned long long nextValue = length, previousValue = 0;

    const auto& cues = recordingMarkers.markers;
    if (cues.empty())
    {
        firstVisible = lastVisible = -1;
    }
    else
    {
        const double samplesPerMs = player.sampleRate.get() / 1000.0;
        const double scale = pixelsPerMs.get();
        // Without a scale nothing is placed: every cue counts as in view.
        double left = 0.0, right = std::numeric_limits<double>::infinity();
        if (scale > 0.0)
        {
            left = std::max(p - centreX.get() / scale * samplesPerMs, 0.0);
            right = p + (getX() + getWidth() - centreX.get()) / scale * samplesPerMs;
        }
        const auto byPosition = [](const quor::RecordingMarkers::Marker& m, double v) { return m.position < v; };
        const auto first = std::lower_bound(cues.begin(), cues.end(), left, byPosition);
        const auto after = std::upper_bound(cues.begin(), cues.end(), right,
                                            [](double v, const quor::RecordingMarkers::Marker& m) { return v < m.position; });
        firstVisible = first == cues.end() ? 0 : (int) (first - cues.begin());
        lastVisible = after == cues.end() ? (int) cues.size() - 1 : (int) (after - cues.begin());
        firstVisible = std::min(firstVisible, lastVisible);

        const auto above = std::upper_bound(searchList.begin(), searchList.end(), p);
        if (above != searchList.end())
            nextValue = markerSampleIndex(*above);
        const auto below = std::lower_bound(searchList.begin(), searchList.end(), p);
        if (below != searchList.begin())
            previousValue = markerSampleIndex(*(below - 1));
    }

    if (previousValue == 0 && p == 0.0)
        previousValue = none;
    if (nextValue == length && (double) length == p)
        nextValue = none;
    previous.set(previousValue);
    next.set(nextValue);
    repaint();
}

void WaveformPanel::Markers::paint(juce::Graphics& g)
{
    const auto& cues = recordingMarkers.markers;
    const double rate = player.sampleRate.get();
    if (cues.empty() || firstVisible < 0 || lastVisible < 0 || rate <= 0.0)
        return;

    const double k = pixelsPerMs.get() * 1000.0 / rate;
    const double p = (double) positionSamples.get();
    const auto xOf = [&](double s) { return (float) (centreX.get() - (p - s) * k); };
    const float height = (float) getHeight();

    if (!recordingMarkers.dropouts.empty())
    {
        const double low = cues[(size_t) firstVisible].position, high = cues[(size_t) lastVisible].position;
        g.setColour(juce::Colour(0xb2ee8282u));
        for (const auto& range : recordingMarkers.dropouts)
        {
            if (range.end < low || range.start > high)
                continue;
            const float x = xOf(range.start);
            g.fillRect(x, 0.0f, std::max(xOf(range.end) - x, 2.0f), height);
            if (range.start == range.end && isOverview == 0)
                fillMarkerFlag(g, x);
        }
    }

    g.setColour(juce::Colour(0xb251c56au));
    for (int i = firstVisible; i <= lastVisible; ++i)
    {
        const auto& cue = cues[(size_t) i];
        if (cue.isStart != 0 || cue.isDropout != 0)
            continue;
        const float x = xOf(cue.position);
        if (isOverview == 0)
            fillMarkerFlag(g, x);
        g.fillRect(x, 0.0f, 2.0f, height);
    }
}
