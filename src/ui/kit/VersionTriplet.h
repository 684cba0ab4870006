// Version texts such as "2.0.65" as one number, for the update check.
#pragma once

#include <juce_core/juce_core.h>

// major | minor << 8 | patch << 16 from "major.minor.patch". Each of the three pieces is read
// from its leading decimal digits (none reads 0) and kept to its low 8 bits. A text that is not
// exactly three pieces split at "." (empty pieces count) gives 255 for all three: 0xFFFFFF.
int parseVersionTriplet(const juce::String& text);
