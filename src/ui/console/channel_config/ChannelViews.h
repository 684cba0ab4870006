// The channel configuration dialog's views of the console's nine channels and sixteen input
// sources, each made when first asked for and then kept, shared by a panel and its tabs.
// Stepping from channel to channel binds views that already exist, where building a channel's
// and its source's views anew would make and tear down some hundred tree properties a step.
//
// A view follows its node as any other does (it binds when the node appears and lets go when it
// goes), so keeping it for the dialog's life is safe. Message thread only.
#pragma once

#include "console/Channel.h"
#include "transport/SyncMultiClient.h"
#include "session/ChannelInputState.h"

#include <array>
#include <memory>

class ChannelViews
{
public:
    explicit ChannelViews(SyncMultiClient& client) : client(client) {}

    // Channel c (0 to 8); nullptr for any other index.
    std::shared_ptr<SvSyncTypes::Channel> channel(int c)
    {
        if (c < 0 || c >= (int) channels.size())
            return nullptr;
        auto& view = channels[(std::size_t) c];
        if (view == nullptr)
            view = std::make_shared<SvSyncTypes::Channel>(client, c);
        return view;
    }

    // Input source s (0 to 15); for any other code, the one view on no source.
    std::shared_ptr<ChannelInputState> source(int s)
    {
        const std::size_t slot = s >= 0 && s < noSource ? (std::size_t) s : (std::size_t) noSource;
        auto& view = sources[slot];
        if (view == nullptr)
            view = std::make_shared<ChannelInputState>(client, slot == (std::size_t) noSource ? -1 : s);
        return view;
    }

private:
    static constexpr int noSource = 16;

    SyncMultiClient& client;
    std::array<std::shared_ptr<SvSyncTypes::Channel>, 9> channels;
    std::array<std::shared_ptr<ChannelInputState>, noSource + 1> sources;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ChannelViews)
};
