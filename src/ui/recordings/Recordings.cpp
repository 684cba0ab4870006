/*
 * Shows the library's recordings as rows under show headers and keeps selection, player and rows
 * in step. A contents change rebuilds all rows; visibility then follows from the colour filter and
 * the open shows, and Layout() stacks what is visible. Presses load the player first and then
 * change the library's index, whose signal marks the current row. Rows are addressed by their
 * index in the library, so both orders must stay the same. The index is read and written under its
 * lock.
 */
#include "ui/recordings/Recordings.h"

#include "audio/streams/FilePlayer.h"
#include "core/DeviceText.h"
#include "ui/kit/Fonts.h"
#include "ui/kit/Palette.h"
#include "ui/kit/ShowIcons.h"

#include <algorithm>
#include <map>

namespace {

const juce::Colour selectedTop { 0xff2a65d9u };
const juce::Colour selectedBottom { 0xff0181f7u };

} // namespace

// Points down when open and right when closed. Headers and rows share it for their arrows.
std::unique_ptr<juce::Drawable> Recordings::TriangleImage(bool open, juce::Colour colour)
{
    juce::Path p;
    if (open)
        p.addTriangle(0.0f, 0.0f, 9.0f, 0.0f, 4.5f, 7.0f);
    else
        p.addTriangle(0.0f, 0.0f, 7.0f, 4.5f, 0.0f, 9.0f);
    auto d = std::make_unique<juce::DrawablePath>();
    d->setPath(p);
    d->setFill(colour);
    return d;
}

// --- ShowItem

Recordings::ShowItem::ShowItem(juce::String name, int iconIndex) : showName(std::move(name)), icon(showIconImage(iconIndex))
{
    expandButton.setEdgeIndent(10);
    expandButton.onClick = [this] { expanded.set(!expanded.get()); };
    addAndMakeVisible(expandButton);
    UpdateTriangle(true);
}

Recordings::ShowItem::~ShowItem() = default;

void Recordings::ShowItem::UpdateTriangle(bool open)
{
    const auto colour = paletteColour(50);
    auto normal = TriangleImage(open, colour);
    auto down = TriangleImage(open, colour.darker(0.1f));
    expandButton.setImages(normal.get(), normal.get(), down.get());
}

void Recordings::ShowItem::paint(juce::Graphics& g)
{
    if (icon != nullptr)
        icon->drawWithin(g, juce::Rectangle<float>(35.0f, (float) ((getHeight() - 40) / 2), 40.0f, 40.0f),
                         juce::RectanglePlacement::centred, 1.0f);
    g.setColour(paletteColour(41));
    g.setFont(makeAppFont(0, 1.0f).withHeight(16.0f));
    g.drawText(oneLineText(showName), juce::Rectangle<int>(85, 0, std::max(getWidth() - 85, 0), getHeight()),
               juce::Justification::centredLeft, true);
}

void Recordings::ShowItem::resized()
{
    expandButton.setBounds(0, (getHeight() - 30) / 2, 30, 30);
}

// --- Recordings

Recordings::Recordings(TessivContents& contents, FilePlayer& filePlayer, Property_Base<int>& filter,
                       sigslot::signal_st<>& expandAllShows)
    : library(contents), player(filePlayer), colourFilter(filter)
{
    viewport.setScrollBarsShown(true, false);
    viewport.setScrollOnDragMode(juce::Viewport::ScrollOnDragMode::nonHover);
    // False keeps the viewport from deleting the content, which is a member.
    viewport.setViewedComponent(&content, false);
    addAndMakeVisible(viewport);
    connections.push_back(library.ContentsChanged.connect([this](int n) { OnContentsChanged(n); }));
    connections.push_back(library.CurrentIndexChanged.connect([this](int i) { OnCurrentIndexChanged(i); }));
    connections.push_back(library.SelectedColour.changed.connect([this](int c) { OnSelectionColourChanged(c); }));
    connections.push_back(library.SelectedName.changed.connect([this](juce::String n) { OnSelectedNameChanged(n); }));
    connections.push_back(colourFilter.changed.connect([this](int) { UpdateVisibility(); }));
    connections.push_back(expandAllShows.connect([this] { ExpandAllShows(); }));
    setOpaque(true);
}

