/*
 * Paints the ruler as a black ground, tick lines and cached pictures of the texts, so that
 * scrolling copies pictures instead of drawing text. A change of a property only asks for a
 * repaint; ForEachTick then works the ticks out afresh from position, scale and interval, and both
 * paint and Ticks take them from it. paint first finds or draws the label pictures, then fills the
 * black around them, then copies them in, and trims the cache last, since the ticks it draws point
 * into that cache.
 */
#include "ui/recordings/WaveformTimeline.h"

#include "audio/metadata/RecordingMarkers.h"
#include "ui/kit/Fonts.h"
#include "ui/kit/WaveformThumbnail.h"

#include <algorithm>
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
    // With centre 400, position 5250, 0.1 pixels per ms and a tick every 1000 ms, ticks are 100
    // pixels apart: x starts at -25, where t is 5250 - 425 / 0.1 = 1000, and the next tick is 2000
    // at 75.
    double t = pos - (centre - x) / scale;
    const int right = getX() + getWidth();

    // Times before 0 are passed over without ending the loop, as later ticks may still lie in the
    // recording.
    for (; (int) x < right; x += tickPx, t += intervalMs)
        if (std::llround(t) >= 0)
            tick(x, t);
}

std::vector<WaveformPanel::Timeline::Tick> WaveformPanel::Timeline::Ticks() const
{
    std::vector<Tick> ticks;
    // Less than a second apart, neighbouring ticks could show the same whole second.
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

WaveformPanel::Timeline::LabelSet& WaveformPanel::Timeline::labelSetFor(int width, bool tenths, juce::int64 start,
                                                                       juce::Image::PixelFormat format)
{
    const auto found = std::find_if(labelSets.begin(), labelSets.end(), [&](const LabelSet& set)
    {
        return set.width == width && set.tenths == tenths && set.start == start && set.format == format;
    });
    if (found == labelSets.end())
    {
        LabelSet set;
        set.width = width;
        set.tenths = tenths;
        set.start = start;
        set.format = format;
        labelSets.insert(labelSets.begin(), std::move(set));
    }
    else if (found != labelSets.begin())
    {
        // Moves the found set to the front and keeps the order of the others, which the trimming
        // in paint relies on to drop the oldest first.
        std::rotate(labelSets.begin(), found, found + 1);
    }
    return labelSets.front();
}

void WaveformPanel::Timeline::paint(juce::Graphics& g)
{
    // The 4 pixels are the gap between a tick's line and its label: ticks 100 pixels apart leave
    // 96, which ends at the next line. When this is 0 or less, only lines are drawn.
    const int labelWidth = (int) (pixelsPerMs.get() * tickSeconds.get() * 1000.0) - 4;
    const bool tenths = tickSeconds.get() < 1.0;
    const auto start = recordingStart.get().toMilliseconds();
    const auto format = waveformPixels::opaquePictureFormat(g);
    // This reference stays valid through the trimming below, which never erases the first set.
    auto& labels = labelSetFor(labelWidth, tenths, start, format).labels;

    // The ticks in view with their labels' pictures, found before anything is drawn: the ruler's
    // black is filled only around the pictures, which are copied in over it.
    ticks.clear();
    ForEachTick([&](double x, double t)
    {
        // Rounded so that the small drift of a summed double still finds the same label on the
        // next paint.
        const auto key = std::llround(t);
        if (labelWidth <= 0)
        {
            ticks.push_back({ x, key, nullptr });
            return;
        }
        // A map keeps its entries in place as others are added, so the pointers stored in ticks
        // stay good.
        auto [at, drawn] = labels.try_emplace(key);
        auto& label = at->second;
        if (drawn)
        {
            const float seconds = (float) (t / 1000.0);
            const juce::Time clock(start + (juce::int64) (seconds * 1000.0f));
            // On the ruler's own black: a label is copied in rather than blended. It ends before the
            // next tick, whose line is drawn after it.
            juce::Image image(juce::Image::RGB, labelWidth, 39, true, juce::SoftwareImageType());
            {
                juce::Graphics text(image);
                text.setColour(juce::Colour(0xff8c8c8cu));
                text.setFont(makeAppFont(0, 1.0f).withHeight(14.0f));
                text.drawText(quor::formatRecordingTime(seconds, tenths, false), 0, 0, labelWidth, 27,
                              juce::Justification::bottomLeft, true);
                text.setFont(makeAppFont(0, 1.0f).withHeight(10.0f));
                text.drawText(clock.toString(false, true, true, true), 0, 0, labelWidth, 39,
                              juce::Justification::bottomLeft, true);
            }
            // Copying the black around the texts would change nothing.
            int left = labelWidth, right = 0, top = 39, bottom = 0;
            {
                // The box is half-open: texts touching columns 0 to 51 give left 0 and right 52.
                // If no pixel is lit, left stays above right, and the empty label kept in the map
                // saves drawing it again.
                const juce::Image::BitmapData pixels(image, juce::Image::BitmapData::readOnly);
                for (int y = 0; y < pixels.height; ++y)
                    for (int x = 0; x < pixels.width; ++x)
                        if (const auto* p = reinterpret_cast<const juce::PixelRGB*>(pixels.getPixelPointer(x, y));
                            p->getRed() != 0 || p->getGreen() != 0 || p->getBlue() != 0)
                        {
                            left = std::min(left, x);
                            right = std::max(right, x + 1);
                            top = std::min(top, y);
                            bottom = std::max(bottom, y + 1);
                        }
            }
            if (left < right)
            {
                // Kept in the format of what it is copied onto.
                label = { waveformPixels::opaquePictureIn(image.getClippedImage({ left, top, right - left, bottom - top }), format),
                          { left, top } };
            }
        }
        ticks.push_back({ x, key, label.image.isValid() ? &label : nullptr });
    });

    const auto placeOf = [](const PlacedTick& tick)
    {
        return tick.label->image.getBounds() + juce::Point<int>((int) tick.x + 4, 1) + tick.label->at;
    };
    {
        // The saved state brings the full clip back for the lines and pictures; without it nothing
        // could be drawn in the excluded places.
        const juce::Graphics::ScopedSaveState state(g);
        for (const auto& tick : ticks)
            if (tick.label != nullptr)
                g.excludeClipRegion(placeOf(tick));
        if (!g.isClipEmpty())
            waveformPixels::fillAll(g, juce::Colour(0xff000000u));
    }
    for (const auto& tick : ticks)
    {
        g.setColour(juce::Colour(0xffe4e4e4u));
        g.fillRect((float) tick.x, 0.0f, 1.0f, 28.0f);
        if (tick.label != nullptr)
            waveformPixels::drawOpaquePicture(g, tick.label->image, placeOf(tick).getX(), placeOf(tick).getY());
    }
    // Past the bound the oldest zooms' labels go first, then the current zoom's out of view.
    size_t kept = 0;
    // Sizes add up from the newest set: 300, 150 and 100 make 550 at the third, which goes with
    // all after it.
    for (auto set = labelSets.begin(); set != labelSets.end(); ++set)
    {
        kept += set->labels.size();
        if (kept > keptLabels && set != labelSets.begin())
        {
            labelSets.erase(set, labelSets.end());
            break;
        }
    }
    // Labels in view stay even if they alone exceed the bound, as the next paint is likely to need
    // them.
    if (labels.size() > keptLabels)
        std::erase_if(labels, [this](const auto& entry)
        {
            return std::none_of(ticks.begin(), ticks.end(), [&](const PlacedTick& tick) { return tick.key == entry.first; });
        });
}
