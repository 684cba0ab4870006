// One input of the video console's audio mixer with its mix sends and processing blocks.
#pragma once

#include "core/Property_Base.h"
#include "videoconsole/model/NanSafeProperty.h"
#include "console/InputComboType.h"
#include "devices/DepthSparklePunchInfo.h"
#include "videoconsole/mixer/AudioProcessingBlocks.h"
#include "videoconsole/model/LevorixInfo.h"

#include <array>
#include <string>

// One send of an input to one of the mixes.
struct AudioMixSend
{
    FloatProperty level { 0.0f };
    Property_Base<bool> mute { false };
    Property_Base<bool> disabled { false };
    Property_Base<bool> link { false };
};

template <int NumMixes>
class AudioInputSource
{
public:
    AudioInputSource();
    virtual ~AudioInputSource();

    AudioInputSource(const AudioInputSource&) = delete;
    AudioInputSource& operator=(const AudioInputSource&) = delete;
    // Member by member: the properties take the values over without their listeners.
    AudioInputSource(AudioInputSource&& o);

    // Puts every value back to a new input's default, notifying what changes.
    virtual void reset();

    // Puts the processing blocks (not depth, sparkle and punch) back to the defaults of
    // AudioProcessingRanges, with their on flags as a new processing chain has them; the
    // noise gate's hold and hysteresis keep their values.
    void ResetProcessingDefaults();

    Property_Base<bool> enable { false };
    Property_Base<int> position { -1 };
    Property_Base<std::string> name;
    Property_Base<int> level { 0 };
    Property_Base<bool> listen { false };
    Property_Base<InputComboType> inputType { InputComboType::lineIn };
    Property_Base<bool> phantomPower { false };
    Property_Base<bool> sceneMute { false };
    Property_Base<unsigned int> sceneMuteTime { 0u };

    std::array<AudioMixSend, NumMixes> mixSends;

    DepthSparklePunchInfo dsp;
    LevorixInfo compressor;
    MixerDeesserInfo deesser;
    NoiseGateInfo noiseGate;
    HighPassInfo hpf;
    MixerEQInfo eq;
    ExciterInfo exciter;
    PanningInfo panning;
};

extern template class AudioInputSource<12>;
