// The power column of the channel processing editor for every processor but the equaliser: the
// power symbol, a round push button that switches the processor on the editor's display, and a
// lamp lit while that processor is on. It reads and writes the record in use
// (ChannelRotaryStyle.h); panning is always the channel's own. The exciter counts as on while
// either of its two halves is, and its button switches each half over. A screen reader reads the
// button as a toggle, checked while the lamp is lit, and presses it as a click does.
#pragma once

#include "core/Property_Base.h"
#include "session/ProcessingProperties.h"
#include "ui/console/processing/ChannelProcessorType.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

class ProcessorPower : public juce::Component
{
public:
    class PowerButton : public juce::Button
    {
    public:
        PowerButton();
        void resized() override;
        void paintButton(juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

        juce::Rectangle<int> outerArea, innerArea, ringArea;
        // Whether the processor it switches is on; set by the column.
        std::function<bool()> isOn = [] { return false; };

    private:
        std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PowerButton)
    };

    ProcessorPower(Property_Base<ChannelProcessorType>& selectedProcessor, ProcessingProperties& channelProcessing,
                   ProcessingProperties& hostedProcessing, Property_Base<bool>& hostedProcessingAvailable,
                   Property_Base<bool>& hostedChannelSelected);
    ~ProcessorPower() override;

    // Whether the processor on show is on, in the record in use.
    bool IsOn() const;
    void Refresh();
    void TogglePower();

    void paint(juce::Graphics&) override;
    void resized() override;

    Property_Base<ChannelProcessorType>& selectedProcessor;
    ProcessingProperties& channelProcessing;
    ProcessingProperties& hostedProcessing;
    Property_Base<bool>& hostedProcessingAvailable;
    Property_Base<bool>& hostedChannelSelected;
    std::unique_ptr<PowerButton> powerButton;
    std::unique_ptr<juce::Drawable> powerIcon;
    juce::Rectangle<int> iconArea;
    // The lamp on show: one of the two pictures below.
    const juce::Drawable* lamp = nullptr;
    bool lampOn = false;
    juce::Rectangle<int> lampArea, bezelArea;

private:
    std::unique_ptr<juce::Drawable> lampOnPicture, lampOffPicture;
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ProcessorPower)
};
