#include "ui/kit/MeterComponent.h"

#include <algorithm>
#include <cmath>

namespace {

float decibels(float x)
{
    return x < 0.00001f ? -100.0f : 20.0f * std::log10(x);
}

} // namespace

MeterComponent::MeterComponent(Orientation o) : orientation(o)
{
    // Paint draws only inside the meter, so JUCE need not clip to it first: a mixer page holds
    // dozens of meters repainting many times a second.
    setPaintingIsUnclipped(true);
    connections.emplace_back(stereo.changed.connect([this](bool s) {
        channelCount = s ? 2 : 1;
        resized();
    }));
    connections.emplace_back(stereoGap.changed.connect([this](int) { resized(); }));
    connections.emplace_back(colours.changed.connect([this](const ColoursInfo&) { ColoursChanged(); }));
    channelCount = stereo.get() ? 2 : 1;
    resized();
    setOpaque(colours.get().background.getAlpha() != 0);
    RebuildGradient();
    RebuildImages();
    repaint();
}

MeterComponent::~MeterComponent() = default;

float MeterComponent::levelPosition(float linear) const
{
    const auto [lo, hi] = decibelRange.get();
    if (! (hi > lo))
        return 0.0f;
    float db = decibels(linear);
    if (inverted.get())
        db += hi;
    return (juce::jlimit(lo, hi, db) - lo) / (hi - lo);
}

float MeterComponent::peakPosition(float linear) const
{
    const auto [lo, hi] = decibelRange.get();
    if (! (hi > lo))
        return 0.0f;
    return (std::min(decibels(linear), hi) - lo) / (hi - lo);
}

void MeterComponent::SetLevels(std::pair<float, float> linear)
{
    Store(levels, levelPosition(linear.first), levelPosition(linear.second));
}

void MeterComponent::SetPeakLevels(std::pair<float, float> linear)
{
    Store(peaks, peakPosition(linear.first), peakPosition(linear.second));
}

void MeterComponent::Store(std::array<float, 2>& stored, float p1, float p2)
{
    if (! stereo.get() && monoShowsLouder.get() && p2 > p1)
        p1 = p2;

    const auto& bar = channelBounds[0];
    const float length = (float) (orientation == Horizontal ? bar.getWidth() : bar.getHeight());
    const bool first = std::abs(stored[0] - p1) * length >= 1.0f;
    const bool second = stereo.get() && std::abs(stored[1] - p2) * length >= 1.0f;
    if (! first && ! second)
        return;
    stored = { p1, p2 };
    RepaintWhatMoved();
}

namespace {

// What differs between two drawn parts of a bar. A lit part and the one before it grow from the
// same end, so one holds the other and what differs is the single strip between their far
// edges; two parts that are not nested so (the bar's direction changed between them) differ
// wherever either lies.
juce::Rectangle<int> changedPart(juce::Rectangle<int> was, juce::Rectangle<int> now)
{
    if (was == now)
        return {};
    if (was.isEmpty())
        return now;
    if (now.isEmpty())
        return was;
    const bool wasLonger = was.contains(now);
    if (! wasLonger && ! now.contains(was))
        return was.getUnion(now);
    const auto big = wasLonger ? was : now, small = wasLonger ? now : was;
    if (small.getX() == big.getX() && small.getRight() == big.getRight())
    {
        if (small.getY() == big.getY())
            return big.withTop(small.getBottom());
        if (small.getBottom() == big.getBottom())
            return big.withBottom(small.getY());
    }
    if (small.getY() == big.getY() && small.getBottom() == big.getBottom())
    {
        if (small.getX() == big.getX())
            return big.withLeft(small.getRight());
        if (small.getRight() == big.getRight())
            return big.withRight(small.getX());
    }
    return big;
}

} // namespace

void MeterComponent::RepaintWhatMoved()
{
    // Only the pixels that a new level or mark changes are repainted: the strip between a lit
    // part's old and new edge, and a mark's old and new place. A mixer page of dozens of meters
    // then repaints a few rows of each, not every bar whole.
    const auto repaintWithin = [this](juce::Rectangle<int> area) {
        area = area.getIntersection(getLocalBounds());
        if (! area.isEmpty())
            repaint(area);
    };
    for (int i = 0; i < channelCount; ++i)
    {
        auto& was = shown[(std::size_t) i];
        const Drawn now { litArea(i), peakMark(i).getIntersection(channelBounds[(std::size_t) i]) };
        if (now.lit != was.lit)
            repaintWithin(changedPart(was.lit, now.lit));
        if (now.mark != was.mark)
        {
            repaintWithin(was.mark);
            repaintWithin(now.mark);
        }
        was = now;
    }
}

