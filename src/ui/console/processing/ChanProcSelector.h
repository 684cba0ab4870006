// The black strip above the channel processing editor's panels: the name of the processor on
// show between two arrows that step through the seven processors as a ring. While the hosted
// device's processing is edited the arrows are hidden (it has no choice of processor).
#pragma once

#include "core/Property_Base.h"
#include "ui/console/processing/ChannelProcessorType.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class ChanProcSelector : public juce::Component
{
public:
    class IncrementButton : public juce::Button
    {
    public:
        // true: next; false: previous.
        explicit IncrementButton(bool direction);
        void resized() override;
        void paintButton(juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

        const bool direction;
        juce::Path arrowPath;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(IncrementButton)
    };

    ChanProcSelector(Property_Base<ChannelProcessorType>& selectedProcessor, Property_Base<int>& channelIndex,
                     Property_Base<bool>& hostedProcessingAvailable, Property_Base<bool>& hostedChannelSelected);
    ~ChanProcSelector() override;

    // The processor before and after t on the ring (none steps to panning and to the high-pass).
    static ChannelProcessorType previousOf(ChannelProcessorType t);
    static ChannelProcessorType nextOf(ChannelProcessorType t);
    // The caption of t; empty for none.
    static juce::String nameOf(ChannelProcessorType t);

    void OnProcessorChanged(ChannelProcessorType t);
    void OnChannelChanged(int channel);

    void paint(juce::Graphics&) override;
    void resized() override;

    Property_Base<bool>& hostedProcessingAvailable;
    Property_Base<bool>& hostedChannelSelected;
    std::unique_ptr<IncrementButton> previousButton, nextButton;
    juce::Label nameLabel;

private:
    void ApplyArrowRule();

    sigslot::scoped_connection processorConnection, channelConnection, availableConnection, selectedConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ChanProcSelector)
};
