// The row of small discs under the header of the large and compact consoles' channel
// configuration: one per channel, the open channel's in its source's colour. The compact console
// has no channels 4 and 5 to show.
#pragma once

#include "core/Property_Base.h"
#include "transport/SyncMultiClient.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

class PageDotsBase : public juce::Component
{
public:
    PageDotsBase(SyncMultiClient& client, Property_Base<int>& channelIndex,
                 sigslot::signal_st<juce::Colour>& colourPicked, sigslot::signal_st<int>& channelRefresh);

    // Takes the colour of channel `index`'s source; ignored outside 0..8.
    void OnChannelChanged(int index);
    void OnColourPicked(juce::Colour c);

    // Whether the row shows a disc for channel i.
    virtual bool Shows(int i) const { return i >= 0 && i < 9; }
    void paint(juce::Graphics&) override;
    // Where disc i is drawn, with a pixel round it for the edge's shading; empty for a disc not shown.
    juce::Rectangle<int> DotArea(int i) const;
    void RepaintDot(int i);

    SyncMultiClient& client;
    Property_Base<int>& channelIndex;
    float diameter = 6.0f;
    juce::Colour colour { 0u };
    // The channel whose disc was last lit in `colour`; -1 for none.
    int lit = -1;
    std::array<juce::Rectangle<float>, 9> dotBounds;

private:
    sigslot::scoped_connection channelConnection, refreshConnection, colourConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PageDotsBase)
};

class PageDotsBravix : public PageDotsBase
{
public:
    using PageDotsBase::PageDotsBase;
    void resized() override;
};

class PageDotsTamlo : public PageDotsBase
{
public:
    using PageDotsBase::PageDotsBase;
    bool Shows(int i) const override { return PageDotsBase::Shows(i) && i != 4 && i != 5; }
    void resized() override;
};
