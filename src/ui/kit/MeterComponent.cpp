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

    juce::Rectangle<int> area;
    if (first && second)
        area = channelBounds[0].isEmpty() ? channelBounds[1]
             : channelBounds[1].isEmpty() ? channelBounds[0]
                                          : channelBounds[0].getUnion(channelBounds[1]);
    else
        area = channelBounds[first ? 0 : 1];
    area = area.getIntersection(getLocalBounds());
    if (! area.isEmpty())
        repaint(area);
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
    // With no colour half transparent every face is a plain fill or a copy: the troughs and the
    // backdrop are filled directly and the bar image holds no alpha, so its pixels are copied
    // instead of blended.
    const auto solid = [](juce::Colour colour) { return colour.isOpaque(); };
    opaqueFaces = (c.background.isTransparent() || solid(c.background)) && solid(c.trough) && solid(c.low)
                  && solid(c.high) && std::all_of(c.stops.begin(), c.stops.end(), [&](const auto& s) { return solid(s.second); });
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
        barImage = juce::Image(opaqueFaces ? juce::Image::RGB : juce::Image::ARGB, bar.getWidth(), bar.getHeight(), true);
        juce::Graphics g(barImage);
        g.setGradientFill(gradient);
        g.fillAll();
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

void MeterComponent::paint(juce::Graphics& g)
{
    juce::Graphics::ScopedSaveState whole(g);
    g.setOpacity(1.0f);
    const bool direct = opaqueFaces && barImage.isValid();
    if (direct)
    {
        // The same picture as the background image gives, without blending it: the backdrop,
        // then only the part of each trough that no level lights.
        const auto& c = colours.get();
        if (! c.background.isTransparent())
            g.fillAll(c.background);
        g.setColour(c.trough);
        for (int i = 0; i < channelCount; ++i)
        {
            juce::RectangleList<int> unlit(channelBounds[(std::size_t) i]);
            unlit.subtract(litArea(i));
            g.fillRectList(unlit);
        }
    }
    else if (backgroundImage.isValid())
    {
        g.drawImageAt(backgroundImage, 0, 0);
    }
    if (! barImage.isValid())
        return;
    if (direct)
    {
        // Filling a rectangle with the bar image as its fill copies the pixels rectangle by
        // rectangle of the clip; drawing the image would first turn the clip into an edge table.
        for (int i = 0; i < channelCount; ++i)
        {
            const auto& r = channelBounds[(std::size_t) i];
            g.setTiledImageFill(barImage, r.getX(), r.getY(), 1.0f);
            g.fillRect(litArea(i).getIntersection(r));
            g.fillRect(peakMark(i).getIntersection(r));
        }
        return;
    }
    for (int i = 0; i < channelCount; ++i)
    {
        const auto& r = channelBounds[(std::size_t) i];
        {
            juce::Graphics::ScopedSaveState s(g);
            if (g.reduceClipRegion(litArea(i)))
                g.drawImageAt(barImage, r.getX(), r.getY());
        }
        const auto mark = peakMark(i);
        if (! mark.isEmpty())
        {
            juce::Graphics::ScopedSaveState s(g);
            if (g.reduceClipRegion(mark))
                g.drawImageAt(barImage, r.getX(), r.getY());
        }
    }
}
