// What a file's bytes must be before JUCE's XML parser is given them: UTF-8 text without a NUL,
// and no processing instruction ("<?...?>") once the document's root element has begun. JUCE's
// parser reads a broken UTF-8 sequence at the end of a name past the end of the text, and never
// ends on a processing instruction inside an element when text follows it (it rolls back to
// before the instruction to read the text, and skips the instruction again). Instructions before
// the root element, the XML declaration among them, are read as usual.
#pragma once

#include <cstddef>

bool isXmlTextJuceParses(const char* text, std::size_t size);
