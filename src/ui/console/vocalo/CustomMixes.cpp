/*
 * Converts custom mixes to JSON text and back, and replaces their file on disk. Both directions go
 * through the same key tables, with a mix flattened to 21 named floats, links included. They also
 * share the list's keepFileBeforeWrite flag: a read that fails on the content sets it, the next
 * write then copies the old file aside, and a successful write clears it. A read that finds keys
 * missing calls the write itself before it emits changed.
 */
#include "ui/console/vocalo/CustomMixes.h"

#include "core/JsonText.h"
#include "core/TextOfBytes.h"

#include <cereal/archives/json.hpp>
#include <cereal/types/map.hpp>
#include <cereal/types/string.hpp>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <sstream>

namespace {

// The order is that of CustomMix::levels, with a source's headphone key seven places after its
// stream key: 3 is padsStream, 10 is padsHdphn. The texts are the file format, so a renamed key
// would read as missing from existing files.
const std::array<std::string, 14>& levelKeys()
{
    static const std::array<std::string, 14> keys { "micsStream", "hdstStream", "wifiStream", "padsStream",
                                                    "usb1Stream", "hdmiStream", "usb2Stream", "micsHdphn",
                                                    "hdstHdphn",  "wifiHdphn",  "padsHdphn",  "usb1Hdphn",
                                                    "hdmiHdphn",  "usb2Hdphn" };
    return keys;
}

const std::array<std::string, 7>& linkKeys()
{
    static const std::array<std::string, 7> keys { "micsLink", "hdstLink", "wifiLink", "padsLink",
                                                   "usb1Link", "hdmiLink", "usb2Link" };
    return keys;
}

// Levels at 0.71 and links on, but for the levels and links named off by their index.
CustomMix builtInMix(const char* name, std::initializer_list<int> silentLevels, std::initializer_list<int> linksOff)
{
    // The indices are used unchecked: levels have to be 0 to 13 and links 0 to 6.
    CustomMix mix;
    mix.name = name;
    mix.levels.fill(CustomMix::defaultLevel);
    mix.links.fill(true);
    for (int i : silentLevels)
        mix.levels[(size_t) i] = 0.0f;
    for (int i : linksOff)
        mix.links[(size_t) i] = false;
    return mix;
}

// Level indices: 0 mics, 1 headset, 2 wireless, 3 pads, 4 USB 1, 5 HDMI, 6 USB 2; + 7 headphones.
constexpr int pads = 3, usb1 = 4, hdmi = 5, usb2 = 6, hp = CustomMix::sources;

const char* const emptyListText = "";

juce::String describe(const juce::File& file)
{
    return "\"" + file.getFullPathName() + "\"";
}

} // namespace

// An index past the end gives the last key, so 14 yields usb2Hdphn instead of reading outside the
// array.
const std::string& customMixLevelKey(unsigned index)
{
    return levelKeys()[juce::jmin(index, 13u)];
}

const std::string& customMixLinkKey(unsigned index)
{
    return linkKeys()[juce::jmin(index, 6u)];
}

// A link is off just where the source's two levels differ. In Video Call, USB 1 is silent in the
// stream but 0.71 in the headphones, so its link is off; HDMI and USB 2 are silent in both and
// stay linked.
const std::array<CustomMix, 4> presetMixes {
    builtInMix("Streaming", {}, {}),
    builtInMix("Presentation", { pads, pads + hp }, {}),
    builtInMix("Video Call", { usb1, hdmi, usb2, hdmi + hp, usb2 + hp }, { usb1 }),
    builtInMix("Gaming", { usb1, hdmi }, { usb1, hdmi }),
};

const CustomMix defaultCustomMix = builtInMix("Custom", {}, {});

juce::File customMixesFile(const juce::File& makerFolder)
{
    return makerFolder.getChildFile(makerFolder.getFileName() + " Tessiv Vocalo Custom Mixes.settings");
}

std::string formatCustomMixes(const std::vector<CustomMix>& mixes)
{
    if (mixes.empty())
        return emptyListText;
    std::ostringstream out;
    {
        // The archive writes the closing brace in its destructor, so the text may be taken only
        // after this block has ended.
        cereal::JSONOutputArchive archive(out);
        for (const auto& mix : mixes)
        {
            // The map sorts by key, which gives the file its ascending key order. Its values are
            // floats, hence links as 1.0 or 0.0.
            std::map<std::string, float> values;
            for (unsigned i = 0; i < 14; ++i)
                values[customMixLevelKey(i)] = mix.levels[i];
            for (unsigned i = 0; i < 7; ++i)
                values[customMixLinkKey(i)] = mix.links[i] ? 1.0f : 0.0f;
            const std::string name = mix.name.toStdString();
            // Names are not checked for duplicates: two mixes of one name are both written, and
            // the next read keeps only the first.
            archive(cereal::make_nvp(name, values));
        }
    }
    return out.str();
}

