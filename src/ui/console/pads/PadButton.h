// One pad of the pad grid: drawn by type, colour, activity and play progress, with a veil over
// every pad but the selected one. An audio file dropped on it is handed to the pads page.
#pragma once

#include "console/SoundPads.h"
#include "core/Property_Base.h"
#include "session/Session.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <utility>

class PadButton : public juce::Button,
                  public juce::FileDragAndDropTarget,
                  private SyncPropertyBase<juce::String>::Listener,
                  private SyncPropertyBase<int>::Listener,
                  private SyncPropertyBase<SvSyncTypes::Pad::PadTypeIds>::Listener,
                  private SyncPropertyBase<bool>::Listener,
                  private SyncPropertyBase<double>::Listener
{
public:
    PadButton(std::shared_ptr<SvSyncTypes::Pad> pad, Property_Base<int>& selectedPad,
              sigslot::signal_st<juce::String>& padNameChanged, sigslot::signal_st<int>& padColourChanged,
              Session& session, Property_Base<BaseSessionInfo::UID>& currentDevice, juce::AudioFormatManager& formats,
              sigslot::signal_st<std::pair<int, juce::String>>& soundDropped, Property_Base<bool>& fileDropEnabled,
              Property_Base<int>& importPadIndex, int index, bool presentation);
    ~PadButton() override;

    // The twelve pad colours; transparent black for any other index.
    static juce::Colour padColour(int colourIndex);
    // The colour a pad takes when it gets a type: one of the twelve, by its index.
    static int colourOfIndex(int padIndex) { return ((padIndex % 12) + 12) % 12; }

    void UpdateIcon();
    void UpdateName();

    bool isInterestedInFileDrag(const juce::StringArray& files) override;
    void filesDropped(const juce::StringArray& files, int x, int y) override;
    void fileDragEnter(const juce::StringArray& files, int x, int y) override;
    void fileDragExit(const juce::StringArray& files) override;

    void resized() override;
    void paintButton(juce::Graphics&, bool highlighted, bool down) override;

    Property_Base<bool> dragOver { false };
    std::shared_ptr<SvSyncTypes::Pad> pad;
    const int index;
    const bool presentation;
    std::unique_ptr<juce::Drawable> icon;
    juce::Rectangle<int> iconBox, nameBox, dragTextBox;
    juce::String nameText, draggedFileName;

private:
    void valueChanged(SyncPropertyBase<juce::String>&) override;
    void valueChanged(SyncPropertyBase<int>&) override;
    void valueChanged(SyncPropertyBase<SvSyncTypes::Pad::PadTypeIds>&) override;
    void valueChanged(SyncPropertyBase<bool>&) override;
    void valueChanged(SyncPropertyBase<double>&) override;
    void OnDragOverChanged(bool);
    SvSyncTypes::Pad::PadTypeIds type() const;

    Property_Base<int>& selectedPad;
    sigslot::signal_st<juce::String>& padNameChanged;
    sigslot::signal_st<int>& padColourChanged;
    Session& session;
    Property_Base<BaseSessionInfo::UID>& currentDevice;
    juce::AudioFormatManager& formats;
    sigslot::signal_st<std::pair<int, juce::String>>& soundDropped;
    Property_Base<bool>& fileDropEnabled;
    Property_Base<int>& importPadIndex;
    juce::Font dragFont;
    sigslot::scoped_connection dragConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PadButton)
};
