// The presets page of the larger consoles' processing tab: a scrolling list of the console's
// processing presets (FXPRESETS), one row per preset in ascending index.
//
//   click on a row        applies the preset to the dialog's channel (every processing value,
//                         then depth, sparkle and punch, then channelCurrentFxPreset); the row
//                         the channel uses is highlighted
//   double click a name   renames a user preset (index 3 and up; 0, 1 and 2 are fixed). The
//                         name is stored in the console's "|"-joined preset text, so "|" becomes
//                         "/" and control characters are dropped before anything is compared or
//                         stored. A name another user preset carries asks, through
//                         `askOverwrite`, whether to replace that preset; a fixed preset's name
//                         is refused silently
//   bin button            asks, through `deletePromptVisible`, to delete a user preset; only
//                         the confirmation (`deleteConfirmed`) removes it and clears the
//                         current-preset index of the channels that used it
//
// A preset entry of the wrong kind (a flag where a number belongs or the reverse) is applied
// as that entry's default. Channel indices outside 0..8 apply nothing and highlight nothing.
// The prompts' actions hold the preset's index and the preset itself, never a row: the rows are
// rebuilt whenever the list changes. Message thread only.
#pragma once

#include "console/Channel.h"
#include "console/FxPresets.h"
#include "core/Property_Base.h"
#include "session/BaseSessionInfo.h"
#include "ui/console/channel_config/ChannelViews.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class PresetSelector : public juce::Component,
                       public juce::Button::Listener,
                       public juce::Label::Listener,
                       public SyncArray::Indexed<SvSyncTypes::FxPreset>::Listener
{
public:
    // The actions of the overwrite prompt: "Overwrite" first, then the one that keeps the name.
    using Actions = std::array<std::function<void()>, 2>;
    using Preset = SvSyncEffects::ChannelProcessingPreset;

    // The bin button of a user preset's row.
    class DeletePresetButton : public juce::Button
    {
    public:
        DeletePresetButton();

        // The icon is white on an unselected row, black on a selected one.
        void SetSelected(bool selected);

        void resized() override;
        void paintButton(juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

        std::unique_ptr<juce::Drawable> icon, selectedIcon;
        juce::Rectangle<int> iconBounds;
        bool onSelectedRow = false;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(DeletePresetButton)
    };

    // channelCurrentFxPreset of CHANNEL [0] to CHANNEL [8]: all a row follows of a channel. The
    // rows of one list share them, each listening to all nine.
    using ChannelPresetViews = std::array<std::shared_ptr<SyncProperty<int>>, 9>;

    // One preset's row: its name, centred, and for user presets the bin button at the right.
    class PresetItem : public juce::Button,
                       public juce::Label::Listener,
                       public SyncPropertyBase<Preset>::Listener,
                       public SyncPropertyBase<int>::Listener
    {
    public:
        PresetItem(const ChannelPresetViews& channelViews, int index,
                   const std::shared_ptr<SvSyncTypes::FxPreset>& preset, Property_Base<int>& channelIndex,
                   bool deletable, SvSyncTypes::FxPresets& fxPresets);
        ~PresetItem() override;

        // Light background and dark name while `selected`.
        void Restyle();
        // Sets `selected`, restyling the row when it changes.
        void SetSelected(bool selected);
        // The preset's stored name, or empty when the preset is gone.
        juce::String StoredName() const;
        // The bin button's action.
        void OnDeletePressed();

        // A press only marks nothing: the release clicks the row.
        void mouseDown(const juce::MouseEvent&) override {}
        void mouseUp(const juce::MouseEvent&) override;
        void resized() override;
        void paintButton(juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
        void labelTextChanged(juce::Label*) override;
        void valueChanged(SyncPropertyBase<Preset>&) override;
        void valueChanged(SyncPropertyBase<int>&) override;

        sigslot::signal_st<int> deleteRequested;
        const ChannelPresetViews channelViews;
        juce::Label nameLabel;
        const int index;
        std::weak_ptr<SvSyncTypes::FxPreset> preset;
        Property_Base<int>& channelIndex;
        const bool deletable;
        bool selected = false;
        std::unique_ptr<DeletePresetButton> deleteButton;
        SvSyncTypes::FxPresets& fxPresets;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PresetItem)
    };

    PresetSelector(SyncMultiClient& client, SvSyncTypes::FxPresets& fxPresets, Property_Base<int>& channelIndex,
                   sigslot::signal_st<bool>& deletePromptVisible, sigslot::signal_st<>& deleteConfirmed,
                   sigslot::signal_st<bool>& overwritePromptVisible, sigslot::signal_st<Actions>& askOverwrite,
                   Property_Base<BaseSessionInfo::UID>& currentDevice);
    ~PresetSelector() override;

    // Input class B: a combo input (0..6) fed by a condenser-like microphone or a transmitter.
    // Everything else is class A.
    static bool IsInputClassB(int source, int microphoneType);
    // The values a preset gives the ten properties that depend on the advanced flag, in write
    // order: eqLowGain, eqMidGain, eqHighGain, sorvikDXDrive, sorvikLXMix, compressorThreshold,
    // compressorGain, deesserThreshold, noiseGateThreshold, noiseGateRange.
    static std::array<float, 10> DependentValues(const Preset& preset, bool classB, bool streamingConsole);
    // The flag or number of `slot`; an entry of the other kind reads as the slot's default.
    static bool FlagOf(const Preset& preset, Preset::Slot slot);
    static float NumberOf(const Preset& preset, Preset::Slot slot);
    // A depth, sparkle or punch slot as the share of its knob the console takes, 0 ... 1.
    static float ShareOf(const Preset& preset, Preset::Slot slot);
    // Writes a preset's processing values into channel `c` at once, in the preset's order: the
    // ten dependent values (DependentValues), then every other entry but the knob triples and
    // the advanced flag, which the callers write themselves.
    static void WriteEntries(SvSyncTypes::Channel& c, const Preset& preset, bool classB, bool streamingConsole);
    // `name` as it may be stored: "|" becomes "/", control characters are dropped.
    static juce::String SafeName(const juce::String& name);

    void RebuildItems();
    void OnChannelChanged(int channel);
    // Applies preset `index` to the dialog's channel.
    void ApplyPreset(int index);
    void Rename(PresetItem& row, const juce::String& newName);
    void OnDeleteRequested(int index);
    void OnDeleteConfirmed();
    // The row of preset `index`, or null.
    PresetItem* ItemFor(int index) const;

    void resized() override;
    void buttonClicked(juce::Button*) override;
    void labelTextChanged(juce::Label*) override;
    void elementAdded(SyncArray::Indexed<SvSyncTypes::FxPreset>&, SvSyncTypes::FxPreset&) override {}
    void elementRemoved(SyncArray::Indexed<SvSyncTypes::FxPreset>&, SvSyncTypes::FxPreset&) override {}
    void arrayChanged(SyncArray::Indexed<SvSyncTypes::FxPreset>&) override { RebuildItems(); }

    SyncMultiClient& client;
    SvSyncTypes::FxPresets& fxPresets;
    Property_Base<int>& channelIndex;
    sigslot::signal_st<bool>& deletePromptVisible;
    sigslot::signal_st<bool>& overwritePromptVisible;
    sigslot::signal_st<Actions>& askOverwrite;
    std::shared_ptr<SvSyncTypes::Channel> channel;
    // The dialog's channel views, when its panel shares them; else the page makes its own.
    ChannelViews* sharedViews = nullptr;
    juce::Viewport viewport;
    juce::Component content;
    std::vector<std::unique_ptr<PresetItem>> items;
    // The rows' channel views, made with them (none while the list is empty).
    ChannelPresetViews rowChannelViews;
    int pendingDelete = -1;
    Property_Base<BaseSessionInfo::UID>& currentDevice;

private:
    sigslot::scoped_connection channelConnection, deleteConnection;
    std::vector<sigslot::scoped_connection> itemConnections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PresetSelector)
};