// Leaves the existing file untouched until the rename at the end, so a failure in any earlier step
// costs nothing already saved. Errors are worded as fragments without a full stop because
// CustomMixesRead::message puts them inside a sentence.
CustomMixesWrite writeCustomMixes(CustomMixList& list, const juce::File& file)
{
    CustomMixesWrite result;
    const auto folder = file.getParentDirectory();
    if (! folder.isDirectory())
    {
        const auto made = folder.createDirectory();
        if (made.failed())
        {
            result.error = "the folder " + describe(folder) + " could not be made (" + made.getErrorMessage() + ")";
            return result;
        }
    }
    if (file.isDirectory())
    {
        result.error = describe(file) + " is a folder";
        return result;
    }

    std::string text;
    try
    {
        text = formatCustomMixes(list.mixes);
    }
    catch (const std::exception& e)
    {
        result.error = juce::String("the mixes could not be written as JSON (") + e.what() + ")";
        return result;
    }

    // Placed in the same folder so that the rename does not have to cross file systems, and under
    // an unused name so that no other file is overwritten.
    const auto temporary = folder.getNonexistentChildFile("." + file.getFileName() + ".tmp", {}, false);
    // The lambda runs at once; its stream is destroyed on return, so the temporary file is closed
    // before it is deleted, or renamed, below.
    const auto writeError = [&]() -> juce::String {
        juce::FileOutputStream out(temporary);
        if (out.failedToOpen())
            return describe(temporary) + " could not be made (" + out.getStatus().getErrorMessage() + ")";
        const bool written = text.empty() || out.write(text.data(), text.size());
        // Flushed before the status is read, since a write that only reached the buffer can still
        // fail on its way to disk.
        out.flush();
        if (! written || out.getStatus().failed())
            return describe(temporary) + " could not be written (" + out.getStatus().getErrorMessage() + ")";
        return {};
    }();
    if (writeError.isNotEmpty())
    {
        temporary.deleteFile();
        result.error = writeError;
        return result;
    }

    if (list.keepFileBeforeWrite && file.existsAsFile())
    {
        // Hyphens stand in the time because Windows allows no colons in file names. If the name is
        // taken, as by a second copy within the same second, getNonexistentSibling finds a free
        // one.
        const auto stamp = juce::Time::getCurrentTime().formatted("%Y-%m-%d %H-%M-%S");
        const auto copy = file.getParentDirectory()
                              .getChildFile(file.getFileName() + " (unread " + stamp + ")")
                              .getNonexistentSibling(false);
        // Copied and not moved, so the original is still in place if the rename fails. Comparing
        // sizes catches a copy that was cut short.
        if (! file.copyFileTo(copy) || copy.getSize() != file.getSize())
        {
            copy.deleteFile();
            temporary.deleteFile();
            result.error = "the file that could not be read completely could not be kept as " + describe(copy);
            return result;
        }
        result.keptCopy = copy;
    }

    if (std::rename(temporary.getFullPathName().toRawUTF8(), file.getFullPathName().toRawUTF8()) != 0)
    {
        // The message is built before the temporary file is deleted, because the deletion could
        // change errno.
        result.error = describe(file) + " could not be replaced (" + juce::String(std::strerror(errno)) + ")";
        temporary.deleteFile();
        return result;
    }
    // Cleared only once the new file is in place; after a failed write the flag stands and the
    // next attempt still keeps the old file.
    list.keepFileBeforeWrite = false;
    result.ok = true;
    return result;
}

juce::String CustomMixesRead::message(const juce::File& file) const
{
    juce::String text;
    switch (outcome)
    {
        case Outcome::complete:
        case Outcome::noFile:
            break;
        case Outcome::notAFile:
            text = "Custom mixes cannot be kept: " + describe(file) + " is not a file.";
            break;
        case Outcome::unreadable:
            text = "The custom mixes file " + describe(file)
                   + " could not be read; it will be kept under another name before the next save.";
            break;
        case Outcome::unparsable:
            text = "The custom mixes file " + describe(file)
                   + " is not valid JSON; it will be kept under another name before the next save.";
            break;
        case Outcome::malformedProfile:
            text = "The custom mixes file was read up to the profile \"" + profile
                   + "\", which is damaged; the file will be kept under another name before the next save.";
            break;
    }
    // Only a complete read rewrites the file, so this does not replace a message about damage.
    if (rewritten && ! rewrite.ok)
        text = "Custom mixes could not be saved: " + rewrite.error + ".";
    return text;
}

namespace {

using JsonValue = rapidjson::Value;

// The profile's values by key, the first occurrence of a key counting; empty when the member
// is not an array of {"key": text, "value": number} objects.
std::optional<std::map<std::string, float>> readProfile(const JsonValue& value)
{
    // All or nothing: one malformed element rejects the whole profile.
    if (! value.IsArray())
        return std::nullopt;
    std::map<std::string, float> values;
    for (const auto& element : value.GetArray())
    {
        if (! element.IsObject())
            return std::nullopt;
        const auto key = element.FindMember("key");
        const auto number = element.FindMember("value");
        if (key == element.MemberEnd() || number == element.MemberEnd() || ! key->value.IsString()
            || ! number->value.IsNumber())
            return std::nullopt;
        // A number beyond every float is no level (and its conversion to one would be undefined).
        const double level = number->value.GetDouble();
        // Written as a negated comparison so that NaN is refused as well. 1e39 fits a double but
        // exceeds the largest float, about 3.4e38, and is refused; 2.5 passes, as levels are not
        // limited to 1.
        if (! (std::abs(level) <= std::numeric_limits<float>::max()))
            return std::nullopt;
        // emplace leaves an earlier entry alone, which makes the first occurrence count. Unknown
        // keys are stored too, but the caller never looks them up, so a later write drops them.
        values.emplace(std::string(key->value.GetString(), key->value.GetStringLength()), (float) level);
    }
    return values;
}

} // namespace

