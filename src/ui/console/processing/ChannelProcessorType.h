// Which processor's editor the channel configuration shows.
#pragma once

enum class ChannelProcessorType : int
{
    none = -1,
    highPass = 0,
    deEsser = 1,
    noiseGate = 2,
    compressor = 3,
    equaliser = 4,
    exciter = 5,
    panning = 6
};
