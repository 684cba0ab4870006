// libFuzzer target of a console volume's "Meta.xml": the file as a console (or anyone with the
// volume) left it, read as the library reads it, then its name and colour rewritten as the
// library rewrites them.
//
// Nothing may crash or trip a sanitizer, and a rewrite that reports success is read back as
// written: a name the library says it stored is the name the next scan finds.
#include "library/ConsoleMetadata.h"

#include "support/FuzzScratch.h"

#include <juce_events/juce_events.h>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static juce::ScopedJuceInitialiser_GUI juce;
    const juce::File file = tessiv::fuzz::writeInput(consoleMetadataFileName, data, size);
    readConsoleMetadata(file);

    const juce::String name = juce::String::fromUTF8("Show \xc3\xa9 <&> \"1\"");
    if (writeConsoleMetadataName(file, name))
    {
        const auto again = readConsoleMetadata(file);
        if (!again || again->name != name)
            std::abort();
    }
    if (writeConsoleMetadataColour(file, 7))
    {
        const auto again = readConsoleMetadata(file);
        if (!again || !again->colour || again->colour->getIntValue() != 7)
            std::abort();
    }
    return 0;
}
