/*
 * Builds and runs one recording's row with its chapter rows beneath. User input goes mostly into
 * properties, and connections made in the constructor bring labels, images and height back in line
 * with them. Ticks are gathered over the whole list into the library's index, where -2 stands for
 * ticked rows, -1 for no row and 0 or more for one row. Opening or closing a row runs a timer that
 * changes its height, which makes the list lay out again. Chapters write the shared selection
 * range and turn bold while it covers them.
 */
#include "audio/metadata/RecordingMarkers.h"

#include "audio/streams/FilePlayer.h"
#include "core/DeviceText.h"
#include "ui/kit/AccessibleControl.h"
#include "ui/kit/Fonts.h"
#include "ui/kit/Palette.h"
#include "ui/recordings/RecordingColours.h"
#include "ui/recordings/Recordings.h"

#include <algorithm>

namespace {

// Builds the icon from vector paths, so it needs no image file. The caller owns the result.
std::unique_ptr<juce::Drawable> clockImage()
{
    const juce::Colour orange { 0xffffa800u };
    auto group = std::make_unique<juce::DrawableComposite>();
    auto ring = std::make_unique<juce::DrawablePath>();
    juce::Path p;
    // The circle spans 1 to 15 across and 2 to 16 down. With half of the 1.6 stroke outside it
    // reaches 0.2 to 15.8 and 1.2 to 16.8, which stays inside the 16 by 18 canvas.
    p.addEllipse(1.0f, 2.0f, 14.0f, 14.0f);
    ring->setPath(p);
    ring->setFill(juce::Colours::transparentBlack);
    ring->setStrokeFill(orange);
    ring->setStrokeType(juce::PathStrokeType(1.6f));
    auto hands = std::make_unique<juce::DrawablePath>();
    juce::Path h;
    h.startNewSubPath(8.0f, 5.0f);
    h.lineTo(8.0f, 9.0f);
    h.lineTo(11.0f, 11.0f);
    hands->setPath(h);
    hands->setFill(juce::Colours::transparentBlack);
    hands->setStrokeFill(orange);
    hands->setStrokeType(juce::PathStrokeType(1.6f));
    // The composite deletes its children, so both paths are released to it here.
    group->addAndMakeVisible(ring.release());
    group->addAndMakeVisible(hands.release());
    // Its own canvas: a composite's content area is 100 units until told otherwise, and a bounding
    // box set against that drew the clock a sixth of its box across.
    group->setContentArea({ 0.0f, 0.0f, 16.0f, 18.0f });
    group->setBoundingBox(juce::Rectangle<float>(0.0f, 0.0f, 16.0f, 18.0f));
    return group;
}

// Stores a value without its two signals, for the places that store two values and then
// announce both.
template <typename P, typename V>
void storeQuietly(P& property, const V& value)
{
    // While both signals are blocked, listeners learn nothing of the new value. The caller has to
    // announce it afterwards with notify().
    property.changing.block();
    property.changed.block();
    property.set(value);
    property.changing.unblock();
    property.changed.unblock();
}

} // namespace

// The clock is a replaceable function, read for the TODAY text and for the animation steps, so
// both can be run against a chosen time.
std::function<std::int64_t()> Recordings::RecordingItem::nowMs = [] { return juce::Time::currentTimeMillis(); };

