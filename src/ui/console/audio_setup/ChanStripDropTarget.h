// The drop zone over a channel strip's icon. It accepts a source tile's key when the channel
// does not carry that source already, and another strip's "chan_<channel>_<source>" drag;
// every other description, from any window, is refused. While an accepted drag hovers it
// lights the strip and announces what the drop would do.
//
// A dropped tile's source gets the first free colour when it has none. A source no channel
// uses is assigned at once; one that a channel holds is exchanged with that channel
// (SwapChannels); one that clashes only through a linked pair asks the page for the re-assign
// confirmation. A dropped strip exchanges the two channels.
#pragma once

#include "console/Channel.h"
#include "core/Property_Base.h"
#include "session/ChannelInputState.h"

#include <juce_gui_basics/juce_gui_basics.h>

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

    // What the drop of `description` does; the tests call it as a drop would.
    bool accepts(const juce::String& description) const;
    void drop(const juce::String& description);

    Property_Base<bool>& hover;
    SyncMultiClient& client;
    SvSyncTypes::Channel& channel;
    std::vector<std::unique_ptr<SvSyncTypes::Channel>>& channels;
    std::vector<std::unique_ptr<ChannelInputState>>& sources;
    const int channelIndex;

private:
    void dropSource(int code);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ChanStripDropTarget)
};
