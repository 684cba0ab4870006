// Reading an address one number at a time ("3/enable" gives 3 and leaves "enable"), and a number
// at the start of a typed text.
#pragma once

#include <juce_core/juce_core.h>

// The decimal number before the first "/" of `text`, read as C's atoi reads (leading blanks and
// a sign allowed, reading stops at the first non-digit, no digits give 0; values beyond an int
// are clamped), and removes it and the "/" from `text`. Without a "/", the whole text is read
// and removed.
int parseIntFromCursor(juce::String& text);

// A floating-point number at the cursor, read in the C locale (leading white space skipped, a
// sign, digits, a decimal point and an exponent; "inf" and "nan" recognised); the cursor moves
// past what was read. Text without a number reads 0.
double parseDoubleFromCursor(juce::CharPointer_UTF8& cursor);
