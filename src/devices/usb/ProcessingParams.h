// The settings of the four voice-processing blocks that the USB microphones run inside the
// device and that the audio consoles run per channel: compressor, noise gate, the harmonic
// exciter (Lumexa) and the bass enhancer (Dunvex). Plain values, copied freely; zero-initialised
// they hold every number 0 and every flag false. Numbers are 32-bit floats.
//
// Equality is what an observable property of one of them uses to decide whether a set changes
// anything: floats compare plainly, so a NaN is never equal to anything and a record that holds
// one always counts as changed.
//
// How each value travels to and from a USB microphone: ProcessingEncoding.h.
#pragma once

#include "session/ValueInstances.h"

#include <array>

// kind 0: no compressor known; 1: the first kind (six values and a flag); 2: the second kind
// (threshold, ratio, attack, release, make-up gain).
struct CompressorParams
{
    int kind = 0;
    // First kind: threshold (dB), ratio, attack (ms), a fourth value sent unscaled, release (s),
    // make-up gain (dB).
    std::array<float, 6> kind1Values {};
    bool kind1Flag = false;
    float threshold = 0.0f; // dB, -60 ... 0
    float ratio = 0.0f;     // 1.5 ... 4.5 (":1")
    float attack = 0.0f;    // ms, 0.1 ... 10
    float release = 0.0f;   // ms, 5 ... 200
    float gain = 0.0f;      // make-up gain, dB, 0 ... 9
    bool enabled = false;

    // Kinds must match; then kind 2 compares its five numbers, kind 1 its six values and flag,
    // and both `enabled`; kind 0 compares `enabled` alone. Records of any other kind are never
    // equal.
    bool operator==(const CompressorParams& o) const
    {
        if (kind != o.kind)
            return false;
        switch (kind)
        {
            case 0:
                return enabled == o.enabled;
            case 1:
                return kind1Values == o.kind1Values && kind1Flag == o.kind1Flag && enabled == o.enabled;
            case 2:
                return threshold == o.threshold && ratio == o.ratio && attack == o.attack && release == o.release
                       && gain == o.gain && enabled == o.enabled;
            default:
                return false;
        }
    }
    bool operator!=(const CompressorParams& o) const { return ! (*this == o); }
};

struct NoiseGateParams
{
    bool enabled = false;
    float threshold = 0.0f;  // dB
    float attack = 0.0f;     // ms, 0.1 ... 1000
    float hold = 0.0f;       // s, 0.05 ... 2.1
    float release = 0.0f;    // s, 0.05 ... 2.1
    float range = 0.0f;      // dB: the level of the closed gate, 0 or below
    float hysteresis = 0.0f; // 0: the gate closes 1 dB below the threshold ... 1: 8 dB below

    bool operator==(const NoiseGateParams& o) const
    {
        return enabled == o.enabled && threshold == o.threshold && attack == o.attack && hold == o.hold
               && release == o.release && range == o.range && hysteresis == o.hysteresis;
    }
    bool operator!=(const NoiseGateParams& o) const { return ! (*this == o); }
};

// The harmonic exciter.
struct LumexaParams
{
    bool enabled = false;
    float harmonics = 0.0f; // percent, 0 ... 100
    float tune = 0.0f;      // Hz, 600 ... 5000
    float auxValue = 0.0f;  // a third exciter number, 0 ... 255, carried unchanged

    bool operator==(const LumexaParams& o) const
    {
        return enabled == o.enabled && harmonics == o.harmonics && tune == o.tune && auxValue == o.auxValue;
    }
    bool operator!=(const LumexaParams& o) const { return ! (*this == o); }
};

// The bass enhancer.
struct DunvexParams
{
    bool enabled = false;
    float drive = 0.0f;    // percent, 0 ... 100
    float tune = 0.0f;     // Hz, 60 ... 312
    float auxValue = 0.0f; // written in the block form only; never read from a device

    bool operator==(const DunvexParams& o) const
    {
        return enabled == o.enabled && drive == o.drive && tune == o.tune && auxValue == o.auxValue;
    }
    bool operator!=(const DunvexParams& o) const { return ! (*this == o); }
};

// Compiled once, in DeviceValueInstances.cpp (session/ValueInstances.h).
#define TESSIV_PROCESSING_PARAMS_TYPES(X) X(CompressorParams) X(NoiseGateParams) X(LumexaParams) X(DunvexParams)
TESSIV_PROCESSING_PARAMS_TYPES(TESSIV_VALUE_EXTERN)
