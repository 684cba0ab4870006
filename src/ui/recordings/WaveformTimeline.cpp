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

void WaveformPanel::Timeline::ForEachTick(const std::function<void(double x, double ms)>& tick) const
{
    const double scale = pixelsPerMs.get();
    if (scale <= 0.0 || tickSeconds.get() == 0.0)
        return;

    const double intervalMs = tickSeconds.get() * 1000.0;
    const double tickPx = scale * intervalMs;
    // Ticks closer than a pixel would only smear the ruler (and take long to draw).
    if (!(tickPx >= 1.0) || !std::isfinite(tickPx))
        return;
    const double pos = (double) positionMs.get();
    const double centre = (double) centreX.get();

    // The first tick at or left of the left edge, and the time at it in milliseconds.
    double x = std::fmod(centre - std::fmod(pos, intervalMs) * scale, tickPx) - tickPx;
    double t = pos - (centre - x) / scale;
    const int right = getX() + getWidth();

    for (; (int) x < right; x += tickPx, t += intervalMs)
        if (std::llround(t) >= 0)
            tick(x, t);
}

std::vector<WaveformPanel::Timeline::Tick> WaveformPanel::Timeline::Ticks() const
{
    std::vector<Tick> ticks;
    const bool tenths = tickSeconds.get() < 1.0;
    const auto start = recordingStart.get().toMilliseconds();
    ForEachTick([&](double x, double t)
    {
        const float seconds = (float) (t / 1000.0);
        const juce::Time clock(start + (juce::int64) (seconds * 1000.0f));
        ticks.push_back({ (float) x, quor::formatRecordingTime(seconds, tenths, false),
                          clock.toString(false, true, true, true) });
    });
    return ticks;
}

void WaveformPanel::Timeline::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(0xff000000u));
    const int labelWidth = (int) (pixelsPerMs.get() * tickSeconds.get() * 1000.0) - 4;
    const bool tenths = tickSeconds.get() < 1.0;
    const auto start = recordingStart.get().toMilliseconds();
    if (labelWidth != labelsWidth || tenths != labelsTenths || start != labelsStart)
    {
        labels.clear();
        labelsWidth = labelWidth;
        labelsTenths = tenths;
        labelsStart = start;
    }

    std::map<juce::int64, juce::Image> shown;
    ForEachTick([&](double x, double t)
    {
        g.setColour(juce::Colour(0xffe4e4e4u));
        g.fillRect((float) x, 0.0f, 1.0f, 28.0f);
        if (labelWidth <= 0)
            return;

        const auto key = std::llround(t);
        auto& image = shown[key];
        if (const auto drawn = labels.find(key); drawn != labels.end())
        {
            image = drawn->second;
        }
        else
        {
            const float seconds = (float) (t / 1000.0);
            const juce::Time clock(start + (juce::int64) (seconds * 1000.0f));
            // On the ruler's own black: a label is copied in rather than blended. It ends before the
            // next tick, whose line is drawn after it.
            image = juce::Image(juce::Image::RGB, labelWidth, 39, true, juce::SoftwareImageType());
            juce::Graphics label(image);
            label.setColour(juce::Colour(0xff8c8c8cu));
            label.setFont(makeAppFont(0, 1.0f).withHeight(14.0f));
            label.drawText(quor::formatRecordingTime(seconds, tenths, false), 0, 0, labelWidth, 27,
                           juce::Justification::bottomLeft, true);
            label.setFont(makeAppFont(0, 1.0f).withHeight(10.0f));
            label.drawText(clock.toString(false, true, true, true), 0, 0, labelWidth, 39,
                           juce::Justification::bottomLeft, true);
        }
        g.setOpacity(1.0f);
        g.drawImageAt(image, (int) x + 4, 1);
    });
    // Only the labels in view are kept.
    labels.swap(shown);
}
