/*
 * Joins the list and its selection panel through a colour filter and an expand signal that live
 * here and outlast both. A new path empties the list and selection before the library is told of
 * it, and the library's contents signal then decides whether the selection panel is shown.
 */
#include "ui/recordings/RecordingListPanel.h"

#include "ui/kit/Palette.h"
#include "ui/recordings/RecordingSelectionPanel.h"
#include "ui/recordings/Recordings.h"

RecordingListPanel::RecordingListPanel(TessivContents& contents, FilePlayer& player,
                                       sigslot::signal_st<>& selectNoneRequest,
                                       Property_Base<BaseSessionInfo::UID>& device)
    : library(contents), currentDevice(device)
{
    // The list comes first, because the selection panel takes a reference to it; the destructor
    // goes the other way round.
    recordings = std::make_unique<Recordings>(library, player, colourFilter, expandAllShows);
    selectionPanel = std::make_unique<RecordingSelectionPanel>(library, *recordings, colourFilter, expandAllShows);
    addAndMakeVisible(*recordings);
    addChildComponent(*selectionPanel);
    library.ContentsChanged.connect(&RecordingListPanel::OnContentsChanged, this);
    selectNoneRequest.connect(&RecordingListPanel::OnSelectNoneRequested, this);
    path.changed.connect(&RecordingListPanel::OnPathChanged, this);
    recordings->lookAndFeelChanged();
    selectionPanel->lookAndFeelChanged();
    setOpaque(true);
}

RecordingListPanel::~RecordingListPanel()
{
    selectionPanel.reset();
    recordings.reset();
}

void RecordingListPanel::OnSelectNoneRequested()
{
    selectionPanel->SelectNone();
}

void RecordingListPanel::OnContentsChanged(int)
{
    // With one recording or none there is nothing to sort or tick in bulk, so the list gets the
    // full height.
    selectionPanel->setVisible(library.GetRecordingCount() > 1);
    resized();
}

void RecordingListPanel::resized()
{
    auto r = getLocalBounds();
    if (selectionPanel->isVisible())
        selectionPanel->setBounds(r.removeFromTop(std::min(getHeight(), 92)));
    recordings->setBounds(r);
}

void RecordingListPanel::paint(juce::Graphics& g)
{
    g.fillAll(paletteColour(32));
}

void RecordingListPanel::paintOverChildren(juce::Graphics& g)
{
    g.setColour(paletteColour(4));
    g.fillRect(getWidth() - 1, 0, 1, getHeight());
}

void RecordingListPanel::OnPathChanged(juce::String newPath)
{
    for (auto& row : recordings->rows)
        recordings->content.removeChildComponent(row.get());
    recordings->rows.clear();
    recordings->resized();

    const auto device = currentDevice.get();
    library.DeviceKey.set(juce::String((std::int32_t) device.id) + juce::String::formatted("type%d", device.type));
    // Emits even if the index is -1 already, so listeners clear whatever they still hold.
    Recordings::SelectIndex(library, -1, true);
    // Comes last, so that the scan finds the device key set. Device id 5 of type 2 gives "5type2".
    library.ContentsPath.setAlways(newPath);
}
