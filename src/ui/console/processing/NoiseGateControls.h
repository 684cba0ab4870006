// The noise gate's panel of the channel processing editor: THRESHOLD, ATTACK, HOLD, RELEASE,
// RANGE and HYSTERESIS over the gate's structure in the record in use. A knob the user turns
// copies the structure, replaces its member and writes the whole back; a structure from the
// console moves every knob and writes nothing. Hold and release are stored in seconds and shown
// in milliseconds; the range is stored negative and shown as its distance.
//
// How RANGE reads its value depends on the console: a board of type 2 with firmware 1.1.x stores
// it the other way round. The version is compared as numbers; a text that is not
// major.minor.patch keeps the usual reading.
#pragma once

#include "console/SyncProperty.h"
#include "core/Property_Base.h"
#include "session/ProcessingProperties.h"
#include "ui/console/processing/ChannelRotaryStyle.h"
#include "ui/processing/ParameterRotary.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class NoiseGateControls : public juce::Component,
                          private SyncPropertyBase<int>::Listener,
                          private SyncPropertyBase<juce::String>::Listener
{
public:
    NoiseGateControls(SyncMultiClient& client, ProcessingProperties& channelProcessing,
                      ProcessingProperties& hostedProcessing, Property_Base<bool>& hostedProcessingAvailable,
                      Property_Base<bool>& hostedChannelSelected);
    ~NoiseGateControls() override;

    // Whether a console of `boardType` running `firmwareVersion` stores the range reversed.
    static bool rangeReversedOn(int boardType, const juce::String& firmwareVersion);

    void Update();
    void OnParamsChanged(const NoiseGateParams& p);
    void OnBoardTypeChanged();
    void resized() override;

    ProcessingProperties& channelProcessing;
    ProcessingProperties& hostedProcessing;
    Property_Base<bool>& hostedProcessingAvailable;
    Property_Base<bool>& hostedChannelSelected;
    std::unique_ptr<ParameterRotary> threshold;
    std::unique_ptr<AttackRotary> attack, hold, release;
    std::unique_ptr<GateRangeRotary> range;
    std::unique_ptr<HysteresisRotary> hysteresis;
    SyncProperty<int> boardType;
    SyncProperty<juce::String> firmwareVersion;

private:
    void valueChanged(SyncPropertyBase<int>&) override { OnBoardTypeChanged(); }
    void valueChanged(SyncPropertyBase<juce::String>&) override { OnBoardTypeChanged(); }
    // The user turned a knob: `member` of the structure in use becomes `stored`.
    void Write(float NoiseGateParams::*member, float stored);

    // True while the knobs are set from a structure.
    bool following = false;
    sigslot::scoped_connection paramsConnection, availableConnection, hostedConnection;
    std::vector<sigslot::scoped_connection> knobConnections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(NoiseGateControls)
};