void MeterComponent::resized()
{
    const int w = getWidth(), h = getHeight();
    channelBounds[0] = { 0, 0, w, h };
    channelBounds[1] = {};
    if (stereo.get())
    {
        const int gap = stereoGap.get();
        if (orientation == Horizontal)
        {
            const int s = std::min(h, (h - gap) / 2);
            channelBounds[0] = { 0, 0, w, s };
            channelBounds[1] = { 0, h - s, w, s };
        }
        else
        {
            const int s = std::min(w, (w - gap) / 2);
            channelBounds[0] = { 0, 0, s, h };
            channelBounds[1] = { w - s, 0, s, h };
        }
    }
    RebuildGradient();
    RebuildImages();
    // A new layout is drawn whole; what moves after it is repainted from there.
    for (int i = 0; i < 2; ++i)
        shown[(std::size_t) i] = { litArea(i), peakMark(i).getIntersection(channelBounds[(std::size_t) i]) };
    repaint();
}

void MeterComponent::ColoursChanged()
{
    setOpaque(colours.get().background.getAlpha() != 0);
    RebuildGradient();
    RebuildImages();
    repaint();
}

void MeterComponent::RebuildGradient()
{
    const auto& c = colours.get();
    const float w = (float) getWidth(), h = (float) getHeight();
    if (orientation == Horizontal)
    {
        gradient = juce::ColourGradient(c.low, 0.0f, 0.0f, c.high, w, 0.0f, false);
        for (const auto& [position, colour] : c.stops)
            gradient.addColour(position, colour);
    }
    else
    {
        gradient = juce::ColourGradient(c.high, 0.0f, 0.0f, c.low, 0.0f, h, false);
        for (const auto& [position, colour] : c.stops)
            gradient.addColour(1.0 - position, colour);
    }
}

void MeterComponent::RebuildImages()
{
    const auto& c = colours.get();
    backgroundImage = {};
    if (getWidth() > 0 && getHeight() > 0)
    {
        backgroundImage = juce::Image(juce::Image::ARGB, getWidth(), getHeight(), true);
        juce::Graphics g(backgroundImage);
        if (c.background.getAlpha() != 0)
            g.fillAll(c.background);
        g.setColour(c.trough);
        for (int i = 0; i < channelCount; ++i)
            g.fillRect(channelBounds[(std::size_t) i]);
    }
    barImage = {};
    const auto& bar = channelBounds[0];
    if (bar.getWidth() > 0 && bar.getHeight() > 0)
    {
        barImage = juce::Image(juce::Image::ARGB, bar.getWidth(), bar.getHeight(), true);
        juce::Graphics g(barImage);
        g.setGradientFill(gradient);
        g.fillAll();
    }
    RebuildBands();
}

void MeterComponent::RebuildBands()
{
    bands.clear();
    const auto& c = colours.get();
    // A half transparent colour blends with what lies beneath: the images are drawn then.
    const auto solid = [](juce::Colour colour) { return colour.isOpaque(); };
    const bool opaque = (c.background.isTransparent() || solid(c.background)) && solid(c.trough) && solid(c.low)
                        && solid(c.high)
                        && std::all_of(c.stops.begin(), c.stops.end(), [&](const auto& s) { return solid(s.second); });
    if (! opaque || ! barImage.isValid())
        return;

    // The gradient runs along the bar, so each row (vertical) or column (horizontal) of the
    // image is one colour; should one not be, the image is drawn instead.
    const bool vertical = orientation == Vertical;
    const int length = vertical ? barImage.getHeight() : barImage.getWidth();
    const int across = vertical ? barImage.getWidth() : barImage.getHeight();
    const juce::Image::BitmapData pixels(barImage, juce::Image::BitmapData::readOnly);
    for (int at = 0; at < length; ++at)
    {
        const auto colour = vertical ? pixels.getPixelColour(0, at) : pixels.getPixelColour(at, 0);
        for (int k = 1; k < across; ++k)
            if ((vertical ? pixels.getPixelColour(k, at) : pixels.getPixelColour(at, k)) != colour)
            {
                bands.clear();
                return;
            }
        if (! bands.empty() && bands.back().colour == colour)
            ++bands.back().length;
        else
            bands.push_back({ at, 1, colour });
    }
}

