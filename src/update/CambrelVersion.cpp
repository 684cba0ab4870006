/*
 * Reads dotted version texts into three bytes and a build number, then compares them as one packed
 * integer, with the build number as tie-breaker.
 */
#include "update/CambrelVersion.h"

#include "core/LeadingInt.h"
#include "update/UpdateTables.h"

#include <algorithm>
#include <optional>

bool parseVersion(const juce::String& text, std::uint8_t (&bytes)[3], int& build)
{
    juce::StringArray fields;
    int start = 0;
    for (;;)
    {
        const int dot = text.indexOfChar(start, '.');
        if (dot < 0)
        {
            fields.add(text.substring(start));
            break;
        }
        fields.add(text.substring(start, dot));
        start = dot + 1;
    }
    if (fields.size() < 3)
        return false;
    std::optional<int> numbers[4] { 0, 0, 0, 0 };
    for (int i = 0; i < std::min(fields.size(), 4); ++i)
        if (! (numbers[i] = leadingInt(fields[i].toRawUTF8())))
            return false;
    // Reached only when all fields were read, so a failure leaves the outputs untouched. A field
    // of 257 becomes 1.
    for (int i = 0; i < 3; ++i)
        bytes[i] = (std::uint8_t) (*numbers[i] & 0xFF);
    build = *numbers[3];
    return true;
}

bool isVersionOlder(const juce::String& text)
{
    std::uint8_t version[3] = { 255, 255, 255 }, floor[3] = { 255, 255, 255 };
    int build = 0, floorBuild = 0;
    if (! parseVersion(text, version, build) || ! parseVersion(minimumCambrelVersion, floor, floorBuild))
        return false;
    if (packVersion(version) == packVersion(floor))
        return build != 0 && floorBuild > build;
    return packVersion(version) < packVersion(floor);
}
