// The drop zone over a channel strip's icon. It accepts a source tile's key when the channel
// does not carry that source already, and another strip's "chan_<channel>_<source>" drag;
// every other description, from any window, is refused. While an accepted drag hovers it
// lights the strip and announces what the drop would do.
//
// A dropped tile's source gets the first free colour when it has none. A source no channel
// uses is assigned at once; one that a channel holds is exchanged with that channel
// (SwapChannels); one that clashes only through a linked pair asks the page for the re-assign
// confirmation. A dropped strip exchanges the two channels.
//
// A drag is no gesture for a screen reader: to one the drop zone is the channel's source, a
// choice whose menu lists what could be dropped on it (each tile the page shows, each other
// strip with a source) and drops the chosen one as a drag would, and, while the channel has a
// source, the colour picker and the unassign that the strip shows only under the pointer. The
// zone takes the keyboard focus, and Return or the space bar opens the same menu.
#pragma once

#include "console/Channel.h"
#include "core/Property_Base.h"
#include "session/ChannelInputState.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

class ChanStripDropTarget : public juce::Component, public juce::DragAndDropTarget
{
public:
    ChanStripDropTarget(SyncMultiClient& client, SvSyncTypes::Channel& channel,
                        std::vector<std::unique_ptr<SvSyncTypes::Channel>>& channels,
                        std::vector<std::unique_ptr<ChannelInputState>>& sources, int channelIndex,
                        Property_Base<bool>& hover);
    ~ChanStripDropTarget() override;

    bool isInterestedInDragSource(const SourceDetails&) override;
    void itemDragEnter(const SourceDetails&) override;
    void itemDragExit(const SourceDetails&) override;
    void itemDropped(const SourceDetails&) override;
    bool keyPressed(const juce::KeyPress&) override;

    // What the drop of `description` does; the tests call it as a drop would.
    bool accepts(const juce::String& description) const;
    void drop(const juce::String& description);

    // What a screen reader may drop here, in the menu's order: the drag's description and the
    // menu's text ("USB 1", "Exchange with channel 2, Input 1"); last, with no description, the
    // strip's `pickColour` and `unassign` while the channel has a source, as its `action`.
    struct Choice
    {
        juce::String description, text;
        std::function<void()> action = {};
    };
    std::vector<Choice> dropChoices() const;
    // What the strip's unassign button does (set by the strip).
    std::function<void()> unassign;
    // What the strip's colour picker button does, and its text; empty: the strip has none (set by
    // the strip).
    std::function<void()> pickColour;
    juce::String pickColourText;
    // Opens the menu of dropChoices below the zone; the chosen one is dropped.
    void showDropMenu();

    Property_Base<bool>& hover;
    SyncMultiClient& client;
    SvSyncTypes::Channel& channel;
    std::vector<std::unique_ptr<SvSyncTypes::Channel>>& channels;
    std::vector<std::unique_ptr<ChannelInputState>>& sources;
    const int channelIndex;

protected:
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

private:
    void dropSource(int code);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ChanStripDropTarget)
};
