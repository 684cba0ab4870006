/*
 * Turns the buttons, sort box and colour filter into changes of the library and of the list's
 * rows. The buttons set each row's ticked property, and the rows themselves then update the
 * library's ticks and index. In the other direction, the library's signals keep the button states,
 * the count of new recordings and the sort box up to date.
 */
#include "ui/recordings/RecordingSelectionPanel.h"

#include "ui/kit/Fonts.h"
#include "ui/kit/Palette.h"
#include "ui/recordings/Recordings.h"
#include "videoconsole/model/PropertyLinks.h"

#include <algorithm>

RecordingSelectionPanel::RecordingSelectionPanel(TessivContents& contents, Recordings& list, Property_Base<int>& filter,
                                                 sigslot::signal_st<>& expandAll)
    : newButton(juce::translate("New")), allButton(juce::translate("All")), noneButton(juce::translate("None")),
      library(contents), recordings(list), colourFilter(filter), expandAllShows(expandAll)
{
    for (auto* b : { &newButton, &allButton, &noneButton })
    {
        b->setComponentID(regularFontStyle);
        b->addListener(this);
        addAndMakeVisible(*b);
    }
    allButton.setDescription(juce::translate("Select all recordings"));
    noneButton.setDescription(juce::translate("Select none"));
    noneButton.setEnabled(false);

    sortBox.setComponentID("SonvexStyle");
    // The ids are the sort type plus one, because a combo box keeps id 0 for no choice.
    // comboBoxChanged() and OnSortTypeChanged() convert between them, so the items must keep the
    // order of SortType.
    sortBox.addItem("Latest", 1);
    sortBox.addSeparator();
    sortBox.addItem("Oldest", 2);
    sortBox.addSeparator();
    sortBox.addItem("Longest", 3);
    sortBox.addSeparator();
    sortBox.addItem("Shortest", 4);
    sortBox.setDescription(juce::translate("Sort recordings"));
    sortBox.addListener(this);
    addAndMakeVisible(sortBox);

    colourFilterControl.setSize(84, 30);
    addAndMakeVisible(colourFilterControl);
    chain(colourFilter, colourFilterControl.selectedColour);

    connections.push_back(library.CurrentIndexChanged.connect([this](int i) { OnSelectionIndexChanged(i); }));
    connections.push_back(library.NewCount.changed.connect([this](int n) { OnNewCountChanged(n); }));
    connections.push_back(library.Sort.changed.connect([this](TessivContents::SortType t) { OnSortTypeChanged(t); }));
    // The signals report later changes only, so the present values are applied once by hand.
    OnNewCountChanged(library.NewCount.get());
    OnSortTypeChanged(library.Sort.get());
}

RecordingSelectionPanel::~RecordingSelectionPanel()
{
    // The filter property belongs to the owner and outlives this panel, so its link to the control
    // has to be undone here.
    unchain(colourFilter, colourFilterControl.selectedColour);
}

void RecordingSelectionPanel::lookAndFeelChanged()
{
    newButton.setColour(juce::TextButton::buttonColourId, paletteColour(44));
    sortBox.setColour(juce::ComboBox::textColourId, paletteColour(1));
    sortBox.setColour(juce::ComboBox::backgroundColourId, paletteColour(45));
    sortBox.setColour(juce::ComboBox::arrowColourId, juce::Colour(0xff747474u));
}

void RecordingSelectionPanel::paint(juce::Graphics& g)
{
    g.fillAll(paletteColour(30));
}

void RecordingSelectionPanel::resized()
{
    const int w = getWidth(), h = getHeight();
    // Cuts each control off at the panel's edge and never gives a negative size. In a panel 400
    // wide, the colour filter at x = 350 gets 50 of its 84 pixels.
    const auto place = [w, h](juce::Component& c, int x, int y, int width, int height) {
        c.setBounds(x, y, std::max(0, std::min(width, w - x)), std::max(0, std::min(height, h - y)));
    };
    place(newButton, 11, 11, 88, 30);
    place(allButton, 102, 11, 88, 30);
    place(noneButton, 193, 11, 88, 30);
    place(sortBox, 11, 51, 181, 30);
    place(colourFilterControl, 350, 51, 84, 30);
}

void RecordingSelectionPanel::buttonClicked(juce::Button* b)
{
    if (b == &newButton || b == &allButton)
    {
        // The filter is lifted and the shows are opened before ticking, so that no row is ticked
        // out of sight.
        colourFilter.set(-1);
        expandAllShows();
        const auto& exported = library.ExportedKeys;
        for (auto& row : recordings.rows)
        {
            // A recording counts as new while its key is not among the exported ones. Existing
            // ticks stay, so "New" adds to them.
            const bool isNew = std::find(exported.begin(), exported.end(), row->key) == exported.end();
            if (b == &allButton || isNew)
                row->ticked.set(true);
        }
    }
    else if (b == &noneButton)
        SelectNone();
}

// Clears a single selection first, then the ticks. With rows 1 and 3 ticked, clearing 1 still
// leaves a tick and puts the index back to -2; clearing 3 brings it to -1.
void RecordingSelectionPanel::SelectNone()
{
    Recordings::SelectIndex(library, -1);
    for (auto& row : recordings.rows)
        if (row->ticked.get())
            row->ticked.set(false);
}

void RecordingSelectionPanel::comboBoxChanged(juce::ComboBox*)
{
    library.Sort.set((TessivContents::SortType) (sortBox.getSelectedId() - 1));
}

void RecordingSelectionPanel::OnSortTypeChanged(TessivContents::SortType type)
{
    // No notification is sent, so a sort order coming from the library is not written back to it.
    sortBox.setSelectedId((int) type + 1, juce::dontSendNotification);
}

void RecordingSelectionPanel::OnSelectionIndexChanged(int index)
{
    // Enabled for a selected row as well as for ticked rows, whose index is -2.
    noneButton.setEnabled(index != -1);
}

void RecordingSelectionPanel::OnNewCountChanged(int count)
{
    const juce::String text = count != 0 ? juce::String::formatted("New (%d)", count) : juce::String("New");
    if (newButton.getButtonText() != text)
    {
        newButton.setButtonText(text);
        newButton.repaint();
    }
    newButton.setEnabled(count != 0);
    newButton.setDescription(juce::translate("Select ") + juce::String(count) + juce::translate(" new recordings."));
}
