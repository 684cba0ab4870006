#include "console/Channel.h"

#include "console/ConsoleDomains.h"
#include "console/SvIds.h"

#include <limits>

namespace SvSyncTypes {

#define TESSIV_CH(member) member(c, ch, SyncPath { SvIds::CHANNEL }, SvIds::member, ConsoleDomains::member)

Channel::Channel(SyncMultiClient& c, int ch)
    : TESSIV_CH(channelTalkbackEnable),
      TESSIV_CH(channelOutputMute),
      TESSIV_CH(channelWirelessMute),
      TESSIV_CH(channelCueEnable),
      TESSIV_CH(channelInputSource),
      TESSIV_CH(channelListenSource),
      TESSIV_CH(channelDepth),
      TESSIV_CH(channelSparkle),
      TESSIV_CH(channelPunch),
      TESSIV_CH(channelBypassProcessing),
      TESSIV_CH(channelAdvancedProcessing),
      TESSIV_CH(channelCurrentFxPreset),
      effects(c, ch)
{
}

#undef TESSIV_CH

Channel::~Channel() = default;

std::vector<SyncAddress*> Channel::members()
{
    std::vector<SyncAddress*> all { &channelTalkbackEnable, &channelOutputMute,       &channelWirelessMute,
                                    &channelCueEnable,      &channelInputSource,      &channelListenSource,
                                    &channelDepth,          &channelSparkle,          &channelPunch,
                                    &channelBypassProcessing, &channelAdvancedProcessing, &channelCurrentFxPreset };
    for (auto* m : effects.members())
        all.push_back(m);
    return all;
}

CurrentChannel::CurrentChannel(SyncMultiClient& c)
    : Channel(c, 0),
      selectedChannel(c, SyncPath { SvIds::SYSTEM }, SvIds::systemChannelSelected,
                      ConsoleDomains::systemChannelSelected)
{
    // The console selects no channel (-1) or one it has: a number past its channels would make
    // the view create that channel and write its defaults to the console. The domain keeps out
    // what no console has; this, what the present one lacks.
    selectedChannel.acceptOnly([&c](const int& channel) {
        return channel == -1 || (channel >= 0 && channel < countChildrenOfType(c.tree, SvIds::CHANNEL));
    });
    selectedChannel.addPriorityListener(this);
    valueChanged(selectedChannel);
}

CurrentChannel::~CurrentChannel()
{
    selectedChannel.removeListener(this);
}

void CurrentChannel::Rebind(int channel)
{
    // Index, path and name change without a lock: message thread only.
    // No channel (a negative number) binds nothing rather than the first channel.
    const int index = channel < 0 ? std::numeric_limits<int>::max() : channel;
    const SyncPath path { SvIds::CHANNEL };
    for (auto* member : members())
        member->retarget(index, path, member->name);
}

void CurrentChannel::valueChanged(SyncPropertyBase<int>& property)
{
    Rebind(property.get());
}

} // namespace SvSyncTypes
