// The effects page of the channel configuration dialog: the channel's echo and reverb editors,
// one shown at a time as the dialog's effect choice says, and "Done" below them, which closes
// the effect editing.
#pragma once

#include "core/Property_Base.h"
#include "transport/SyncMultiClient.h"
#include "ui/console/pads/EchoInterface.h"
#include "ui/console/pads/ReverbInterface.h"
#include "ui/console/processing/ChannelFXTypes.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The echo of console channel `channel` (its EFFECTS_PARAMETERS [channel] node). A negative
// channel keeps the last binding. The channel's values enter as a pad's do: positions within
// 0 to 1 and a reverb model that names a room (their domains, console/ConsoleDomains.h).
class ChannelEcho : public EchoControls
{
public:
    ChannelEcho(SyncMultiClient& treeClient, Property_Base<int>& channel);
    ~ChannelEcho() override;

    void BindToChannel(int channel);
    void UnbindEffects();

    std::shared_ptr<SvSyncEffects::Echo<false>> effects;
    SyncMultiClient& treeClient;

private:
    sigslot::scoped_connection channelConnection;
};

// The reverb of console channel `channel`, likewise.
class ChannelReverb : public ReverbControls
{
public:
    ChannelReverb(SyncMultiClient& treeClient, Property_Base<int>& channel);
    ~ChannelReverb() override;

    void BindToChannel(int channel);
    void UnbindEffects();

    std::shared_ptr<SvSyncEffects::Reverb<false>> effects;
    SyncMultiClient& treeClient;

private:
    sigslot::scoped_connection channelConnection;
};

class ChannelEffects : public juce::Component
{
public:
    ChannelEffects(SyncMultiClient& treeClient, Property_Base<int>& channel, Property_Base<ChannelFXTypes>& fxType);
    ~ChannelEffects() override;

    void resized() override;
    // Shows the editor of `type` while a channel is chosen.
    void OnFXTypeChanged(ChannelFXTypes type);

    class DoneButton : public juce::Button
    {
    public:
        DoneButton();
        void resized() override;
        void paintButton(juce::Graphics&, bool, bool down) override;

        juce::Label label;
    };

    Property_Base<int>& channel;
    std::unique_ptr<ChannelEcho> echo;
    std::unique_ptr<ChannelReverb> reverb;
    std::unique_ptr<DoneButton> doneButton;

private:
    sigslot::scoped_connection fxTypeConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ChannelEffects)
};