Recordings::~Recordings()
{
    // The list takes itself off the rows before they are destroyed, so no callback reaches it
    // while it is being taken apart.
    for (auto& row : rows)
    {
        row->removeMouseListener(this);
        row->removeComponentListener(this);
    }
    content.removeAllChildren();
}

void Recordings::SelectIndex(TessivContents& contents, int index, bool alwaysEmit)
{
    // Held during both signals, so the index cannot change between them. The mutex is recursive,
    // which lets handlers on this thread lock it again.
    const std::lock_guard<std::recursive_mutex> l(contents.CurrentIndexLock);
    if (!alwaysEmit && contents.CurrentIndex == index)
        return;
    contents.CurrentIndexChanging(index);
    contents.CurrentIndex = index;
    contents.CurrentIndexChanged(index);
}

// Builds the list anew, carrying over the scroll position and, by show name, which shows were
// open.
void Recordings::OnContentsChanged(int)
{
    // While set, resizes and visibility changes start no layout. The old value is put back at the
    // end, so a nested rebuild does not clear the flag too early.
    const bool wasRebuilding = rebuilding;
    rebuilding = true;
    const auto viewPosition = viewport.getViewPosition();

    std::vector<std::pair<juce::String, bool>> remembered;
    for (auto& h : headers)
        remembered.emplace_back(h->showName, h->expanded.get());

    for (auto& row : rows)
    {
        row->removeMouseListener(this);
        row->removeComponentListener(this);
    }
    content.removeAllChildren();
    // These connections hold plain pointers to headers, so they go before the headers do.
    headerConnections.clear();
    rows.clear();
    headers.clear();
    tickedCount.set(0);

    int current;
    {
        const std::lock_guard<std::recursive_mutex> l(library.CurrentIndexLock);
        current = library.CurrentIndex;
    }
    juce::String previousShow;
    const int count = library.GetRecordingCount();
    for (int k = 0; k < count; ++k)
    {
        const auto& record = library.GetRecording(k);
        // A header is made where the show name differs from the one before, so the recordings of a
        // show have to be adjacent. Shows "", "A", "A", "B" give two headers, and the first row
        // stands without one.
        if (record.showName != previousShow)
        {
            auto header = std::make_unique<ShowItem>(record.showName, record.showIcon);
            auto* h = header.get();
            headerConnections.push_back(h->expanded.changed.connect([h](bool open) { h->UpdateTriangle(open); }));
            headerConnections.push_back(h->expanded.changed.connect([this](bool) { UpdateVisibility(); }));
            content.addAndMakeVisible(*h);
            headers.push_back(std::move(header));
            previousShow = record.showName;
        }
        auto row = std::make_unique<RecordingItem>(*this, record, library, player);
        // The library's name for a recording can differ from the one in its record, which the row
        // took at first.
        const auto displayName = library.GetName(record);
        if (row->name.get() != displayName)
            row->name.set(displayName);
        row->isCurrent.set(k == current);
        // True includes the row's children, so presses on labels and chapters also reach
        // mouseDown().
        row->addMouseListener(this, true);
        row->addComponentListener(this);
        content.addAndMakeVisible(*row);
        rows.push_back(std::move(row));
    }

    for (const auto& [showName, open] : remembered)
        for (auto& h : headers)
            if (h->showName == showName)
            {
                // Restored silently, since one UpdateVisibility() below serves all headers. The
                // arrow is therefore updated by hand.
                h->expanded.changed.block();
                h->expanded.changing.block();
                h->expanded.set(open);
                h->expanded.changed.unblock();
                h->expanded.changing.unblock();
                h->UpdateTriangle(open);
            }

    viewport.setViewPosition(viewPosition);
    UpdateVisibility();
    // Called here because UpdateVisibility() skips its own layout during a rebuild.
    Layout();
    repaint();
    rebuilding = wasRebuilding;
}

