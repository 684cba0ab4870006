// The rules of the audio setup page that work on the console tree alone: the input sources'
// keys and names, which assigned sources clash with a source (they share a physical combo
// input), clearing sources from channels, the colour given to a source that has none, the
// exchange of two channels, and what a drag description says.
//
// Every function reads and writes the tree through temporary properties of its own and runs
// on the message thread. Only channels 0 to 8 and sources 0 to 15 are read; codes outside
// them have no key, no name and clash with nothing.
#pragma once

#include "console/ConsoleTypes.h"
#include "console/SyncProperty.h"

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <optional>
#include <vector>

namespace audiosetup {
constexpr int channelCount = 9;
constexpr int sourceCount = 16;
} // namespace audiosetup

// "COMBO1" ... "VirtualB" by code; what a tile's drag carries.
juce::String inputSourceKey(int code);
// "Input 1" ... "Virtual B": the name an announcement speaks.
juce::String inputSourceSpokenName(int code);
// "COMBO1" ... "Chat", "USB 2", "ZOPPA Pads", ... "B": the name a tile shows.
juce::String sourceDisplayName(int code);
// The code whose key is exactly `key`, else -1.
int InputSourceFromKey(const juce::String& key);

// True when linked pair `pair` (4, 5 or 6) and source `s` share a combo input (a pair shares
// one with each of its inputs and with the neighbouring pairs).
bool pairSharesInput(int pair, int s);

// The sources held by channels 0 to 8 that are `s` or share a physical input with it, in
// channel order, one entry per channel and rule (an overlapping pair can be listed twice).
std::vector<InputSourceType> CollectClashingInputSources(SyncMultiClient& client, InputSourceType s);
// The same rule over the sources `held` by channels 0, 1, ... (the values a page's views hold).
std::vector<InputSourceType> clashingSources(const std::vector<int>& held, InputSourceType s);

// Sets every channel 0 to 8 whose source is listed, or is a single input of a listed pair, to
// no source; each write reaches the tree at once.
void ClearSourcesFromChannels(SyncMultiClient& client, const std::vector<InputSourceType>& clashes);

// True when some INPUTSOURCE [0..15] has exactly this colour.
bool IsInputColourInUse(SyncMultiClient& client, juce::Colour colour);

// The colours a source without one is given, in the order they are tried.
const std::array<juce::Colour, 12>& candidateSourceColours();
// Opaque black: the source has no colour yet.
constexpr juce::uint32 noSourceColour = 0xff000000;
// The first candidate colour no source uses; none when all twelve are taken.
std::optional<juce::Colour> firstFreeSourceColour(SyncMultiClient& client);

// Exchanges channels a and b (0 to 8) on the console: sources, every other channel setting,
// the voice-effect sets and, for channels 6 to 8, the fader levels. Every value is in the tree
// before it returns. Channels outside 0 to 8 exchange nothing.
void SwapChannels(SyncMultiClient& client, int a, int b);

// Exchanges the values of two properties of one type and schedules both writes.
template <typename T>
void SwapSyncValues(SyncProperty<T>& x, SyncProperty<T>& y)
{
    const T vx = x.get();
    const T vy = y.get();
    x.setAsync(vy);
    y.setAsync(vx);
}

// A strip's drag: "chan_" + channel 0..8 + "_" + its source code (-1 .. 15).
struct StripDrag
{
    int channel;
    int source;
};
// The strip drag a description names; none for anything else (a key, or any other text).
std::optional<StripDrag> parseStripDrag(const juce::String& description);
juce::String stripDragDescription(int channel, int source);

// What a drop of `description` on channel `channelIndex` would do, as announced: "Drop to
// assign Input 1 to channel 3", "Drop to reassign USB 1 from channel 2 to channel 5".
juce::String dropAnnouncement(const juce::String& description, int channelIndex);
