// The four processing properties of one microphone input, with a plain signal by which a page
// asks the device model to act (a USB model resets the device's settings on it) and the one
// connection that forwards that signal. Device models, the session and the pages each hold one
// per input and link them.
#pragma once

#include "core/Property_Base.h"
#include "devices/usb/ProcessingParams.h"

struct AllAudioFxParams
{
    Property_Base<CompressorParams> compressor;
    Property_Base<NoiseGateParams> noiseGate;
    Property_Base<LumexaParams> exciter;
    Property_Base<DunvexParams> bassEnhancer;
    sigslot::signal_st<> requestSignal;
    sigslot::scoped_connection requestLink;
};
