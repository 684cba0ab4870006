// The shows of an audio console's volume as the scan reads them: one folder per show under
// "shows", named as the show is, with its identifier and icon number in small text files.
#include "library/TessivContents.h"

#include "core/LeadingInt.h"
#include "core/TextOfBytes.h"
#include "platform/RegularFiles.h"

namespace {

// The first line of a small text file of a show ("icon", "uuid"); empty when it has none.
juce::String firstLineOfShowFile(const juce::File& file)
{
    constexpr int maxShowFileBytes = 4096;
    // Only a regular file: a FIFO would hold the scan until some writer came.
    if (!platform::isRegularFile(file.getFullPathName()))
        return {};
    juce::FileInputStream in(file);
    if (!in.openedOk())
        return {};
    juce::MemoryBlock bytes;
    in.readIntoMemoryBlock(bytes, maxShowFileBytes);
    juce::StringArray lines;
    lines.addLines(textOfBytes(bytes.getData(), bytes.getSize()));
    return lines.isEmpty() ? juce::String() : lines[0];
}

} // namespace

std::optional<TessivContents::ConsoleShow> TessivContents::readConsoleShow(const juce::File& show)
{
    const auto icon = show.getChildFile("icon");
    const auto uuid = show.getChildFile("uuid");
    if (!show.isDirectory() || !platform::isRegularFile(icon.getFullPathName())
        || !platform::isRegularFile(uuid.getFullPathName()))
        return std::nullopt;
    return ConsoleShow { firstLineOfShowFile(uuid), show.getFileName(),
                         leadingInt(firstLineOfShowFile(icon).toRawUTF8()).value_or(0) };
}
