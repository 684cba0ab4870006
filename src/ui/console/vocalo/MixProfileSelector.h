// The streaming console's mix presets as coloured pill buttons: "Streaming" (0), "Presentation"
// (1), "Video Call" (2), "Gaming" (3) and "Custom" (-1). The console's AUDIO /
// activeVocaloMixPreset says which is active; that button carries a white outline. A click
// writes the button's preset unless it is already the active one. The selector is the row of
// all five under the audio setup page's strips. Message thread only.
#pragma once

#include "console/SyncProperty.h"
#include "core/Property_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class MixProfileButton : public juce::Button
{
public:
    // kind -1 to 3.
    explicit MixProfileButton(int kind);

    void paintButton(juce::Graphics&, bool highlighted, bool down) override;
    void resized() override;

    static juce::String TextOfKind(int kind);
    static juce::Colour ColourOfKind(int kind);

    const int kind;
    Property_Base<bool> selected { false };
    const juce::Colour fill;
    juce::Label label;

private:
    sigslot::scoped_connection selectedConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MixProfileButton)
};

class MixProfileSelector : public juce::Component, public SyncPropertyBase<int>::Listener
{
public:
    explicit MixProfileSelector(SyncMultiClient& client);
    ~MixProfileSelector() override;

    void valueChanged(SyncPropertyBase<int>& property) override;
    void resized() override;

    std::unique_ptr<SyncProperty<int>> activePreset;
    // Kinds 0, 1, 2, 3 and -1, left to right.
    std::array<std::unique_ptr<MixProfileButton>, 5> buttons;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MixProfileSelector)
};
