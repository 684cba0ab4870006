// The streaming console's quick setup on its home page: four mix profiles ("Streaming",
// "Presentation", "Video Call", "Gaming") and "Custom", which opens the audio setup page.
// A click writes the console's active mix preset only when it differs; the presentation
// buttons write presenterMode whatever it holds.
#pragma once

#include "console/BravixUIMode.h"
#include "console/DeviceViews.h"
#include "console/SyncProperty.h"
#include "core/Property_Base.h"
#include "ui/console/vocalo/MixProfileTable.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// One mix profile: index 0 "Streaming", 1 "Presentation", 2 "Video Call", 3 "Gaming".
class MixProfileButton : public juce::Button
{
public:
    explicit MixProfileButton(int index);
    void paintButton(juce::Graphics&, bool highlighted, bool down) override;
    void resized() override;

    const int index;
    juce::Label label;
};

// The round "i" that explains the presentation pads.
class VocaloInfoButton : public juce::Button
{
public:
    VocaloInfoButton();
    void paintButton(juce::Graphics&, bool highlighted, bool down) override;
};

// "On" (1) or "Off" (0) of the presentation mode.
class PresentationOnOffButton : public juce::Button
{
public:
    explicit PresentationOnOffButton(int on);
    void paintButton(juce::Graphics&, bool highlighted, bool down) override;

    const bool on;
};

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

    // The description of a preset: 0 to 3, or -1 for the custom mix.
    class ModeDescriptor : public juce::Component
    {
    public:
        explicit ModeDescriptor(int type);
        const int type;
    };

    VocaloQuickSetup(SyncMultiClient& client, Property_Base<BravixUIMode>& uiMode, sigslot::signal_st<bool>& padsSignal,
                     SvSyncTypes::MiscSystem& miscSystem);
    ~VocaloQuickSetup() override;

    void valueChanged(SyncPropertyBase<int>& property) override;
    void valueChanged(SyncPropertyBase<bool>& property) override;
    void resized() override;

    std::unique_ptr<SyncProperty<int>> activePreset;
    Property_Base<BravixUIMode>& uiMode;
    SvSyncTypes::MiscSystem& miscSystem;
    juce::OwnedArray<MixProfileButton> mixProfileButtons;
    std::unique_ptr<MixProfileTable> mixProfileTable;
    std::unique_ptr<CustomButton> customButton;
    juce::OwnedArray<ModeDescriptor> modeDescriptors;
    juce::Label titleLabel;
    juce::Label presentationLabel;
    std::unique_ptr<VocaloInfoButton> infoButton;
    std::unique_ptr<PresentationOnOffButton> presentationOnButton;
    std::unique_ptr<PresentationOnOffButton> presentationOffButton;
    juce::Rectangle<int> layoutArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(VocaloQuickSetup)
};