// A row in motion keeps its present height; its target would make the animation jump to the end.
int Recordings::HeightInLayout(const RecordingItem& row) const
{
    if (row.isTimerRunning())
        return row.getHeight();
    return row.targetHeight();
}

void Recordings::Layout()
{
    const int w = getWidth() - viewport.getScrollBarThickness();
    // Setting the content's bounds to 0, 0 scrolls to the top, so the position is read first and
    // restored at the end.
    const auto viewPosition = viewport.getViewPosition();
    int y = 0;
    juce::String previousShow;
    for (auto& row : rows)
    {
        // Tested before the row's visibility, so a closed show, whose rows are all hidden, keeps
        // its header and can be opened again.
        if (row->showName != previousShow)
        {
            for (auto& h : headers)
                if (h->showName == row->showName)
                    h->setBounds(0, y, w, headerHeight);
            y += headerHeight;
            previousShow = row->showName;
        }
        if (row->isVisible())
        {
            const int height = HeightInLayout(*row);
            row->setBounds(0, y, w, height);
            y += height;
        }
    }
    content.setBounds(0, 0, w, std::max(getHeight(), y));
    viewport.setBounds(getLocalBounds());
    viewport.setViewPosition(viewPosition);
    repaint();
}

void Recordings::resized()
{
    Layout();
}

void Recordings::componentMovedOrResized(juce::Component&, bool, bool wasResized)
{
    // Animation steps arrive here, and so do resizes made by Layout() itself. The latter end once
    // the rows have the sizes it gives them.
    if (wasResized && !rebuilding)
        Layout();
}

void Recordings::UpdateVisibility()
{
    for (auto& row : rows)
    {
        // A filter of -1 lets every colour through. A row without a header depends on the colour
        // alone.
        bool visible = colourFilter.get() == -1 || colourFilter.get() == row->colour;
        for (auto& h : headers)
            if (h->showName == row->showName)
            {
                visible = visible && h->expanded.get();
                break;
            }
        row->setVisible(visible);
    }
    {
        const std::lock_guard<std::recursive_mutex> l(library.CurrentIndexLock);
        const int index = library.CurrentIndex;
        // A selected row that gets hidden loses the selection, which also empties the player. The
        // range check covers an index left from a longer list.
        if (index >= 0 && index < (int) rows.size() && !rows[(size_t) index]->isVisible())
            SelectIndex(library, -1);
    }
    if (!rebuilding)
    {
        Layout();
        repaint();
    }
}

void Recordings::mouseDown(const juce::MouseEvent& e)
{
    // The event may come from a row or one of its children, so its position is converted to the
    // content, where the rows' bounds are measured. Hidden rows are skipped because they keep
    // their old bounds.
    const auto at = e.getEventRelativeTo(&content).getPosition();
    int n = -1;
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i]->isVisible() && rows[i]->getBounds().contains(at))
        {
            n = (int) i;
            break;
        }
    // For a row at y = 300, a press at 310 is 10 below its top and counts as the top line if
    // rowHeight is greater. The test of n first keeps -1 from being used as an index.
    PressRow(n, n >= 0 && at.y - rows[(size_t) n]->getY() < std::min(rows[(size_t) n]->getHeight(), rowHeight));
}

void Recordings::PressRow(int n, bool onTopLine)
{
    {
        const std::lock_guard<std::recursive_mutex> l(library.CurrentIndexLock);
        // While rows are ticked, a press on a row changes neither the selection nor the player.
        if (library.CurrentIndex == -2)
            return;
    }
    if (n >= (int) rows.size())
        return;
    if (n >= 0)
    {
        auto& row = *rows[(size_t) n];
        // Pressing the loaded recording again keeps its position and selected range. Below the top
        // line the range is left to the chapter that was clicked.
        if (player.files.get() != row.files)
        {
            player.files.set(row.files);
            if (onTopLine)
                SelectWholeRecording();
        }
    }
    SelectIndex(library, n);
}

