// What every panel of the channel processing editor shares: the one look of its knobs, the rule
// that picks the processing record a panel edits, and the links between a record's fields and
// the panel's widgets.
//
// The record in use is the hosted device's (`hostedProcessing`) while the hosted device offers
// processing and the channel that carries it is selected, else the selected channel's; it is
// asked anew at every bind, read and write.
//
// A field and its widget follow each other both ways, but not alike: a change of the field (the
// console's, through the bridges) moves the widget without anything written back, and only a
// change the user makes on the widget is written into the field (forced, so that it reaches the
// field's listeners even when equal). Message thread only.
#pragma once

#include "session/ProcessingProperties.h"
#include "ui/processing/ParameterRotary.h"

#include <vector>

// Centre, arc and dial colours, the caption and value fonts and colours, and the knob artwork.
void styleChannelRotary(ParameterRotary& rotary);

inline bool editsHostedProcessing(const Property_Base<bool>& hostedProcessingAvailable,
                                  const Property_Base<bool>& hostedChannelSelected)
{
    return hostedProcessingAvailable.get() && hostedChannelSelected.get();
}

inline ProcessingProperties& processingInUse(ProcessingProperties& channelProcessing,
                                             ProcessingProperties& hostedProcessing,
                                             const Property_Base<bool>& hostedProcessingAvailable,
                                             const Property_Base<bool>& hostedChannelSelected)
{
    return editsHostedProcessing(hostedProcessingAvailable, hostedChannelSelected) ? hostedProcessing
                                                                                    : channelProcessing;
}

// Copies the structure `field` holds, sets its `member` to v and writes the copy back (a copy
// that compares equal changes nothing).
template <typename S>
void writeMember(Property_Base<S>& field, float S::*member, float v)
{
    auto p = field.get();
    p.*member = v;
    field.set(p);
}

// The "Deactivated" that stands on the display in place of a switched-off processor's graph.
void styleDeactivatedLabel(juce::Label& label);

class WidgetLinks
{
public:
    WidgetLinks() = default;

    // `widget` takes `field`'s value now and follows it; the user's changes of `widget` are
    // forced into `field`.
    template <typename T>
    void link(Property_Base<T>& field, Property_Base<T>& widget)
    {
        follow(widget, field.get());
        connections.emplace_back(field.changed.connect([this, &widget](const T& v) { follow(widget, v); }));
        connections.emplace_back(widget.changed.connect([this, &field](const T& v) {
            if (! following)
                field.setAlways(v);
        }));
    }

    // Sets `widget` as the console's value, with nothing written back.
    template <typename T>
    void follow(Property_Base<T>& widget, const T& v)
    {
        const bool was = following;
        following = true;
        widget.set(v);
        following = was;
    }

    // True while a widget is being set from its field.
    bool isFollowing() const noexcept { return following; }
    // Keeps another connection until clear().
    void keep(sigslot::scoped_connection c) { connections.emplace_back(std::move(c)); }
    // Undoes every link.
    void clear() { connections.clear(); }

private:
    std::vector<sigslot::scoped_connection> connections;
    bool following = false;

    JUCE_DECLARE_NON_COPYABLE(WidgetLinks)
};
