// The streaming console's custom mixes: named sets of its seven sources' stream and headphone
// levels and links, kept on the computer in a JSON file beside the settings file, and the
// console's built-in preset mixes. Nothing of the file goes to the console.
//
// The file: an empty list is an empty file; otherwise one object whose members, in list order,
// are the profiles by name, each an array of 21 {"key", "value"} objects in ascending key order
// (the level keys and the link keys below; a link is 1.0 or 0.0), as cereal's JSON archive
// writes a map from key to float with its default options.
//
// Reading never loses what it could not read: when it stops early (unparsable text, a profile
// that is not of that shape) the list remembers it, and the first write afterwards keeps the
// old file beside the new one under a dated name. Writing goes through a temporary file in the
// same folder that is flushed and renamed over the file; its failure is reported.
// Message thread only.
#pragma once

#include "core/sigslot/signal.hpp"

#include <juce_core/juce_core.h>

#include <array>
#include <string>
#include <vector>

struct CustomMix
{
    static constexpr int sources = 7;
    static constexpr float defaultLevel = 0.71f;

    juce::String name;
    // 0-6: the stream-mix levels of the sources in mix order (combo input, headset, wireless
    // input, sound pads, USB 1, HDMI, USB 2); 7-13: their headphone-mix levels.
    std::array<float, 2 * sources> levels {};
    std::array<bool, sources> links {};

    bool operator==(const CustomMix& other) const
    {
        return name == other.name && levels == other.levels && links == other.links;
    }
};

class CustomMixList
{
public:
    // Emitted after a complete read and after every change of the list.
    sigslot::signal_st<> changed;
    std::vector<CustomMix> mixes;

    // Set by a read that stopped before the end of an existing file: the next write keeps
    // that file aside first.
    bool keepFileBeforeWrite = false;
};

// The key of a level index 0-13 ("micsStream" ... "usb2Hdphn") and of a link index 0-6.
const std::string& customMixLevelKey(unsigned index);
const std::string& customMixLinkKey(unsigned index);

// The built-in mixes: the console's four presets by its active preset 0-3 (Streaming,
// Presentation, Video Call, Gaming), and "Custom", every level 0.71 and every link on.
extern const std::array<CustomMix, 4> presetMixes;
extern const CustomMix defaultCustomMix;

// The file in the maker folder (the settings file's folder): the folder's name followed by
// " Tessiv Vocalo Custom Mixes.settings". Nothing is created.
juce::File customMixesFile(const juce::File& makerFolder);

// The file's text for these mixes (empty for none).
std::string formatCustomMixes(const std::vector<CustomMix>& mixes);

struct CustomMixesWrite
{
    bool ok = false;
    // Why the write failed; empty when it succeeded.
    juce::String error;
    // Where the file that could not be read completely was kept; empty when nothing was kept.
    juce::File keptCopy;
};

// Writes the whole list into `file` (the folder is created when missing). Does not emit
// `changed`.
CustomMixesWrite writeCustomMixes(CustomMixList& list, const juce::File& file);

struct CustomMixesRead
{
    enum class Outcome
    {
        complete,
        noFile,
        notAFile,
        unreadable,
        unparsable,
        malformedProfile
    };
    Outcome outcome = Outcome::noFile;
    // The profile the read stopped at (malformedProfile).
    juce::String profile;
    // Whether keys were missing, so that the file was written again with all of them.
    bool rewritten = false;
    CustomMixesWrite rewrite;

    // What the page says about it; empty for a complete read and for no file.
    juce::String message(const juce::File& file) const;
};

// Appends the file's profiles to `list.mixes`, in file order. A complete read emits `changed`;
// one that stops early keeps the profiles read before the stop and marks the list so that the
// file is kept aside before the next write. Missing keys read as 0.71 (a missing link: on where
// the two levels are equal), and the file is then written again at once.
CustomMixesRead readCustomMixes(CustomMixList& list, const juce::File& file);
