#include "ui/recordings/WaveformTimeline.h"

#include "audio/metadata/RecordingMarkers.h"
#include "ui/kit/Fonts.h"

#include <cmath>

WaveformPanel::Timeline::Timeline(Property_Base<juce::Time>& start) : recordingStart(start)
{
    connections.emplace_back(centreX.changed.connect([this](int) { repaint(); }));
    connections.emplace_back(positionMs.changed.connect([this](std::uint64_t) { repaint(); }));
    connections.emplace_back(pixelsPerMs.changed.connect([this](double) { repaint(); }));
    connections.emplace_back(tickSeconds.changed.connect([this](double) { repaint(); }));
    connections.emplace_back(recordingStart.changed.connect([this](juce::Time) { repaint(); }));
}

WaveformPanel::Timeline::~Timeline()
{
    connections.clear();
}

std::vector<WaveformPanel::Timeline::Tick> WaveformPanel::Timeline::Ticks() const
{
    std::vector<Tick> ticks;
    const double scale = pixelsPerMs.get();
    if (scale <= 0.0 || tickSeconds.get() == 0.0)
        return ticks;

    const double intervalMs = tickSeconds.get() * 1000.0;
    const double tickPx = scale * intervalMs;
    // Ticks closer than a pixel would only smear the ruler (and take long to draw).
    if (!(tickPx >= 1.0) || !std::isfinite(tickPx))
        return ticks;
    const double pos = (double) positionMs.get();
    const double centre = (double) centreX.get();

    // The first tick at or left of the left edge, and the time at it in milliseconds.
    double x = std::fmod(centre - std::fmod(pos, intervalMs) * scale, tickPx) - tickPx;
    double t = pos - (centre - x) / scale;
    const bool tenths = tickSeconds.get() < 1.0;
    const auto start = recordingStart.get().toMilliseconds();
    const int right = getX() + getWidth();

    for (; (int) x < right; x += tickPx, t += intervalMs)
    {
        if (std::llround(t) < 0)
            continue;
        const float seconds = (float) (t / 1000.0);
        const juce::Time clock(start + (juce::int64) (seconds * 1000.0f));
        ticks.push_back({ (float) x, quor::formatRecordingTime(seconds, tenths, false),
                          clock.toString(false, true, true, true) });
    }
    return ticks;
}

void WaveformPanel::Timeline::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(0xff000000u));
    const int labelWidth = (int) (pixelsPerMs.get() * tickSeconds.get() * 1000.0) - 4;
    const auto large = makeAppFont(0, 1.0f).withHeight(14.0f);
    const auto small = makeAppFont(0, 1.0f).withHeight(10.0f);

    for (const auto& tick : Ticks())
    {
        const int x = (int) tick.x;
        g.setColour(juce::Colour(0xffe4e4e4u));
        g.fillRect(tick.x, 0.0f, 1.0f, 28.0f);
        g.setColour(juce::Colour(0xff8c8c8cu));
        g.setFont(large);
        g.drawText(tick.elapsed, x + 4, 1, labelWidth, 27, juce::Justification::bottomLeft, true);
        g.setFont(small);
        g.drawText(tick.clock, x + 4, 1, labelWidth, 39, juce::Justification::bottomLeft, true);
    }
}
