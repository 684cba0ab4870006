#include "ui/recordings/WaveformMarkers.h"

#include "audio/streams/FilePlayer.h"
#include "library/TessivContents.h"
#include "ui/kit/WaveformThumbnail.h"
#include "ui/recordings/PlayerTimes.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>

namespace {

// A search position as a sample index.
unsigned long long markerSampleIndex(double position)
{
    return position > 0.0 ? (unsigned long long) position : 0ull;
}

// The kinds of mark a pixel can be under, as bits, and the colour each combination is drawn in: a
// pixel under both kinds gets the dropout mark with the cue mark over it, so it is blended once.
constexpr std::uint8_t dropoutMarkBit = 1, cueMarkBit = 2;
constexpr int markerFlagHeight = 10;
// How far right of its line a flag can reach, in pixels.
constexpr double markerFlagReach = 15.0;

juce::Colour markColour(std::uint8_t marks)
{
    const juce::Colour dropout(0xb2ee8282u), cue(0xb251c56au);
    switch (marks)
    {
        case dropoutMarkBit: return dropout;
        case cueMarkBit: return cue;
        case dropoutMarkBit | cueMarkBit: return dropout.overlaidWith(cue);
        default: return {};
    }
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
    connections.emplace_back(backdrop.changed.connect([this](juce::Colour)
    {
        marks.band = {};
        repaint();
    }));
    // A recording that is current already is drawn at once.
    if (library.CurrentIndex >= 0)
        OnRecordingChanged(library.CurrentIndex);
}

WaveformPanel::Markers::~Markers()
{
    drawMarksInto(nullptr);
    connections.clear();
}

void WaveformPanel::Markers::drawMarksInto(WaveformThumbnail* s)
{
    if (strip != nullptr)
    {
        strip->columnTints = nullptr;
        strip->repaint();
    }
    strip = s;
    if (strip != nullptr)
        strip->columnTints = [this](std::vector<juce::Colour>& tints) { tintStrip(tints); };
    repaint();
}

int WaveformPanel::Markers::flagRows() const
{
    return isOverview == 0 ? std::min(markerFlagHeight, getHeight()) : 0;
}

juce::Rectangle<int> WaveformPanel::Markers::stripArea() const
{
    if (strip == nullptr || strip->getParentComponent() != getParentComponent() || !strip->isVisible() || !isVisible())
        return {};
    const auto area = strip->getBounds() - getPosition();
    if (area.isEmpty() || !getLocalBounds().contains(area) || area.getY() < flagRows())
        return {};
    return area;
}

const WaveformPanel::Markers::Marks& WaveformPanel::Markers::currentMarks()
{
    Marks key;
    key.position = positionSamples.get();
    key.scale = pixelsPerMs.get();
    key.rate = player.sampleRate.get();
    key.centre = centreX.get();
    key.width = getWidth();
    key.height = getHeight();
    key.first = firstVisible;
    key.last = lastVisible;
    key.cuesVersion = cuesVersion;
    if (marks.valid && marks.position == key.position && marks.scale == key.scale && marks.rate == key.rate
        && marks.centre == key.centre && marks.width == key.width && marks.height == key.height
        && marks.first == key.first && marks.last == key.last && marks.cuesVersion == key.cuesVersion)
        return marks;
    // The band drawn of the marks stays while they are the same: zoomed out, the view moves by
    // less than a column on most ticks of playback.
    // The flags' pixels too, while their starts are: they move by whole columns far less often
    // than the view moves.
    key.any = markColumns(spareColumns, &spareStarts, flagRows());
    const bool sameFlags = key.any && marks.valid && marks.any && key.width == marks.width && spareStarts == marks.starts;
    if (key.any && !sameFlags)
        flagPixels(spareStarts, spareFlags);
    const bool same = marks.valid && key.any == marks.any && key.width == marks.width && key.height == marks.height
                      && spareColumns == marks.columns && (sameFlags || spareFlags == marks.flags);
    key.columns = std::move(spareColumns);
    spareColumns = std::move(marks.columns);
    key.starts = std::move(spareStarts);
    spareStarts = std::move(marks.starts);
    if (sameFlags)
    {
        key.flags = std::move(marks.flags);
    }
    else
    {
        key.flags = std::move(spareFlags);
        spareFlags = std::move(marks.flags);
    }
    if (same)
        key.band = std::move(marks.band);
    key.valid = true;
    marks = std::move(key);
    return marks;
}

const juce::Image& WaveformPanel::Markers::bandOf(int rows, juce::Image::PixelFormat opaqueFormat)
{
    const int width = getWidth();
    // Over a known backdrop the band is opaque, kept in the format it is copied onto fastest.
    const auto under = backdrop.get();
    const bool copied = under.isOpaque();
    const auto format = copied ? opaqueFormat : juce::Image::ARGB;
    if (marks.band.isValid() && marks.band.getWidth() == width && marks.band.getHeight() == rows
        && marks.band.getFormat() == format)
        return marks.band;
    // Each combination of marks as a pixel; over the backdrop, what blending it there gives.
    std::array<juce::PixelARGB, 4> pixelOf;
    for (std::uint8_t m = 0; m < 4; ++m)
    {
        pixelOf[m] = markColour(m).getPixelARGB();
        if (copied)
        {
            auto p = under.getPixelARGB();
            p.blend(pixelOf[m]);
            pixelOf[m] = p;
        }
    }
    marks.band = juce::Image(format, width, rows, false);
    const juce::Image::BitmapData pixels(marks.band, juce::Image::BitmapData::writeOnly);
    const int flagged = std::min(flagRows(), rows);
    // Each row in the band's own pixel type, from a table of the four combinations.
    const auto draw = [&](auto pixel)
    {
        using Pixel = decltype(pixel);
        std::array<Pixel, 4> table;
        for (size_t m = 0; m < 4; ++m)
            table[m].set(pixelOf[m]);
        const std::uint8_t* columns = marks.columns.data();
        for (int y = 0; y < rows; ++y)
        {
            if (y > flagged)
            {
                // Below the flags every row is the columns' row.
                std::memcpy(pixels.getLinePointer(y), pixels.getLinePointer(flagged), (size_t) (width * pixels.pixelStride));
                continue;
            }
            auto* line = reinterpret_cast<Pixel*>(pixels.getLinePointer(y));
            if (y == flagged)
            {
                for (int x = 0; x < width; ++x)
                    line[x] = table[columns[x]];
                continue;
            }
            const std::uint8_t* flags = marks.flags.data() + (size_t) (y * width);
            // The flags narrow to their tip both ways: a row whose flags are those of the row
            // mirroring it above is a copy of that row.
            if (const int mirror = markerFlagHeight - 1 - y; mirror >= 0 && mirror < y
                && std::memcmp(flags, marks.flags.data() + (size_t) (mirror * width), (size_t) width) == 0)
            {
                std::memcpy(line, pixels.getLinePointer(mirror), (size_t) (width * pixels.pixelStride));
                continue;
            }
            for (int x = 0; x < width; ++x)
                line[x] = table[columns[x] | flags[x]];
        }
    };
    if (format == juce::Image::RGB)
        draw(juce::PixelRGB());
    else
        draw(juce::PixelARGB());
    return marks.band;
}

void WaveformPanel::Markers::tintStrip(std::vector<juce::Colour>& tints)
{
    const auto area = stripArea();
    if (area.isEmpty())
        return;
    const auto& m = currentMarks();
    if (!m.any)
        return;
    const juce::Colour colourOf[] = { markColour(0), markColour(1), markColour(2), markColour(3) };
    tints.resize((size_t) area.getWidth());
    for (int x = 0; x < area.getWidth(); ++x)
        tints[(size_t) x] = colourOf[m.columns[(size_t) (area.getX() + x)]];
}

void WaveformPanel::Markers::OnRecordingChanged(int)
{
    {
        const std::lock_guard<std::recursive_mutex> l(library.CurrentIndexLock);
        recordingMarkers = library.GetRecording(library.CurrentIndex).markers;
    }
    ++cuesVersion;
    auto& cues = recordingMarkers.markers;
    std::stable_sort(cues.begin(), cues.end(), [](const auto& a, const auto& b) { return a.position < b.position; });
    linePositions.clear();
    linesBefore.assign(1, 0);
    for (const auto& cue : cues)
    {
        if (cue.isStart == 0 && cue.isDropout == 0)
            linePositions.push_back(cue.position);
        linesBefore.push_back(linePositions.size());
    }
    widestGapOfBlock.assign((linePositions.size() + gapBlock - 1) / gapBlock, 0.0);
    for (size_t i = 0; i + 1 < linePositions.size(); ++i)
        widestGapOfBlock[i / gapBlock] = std::max(widestGapOfBlock[i / gapBlock], linePositions[i + 1] - linePositions[i]);
    auto& ranges = recordingMarkers.dropouts;
    std::stable_sort(ranges.begin(), ranges.end(), [](const auto& a, const auto& b) { return a.start < b.start; });
    dropoutReach.resize(ranges.size());
    double reach = -std::numeric_limits<double>::infinity();
    for (size_t i = 0; i < ranges.size(); ++i)
        dropoutReach[i] = reach = std::max(reach, ranges[i].end);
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

bool WaveformPanel::Markers::markColumns(std::vector<std::uint8_t>& columns, FlagStarts* flags, int rows) const
{
    const auto& cues = recordingMarkers.markers;
    const double rate = player.sampleRate.get();
    const int width = getWidth();
    if (cues.empty() || firstVisible < 0 || lastVisible < firstVisible || (size_t) lastVisible >= cues.size()
        || linesBefore.size() != cues.size() + 1 || rate <= 0.0 || width <= 0 || getHeight() <= 0)
        return false;

    const double k = pixelsPerMs.get() * 1000.0 / rate;
    const double p = (double) positionSamples.get();
    const double centre = centreX.get();
    const auto xOf = [&](double s) { return centre - (p - s) * k; };

    // Lines cover whole columns; flags cover the first rows, row y of the flag at x from x to
    // x + 15 * (1 - |y + 0.5 - 5| / 5).
    // Thousands of cues can lie in view, so a mark's columns are found without a call to floor:
    // x is first brought into a range that holds every column it can reach (left of it a mark
    // reaches nothing, right of it it starts past the edge; a NaN lands left), where a cast and
    // a step down for negative fractions are floor.
    columns.assign((size_t) width, 0);
    std::uint8_t* const column = columns.data();
    const double lowest = -markerFlagReach - 2.0, highest = width;
    const auto floorInView = [lowest, highest](double x)
    {
        if (!(x >= lowest))
            x = lowest;
        else if (x > highest)
            x = highest;
        const auto c = (int) x;
        return c - (x < (double) c ? 1 : 0);
    };
    const auto cover = [&](double from, double to, std::uint8_t mark)
    {
        const int left = std::max(floorInView(from), 0), right = std::min(floorInView(to), width);
        for (int c = left; c < right; ++c)
            column[c] |= mark;
    };
    // A flag is marked by its first column only (per kind, the nearest one left of the overlay
    // when it reaches in); each row is filled in one pass once all are known: a pixel lies under
    // a kind's flag when that kind's nearest flag at or left of it starts less than the row's
    // reach away. Thousands of flags cost a pass over the width, not their number of rows each.
    const int flagged = flags != nullptr ? std::min(rows, markerFlagHeight) : 0;
    FlagStarts unused;
    auto& starts = flags != nullptr ? *flags : unused;
    starts.columns.assign(flagged > 0 ? (size_t) width : 0, 0);
    starts.rows = flagged;
    auto& flagStarts = starts.columns;
    auto& leftOfView = starts.leftOfView;
    auto& anyFlag = starts.any;
    leftOfView[0] = leftOfView[1] = std::numeric_limits<int>::min();
    anyFlag[0] = anyFlag[1] = false;
    const auto addFlag = [&](double x, std::uint8_t mark)
    {
        if (flagged == 0 || x < -markerFlagReach || x >= width)
            return;
        const int c = floorInView(x);
        const int kind = mark == dropoutMarkBit ? 0 : 1;
        anyFlag[kind] = true;
        if (c < 0)
            leftOfView[kind] = std::max(leftOfView[kind], c);
        else
            flagStarts[(size_t) c] |= mark;
    };

    if (const auto& ranges = recordingMarkers.dropouts; !ranges.empty())
    {
        // Only the ranges that reach from the first cue in view to the last: by their starts, none
        // after the last; by their reach, none before the first range that gets to the first.
        const double low = cues[(size_t) firstVisible].position, high = cues[(size_t) lastVisible].position;
        const auto from = (size_t) (std::lower_bound(dropoutReach.begin(), dropoutReach.end(), low) - dropoutReach.begin());
        const auto to = (size_t) (std::upper_bound(ranges.begin(), ranges.end(), high,
                                                   [](double v, const auto& r) { return v < r.start; })
                                  - ranges.begin());
        for (size_t i = from; i < to; ++i)
        {
            const auto& range = ranges[i];
            if (range.end < low)
                continue;
            const double x = xOf(range.start);
            cover(x, x + std::max(xOf(range.end) - x, 2.0), dropoutMarkBit);
            if (range.start == range.end)
                addFlag(x, dropoutMarkBit);
        }
    }
    // The cues that draw a line and a flag, from the list of their positions alone. Zoomed out,
    // many share a column: in order of position their columns only grow, so a pass left to
    // right marks each column once (what lies left of `marked` carries the mark already), and a
    // flag's column once however many flags start on it.
    const double* const lines = linePositions.data();
    const bool rightwards = k >= 0.0;
    int marked = 0, lastFlag = std::numeric_limits<int>::min();
    const auto drawLines = [&](size_t from, size_t to)
    {
        for (size_t i = from; i < to; ++i)
        {
            const double x = xOf(lines[i]);
            if (flagged > 0 && x >= -markerFlagReach && x < width)
            {
                const int c = floorInView(x);
                anyFlag[1] = true;
                if (c < 0)
                    leftOfView[1] = std::max(leftOfView[1], c);
                else if (c != lastFlag)
                    flagStarts[(size_t) c] |= cueMarkBit;
                lastFlag = c;
            }
            const int left = std::max(floorInView(x), marked), right = std::min(floorInView(x + 2.0), width);
            for (int c = left; c < right; ++c)
                column[c] |= cueMarkBit;
            if (rightwards)
                marked = std::max(marked, right);
        }
    };
    const size_t firstLine = linesBefore[(size_t) firstVisible], end = linesBefore[(size_t) lastVisible + 1];
    // A cue just left of the view still reaches into it with its line's second column and its
    // flag: back from the first cue in view as far as a flag reaches.
    size_t back = firstLine;
    if (rightwards)
        back = (size_t) (std::partition_point(lines, lines + firstLine, [&](double s) { return xOf(s) < -markerFlagReach; }) - lines);
    else
        while (back > 0 && xOf(lines[back - 1]) >= -markerFlagReach)
            --back;
    // Zoomed out, cues can lie closer than a column apart all across the view. Between the first
    // that lies in it and the last whose line ends inside it, each cue's flag then starts on the
    // column of the one before or the next, and its line reaches past the next one's start:
    // every column there starts a flag and carries a line, and only the cues at the edges are
    // placed one by one. (The gaps are measured on the positions; a gap a column wide less a
    // margin far above the rounding of the columns' arithmetic still counts as wider.)
    if (rightwards && end - back > 64)
    {
        const auto inView = (size_t) (std::partition_point(lines + back, lines + end, [&](double s) { return xOf(s) < 0.0; }) - lines);
        const auto ending = (size_t) (std::partition_point(lines + inView, lines + end, [&](double s) { return xOf(s) < width - 2.0; }) - lines);
        if (ending - inView > 64 && widestGap(inView, ending) * k < 1.0 - 1e-6)
        {
            drawLines(back, inView);
            const int first = floorInView(xOf(lines[inView])), last = floorInView(xOf(lines[ending - 1]));
            const int right = std::min(floorInView(xOf(lines[ending - 1]) + 2.0), width);
            if (flagged > 0)
            {
                anyFlag[1] = true;
                for (int c = first; c <= last; ++c)
                    flagStarts[(size_t) c] |= cueMarkBit;
                lastFlag = last;
            }
            for (int c = std::max(first, marked); c < right; ++c)
                column[c] |= cueMarkBit;
            marked = std::max(marked, right);
            drawLines(ending, end);
            return true;
        }
    }
    drawLines(back, end);

    return true;
}

double WaveformPanel::Markers::widestGap(size_t from, size_t to) const
{
    // Gap i lies between lines i and i + 1; whole blocks are read from their widest.
    double widest = 0.0;
    size_t i = from;
    for (; i + 1 < to && i % gapBlock != 0; ++i)
        widest = std::max(widest, linePositions[i + 1] - linePositions[i]);
    for (; i + gapBlock + 1 <= to; i += gapBlock)
        widest = std::max(widest, widestGapOfBlock[i / gapBlock]);
    for (; i + 1 < to; ++i)
        widest = std::max(widest, linePositions[i + 1] - linePositions[i]);
    return widest;
}

void WaveformPanel::Markers::flagPixels(const FlagStarts& starts, std::vector<std::uint8_t>& flags)
{
    const int width = (int) starts.columns.size(), flagged = starts.rows;
    if (width == 0 || flagged <= 0)
    {
        flags.clear();
        return;
    }
    flags.resize((size_t) (width * flagged));
    const auto& flagStarts = starts.columns;
    {
        std::array<int, markerFlagHeight> reachOfRow {};
        for (int y = 0; y < markerFlagHeight; ++y)
            reachOfRow[(size_t) y] = (int) std::ceil(15.0 * (1.0 - std::abs(y + 0.5 - 5.0) / 5.0));
        // Zoomed in, a few flags lie over the width: each is drawn over the columns it reaches
        // (up to the next flag of its kind, which is the nearest from there on), the rest is clear.
        const int widest = *std::max_element(reachOfRow.begin(), reachOfRow.end());
        int flagCount = 0;
        for (int kind = 0; kind < 2; ++kind)
            flagCount += starts.leftOfView[kind] != std::numeric_limits<int>::min() ? 1 : 0;
        // A column holds at most the two marks' bits: eight columns are counted at once.
        static_assert((dropoutMarkBit | cueMarkBit) == 0x03);
        size_t counted = 0;
        for (; counted + 8 <= flagStarts.size(); counted += 8)
        {
            std::uint64_t eight;
            std::memcpy(&eight, flagStarts.data() + counted, 8);
            flagCount += std::popcount(eight & 0x0303030303030303ull);
        }
        for (; counted < flagStarts.size(); ++counted)
            flagCount += std::popcount((unsigned) (flagStarts[counted] & 0x03));
        if (flagCount * widest * 4 < width)
        {
            std::fill(flags.begin(), flags.end(), std::uint8_t(0));
            for (int kind = 0; kind < 2; ++kind)
            {
                if (!starts.any[kind])
                    continue;
                const std::uint8_t mark = kind == 0 ? dropoutMarkBit : cueMarkBit;
                const auto drawFrom = [&](int start, int next)
                {
                    for (int c = std::max(start, 0); c < std::min({ start + widest, next, width }); ++c)
                        for (int y = 0; y < flagged; ++y)
                            if (c - start < reachOfRow[(size_t) y])
                                flags[(size_t) (y * width + c)] |= mark;
                };
                int start = starts.leftOfView[kind];
                for (int c = 0; c < width; ++c)
                    if ((flagStarts[(size_t) c] & mark) != 0)
                    {
                        if (start != std::numeric_limits<int>::min())
                            drawFrom(start, c);
                        start = c;
                    }
                if (start != std::numeric_limits<int>::min())
                    drawFrom(start, width);
            }
            return;
        }
        // How far each column lies from the nearest flag of each kind at or left of it (255: none near).
        std::vector<std::uint8_t> distance[2];
        for (int kind = 0; kind < 2; ++kind)
        {
            distance[kind].assign((size_t) width, 255);
            if (!starts.any[kind])
                continue;
            const std::uint8_t mark = kind == 0 ? dropoutMarkBit : cueMarkBit;
            int start = starts.leftOfView[kind];
            for (int c = 0; c < width; ++c)
            {
                if ((flagStarts[(size_t) c] & mark) != 0)
                    start = c;
                if (start != std::numeric_limits<int>::min())
                    distance[kind][(size_t) c] = (std::uint8_t) std::min(c - start, 255);
            }
        }
        for (int y = 0; y < flagged; ++y)
        {
            auto* row = flags.data() + (size_t) (y * width);
            // A row as wide as one above it is a copy of it.
            const int same = markerFlagHeight - 1 - y;
            if (same < y && reachOfRow[(size_t) same] == reachOfRow[(size_t) y])
            {
                std::memcpy(row, flags.data() + (size_t) (same * width), (size_t) width);
                continue;
            }
            const auto reach = (std::uint8_t) reachOfRow[(size_t) y];
            const std::uint8_t* dropoutDistance = distance[0].data();
            const std::uint8_t* cueDistance = distance[1].data();
            // Sixteen columns at a time: a lane of a comparison is all ones where it holds.
            using Lanes = std::uint8_t __attribute__((vector_size(16)));
            const Lanes reachOfLanes = Lanes {} + reach;
            int c = 0;
            for (; c + 16 <= width; c += 16)
            {
                Lanes dropouts, cues;
                std::memcpy(&dropouts, dropoutDistance + c, 16);
                std::memcpy(&cues, cueDistance + c, 16);
                const Lanes marked = ((Lanes) (dropouts < reachOfLanes) & dropoutMarkBit)
                                     | ((Lanes) (cues < reachOfLanes) & cueMarkBit);
                std::memcpy(row + c, &marked, 16);
            }
            for (; c < width; ++c)
                row[c] = (std::uint8_t) ((dropoutDistance[c] < reach ? dropoutMarkBit : 0) | (cueDistance[c] < reach ? cueMarkBit : 0));
        }
    }
}

juce::Rectangle<int> WaveformPanel::Markers::opaqueArea()
{
    if (!isVisible() || !backdrop.get().isOpaque() || !currentMarks().any)
        return {};
    // As paint draws it: the band over the whole width, down to a strip that spans it.
    const auto area = stripArea();
    if (area.isEmpty() || area.getX() != 0 || area.getWidth() != getWidth() || area.getBottom() != getHeight())
        return {};
    return getLocalBounds().withHeight(area.getY());
}

void WaveformPanel::Markers::paint(juce::Graphics& g)
{
    // Thousands of cues can share a few hundred columns. Each kind of mark is drawn as the union
    // of its marks, every pixel blended once: a paint costs what the view shows, whatever the
    // number of cues.
    if (!currentMarks().any)
        return;
    const int width = getWidth(), height = getHeight();
    // The strip under the overlay draws its own columns' marks; what lies above it is drawn here.
    int rows = height;
    if (const auto area = stripArea(); !area.isEmpty())
    {
        if (area.getX() == 0 && area.getWidth() == width && area.getBottom() == height)
            rows = area.getY();
        else
            g.excludeClipRegion(area);
    }
    if (rows <= 0)
        return;
    const auto& band = bandOf(rows, waveformPixels::opaquePictureFormat(g));
    if (backdrop.get().isOpaque())
    {
        waveformPixels::drawOpaquePicture(g, band, 0, 0);
    }
    else
    {
        waveformPixels::blendPicture(g, band, 0, 0);
    }
}