Recordings::RecordingItem::RecordingItem(Recordings& list, const RecordingInfo& record, TessivContents& contents,
                                         FilePlayer& filePlayer)
    : owner(list), library(contents), player(filePlayer)
{
    // The row keeps its own chapters, files and key, which later clicks and focus changes use
    // without going back to the record.
    chapters = record.chapters;
    files = record.files;
    key = record.key;
    showName = record.showName;
    colour = library.GetColour(record);
    renamable = record.isConsoleRecording;

    expandButton.setEdgeIndent(10);
    expandButton.addListener(this);
    addChildComponent(expandButton);
    // Without chapters there is nothing to open, so the arrow stays hidden and resized() gives its
    // space to the name.
    expandButton.setVisible(!chapters.empty());

    // Chapters and markers are numbered separately, and the start entry counts as the first
    // chapter. Kinds 2, 1, 0, 1 give "Start", "Marker 1", "Chapter 2", "Marker 2".
    int chapterCount = 0, markerCount = 0;
    for (auto& c : chapters)
    {
        juce::String title;
        if (c.kind == 2)
        {
            title = juce::translate("Start");
            ++chapterCount;
        }
        else if (c.kind == 0)
            title = juce::translate("Chapter") + " " + juce::String(++chapterCount);
        else
            title = juce::translate("Marker") + " " + juce::String(++markerCount);
        // Each chapter row is given its entry from this item's own chapters, which therefore have
        // to be filled before this loop.
        auto row = std::make_unique<Chapter>(c, isCurrent, library.SelectionStart, library.SelectionEnd, player,
                                             record.sampleRate, title, files);
        row->setSize(100, chapterHeight);
        addAndMakeVisible(*row);
        chapterRows.push_back(std::move(row));
    }

    nameLabel.setFont(makeAppFont(1, 1.0f).withHeight(14.0f));
    nameLabel.setColour(juce::Label::outlineColourId, paletteColour(2));
    nameLabel.setJustificationType(juce::Justification::centredLeft);
    // A scale of 1 keeps long names from being squeezed; they are cut short instead.
    nameLabel.setMinimumHorizontalScale(1.0f);
    // A name the recorder or the console gave, on the row's one line.
    nameLabel.setText(oneLineText(record.name), juce::dontSendNotification);
    nameLabel.addListener(this);
    // The labels are hidden from screen readers because UpdateDescription() joins their texts into
    // one description for the row.
    nameLabel.setAccessible(false);
    addAndMakeVisible(nameLabel);

    kindLabel.setFont(makeAppFont(0, 1.0f).withHeight(12.0f));
    kindLabel.setColour(juce::Label::outlineColourId, paletteColour(2));
    kindLabel.setJustificationType(juce::Justification::centredRight);
    kindLabel.setAccessible(false);
    // The first matching case wins: a console recording shows its channel layout whatever its
    // sample format, and a float recording shows "32-bit" whether or not it is compressed.
    juce::String kind;
    if (record.isConsoleRecording)
        kind = record.multichannel ? "Multitrack" : "Stereo";
    else if (record.isFloat32)
        kind = "32-bit";
    else
        kind = juce::translate(record.uncompressed ? "Uncompressed" : "Compressed");
    kindLabel.setText(kind, juce::dontSendNotification);
    addAndMakeVisible(kindLabel);

    dateLabel.setFont(makeAppFont(0, 1.0f).withHeight(14.0f));
    dateLabel.setJustificationType(juce::Justification::centredLeft);
    dateLabel.setAccessible(false);
    auto date = quor::formatLocalisedDate(record.creationTime, true, false);
    const auto today = quor::formatLocalisedDate(nowMs(), false, false);
    // The empty case is tested first because every string contains the empty string.
    if (today.isNotEmpty() && date.contains(today))
        date = date.replace(today, juce::translate("TODAY"));
    date = quor::replaceNonAsciiCharacters(date, " ");
    if (date.contains("am"))
        date = date.replace("am", "AM");
    else if (date.contains("pm"))
        date = date.replace("pm", "PM");
    dateLabel.setText(date, juce::dontSendNotification);
    addAndMakeVisible(dateLabel);

    lengthLabel.setFont(makeAppFont(0, 1.0f).withHeight(14.0f));
    lengthLabel.setJustificationType(juce::Justification::centredRight);
    lengthLabel.setAccessible(false);
    lengthLabel.setText(quor::formatRecordingTime((float) record.duration, false, false), juce::dontSendNotification);
    addAndMakeVisible(lengthLabel);

    tickBox.setTriggeredOnMouseDown(true);
    tickBox.addListener(this);
    addAndMakeVisible(tickBox);

    // A time reference of -1 means there is none; the icon then stays null and paint() leaves it
    // out.
    if (record.timeReference != -1)
        clockIcon = clockImage();

    // Connected only after the first values are in place, so filling in the row does not run these
    // handlers.
    ownConnections.push_back(name.changed.connect([this](juce::String v) { OnNameChanged(v); }));
    ownConnections.push_back(isCurrent.changed.connect([this](bool) { AccessibleControl::changed(*this); }));
    ownConnections.push_back(ticked.changed.connect([this](bool v) { OnTickedChanged(v); }));
    ownConnections.push_back(expanded.changed.connect([this](bool v) { OnExpandedChanged(v); }));
    tickedCountConnection = owner.tickedCount.changed.connect([this](int n) { OnTickedCountChanged(n); });
    // The signal reports later changes only, so the present count is applied by hand. This also
    // decides whether the name can be edited.
    OnTickedCountChanged(owner.tickedCount.get());
    // Sets the label colours and makes the first arrow images. It also starts the timer, whose
    // first tick gives a new collapsed row its height.
    lookAndFeelChanged();
    setWantsKeyboardFocus(true);
    UpdateDescription();
}

