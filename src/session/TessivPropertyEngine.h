// The properties the audio console pages bind to for the channel selected on the console.
//
// A page binds once, to the engine's properties, and never follows the selection itself: the
// engine follows the console's selected channel (through its own CurrentChannel view) and the
// current device, and keeps its properties linked, both ways, to the matching records of the
// current console's session entry (BravixInfo or VocaloInfo), which the console models keep in
// step with the console. Each link is a chain() into `links`: the engine side first takes the
// record's value; afterwards a record change is set into the engine side, and a page's write
// reaches the record (and from there the console) even when it equals what the record holds.
//
// It relinks when the selected channel changes, when the selected channel's input source
// changes (so that a page never writes into the source the channel has left), and when the
// current device becomes a console. With no console current (or one without an entry), a
// selected channel links to a shared default record of the console's kind. No channel or no
// source (-1) links nothing and tells the pages with `noChannelSelected`. A channel or a source
// the console's records do not hold (out of range; on the streaming console a source other than
// the six it has records for) is not taken: the links, the mirrors and the pages stay with the
// selection before it.
//
// The hosted device's processing (large and compact consoles, channel 10) takes the console's
// values like every other field; only the two processing switches the hosted device's product
// decides are written back (`OnHostedDeviceChanged`'s table and the relink's switches below).
//
// The source's colour goes straight to the console tree through the ChannelInputState of the
// selected channel's source: a page's `sourceColour` edit writes `inputColour` once, and the
// console's echo changes nothing.
//
// Message thread only.
#pragma once

#include "console/Channel.h"
#include "console/ConsoleTypes.h"
#include "core/Property_Base.h"
#include "session/BaseSessionInfo.h"
#include "session/ChannelInputState.h"
#include "session/ConsoleRecords.h"
#include "session/ProcessingProperties.h"
#include "transport/SyncMultiClient.h"

#include <juce_graphics/juce_graphics.h>

#include <memory>
#include <vector>

class Session;

class TessivPropertyEngine : private SyncPropertyBase<int>::Listener,
                             private SyncPropertyBase<InputModeType>::Listener,
                             private SyncPropertyBase<juce::Colour>::Listener,
                             private SyncPropertyBase<InputSourceType>::Listener
{
public:
    using UID = BaseSessionInfo::UID;

    // `currentDevice` is the shell's selection; its `changing` signal carries the new UID.
    TessivPropertyEngine(SyncMultiClient& syncClient, Session& session, Property_Base<UID>& currentDevice);
    ~TessivPropertyEngine() override;

    // The console's selected channel; -1 = none.
    Property_Base<int> selectedChannel { -1 };
    // The selected channel became -1, or the selected channel has no source the records hold.
    sigslot::signal_st<> noChannelSelected;
    // The USB product id of the device on the console's USB host port; 65535 = none.
    Property_Base<int> hostedProductId { 65535 };
    // The selected channel's source is the second USB port's main input (9).
    Property_Base<bool> sourceIsUsb2Main { false };
    // What the hosted device's product id says (OnHostedDeviceChanged).
    Property_Base<bool> hostedDeviceSupported { false };
    Property_Base<bool> hostedDeviceCasko { false };
    Property_Base<bool> hostedDeviceOptrel { false };
    // The selected channel's source is not one of the first four combination inputs.
    Property_Base<bool> sourceBeyondCombo4 { false };
    // The selected channel's source colour; pages write it to recolour the source.
    Property_Base<juce::Colour> sourceColour { juce::Colour() };
    GUIInfo guiInfo;
    ProcessingProperties channelProcessing;
    ProcessingProperties hostedProcessing;
    // The selected channel's source; -1 = none.
    Property_Base<InputSourceType> inputSource { InputSourceType::none };
    // The source's input type; 4 while there is no input state.
    Property_Base<InputModeType> inputMode { InputModeType::noInput };

    Session& session;
    SyncMultiClient& syncClient;
    std::unique_ptr<SvSyncTypes::CurrentChannel> currentChannel;
    // The source of the selected channel, straight in the tree.
    std::unique_ptr<ChannelInputState> inputState;
    // The console whose records the links reach; noDevice = none.
    UID currentConsole;
    // Every connection of the current links; clearing it undoes them.
    std::vector<sigslot::scoped_connection> links;

    void OnChannelChanged(SyncPropertyBase<int>& property);
    void OnInputModeChanged(SyncPropertyBase<InputModeType>& property);
    void OnColourChanged(SyncPropertyBase<juce::Colour>& property);
    void OnInputSourceChanged(SyncPropertyBase<InputSourceType>& property);
    void OnCurrentDeviceAboutToChange(UID uid);
    void OnCurrentDeviceChanged(UID uid);
    void OnHostedDeviceChanged(int productId);
    void OnSourceColourEdited(juce::Colour colour);
    void RegisterInputStateListeners();
    void RefreshBravixChannel();
    void RefreshVocaloChannel();

    // The element of the streaming console's records that stands for console source `source`;
    // -1 for a source it keeps no record of.
    static int vocaloRecordOfSource(int source);

private:
    void valueChanged(SyncPropertyBase<int>& p) override { OnChannelChanged(p); }
    void valueChanged(SyncPropertyBase<InputModeType>& p) override { OnInputModeChanged(p); }
    void valueChanged(SyncPropertyBase<juce::Colour>& p) override { OnColourChanged(p); }
    void valueChanged(SyncPropertyBase<InputSourceType>& p) override { OnInputSourceChanged(p); }

    // The selected channel's source as the view has it; -1 while the view is bound to no channel.
    InputSourceType SelectedSource() const;
    // True when the current console's records hold `channel` and `source`, or either is -1.
    bool Holds(int channel, int source);
    // The selection as the view has it now: the state of its source, the mirrors, the links. A
    // selection the records do not hold is ignored.
    void Follow();
    void RebuildInputState(int source);
    void ClearLinks();
    void Relink();
    // Tells the pages that the selection links nothing, unless the channel or the source is -1
    // (those are told where they change).
    void RefuseSelection(int channel, int source);

    std::vector<sigslot::scoped_connection> slots;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(TessivPropertyEngine)
};
