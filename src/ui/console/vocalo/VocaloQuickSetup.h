// The streaming console's quick setup on its home page: the four mix presets ("Streaming",
// "Presentation", "Video Call", "Gaming") as pill buttons, what the active one does (a text and
// the table of where the sources go), "Custom", which opens the audio setup page, and for the
// Presentation preset the presentation mode switch. A preset button writes the console's active
// mix preset only when it differs; the presentation buttons write presenterMode whatever it
// holds. The audio setup page, beside it, writes the preset's mix. Message thread only.
#pragma once

#include "console/BravixUIMode.h"
#include "console/DeviceViews.h"
#include "console/SyncProperty.h"
#include "core/Property_Base.h"
#include "ui/console/vocalo/MixProfileSelector.h"
#include "ui/console/vocalo/MixProfileTable.h"
#include "ui/console/vocalo/PresentationSelector.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class VocaloQuickSetup : public juce::Component,
                         public SyncPropertyBase<int>::Listener,
                         public SyncPropertyBase<bool>::Listener
{
public:
    class CustomButton : public juce::Button
    {
    public:
        CustomButton();
        void paintButton(juce::Graphics&, bool highlighted, bool down) override;
        void resized() override;

        juce::Label label;
    };

    // What a preset does: 0 to 3, or -1 for the custom mix.
    class ModeDescriptor : public juce::Component
    {
    public:
        explicit ModeDescriptor(int type);
        void paint(juce::Graphics&) override;

        // The text under the headword; empty for an unknown preset.
        static juce::String TextOf(int type);
        juce::AttributedString Text() const;

        const int type;
    };

    VocaloQuickSetup(SyncMultiClient& client, Property_Base<BravixUIMode>& uiMode, sigslot::signal_st<bool>& infoSignal,
                     SvSyncTypes::MiscSystem& miscSystem);
    ~VocaloQuickSetup() override;

    void valueChanged(SyncPropertyBase<int>& property) override;
    void valueChanged(SyncPropertyBase<bool>& property) override;
    void paint(juce::Graphics&) override;
    void resized() override;

    std::unique_ptr<SyncProperty<int>> activePreset;
    Property_Base<BravixUIMode>& uiMode;
    SvSyncTypes::MiscSystem& miscSystem;
    juce::OwnedArray<MixProfileButton> mixProfileButtons;
    std::unique_ptr<MixProfileTable> mixProfileTable;
    std::unique_ptr<CustomButton> customButton;
    // For the presets 0, 1, 2, 3 and -1.
    juce::OwnedArray<ModeDescriptor> modeDescriptors;
    juce::Label titleLabel;
    juce::Label presentationLabel;
    std::unique_ptr<VocaloInfoButton> infoButton;
    std::unique_ptr<PresentationOnOffButton> presentationOnButton;
    std::unique_ptr<PresentationOnOffButton> presentationOffButton;
    juce::Rectangle<int> band;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(VocaloQuickSetup)
};