Recordings::RecordingItem::~RecordingItem()
{
    stopTimer();
    // The label is a member and outlives this body, so it must not call back into an item that is
    // being destroyed.
    nameLabel.removeListener(this);
}

// The height the animation heads for, and the one the list uses for a row at rest. Open with three
// chapters it is 79 + 3 * chapterHeight.
int Recordings::RecordingItem::targetHeight() const
{
    return expanded.get() ? 79 + chapterHeight * (int) chapters.size() : rowHeight;
}

std::unique_ptr<juce::AccessibilityHandler> Recordings::RecordingItem::createAccessibilityHandler()
{
    // A press from a screen reader counts as a press on the row's top line, so it goes through the
    // same path as the mouse.
    return AccessibleControl { .role = juce::AccessibilityRole::listItem,
                               .press = [this] { owner.PressRow(indexInList(), true); },
                               .selected = [this] { return isCurrent.get(); } }
        .handlerFor(*this);
}

// Searches the list, since the position changes when the list is rebuilt. It gives -1 while the
// row is not in the list yet, as during its construction.
int Recordings::RecordingItem::indexInList() const
{
    for (size_t i = 0; i < owner.rows.size(); ++i)
        if (owner.rows[i].get() == this)
            return (int) i;
    return -1;
}

void Recordings::RecordingItem::lookAndFeelChanged()
{
    for (auto* l : { &nameLabel, &kindLabel, &dateLabel, &lengthLabel })
        l->setColour(juce::Label::textColourId, paletteColour(41));
    tickBox.setColour(juce::ToggleButton::tickColourId, paletteColour(0));
    tickBox.setColour(juce::ToggleButton::tickDisabledColourId, paletteColour(1));
    // The arrow images carry a palette colour, so they are made anew. The timer this starts stops
    // at its first tick if the row already has its target height.
    OnExpandedChanged(expanded.get());
}

// Paints only the mark and the clock. The row's background, including the selected state, comes
// from Recordings::paint() behind it.
void Recordings::RecordingItem::paint(juce::Graphics& g)
{
    const auto c = recordingColour(colour);
    const auto r = markBounds.toFloat();
    g.setGradientFill(juce::ColourGradient(c, 0.0f, r.getY(), darkerMark(c), 0.0f, r.getBottom(), false));
    g.fillRoundedRectangle(r, 2.0f);
    if (clockIcon != nullptr)
        clockIcon->drawWithin(g, juce::Rectangle<float>(362.0f, 26.0f, 19.0f, 19.0f),
                              juce::RectanglePlacement::centred, 1.0f);
}

