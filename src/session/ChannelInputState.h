// The settings of one input source of an audio console, read and written straight in the
// console tree: its colour, gains, phantom power, phase, input type, microphone type and wireless
// serial number (INPUTSOURCE [source]), and its ten mixes (MIX [source × 10] to
// MIX [source × 10 + 9]: the tree keeps the mixes of every source in one run of MIX nodes).
//
// Built for a source, never re-targeted: another source needs a new object. The members bind
// by themselves after every full sync, so one built before the console's tree has arrived shows
// the defaults until then and the console's values afterwards. A negative source (the channel
// has none) addresses no node at all: every member keeps its default and what is written stays
// in its cache, so that nothing lands on another source.
//
// Built, destroyed and listened to on the message thread; the members' values may be read and
// written from any thread (SyncProperty).
#pragma once

#include "console/ConsoleTypes.h"
#include "console/InputComboType.h"
#include "console/LevelWithAnchorT.h"
#include "console/SyncProperty.h"
#include "console/SyncTreePropertyBridge.h"

#include <array>
#include <memory>
#include <optional>

class ChannelInputState
{
public:
    static constexpr int mixesPerSource = 10;

    // One mix of the source (MIX [source × 10 + mix]).
    struct Mix
    {
        Mix(SyncMultiClient& client, int index);

        SyncProperty<SvSyncTypes::Mix::LevelWithAnchorT> mixLevelWithAnchor;
        SyncProperty<bool> mixLink;
        // Pages write these to ask the console to link or unlink the mix; every write reaches
        // the tree, also the same value twice.
        SyncSignal<bool> mixLinkRequest;
        SyncSignal<bool> mixUnlinkRequest;
        SyncProperty<bool> mixMute;
        SyncProperty<bool> mixDisabled;

        JUCE_DECLARE_NON_COPYABLE(Mix)
    };

    ChannelInputState(SyncMultiClient& client, int source);
    // Members go in reverse order: mix 9 down to mix 0, then the settings from the serial
    // number back to the colour.
    ~ChannelInputState();

    SyncProperty<juce::Colour> inputColour;
    SyncProperty<int> inputDigitalGain;
    SyncProperty<int> inputInstrumentGain;
    SyncProperty<int> inputMicrophoneGain;
    SyncProperty<int> inputPower;
    SyncProperty<bool> inputPhaseFlip;
    SyncProperty<InputModeType> inputType;
    SyncProperty<InputComboType> inputMicrophoneType;
    SyncProperty<juce::String> inputWirelessSN;
    // Engaged from construction to destruction.
    std::array<std::optional<Mix>, mixesPerSource> mixes;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ChannelInputState)
};

// Destroys the state a page owns and leaves the pointer empty; nothing for an empty pointer.
void deleteChannelInputState(std::unique_ptr<ChannelInputState>& state);
