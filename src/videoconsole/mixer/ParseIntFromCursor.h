// Reading an address one number at a time ("3/enable" gives 3 and leaves "enable").
#pragma once

#include <juce_core/juce_core.h>

// The decimal number before the first "/" of `text`, read as C's atoi reads (leading blanks and
// a sign allowed, reading stops at the first non-digit, no digits give 0; values beyond an int
// are clamped), and removes it and the "/" from `text`. Without a "/", the whole text is read
// and removed.
int parseIntFromCursor(juce::String& text);