void Recordings::RecordingItem::resized()
{
    const int i = showName.isEmpty() ? 0 : showIndent;
    tickBox.setBounds(12 + i, 12, 19, 19);
    expandButton.setBounds(34 + i, 5, 28, 28);
    // The name ends at x = 300 wherever it starts. Without a show but with chapters it starts at
    // 44 + 0 + 8 = 52 and is 300 - 52 = 248 wide.
    const int nameX = 44 + i + (expandButton.isVisible() ? 8 : 0);
    nameLabel.setBounds(nameX, 12, 300 - nameX, 18);
    dateLabel.setBounds(44 + i, 36, 160, 18);
    // Chapter rows are placed below the top part even while the row is collapsed; the row's own
    // height then cuts them off.
    for (size_t k = 0; k < chapterRows.size(); ++k)
        chapterRows[k]->setBounds(44 + i, rowHeight + chapterHeight * (int) k, getWidth() - 44 - i, chapterHeight);
    // The clamp matters while the row has no height yet: 0 - 8 would give a negative size.
    markBounds = { 4, 4, 6, std::max(getHeight() - 8, 0) };
    kindLabel.setBounds(getWidth() - 210, 12, 200, 14);
    lengthLabel.setBounds(getWidth() - 210, 36, 200, 14);
}

void Recordings::RecordingItem::buttonClicked(juce::Button* b)
{
    if (b == &tickBox)
        ticked.set(tickBox.getToggleState());
    else if (b == &expandButton)
        expanded.set(!expanded.get());
}

void Recordings::RecordingItem::editorShown(juce::Label*, juce::TextEditor& editor)
{
    // False leaves the filter in the item's ownership, as it is a member used again for the next
    // editor.
    editor.setInputFilter(&nameFilter, false);
}

// The text goes to the library, not to the label. Recordings::OnSelectedNameChanged() then sets it
// on the row the library names, and that row's name signal rewrites the label.
void Recordings::RecordingItem::editorHidden(juce::Label*, juce::TextEditor& editor)
{
    // However the editor closed (Escape too), its text is the new name.
    library.SelectedName.set(editor.getText());
}

// Moves the selection to a row reached with the Tab key. Focus gained by a click is left out,
// because the list's mouseDown() handles presses.
void Recordings::RecordingItem::focusGained(FocusChangeType cause)
{
    if (cause != focusChangedByTabKey)
        return;
    int current;
    {
        const std::lock_guard<std::recursive_mutex> l(library.CurrentIndexLock);
        current = library.CurrentIndex;
    }
    // With no row selected (-1) or rows ticked (-2), tabbing through the list neither loads nor
    // selects a recording.
    if (current < 0)
        return;
    // The files have to be set before SelectWholeRecording(), which asks the player for the length
    // of what it has loaded.
    if (player.files.get() != files)
        player.files.set(files);
    owner.SelectWholeRecording();
    Recordings::SelectIndex(library, indexInList());
}

// Moves the height by the time that really passed, so a late tick takes a longer step. The speed
// covers all chapters in 150 ms: with four chapters, 30 ms give 4 * 30 / 150 = 0.8 of a
// chapterHeight.
void Recordings::RecordingItem::timerCallback()
{
    const auto now = nowMs();
    const int n = (int) chapters.size();
    const bool opening = expanded.get();
    const double speed = (opening ? 1.0 : -1.0) * chapterHeight * n / 150.0;
    const int target = targetHeight();
    int height = getHeight() + (int) ((double) (now - lastStepMs) * speed);
    if ((opening && height >= target) || (!opening && height <= target))
    {
        // Lands exactly on the target. The timer stops before setBounds(), so the layout that
        // follows reads targetHeight(), which is this same height.
        stopTimer();
        height = target;
    }
    lastStepMs = now;
    // The resize reaches the list as component listener, and the rows below move along.
    setBounds(getX(), getY(), getWidth(), height);
}

void Recordings::RecordingItem::OnNameChanged(juce::String value)
{
    nameLabel.setText(oneLineText(value), juce::dontSendNotification);
    UpdateDescription();
}