CustomMixesRead readCustomMixes(CustomMixList& list, const juce::File& file)
{
    CustomMixesRead result;
    if (! file.exists())
        return result;
    // The flag is not set here, since writeCustomMixes refuses a folder by itself.
    if (! file.existsAsFile())
    {
        result.outcome = CustomMixesRead::Outcome::notAFile;
        return result;
    }

    juce::MemoryBlock bytes;
    if (! file.loadFileAsData(bytes))
    {
        result.outcome = CustomMixesRead::Outcome::unreadable;
        list.keepFileBeforeWrite = true;
        return result;
    }
    // An empty file holds no mixes: the outcome stays noFile, the list is untouched and changed is
    // not emitted.
    if (bytes.isEmpty())
        return result;

    rapidjson::Document document;
    // Iterative parsing keeps deeply nested input from exhausting the call stack, and the encoding
    // check refuses strings that are not valid UTF-8.
    constexpr unsigned flags = rapidjson::kParseFullPrecisionFlag | rapidjson::kParseIterativeFlag
                               | rapidjson::kParseValidateEncodingFlag;
    // rapidjson takes a NUL byte for the end of its input, so a file with more after one would read
    // as complete and the next write would drop the rest. JSON has none outside an escape: such a
    // file is damaged.
    const auto* text = static_cast<const char*>(bytes.getData());
    // Stays false when a check before the parse refuses the text, when the parser reports an error
    // and when something throws, so all three end as unparsable.
    bool parsed = false;
    try
    {
        // Some numbers crash the parser's conversion (core/JsonText.h): such a file is damaged too.
        if (std::memchr(text, 0, bytes.getSize()) == nullptr
            && checkJsonText(std::string_view(text, bytes.getSize())).numbersFitDoubles)
        {
            document.Parse<flags>(text, bytes.getSize());
            parsed = ! document.HasParseError();
        }
    }
    catch (const std::exception&)
    {
    }
    if (! parsed || ! document.IsObject())
    {
        result.outcome = CustomMixesRead::Outcome::unparsable;
        list.keepFileBeforeWrite = true;
        return result;
    }

    bool keysMissing = false;
    // A repeated name is skipped before its value is looked at, so a damaged second copy does not
    // stop the read.
    std::set<std::string> taken;
    for (const auto& member : document.GetObject())
    {
        std::string name(member.name.GetString(), member.name.GetStringLength());
        // A name given twice is one profile, the first.
        if (! taken.insert(name).second)
            continue;
        // As any bytes from outside: the parser decodes an escaped lone surrogate ("\uDDDD") into
        // bytes that are not UTF-8, which the next write would have stored as they came, making a
        // file the next read refuses.
        const auto profileName = textOfBytes(name.data(), name.size());
        const auto values = readProfile(member.value);
        if (! values.has_value())
        {
            // Returning here also skips the rewrite below, so a partly read list does not replace
            // the file at once, and changed is not emitted.
            result.outcome = CustomMixesRead::Outcome::malformedProfile;
            result.profile = profileName;
            list.keepFileBeforeWrite = true;
            return result;
        }
        CustomMix mix;
        mix.name = profileName;
        for (unsigned i = 0; i < 14; ++i)
        {
            const auto found = values->find(customMixLevelKey(i));
            keysMissing = keysMissing || found == values->end();
            mix.levels[i] = found != values->end() ? found->second : CustomMix::defaultLevel;
        }
        // Runs after the levels are complete, as a missing link is derived from them: with
        // micsStream missing and micsHdphn at 0.5, 0.71 is compared with 0.5 and the link is off;
        // with both missing it is on. Any stored number but zero counts as on.
        for (unsigned i = 0; i < 7; ++i)
        {
            const auto found = values->find(customMixLinkKey(i));
            keysMissing = keysMissing || found == values->end();
            mix.links[i] = found != values->end() ? found->second != 0.0f
                                                  : mix.levels[i] == mix.levels[i + CustomMix::sources];
        }
        list.mixes.push_back(std::move(mix));
    }

    result.outcome = CustomMixesRead::Outcome::complete;
    if (keysMissing)
    {
        // Writes the whole list, including mixes it held before this read. The outcome stays
        // complete if that fails; the failure is reported through rewrite.
        result.rewritten = true;
        result.rewrite = writeCustomMixes(list, file);
    }
    // Emitted last, when the list is final, and even if the rewrite failed.
    list.changed();
    return result;
}
