#include "update/FirmwareManifests.h"

#include "core/JsonText.h"
#include "update/QuorAppUpdater.h"
#include "update/UpdateTables.h"

#include <algorithm>
#include <initializer_list>
#include <map>

namespace FirmwareManifests {

namespace {

bool isIn(std::uint16_t p, std::initializer_list<std::uint16_t> set)
{
    return std::find(set.begin(), set.end(), p) != set.end();
}

juce::var parse(const juce::String& text)
{
    juce::var root;
    if (text.isEmpty() || ! parseJsonText(text, root).wasOk() || ! root.isObject())
        return {};
    return root;
}

juce::var member(const juce::var& object, const juce::String& key)
{
    // (An identifier cannot be empty; no member is named by a blank.)
    return object.getProperty(juce::Identifier(key.isEmpty() ? juce::String(" ") : key), {});
}

juce::String text(const juce::var& value)
{
    return value.isVoid() || value.isUndefined() ? juce::String() : value.toString();
}

} // namespace

bool IsServed(std::uint16_t p)
{
    return isIn(p, { 21, 22, 26, 27, 28, 29, 35, 41, 42, 45, 46, 48, 51, 52, 53, 54, 55, 56, 58, 59, 62, 63, 68,
                     70, 74, 75, 79, 80, 85, 86, 88, 90, 95, 97, 99, 101, 103, 105, 106, 110, 112, 114, 115, 120,
                     121, 122 });
}

bool IsLargeConsole(std::uint16_t p)
{
    return isIn(p, { 48, 55, 114, 120 });
}

bool IsCompactConsole(std::uint16_t p)
{
    return isIn(p, { 79, 80, 115, 121 });
}

bool IsStreamingConsole(std::uint16_t p)
{
    return isIn(p, { 56, 85 });
}

bool IsConsole(std::uint16_t p)
{
    return IsLargeConsole(p) || IsCompactConsole(p) || IsStreamingConsole(p);
}

juce::String ProductKey(std::uint16_t p)
{
    static const std::map<std::uint16_t, const char*> keys {
        { 21, "mintra-manifest" },    { 22, "mintra-manifest" },    { 26, "brisko-manifest" },
        { 27, "brisko-manifest" },    { 28, "optrel-manifest" },    { 29, "optrel-manifest" },
        { 35, "quillo-manifest" },    { 41, "lumo_5-manifest" },    { 42, "lumo_5-manifest" },
        { 45, "lumo-manifest" },      { 46, "lumo-manifest" },      { 51, "jinto-manifest" },
        { 52, "jinto-manifest" },     { 53, "orvin-manifest" },     { 54, "orvin-manifest" },
        { 56, "vocalo-manifest" },    { 85, "vocalo-manifest" },    { 58, "kovra-manifest" },
        { 59, "kovra-manifest" },     { 62, "hobra-manifest" },     { 63, "hobra-manifest" },
        { 68, "dovra-manifest" },     { 70, "dovra-manifest" },     { 74, "casko-usb-manifest" },
        { 75, "casko-usb-manifest" }, { 76, "feldo_5-manifest" },   { 77, "feldo_5-manifest" },
        { 84, "feldo_5-manifest" },   { 86, "skarn-manifest" },     { 88, "skarn-manifest" },
        { 90, "skarncc-manifest" },   { 91, "skarncc-manifest" },   { 95, "kesto-manifest" },
        { 97, "kesto-manifest" },     { 99, "talvo-manifest" },     { 101, "halvo-manifest" },
        { 103, "halvo-manifest" },    { 105, "fennik-manifest" },   { 106, "fennik-manifest" },
        { 110, "cinvar-manifest" },   { 112, "cinvar-manifest" },   { 122, "pirrapluscc-manifest" },
        { 123, "pirrapluscc-manifest" },
    };
    const auto it = keys.find(p);
    return it == keys.end() ? juce::String() : juce::String(it->second);
}

juce::String ChannelKey(std::uint16_t p, bool beta, bool testing)
{
    if (IsConsole(p))
    {
        if (beta && testing)
            return "closedbeta-version";
        if (testing)
            return "testing-version";
        if (beta)
            return "beta-version";
        return IsStreamingConsole(p) ? "main-version" : "master-version";
    }
    return isIn(p, { 68, 70, 86, 88, 99 }) ? "master-version" : "main-version";
}

juce::String VersionText(const juce::String& devicesManifest, std::uint16_t p, const juce::String& channel)
{
    const auto root = parse(devicesManifest);
    if (IsLargeConsole(p) || IsCompactConsole(p))
        return text(member(member(root, channel), "os-version"));
    return text(member(member(member(root, ProductKey(p)), channel), IsConsole(p) ? "os-version" : "update-version"));
}

Addresses ArchiveAddresses(const juce::String& document, std::uint16_t p, const juce::String& channel)
{
    const auto root = parse(document);
    if (! root.isObject())
        return {};
    const bool console = IsConsole(p);
    const auto entry = IsLargeConsole(p) || IsCompactConsole(p) ? member(root, channel)
                                                                : member(member(root, ProductKey(p)), channel);
    return { text(member(entry, console ? "os-md5" : "firmware-md5")),
             text(member(entry, console ? "os-URL" : "firmware-URL")) };
}

VideoConsoleManifest ReadVideoConsoleManifest(const juce::String& manifestText)
{
    VideoConsoleManifest manifest;
    const auto root = parse(manifestText);
    if (! root.isObject())
        return manifest;
    manifest.read = true;
    for (const auto& [number, key] : updateChannelKeys)
    {
        const auto entry = member(root, key);
        manifest.versions[number] = text(member(entry, "full-version"));
        manifest.urls[number] = text(member(entry, "full-URL"));
        manifest.md5s[number] = text(member(entry, "full-md5"));
    }
    manifest.minimumVersion = text(member(member(root, UpdateTables::minimumVersionKey), "full-version"));
    return manifest;
}

} // namespace FirmwareManifests

FirmwareVersion latestStreamingConsoleVersion(std::uint16_t productId, const juce::String& manifestText)
{
    using namespace FirmwareManifests;
    const auto root = parse(manifestText);
    if (! root.isObject())
        return {};
    const auto channel = productId == 56 ? member(member(root, "vocalo-manifest"), "main-version")
                                         : member(root, "master-version");
    return QuorAppUpdater::ParseVersion(text(member(channel, "os-version")));
}
