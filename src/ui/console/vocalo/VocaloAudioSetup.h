// The streaming console's audio setup page: seven channel strips (stream and headphone mix of
// each source), the channel-select row over the three inputs, the preset row, and the custom
// mix controls (profile selector with its list, "Save new", "Save").
//
// The page binds once, in its constructor, to the console it was built for. Whenever the
// console's active mix preset changes (and once while the page is built) it writes that
// preset's mix, or while the preset is Custom (-1) its current custom mix, to the console
// through the strips (levels) and the MIX nodes (links). A full sync that brings the preset the
// page applied last writes nothing: the console's levels and links stand as it sent them. A fader or link the user touches while
// a preset is active turns the console's mix into an unsaved "Custom". Custom mixes are kept in
// `mixesFile`, read once here; every save and delete writes the whole file, and the page says
// when it could not read or write it. Message thread only.
#pragma once

#include "console/EngineViews.h"
#include "console/SyncArray.h"
#include "console/SyncProperty.h"
#include "core/Property_Base.h"
#include "ui/console/vocalo/CustomMixes.h"
#include "ui/console/vocalo/CustomMixesWidgets.h"
#include "ui/console/vocalo/MixProfileSelector.h"
#include "ui/console/vocalo/VocaloChanStrip.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <optional>

class VocaloAudioSetup : public juce::Component, public SyncPropertyBase<int>::Listener
{
public:
    class ChanOnOffButton : public juce::Button
    {
    public:
        ChanOnOffButton();
        void paintButton(juce::Graphics&, bool highlighted, bool down) override;

        Property_Base<bool> state { true };

    private:
        sigslot::scoped_connection stateConnection;
    };

    class SaveMixButton : public juce::Button
    {
    public:
        explicit SaveMixButton(const juce::String& text);
        void paintButton(juce::Graphics&, bool highlighted, bool down) override;
        void resized() override;

        juce::Label label;
    };

    // The console channels of the sources in mix order, and the strips' types left to right.
    static constexpr std::array<int, 7> consoleChannels { 0, 1, 2, 11, 7, 8, 9 };
    static constexpr std::array<int, 7> stripTypes { 0, 1, 2, 3, 5, 4, 6 };

    VocaloAudioSetup(SyncMultiClient& client, sigslot::signal_st<int>& configRequest,
                     SyncArray::Fixed<SvSyncTypes::VocaloStreamMix, 16>& streamMixes,
                     Property_Base<bool>& accessibleSwitch, Property_Base<juce::String>& lastCustomMixName,
                     const juce::File& mixesFile);
    ~VocaloAudioSetup() override;

    void valueChanged(SyncPropertyBase<int>& property) override;
    void mouseDown(const juce::MouseEvent&) override;
    void paint(juce::Graphics&) override;
    void resized() override;

    void ApplyMix();
    void ReadConsoleLevels(std::array<float, 14>& levels);
    std::array<bool, 7> ReadConsoleLinks();
    void OnMixTouched();
    void SaveMixAs(const juce::String& name);
    void AskDeleteMix(const juce::String& name);
    void DeleteMix(const juce::String& name);
    void SelectMix(const juce::String& name);
    void RefreshCustomMixItems();

    // The strip of a mix index (0 combo input ... 4 USB 1, 5 HDMI, 6 USB 2).
    VocaloChanStrip& StripOfMixIndex(int index);

    SyncMultiClient& client;
    SyncArray::Fixed<SvSyncTypes::VocaloStreamMix, 16>& streamMixes;
    Property_Base<bool>& accessibleSwitch;
    Property_Base<juce::String>& lastCustomMixName;
    const juce::File mixesFile;

    // Kept by the console host equal to whether the page is the one it shows.
    Property_Base<bool> isShown { false };

    CustomMix currentMix = defaultCustomMix;
    Property_Base<juce::String> currentMixName { juce::String("Custom") };
    Property_Base<bool> mixModified { false };
    std::unique_ptr<SyncProperty<int>> activeMixPreset;
    // The console's preset whose mix the page wrote last (ApplyMix); none before the first.
    std::optional<int> appliedPreset;
    std::unique_ptr<SyncProperty<int>> channelSelect;
    CustomMixList mixList;
    // What the page says about the custom mixes file; empty while all is well.
    Property_Base<juce::String> fileStatus;

    sigslot::signal_st<> mixTouched, openSaveDialog;
    MixNameSignal saveMixAs, askDeleteMix, deleteMix, selectMix;

    juce::Label title, statusLabel;
    std::array<std::unique_ptr<VocaloChanStrip>, 7> strips;
    std::array<std::unique_ptr<ChanOnOffButton>, 3> channelButtons;
    std::unique_ptr<MixProfileSelector> mixProfileSelector;
    std::unique_ptr<CustomMixesPopup> customMixesPopup;
    std::unique_ptr<CustomMixesSelector> customMixesSelector;
    std::unique_ptr<SaveProfilePopup> saveProfilePopup;
    std::unique_ptr<DeleteProfilePopup> deleteProfilePopup;
    std::unique_ptr<SaveMixButton> saveNewButton, saveButton;
    std::array<juce::Rectangle<int>, 2> connectorBars;

private:
    void ApplySaveButtonRule();
    void ReportWrite(const CustomMixesWrite& result);

    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(VocaloAudioSetup)
};
