#include "ui/recordings/WaveformMarkers.h"

#include "audio/streams/FilePlayer.h"
#include "library/TessivContents.h"
#include "ui/recordings/PlayerTimes.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>

namespace {

// A search position as a sample index.
unsigned long long markerSampleIndex(double position)
{
    return position > 0.0 ? (unsigned long long) position : 0ull;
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
    // A recording that is current already is drawn at once.
    if (library.CurrentIndex >= 0)
        OnRecordingChanged(library.CurrentIndex);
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
    const auto xOf = [&](double s) { return centreX.get() - (p - s) * k; };
    const int width = getWidth(), height = getHeight();
    if (width <= 0 || height <= 0)
        return;

    // Thousands of cues can share a few hundred columns. Each kind of mark is drawn as the union
    // of its marks, and a pixel under both kinds gets the colour of the dropout mark with the cue
    // mark over it, so every pixel is blended once: a paint costs what the view shows, whatever
    // the number of cues. Lines cover whole columns; flags (the main view's) cover the first ten
    // rows, row y of the flag at x from x to x + 15 * (1 - |y + 0.5 - 5| / 5).
    constexpr std::uint8_t dropoutMark = 1, cueMark = 2;
    constexpr int flagHeight = 10;
    const int flagRows = isOverview == 0 ? std::min(flagHeight, height) : 0;
    std::vector<std::uint8_t> columns((size_t) width), flags((size_t) (width * flagRows));

    const auto cover = [&](double from, double to, std::uint8_t mark)
    {
        const double left = std::max(std::floor(from), 0.0), right = std::min(std::floor(to), (double) width);
        for (auto c = (int) left; c < (int) right; ++c)
            columns[(size_t) c] |= mark;
    };
    const auto addFlag = [&](double x, std::uint8_t mark)
    {
        if (flagRows == 0 || x < -15.0 || x >= width)
            return;
        const double column = std::floor(x);
        for (int y = 0; y < flagRows; ++y)
        {
            const double reach = 15.0 * (1.0 - std::abs(y + 0.5 - 5.0) / 5.0);
            const auto from = (int) std::max(column, 0.0);
            const auto to = (int) std::min(column + std::ceil(reach), (double) width);
            for (int c = from; c < to; ++c)
                flags[(size_t) (y * width + c)] |= mark;
        }
    };

    if (!recordingMarkers.dropouts.empty())
    {
        const double low = cues[(size_t) firstVisible].position, high = cues[(size_t) lastVisible].position;
        for (const auto& range : recordingMarkers.dropouts)
        {
            if (range.end < low || range.start > high)
                continue;
            const double x = xOf(range.start);
            cover(x, x + std::max(xOf(range.end) - x, 2.0), dropoutMark);
            if (range.start == range.end)
                addFlag(x, dropoutMark);
        }
    }
    for (int i = firstVisible; i <= lastVisible; ++i)
    {
        const auto& cue = cues[(size_t) i];
        if (cue.isStart != 0 || cue.isDropout != 0)
            continue;
        const double x = xOf(cue.position);
        addFlag(x, cueMark);
        cover(x, x + 2.0, cueMark);
    }

    const juce::Colour dropout(0xb2ee8282u), cue(0xb251c56au);
    const juce::Colour colours[] = { {}, dropout, cue, dropout.overlaidWith(cue) };
    // Fills the runs of equal marks of one row (or of the columns, for `rows` rows from `y`).
    const auto fillRuns = [&](const std::uint8_t* marks, int y, int rows)
    {
        for (int c = 0; c < width;)
        {
            const std::uint8_t mark = marks[c];
            int end = c + 1;
            while (end < width && marks[end] == mark)
                ++end;
            if (mark != 0)
            {
                g.setColour(colours[mark]);
                g.fillRect(c, y, end - c, rows);
            }
            c = end;
        }
    };
    std::vector<std::uint8_t> row((size_t) width);
    for (int y = 0; y < flagRows; ++y)
    {
        for (int c = 0; c < width; ++c)
            row[(size_t) c] = columns[(size_t) c] | flags[(size_t) (y * width + c)];
        fillRuns(row.data(), y, 1);
    }
    fillRuns(columns.data(), flagRows, height - flagRows);
}