// Collects the ticks from all rows again instead of adding or removing one, so the list of indexes
// is in row order and without duplicates.
void Recordings::RecordingItem::OnTickedChanged(bool value)
{
    tickBox.setToggleState(value, juce::dontSendNotification);
    std::vector<int> tickedIndexes;
    for (size_t i = 0; i < owner.rows.size(); ++i)
        if (owner.rows[i]->ticked.get())
            tickedIndexes.push_back((int) i);
    // Stored before any signal goes out, so handlers of the count and of index -2 read the new
    // list.
    library.TickedIndexes = tickedIndexes;
    owner.tickedCount.set((int) tickedIndexes.size());
    if (!tickedIndexes.empty())
    {
        {
            const std::lock_guard<std::recursive_mutex> l(library.CurrentIndexLock);
            library.CurrentIndex = -2;
        }
        // Sent for every tick change that leaves a row ticked, even if the index was -2 already,
        // because the set of ticked rows has changed.
        library.CurrentIndexChanging(-2);
        library.CurrentIndexChanged(-2);
        return;
    }
    const std::lock_guard<std::recursive_mutex> l(library.CurrentIndexLock);
    // Only -2 is turned into -1 when the last tick goes, so a single selected row keeps its index.
    if (library.CurrentIndex == -2)
    {
        library.CurrentIndexChanging(-1);
        library.CurrentIndex = -1;
        library.CurrentIndexChanged(-1);
    }
}

void Recordings::RecordingItem::OnExpandedChanged(bool)
{
    UpdateTriangle();
    // Set before the timer starts; otherwise the first step would count all the time since the
    // last animation and jump to the end.
    lastStepMs = nowMs();
    startTimer(animationIntervalMs);
}

// While any row is ticked, no row can be opened or renamed, and open rows fold up. At zero, a
// double click edits the name of a renamable row.
void Recordings::RecordingItem::OnTickedCountChanged(int count)
{
    expandButton.setEnabled(count == 0);
    if (count > 0)
    {
        nameLabel.setEditable(false, false, false);
        if (expanded.get())
            expanded.set(false);
    }
    else
        nameLabel.setEditable(false, renamable, false);
}

void Recordings::RecordingItem::UpdateTriangle()
{
    const auto colour = paletteColour(50);
    const bool open = expanded.get();
    auto normal = TriangleImage(open, colour);
    auto down = TriangleImage(open, colour.darker(0.1f));
    auto disabled = TriangleImage(open, colour.withAlpha((juce::uint8) 0x33));
    // The button copies the drawables, so the local ones may go at the end of this method. The
    // second four repeat the first, which makes the toggle state invisible.
    expandButton.setImages(normal.get(), normal.get(), down.get(), disabled.get(), normal.get(), normal.get(),
                           down.get(), disabled.get());
}

// Reads the texts back from the labels, so it must run after they are set, as the constructor and
// OnNameChanged() do.
void Recordings::RecordingItem::UpdateDescription()
{
    setDescription(nameLabel.getText() + " " + dateLabel.getText() + " " + lengthLabel.getText() + " "
                   + kindLabel.getText());
    // The row's tick box, which chooses it for an export or a delete, by the recording's name.
    tickBox.setTitle(juce::translate("Select") + " " + nameLabel.getText());
}

// --- Chapter

