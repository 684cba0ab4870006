// The streaming console's table of what each mix profile does, row by row, with the active
// profile's column marked. Follows the console's active mix preset through a property of its own.
#pragma once

#include "console/SyncProperty.h"
#include "transport/SyncMultiClient.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

// A property bound to AUDIO / activeVocaloMixPreset: 0 Streaming, 1 Presentation, 2 Video Call,
// 3 Gaming, -1 the custom mix.
std::unique_ptr<SyncProperty<int>> MakeActiveMixPresetProperty(SyncMultiClient& client);

class MixProfileTable : public juce::Component, public SyncPropertyBase<int>::Listener
{
public:
    explicit MixProfileTable(SyncMultiClient& client);
    ~MixProfileTable() override;

    void valueChanged(SyncPropertyBase<int>& property) override;
    void paint(juce::Graphics&) override;
    void resized() override;

    std::unique_ptr<SyncProperty<int>> activePreset;
    std::array<std::unique_ptr<juce::Drawable>, 9> icons;
    std::array<juce::Rectangle<int>, 18> cells;
    // Flag 0: the table has a preset column to mark; flags 1 to 4: that preset (0 to 3) is
    // active; flag 5: the custom mix is active.
    std::array<bool, 10> flags { true, false, false, false, false, false, false, false, false, false };
    std::array<juce::Rectangle<int>, 7> iconAreas;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MixProfileTable)
};
