// The video console's typeface. Every text of the video console's windows and pages is set in
// it: one font file built into the program (Debian's Noto Sans), parsed once, on first use, and
// kept until the program ends. Text widths are measured with these same fonts.
#pragma once

#include <juce_graphics/juce_graphics.h>

// The video console font at `height`.
juce::Font makeCambrelFont(float height);
// The same: a copy of the shared font with the height set (the looks' font overrides use it).
juce::Font cambrelFontWithHeight(float height);
// The bold weight at `height`, from the bold file of the same family.
juce::Font makeCambrelBoldFont(float height);
