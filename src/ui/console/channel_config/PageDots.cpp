/*
 * Draws one disc per shown channel and fills the open channel's disc with a gradient of its
 * source's colour. The constructor ties three signals to two handlers: a changed index or a
 * refresh reads the colour through the channel's source, a picked colour is taken as it comes. The
 * handlers keep lit and colour up to date and ask for single discs to be repainted, while the
 * subclasses' resized sets the bounds that paint and DotArea rely on.
 */
#include "ui/console/channel_config/PageDots.h"

#include "console/ConsoleDomains.h"
#include "console/ConsoleTypes.h"
#include "console/SvIds.h"
#include "console/SyncProperty.h"
#include "ui/console/channel_config/ChannelConfigArtwork.h"
#include "ui/kit/Palette.h"

PageDotsBase::PageDotsBase(SyncMultiClient& c, Property_Base<int>& index, sigslot::signal_st<juce::Colour>& picked,
                           sigslot::signal_st<int>& refresh)
    : client(c), channelIndex(index)
{
    channelConnection = channelIndex.changed.connect([this](int i) { OnChannelChanged(i); });
    refreshConnection = refresh.connect([this](int i) { OnChannelChanged(i); });
    colourConnection = picked.connect([this](juce::Colour col) { OnColourPicked(col); });
    setOpaque(false);
}

void PageDotsBase::OnChannelChanged(int index)
{
    // An index outside 0..8, such as 9, puts out the last lit disc. Setting lit to -1 makes the
    // next valid index count as a change.
    if (index < 0 || index > 8)
    {
        RepaintDot(lit);
        lit = -1;
        return;
    }
    SyncProperty<InputSourceType> source(client, index, SyncPath { SvIds::CHANNEL }, SvIds::channelInputSource,
                                         ConsoleDomains::channelInputSource, InputSourceType::none);
    const int s = (int) source.get();
    // A channel without a source reads a node no property addresses: its colour stays the default.
    SyncProperty<juce::Colour> sourceColour(client, s >= 0 && s <= 15 ? s : -2, SyncPath { SvIds::INPUTSOURCE },
                                            SvIds::inputColour, ConsoleDomains::inputColour, juce::Colour());
    const auto c = sourceColour.get();
    // Only the discs that change are drawn again: the one lit before and the one lit now.
    if (index != lit)
    {
        // The old disc must be marked before lit is overwritten, or it would keep its colour on
        // screen.
        RepaintDot(lit);
        lit = index;
        RepaintDot(lit);
    }
    else if (c != colour)
        RepaintDot(lit);
    colour = c;
}

void PageDotsBase::OnColourPicked(juce::Colour c)
{
    if (c == colour)
        return;
    colour = c;
    RepaintDot(lit);
}

juce::Rectangle<int> PageDotsBase::DotArea(int i) const
{
    if (i < 0 || i >= (int) dotBounds.size() || ! Shows(i))
        return {};
    return dotBounds[(std::size_t) i].getSmallestIntegerContainer().expanded(1);
}

void PageDotsBase::RepaintDot(int i)
{
    const auto area = DotArea(i);
    // DotArea(-1) is empty, so callers can pass lit without first testing that a disc was lit.
    if (! area.isEmpty())
        repaint(area);
}

void PageDotsBase::paint(juce::Graphics& g)
{
    for (int i = 0; i < (int) dotBounds.size(); ++i)
    {
        if (! Shows(i))
            continue;
        const auto& r = dotBounds[(std::size_t) i];
        if (! g.clipRegionIntersects(DotArea(i)))
            continue;
        if (i == channelIndex.get())
        {
            const auto shown = chanconfig::drawnSourceColour(colour);
            // The lower end of the gradient is about five sevenths of each component, cut to whole
            // numbers: 255 gives 182. Alpha is kept.
            const auto dark = juce::Colour((juce::uint8) (shown.getRed() * 0.71428573f),
                                           (juce::uint8) (shown.getGreen() * 0.71428573f),
                                           (juce::uint8) (shown.getBlue() * 0.71428573f), shown.getAlpha());
            g.setGradientFill(juce::ColourGradient(shown, r.getCentreX(), r.getY(), dark, r.getCentreX(), r.getBottom(),
                                                   false));
        }
        else
            g.setGradientFill(makeGradientFromColours(r, gradientColoursForType(0), false));
        g.fillEllipse(r);
    }
}

void PageDotsBravix::resized()
{
    const float w = (float) getWidth(), y = (float) getHeight() / 2.0f;
    for (int i = 0; i < 9; ++i)
    {
        // The first and last discs touch the edges: with width 86 and diameter 6 the centres run
        // 3, 13, 23 up to 83.
        const float x = diameter / 2.0f + (float) i * (w - diameter) / 8.0f;
        dotBounds[(std::size_t) i] = juce::Rectangle<float>(diameter, diameter).withCentre({ x, y });
    }
}

void PageDotsTamlo::resized()
{
    const int w = getWidth(), h = getHeight();
    // The cast comes before the halving: width 100 gives 22, so m is 11, inner 78 and step 12.
    const int m = (int) (0.2222222f * (float) w) / 2;
    const float inner = (float) juce::jmax(w - 2 * m, 0);
    const float step = (inner - diameter) / 6.0f;
    const float y = h > 0 ? (float) h / 2.0f : 0.0f;
    static constexpr std::array<int, 7> shown { 0, 1, 2, 3, 6, 7, 8 };
    for (int k = 0; k < (int) shown.size(); ++k)
    {
        const float x = (float) m + diameter / 2.0f + (float) k * step;
        if (x == 0.0f)
            continue;
        // Bounds are stored by channel, not by position: at width 100 channel 6 is fifth in the
        // row, centred at 14 + 4 * 12 = 62.
        dotBounds[(std::size_t) shown[(std::size_t) k]] = juce::Rectangle<float>(diameter, diameter).withCentre({ x, y });
    }
}
