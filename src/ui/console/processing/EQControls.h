// The equaliser's panel of the channel processing editor: per band (high, mid, low from the top)
// its frequency and, in one place beside it, its gain or its Q, as the console-wide mode of the
// band says. Pressing the gain or Q knob and holding it still for 1050 ms, or double-clicking
// it, swaps the two for every channel; so does a screen reader's press on it. A band's knobs
// work only while both the equaliser and the band are on.
//
// The hold is timed here, on a 30 ms timer: it fires on the tick after 1001 ms have been
// counted; a drag of 6 pixels or more, or letting go, cancels it.
#pragma once

#include "core/Property_Base.h"
#include "session/ConsoleRecords.h"
#include "session/ProcessingProperties.h"
#include "ui/console/processing/ChannelRotaryStyle.h"
#include "ui/processing/ParameterRotary.h"
#include "ui/processing/ParameterRotaryWithHold.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class EQControls : public juce::Component, public juce::Timer
{
public:
    static constexpr int tickMs = 30;
    // Counted milliseconds at or beyond which the next tick swaps.
    static constexpr int holdMs = 1001;

    EQControls(GUIInfo& guiInfo, ProcessingProperties& channelProcessing, ProcessingProperties& hostedProcessing,
               Property_Base<bool>& hostedProcessingAvailable, Property_Base<bool>& hostedChannelSelected);
    ~EQControls() override;

    void Update();
    void Unlink();
    void OnEnabledChanged(bool);
    void OnHighModeChanged(SvSyncTypes::EqParam::EQParamMode mode);
    void OnMidModeChanged(SvSyncTypes::EqParam::EQParamMode mode);
    void OnLowModeChanged(SvSyncTypes::EqParam::EQParamMode mode);
    void ResetMouseTimer();

    void mouseDown(const juce::MouseEvent&) override;
    void mouseDrag(const juce::MouseEvent&) override;
    void mouseUp(const juce::MouseEvent&) override;
    void mouseDoubleClick(const juce::MouseEvent&) override;
    void timerCallback() override;
    void resized() override;

    GUIInfo& guiInfo;
    ProcessingProperties& channelProcessing;
    ProcessingProperties& hostedProcessing;
    Property_Base<bool>& hostedProcessingAvailable;
    Property_Base<bool>& hostedChannelSelected;
    std::unique_ptr<FrequencyRotary> lowBell;
    std::unique_ptr<ParameterRotaryWithHold> lowGain, lowQ;
    std::unique_ptr<FrequencyRotary> midBell;
    std::unique_ptr<ParameterRotaryWithHold> midGain, midQ;
    std::unique_ptr<FrequencyRotary> highBell;
    std::unique_ptr<ParameterRotaryWithHold> highGain, highQ;
    int holdElapsedMs = 0;
    std::function<void()> flipFunction = [] {};

private:
    // The mode property a press on `c` swaps and the mode it writes; null for another component.
    std::pair<Property_Base<SvSyncTypes::EqParam::EQParamMode>*, int> SwapOf(const juce::Component* c) const;

    WidgetLinks links;
    sigslot::scoped_connection modeConnections[3], availableConnection, hostedConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(EQControls)
};