Chapter::Chapter(TessivContents::ChapterInfo& entry, Property_Base<bool>& current,
                 Property_Base<std::uint64_t>& start, Property_Base<std::uint64_t>& end, FilePlayer& filePlayer,
                 double sampleRate, juce::String title, juce::StringArray recordingFiles)
    : juce::Button(title), chapter(entry), files(std::move(recordingFiles)), isCurrent(current),
      selectionStart(start), selectionEnd(end), player(filePlayer),
      regularFont(makeAppFont(0, 1.0f).withHeight(14.0f)), boldFont(makeAppFont(1, 1.0f).withHeight(14.0f))
{
    if (chapter.kind == 0)
    {
        // Three bars and a small triangle pointing right.
        juce::Path p;
        // The bars lie at y = 1, 4.5 and 8.
        for (int i = 0; i < 3; ++i)
            p.addRectangle(0.0f, 1.0f + 3.5f * (float) i, 11.0f, 1.5f);
        p.addTriangle(13.0f, 2.0f, 17.0f, 5.0f, 13.0f, 8.0f);
        auto d = std::make_unique<juce::DrawablePath>();
        d->setPath(p);
        d->setFill(juce::Colours::black);
        kindIcon = std::move(d);
    }
    else if (chapter.kind == 1 || chapter.kind == 2)
    {
        juce::Path p;
        p.addRectangle(0.0f, 0.0f, 1.2f, 11.0f);
        p.addTriangle(1.2f, 0.0f, 7.0f, 2.75f, 1.2f, 5.5f);
        auto d = std::make_unique<juce::DrawablePath>();
        d->setPath(p);
        d->setFill(juce::Colours::black);
        kindIcon = std::move(d);
    }
    titleLabel.setText(title, juce::dontSendNotification);
    titleLabel.setJustificationType(juce::Justification::centredLeft);
    titleLabel.setColour(juce::Label::outlineColourId, juce::Colours::transparentBlack);
    // The labels cover most of the button, so clicks have to pass through them to reach it.
    titleLabel.setInterceptsMouseClicks(false, false);
    // A rate of 0 gives time 0 instead of a division by zero. Sample 96000 at 48000 Hz gives 2
    // seconds.
    const double seconds = sampleRate > 0 ? (double) chapter.start / sampleRate : 0.0;
    timeLabel.setText(quor::formatRecordingTime((float) seconds, false, false), juce::dontSendNotification);
    timeLabel.setJustificationType(juce::Justification::centredRight);
    timeLabel.setInterceptsMouseClicks(false, false);
    addAndMakeVisible(titleLabel);
    addAndMakeVisible(timeLabel);
    setTriggeredOnMouseDown(true);
    // The bold state depends on three properties, so a change of any one tests it again.
    currentConnection = isCurrent.changed.connect([this](bool) { UpdateFont(); });
    startConnection = selectionStart.changed.connect([this](std::uint64_t) { UpdateFont(); });
    endConnection = selectionEnd.changed.connect([this](std::uint64_t) { UpdateFont(); });
    lookAndFeelChanged();
    UpdateFont();
}

Chapter::~Chapter() = default;

void Chapter::lookAndFeelChanged()
{
    titleLabel.setColour(juce::Label::textColourId, paletteColour(6));
    timeLabel.setColour(juce::Label::textColourId, paletteColour(7));
}

void Chapter::resized()
{
    // Both labels share one rectangle, the title at its left and the time at its right. The first
    // 18 pixels are kept for the icon.
    const juce::Rectangle<int> r(18, 0, getWidth() - 18, getHeight());
    titleLabel.setBounds(r);
    timeLabel.setBounds(r);
}

void Chapter::paintButton(juce::Graphics& g, bool, bool)
{
    if (kindIcon != nullptr)
        kindIcon->drawWithin(g, juce::Rectangle<float>(0.0f, (float) ((getHeight() - 10) / 2), 17.0f, 10.0f),
                             juce::RectanglePlacement::centred, 1.0f);
}

// True if the current recording's selection covers the whole chapter. A selection of 1000 to 5000
// makes the chapter 1000 to 3000 bold, but not 4000 to 6000.
bool Chapter::isBold() const
{
    return isCurrent.get() && selectionStart.get() <= chapter.start && chapter.end <= selectionEnd.get();
}

void Chapter::UpdateFont()
{
    const auto& f = isBold() ? boldFont : regularFont;
    titleLabel.setFont(f);
    timeLabel.setFont(f);
}

void Chapter::clicked(const juce::ModifierKeys& modifiers)
{
    if (modifiers.isShiftDown())
    {
        // Shift widens the selection to take in this chapter and leaves the play position alone.
        // With 1000 to 2000 selected, a chapter of 4000 to 5000 gives 1000 to 5000.
        storeQuietly(selectionStart, std::min(selectionStart.get(), (std::uint64_t) chapter.start));
        storeQuietly(selectionEnd, std::max(selectionEnd.get(), (std::uint64_t) chapter.end));
    }
    else
    {
        if (player.files.get() != files)
            player.files.set(files);
        // The position counts in this recording's samples, so its files are set first.
        player.SetPosition(chapter.start);
        storeQuietly(selectionStart, (std::uint64_t) chapter.start);
        storeQuietly(selectionEnd, (std::uint64_t) chapter.end);
    }
    // Announced only when both ends are stored, so no listener sees the new start beside the old
    // end.
    selectionStart.notify();
    selectionEnd.notify();
}
