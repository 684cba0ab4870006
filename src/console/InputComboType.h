// What is plugged into an input of an audio console or of the video console's mixer: its kind,
// or the particular microphone. The consoles use the codes -1 ... 12.
#pragma once

enum class InputComboType : int
{
    none = -1,
    lineIn = 0,
    instrument = 1,
    dynamic = 2,
    condenser = 3,
    casko = 4,
    aldro = 5,
    drevo = 6,
    feldo = 7,
    feldoA = 8,
    re20 = 9,
    sm7b = 10,
    wireless = 11,
    // A code the consoles use that names no input here.
    unnamed = 12
};

// The range of codes an audio console accepts for the microphone type of an input source.
constexpr int firstInputComboType = static_cast<int>(InputComboType::none);
constexpr int lastInputComboType = static_cast<int>(InputComboType::unnamed);