void Recordings::SelectWholeRecording()
{
    // Drops the wait for a recording chosen earlier, which may still be opening.
    selectWhenOpened.disconnect();
    player.SetPosition(0);
    library.SelectionStart.set(0);
    auto& opening = player.GetStream().opening;
    if (!opening.get())
    {
        library.SelectionEnd.set(player.GetLength());
        return;
    }
    // A recording whose mount is slow to answer has no length yet.
    library.SelectionEnd.set(0);
    // The end is filled in once opening is over, but only if the same files are loaded and the
    // range is still 0 to 0. A chapter chosen in the meantime is thus kept.
    selectWhenOpened = opening.changed.connect([this, files = player.files.get()](bool stillOpening) {
        if (!stillOpening && player.files.get() == files && library.SelectionStart.get() == 0
            && library.SelectionEnd.get() == 0)
            library.SelectionEnd.set(player.GetLength());
    });
}

void Recordings::OnCurrentIndexChanged(int index)
{
    // Without a single selected row there is nothing to play, so the player's files are emptied.
    if ((index == -1 || index == -2) && !player.files.get().isEmpty())
        player.files.set({});
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i]->isCurrent.set((int) i == index);
    repaint();
}

void Recordings::OnSelectionColourChanged(int colour)
{
    std::vector<int> targets;
    int index;
    {
        const std::lock_guard<std::recursive_mutex> l(library.CurrentIndexLock);
        index = library.CurrentIndex;
    }
    // One selected row or all ticked rows take the colour. They are collected first, because
    // changing the filter below can change the selection.
    if (index >= 0 && index < (int) rows.size())
        targets.push_back(index);
    else if (index == -2)
        for (int t : library.TickedIndexes)
            if (t >= 0 && t < (int) rows.size())
                targets.push_back(t);
    for (int t : targets)
    {
        rows[(size_t) t]->colour = colour;
        rows[(size_t) t]->repaint();
        // An active filter follows the new colour, so the recoloured row stays in view. With
        // filter 3, a row changed to 5 moves the filter to 5.
        if (colourFilter.get() != -1)
            colourFilter.set(colour);
    }
}

void Recordings::OnSelectedNameChanged(juce::String text)
{
    // The library decides which row is being renamed; an index outside the list is ignored.
    const int index = library.GetRenamedIndex();
    if (index >= 0 && index < (int) rows.size())
        rows[(size_t) index]->name.set(text);
}

void Recordings::ExpandAllShows()
{
    for (auto& h : headers)
        h->expanded.set(true);
}

void Recordings::lookAndFeelChanged()
{
    auto& bar = viewport.getVerticalScrollBar();
    bar.setColour(juce::ScrollBar::thumbColourId, paletteColour(5));
    bar.setColour(juce::ScrollBar::backgroundColourId, paletteColour(28).darker(0.4f));
}

// Paints the backgrounds and dividing lines behind the rows, across the full width including the
// scroll bar's strip.
void Recordings::paint(juce::Graphics& g)
{
    g.fillAll(paletteColour(32));
    // The content's position turns negative when scrolled: at -120, a row at 200 is painted at 80.
    const auto offset = content.getPosition();
    const int width = getWidth();
    g.setColour(paletteColour(4));
    for (auto& h : headers)
        g.fillRect(0, offset.y + h->getBottom() - 1, width, 1);
    for (auto& row : rows)
    {
        if (!row->isVisible())
            continue;
        const juce::Rectangle<int> r(0, offset.y + row->getY(), width, row->getHeight());
        if (row->isCurrent.get() || row->ticked.get())
        {
            g.setGradientFill(juce::ColourGradient(selectedTop, 0.0f, (float) r.getY(), selectedBottom, 0.0f,
                                                   (float) r.getBottom(), false));
            g.fillRect(r);
        }
        else
        {
            g.setColour(paletteColour(32));
            g.fillRect(r);
        }
        g.setColour(paletteColour(4));
        g.fillRect(0, r.getBottom() - 1, width, 1);
    }
}