void MeterComponent::FillFromBands(juce::Graphics& g, juce::Rectangle<int> bar, juce::Rectangle<int> area) const
{
    area = area.getIntersection(bar);
    if (area.isEmpty())
        return;
    const bool vertical = orientation == Vertical;
    // The part of the bar that the area spans, counted from the bar's top or left.
    const int from = vertical ? area.getY() - bar.getY() : area.getX() - bar.getX();
    const int to = from + (vertical ? area.getHeight() : area.getWidth());
    for (const auto& band : bands)
    {
        if (band.start >= to)
            break;
        const int a = std::max(from, band.start), b = std::min(to, band.start + band.length);
        if (a >= b)
            continue;
        g.setColour(band.colour);
        if (vertical)
            g.fillRect(area.getX(), bar.getY() + a, area.getWidth(), b - a);
        else
            g.fillRect(bar.getX() + a, area.getY(), b - a, area.getHeight());
    }
}

juce::Rectangle<int> MeterComponent::litArea(int channel) const
{
    const auto& r = channelBounds[(std::size_t) channel];
    const float p = levels[(std::size_t) channel];
    if (orientation == Horizontal)
    {
        const int n = std::min(r.getWidth(), (int) (p * (float) r.getWidth()));
        return inverted.get() ? juce::Rectangle<int>(r.getRight() - n, r.getY(), n, r.getHeight())
                              : juce::Rectangle<int>(r.getX(), r.getY(), n, r.getHeight());
    }
    const int n = std::min(r.getHeight(), (int) (p * (float) r.getHeight()));
    return inverted.get() ? juce::Rectangle<int>(r.getX(), r.getY(), r.getWidth(), n)
                          : juce::Rectangle<int>(r.getX(), r.getBottom() - n, r.getWidth(), n);
}

juce::Rectangle<int> MeterComponent::peakMark(int channel) const
{
    const auto& r = channelBounds[(std::size_t) channel];
    const float q = peaks[(std::size_t) channel];
    if (! (q > 0.0f))
        return {};
    const int t = peakThickness.get();
    // The mark stands at the end of the bar that its level would light: in an inverted meter
    // that end is mirrored, like the bar itself.
    if (orientation == Horizontal)
    {
        const int at = (int) (q * (float) r.getWidth());
        return inverted.get() ? juce::Rectangle<int>(r.getRight() - at - t, r.getY(), t, r.getHeight())
                              : juce::Rectangle<int>(r.getX() + at, r.getY(), t, r.getHeight());
    }
    const int at = (int) (q * (float) r.getHeight());
    return inverted.get() ? juce::Rectangle<int>(r.getX(), r.getY() + at - t, r.getWidth(), t)
                          : juce::Rectangle<int>(r.getX(), r.getBottom() - at, r.getWidth(), t);
}

juce::Rectangle<int> MeterComponent::unlitPart(juce::Rectangle<int> area, juce::Rectangle<int> lit) const
{
    // The lit part spans the bar's width from one of its ends, so what it leaves of an area
    // that spans the width too is one rectangle, on the far side of the lit part's edge.
    if (orientation == Horizontal)
        return inverted.get() ? area.withRight(std::min(area.getRight(), lit.getX()))
                              : area.withLeft(std::max(area.getX(), lit.getRight()));
    return inverted.get() ? area.withTop(std::max(area.getY(), lit.getBottom()))
                          : area.withBottom(std::min(area.getBottom(), lit.getY()));
}

void MeterComponent::paint(juce::Graphics& g)
{
    juce::Graphics::ScopedSaveState whole(g);
    g.setOpacity(1.0f);
    if (! bands.empty())
    {
        // The picture the images give, from plain fills: the backdrop, the part of each trough
        // that no level lights, then the lit part and the mark run by run of the bar's colours.
        const auto& c = colours.get();
        if (! c.background.isTransparent())
        {
            g.setColour(c.background);
            g.fillRect(getLocalBounds());
        }
        for (int i = 0; i < channelCount; ++i)
        {
            const auto& r = channelBounds[(std::size_t) i];
            const auto lit = litArea(i);
            g.setColour(c.trough);
            g.fillRect(unlitPart(r, lit));
            FillFromBands(g, r, lit);
            // What of the mark lies in the lit part is drawn already, in the same colours.
            FillFromBands(g, r, unlitPart(peakMark(i).getIntersection(r), lit));
        }
        return;
    }
    if (backgroundImage.isValid())
        g.drawImageAt(backgroundImage, 0, 0);
    if (! barImage.isValid())
        return;
    for (int i = 0; i < channelCount; ++i)
    {
        const auto& r = channelBounds[(std::size_t) i];
        for (const auto& area : { litArea(i), peakMark(i) })
        {
            if (area.isEmpty())
                continue;
            juce::Graphics::ScopedSaveState s(g);
            if (g.reduceClipRegion(area))
                g.drawImageAt(barImage, r.getX(), r.getY());
        }
    }
}
