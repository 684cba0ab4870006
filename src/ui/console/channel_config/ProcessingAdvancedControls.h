// The advanced form of a channel's processing: the chain as round processor buttons, lit while
// their processor is on in the selected record (the hosted device's while `hostedDeviceSupported`
// and `channelOnHostedInput` both hold, else the channel's; panning always the channel's).
//
//   row  processor       click
//   0    high-pass       opens its editor (processorType 0)
//   1    de-esser        opens its editor (1)
//   2    noise gate      opens its editor (2), or on hosted devices 21, 26, 28 and 53 switches it
//   3    compressor      opens its editor (3), or switches it as row 2
//   4    equaliser       opens its editor (4)
//   5    exciter         opens the exciter editor (5), or switches exciter and bass enhancer on
//                        or off together, after the exciter
//   6    bass enhancer   as row 5, after the bass enhancer
//   7    panning         opens its editor (6)
//   8    high boost      switches the hosted record's equaliser (shown for hosted 26 and 28 only)
//
// While the channel's input is the console's USB 2 input the rows shown, and (for a supported
// device) their layout, follow the hosted device's product id. The pointer over a button shows
// its processor's tag and announces the name once; the tags go when an editor opens, when the
// pointer leaves the buttons, and when the application is no longer in front (checked every
// 33 ms while a tag shows). Message thread only.
#pragma once

#include "session/ProcessingProperties.h"
#include "ui/console/channel_config/BubbleTag.h"
#include "ui/console/processing/ChannelProcessorType.h"
#include "ui/kit/DeviceConfigPropertyButton.h"
#include "videoconsole/model/PropertyLinks.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>

class ProcessingAdvancedControls : public juce::Component, private juce::Timer
{
public:
    static constexpr int rows = 9;

    ProcessingAdvancedControls(Property_Base<int>& channelIndex, Property_Base<ChannelProcessorType>& processorType,
                               sigslot::signal_st<>& interaction, Property_Base<int>& hostedProductId,
                               Property_Base<bool>& channelOnHostedInput, ProcessingProperties& channelSet,
                               ProcessingProperties& hostedSet, Property_Base<bool>& hostedDeviceSupported);
    ~ProcessingAdvancedControls() override;

    void mouseMove(const juce::MouseEvent&) override;
    void mouseDown(const juce::MouseEvent&) override;
    void resized() override;
    void timerCallback() override;

    ProcessingProperties& SelectedSet() const;
    // The hosted product id's low 16 bits.
    int ProductId() const { return hostedProductId.get() & 0xffff; }
    void UpdateChain();
    void UnlinkChain();
    void UpdateButtonVisibility();
    void UpdateButtonLambdas();
    // Shows the tag of `row` alone (-1: none) and announces its name when it is new.
    void ShowTag(int row);
    void HideTags();
    bool TimerRunning() const { return isTimerRunning(); }

    Property_Base<ChannelProcessorType>& processorType;
    sigslot::signal_st<>& interaction;
    ProcessingProperties& channelSet;
    ProcessingProperties& hostedSet;
    Property_Base<bool>& hostedDeviceSupported;
    Property_Base<int>& hostedProductId;
    Property_Base<bool>& channelOnHostedInput;
    std::array<std::unique_ptr<DeviceConfigPropertyButton>, rows> chainButtons;
    std::array<std::unique_ptr<BubbleTag>, rows> chainTags;
    juce::String lastAnnouncement;
    // Whether the application is in front; the system's answer unless a test gives its own.
    std::function<bool()> isForeground = [] { return juce::Process::isForegroundProcess(); };

private:
    void OnChannelIndex(int index);
    void setRowState(int row, bool on);

    // What the rows, their actions and their layout were last worked out for on a channel step.
    struct Basis
    {
        int productId = -1;
        bool onHostedInput = false, supported = false;
        const ProcessingProperties* record = nullptr;
        juce::Rectangle<int> bounds;
        bool operator==(const Basis&) const = default;
    };
    Basis stepBasis;

    ConnectionList chainLinks;
    std::vector<sigslot::scoped_connection> recordConnections;
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ProcessingAdvancedControls)
};
