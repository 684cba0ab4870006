// What a text from outside (a file's bytes, a device's answer) must be before JUCE's XML parser
// is given it: UTF-8 text without a NUL, no processing instruction ("<?...?>") once the document's
// root element has begun, and elements nested no deeper than maxXmlNesting. JUCE's parser reads a
// broken UTF-8 sequence at the end of a name past the end of the text, and never ends on a
// processing instruction inside an element when text follows it (it rolls back to before the
// instruction to read the text, and skips the instruction again). Instructions before the root
// element, the XML declaration among them, are read as usual. The parser, and the destructor of
// what it builds, go down one call per level: fifty thousand open elements (150 KB of "<a>") ran
// out of stack. Every layer may use it.
#pragma once

#include <cstddef>

// Far deeper than any settings file or console volume's Meta.xml nests.
inline constexpr int maxXmlNesting = 256;

bool isXmlTextJuceParses(const char* text, std::size_t size);
