// The left-hand column of the recordings browser: the selection panel over the list of
// recordings. Setting `path` lists another folder: the list empties, the selection clears and
// the library scans that folder (also when it is the folder already listed).
#pragma once

#include "core/Property_Base.h"
#include "library/TessivContents.h"
#include "session/BaseSessionInfo.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class FilePlayer;
class Recordings;
class RecordingSelectionPanel;

class RecordingListPanel : public juce::Component, public sigslot::observer_base<std::mutex>
{
public:
    RecordingListPanel(TessivContents& library, FilePlayer& player, sigslot::signal_st<>& selectNoneRequest,
                       Property_Base<BaseSessionInfo::UID>& currentDevice);
    ~RecordingListPanel() override;

    void paint(juce::Graphics&) override;
    void paintOverChildren(juce::Graphics&) override;
    void resized() override;

    void OnContentsChanged(int count);
    void OnPathChanged(juce::String path);
    void OnSelectNoneRequested();

    Property_Base<juce::String> path;
    Property_Base<int> colourFilter { -1 };
    sigslot::signal_st<> expandAllShows;

    Recordings& getRecordings() { return *recordings; }
    RecordingSelectionPanel& getSelectionPanel() { return *selectionPanel; }

private:
    TessivContents& library;
    Property_Base<BaseSessionInfo::UID>& currentDevice;
    std::unique_ptr<Recordings> recordings;
    std::unique_ptr<RecordingSelectionPanel> selectionPanel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(RecordingListPanel)
};
