// libFuzzer target of a console volume's "Meta.xml": the file as a console (or anyone with the
// volume) left it, read as the library reads it, then its name and colour rewritten as the
// library's metadata writer rewrites its bytes, and as the file functions rewrite the file.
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
    // Both values at once, on the bytes: new bytes with nothing refused read back as the edit.
    const auto rewrite = rewriteConsoleMetadataBytes(juce::MemoryBlock(data, size), { name, 7 });
    if (rewrite.bytes && ! rewrite.refused)
    {
        const auto& bytes = *rewrite.bytes;
        const juce::File rewritten = tessiv::fuzz::writeInput(juce::String("rewritten-") + consoleMetadataFileName,
                                                              static_cast<const uint8_t*>(bytes.getData()), bytes.getSize());
        const auto again = readConsoleMetadata(rewritten);
        if (! again || again->name != name || ! again->colour || again->colour->getIntValue() != 7)
            std::abort();
    }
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
