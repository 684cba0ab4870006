// Above the recordings list: "New", "All" and "None" tick recordings, a box chooses the sort
// order and the colour filter limits the list to one colour mark.
#pragma once

#include "core/Property_Base.h"
#include "library/TessivContents.h"
#include "ui/recordings/ColourFilter.h"

#include <juce_gui_basics/juce_gui_basics.h>

class Recordings;

class RecordingSelectionPanel : public juce::Component, public juce::Button::Listener, public juce::ComboBox::Listener
{
public:
    RecordingSelectionPanel(TessivContents& library, Recordings& recordings, Property_Base<int>& colourFilter,
                            sigslot::signal_st<>& expandAllShows);
    ~RecordingSelectionPanel() override;

    void lookAndFeelChanged() override;
    void paint(juce::Graphics&) override;
    void resized() override;
    void buttonClicked(juce::Button*) override;
    void comboBoxChanged(juce::ComboBox*) override;

    void SelectNone();
    void OnSortTypeChanged(TessivContents::SortType type);
    void OnSelectionIndexChanged(int index);
    void OnNewCountChanged(int count);

    juce::TextButton newButton, allButton, noneButton;
    juce::ComboBox sortBox;
    ColourFilter colourFilterControl;

private:
    TessivContents& library;
    Recordings& recordings;
    Property_Base<int>& colourFilter;
    sigslot::signal_st<>& expandAllShows;
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(RecordingSelectionPanel)
};
