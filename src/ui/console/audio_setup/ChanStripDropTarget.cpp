#include "ui/console/audio_setup/ChanStripDropTarget.h"

#include "platform/Announcer.h"
#include "ui/console/audio_setup/AudioSetupPanel.h"
#include "ui/console/audio_setup/InputSourceRules.h"

ChanStripDropTarget::ChanStripDropTarget(SyncMultiClient& c, SvSyncTypes::Channel& ch,
                                         std::vector<std::unique_ptr<SvSyncTypes::Channel>>& chs,
                                         std::vector<std::unique_ptr<ChannelInputState>>& srcs, int index,
                                         Property_Base<bool>& h)
    : hover(h), client(c), channel(ch), channels(chs), sources(srcs), channelIndex(index)
{
}

ChanStripDropTarget::~ChanStripDropTarget() = default;

bool ChanStripDropTarget::accepts(const juce::String& description) const
{
    if (description.startsWith("chan"))
    {
        const auto strip = parseStripDrag(description);
        return strip.has_value() && strip->channel != channelIndex;
    }
    const int code = InputSourceFromKey(description);
    return code >= 0 && code != (int) channel.channelInputSource.get();
}

bool ChanStripDropTarget::isInterestedInDragSource(const SourceDetails& details)
{
    return accepts(details.description.toString());
}

void ChanStripDropTarget::itemDragEnter(const SourceDetails& details)
{
    hover.set(true);
    if (isShowing())
        platform::announcer().announce(juce::translate(dropAnnouncement(details.description.toString(), channelIndex)),
                                       platform::Announcer::Priority::medium);
}

void ChanStripDropTarget::itemDragExit(const SourceDetails&)
{
    hover.set(false);
}

void ChanStripDropTarget::itemDropped(const SourceDetails& details)
{
    // JUCE fades the dropped image out on the desktop's animator, whose timer a busy message
    // thread runs late: the picture stayed over the strip's icon after the drop. It goes now (the
    // application animates nothing else).
    juce::Desktop::getInstance().getAnimator().cancelAllAnimations(true);
    hover.set(false);
    drop(details.description.toString());
}

void ChanStripDropTarget::drop(const juce::String& description)
{
    if (! accepts(description))
        return;
    if (const auto strip = parseStripDrag(description))
    {
        SwapChannels(client, strip->channel, channelIndex);
        return;
    }
    dropSource(InputSourceFromKey(description));
}

void ChanStripDropTarget::dropSource(int code)
{
    if (code < 0 || code >= (int) sources.size())
        return;
    auto& colour = sources[(std::size_t) code]->inputColour;
    if (colour.get().getARGB() == noSourceColour)
        if (const auto free = firstFreeSourceColour(client))
            colour.set(*free);

    const auto clashes = CollectClashingInputSources(client, (InputSourceType) code);
    if (clashes.empty())
    {
        channel.channelInputSource.set((InputSourceType) code);
        return;
    }

    int holder = -1;
    for (int i = 0; i < (int) channels.size() && i < audiosetup::channelCount; ++i)
        if ((int) channels[(std::size_t) i]->channelInputSource.get() == code)
            holder = i;
    if (holder >= 0)
    {
        SwapChannels(client, holder, channelIndex);
        return;
    }

    // Only a linked pair shares an input with the source: nobody to exchange with, so the page
    // asks before the pair leaves its channels.
    if (auto* page = findParentComponentOfClass<AudioSetupPanel>())
        page->RequestReassign(clashes, (InputSourceType) code, channelIndex);
}
