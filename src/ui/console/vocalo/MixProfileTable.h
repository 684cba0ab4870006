// The streaming console's table of where the sources go under the active mix preset: the
// microphone, sound pads, HDMI, USB 1 and USB 2 across, the stream mix and the headphone mix
// down, a green tick where the source is in that mix and a red muted speaker where it is not.
// Follows the console's active mix preset through a property of its own.
#pragma once

#include "console/SyncProperty.h"
#include "transport/SyncMultiClient.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

// A property bound to AUDIO / activeVocaloMixPreset: 0 Streaming, 1 Presentation, 2 Video Call,
// 3 Gaming, -1 the custom mix.
std::unique_ptr<SyncProperty<int>> MakeActiveMixPresetProperty(SyncMultiClient& client);
// The preset the pages show for the property's value: the console's, or the custom mix (-1) for
// one no page knows (its domain, console/ConsoleDomains.h). The console keeps what it sent, and
// nothing is written for it until a gesture chooses a preset.
int DrawnMixPreset(const SyncPropertyBase<int>& activePreset);

class MixProfileTable : public juce::Component, public SyncPropertyBase<int>::Listener
{
public:
    // The table's five sources, left to right.
    enum Column
    {
        microphone,
        soundPads,
        hdmi,
        usb1,
        usb2
    };

    explicit MixProfileTable(SyncMultiClient& client);
    ~MixProfileTable() override;

    // Which of the five sources reach the stream mix ([0]) and the headphone mix ([1]) under a
    // preset; every source for Streaming, the custom mix and any other value.
    static std::array<std::array<bool, 5>, 2> SourcesInMixes(int preset);

    void valueChanged(SyncPropertyBase<int>& property) override;
    void paint(juce::Graphics&) override;

    std::unique_ptr<SyncProperty<int>> activePreset;
    std::array<std::array<bool, 5>, 2> inMix {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MixProfileTable)
};
