// The exciter's panel of the channel processing editor: under "DUNVEX" (left) the bass
// enhancer's TUNE (60 to 312 Hz) and DRIVE (percent), under "LUMEXA" (right) the harmonic
// exciter's TUNE (600 to 5000 Hz) and HARMONICS (percent), over the two structures of the record
// in use. A half's knobs work only while that half is on. A knob the user turns writes its
// structure back; a structure from the console moves the knobs and writes nothing.
#pragma once

#include "core/Property_Base.h"
#include "session/ProcessingProperties.h"
#include "ui/console/processing/ChannelRotaryStyle.h"
#include "ui/processing/ParameterRotary.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class ExciterControls : public juce::Component
{
public:
    ExciterControls(ProcessingProperties& channelProcessing, ProcessingProperties& hostedProcessing,
                    Property_Base<bool>& hostedProcessingAvailable, Property_Base<bool>& hostedChannelSelected);
    ~ExciterControls() override;

    void Update();
    void Unlink();
    void OnLumexaChanged(const LumexaParams& p);
    void OnDunvexChanged(const DunvexParams& p);
    void OnLumexaTuneChanged(float v);
    void OnHarmonicsChanged(float v);
    void OnDunvexTuneChanged(float v);
    void OnDriveChanged(float v);
    void resized() override;

    ProcessingProperties& channelProcessing;
    ProcessingProperties& hostedProcessing;
    Property_Base<bool>& hostedProcessingAvailable;
    Property_Base<bool>& hostedChannelSelected;
    juce::Label dunvexHeader, lumexaHeader;
    std::unique_ptr<FrequencyRotary> lumexaTune;
    std::unique_ptr<ParameterRotary> harmonicsRotary, driveRotary;
    std::unique_ptr<FrequencyRotary> dunvexTune;

private:
    ProcessingProperties& InUse();

    bool following = false;
    sigslot::scoped_connection lumexaConnection, dunvexConnection;
    std::vector<sigslot::scoped_connection> lifeConnections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ExciterControls)
};
