/*
 * Loads a sound into the selected pad, exports it, and sets how it plays. Files come in by drop or
 * through the chooser, and both ways set importingPad and then call the assigner; a drop on a pad
 * that has a sound goes through replaceRequested first. Each play button follows selectedPad by
 * itself and listens to one property of the pad, while the page listens to play mode and file path
 * to decide which buttons are enabled. The dragging property switches between the normal layout
 * and the drop view. Chooser answers may come after the page is gone, so they check alive before
 * using it.
 */
#include "ui/console/pads/PadsSoundPage.h"

#include "platform/Announcer.h"
#include "ui/console/pads/PadArtwork.h"
#include "ui/console/pads/PadDrops.h"
#include "ui/kit/Fonts.h"
#include "ui/kit/Palette.h"

#include <cmath>

namespace {

using PlayMode = SvSyncTypes::Pad::PlayModeIds;

juce::Font soundPageFont(float height)
{
    return makeAppFont(0, 1.0f).withPointHeight(height);
}

juce::File documentsFolder()
{
    return juce::File::getSpecialLocation(juce::File::userDocumentsDirectory);
}

// The number at the end of a name (negative after a "-"), and how many digits it has.
std::pair<juce::int64, int> trailingNumber(const juce::String& name)
{
    // Counts digits back from the end; the length check stops it on a name made only of digits.
    // "Kick-07" gives two digits and the number -7.
    int digits = 0;
    while (digits < name.length() && juce::CharacterFunctions::isDigit(name[name.length() - 1 - digits]))
        ++digits;
    // A longer run of digits counts as no number, which keeps the value far enough inside 64 bits
    // for the caller to add one.
    if (digits == 0 || digits > 15)
        return { 0, 0 };
    auto n = name.getLastCharacters(digits).getLargeIntValue();
    if (digits < name.length() && name[name.length() - 1 - digits] == '-')
        n = -n;
    return { n, digits };
}

} // namespace

// ---- file buttons

PadsSoundPage::FileButton::FileButton(const char* artwork, juce::String text, bool dim)
    : juce::Button({}), caption(std::move(text)), dimWhenDisabled(dim)
{
    icon = padArtwork(artwork);
}

void PadsSoundPage::FileButton::resized()
{
    const int w = getWidth(), h = getHeight();
    // The remainder of the halving goes into the icon's width so that it stays centred: a width of
    // 167 gives x 65 and an icon of 37, while 166 gives x 64 and 38.
    const int x = (w - 37) / 2;
    const int y = juce::jmin(h, 34);
    iconBox = { x, y, w - 2 * x, juce::jmin(h - y, 30) };
    int left = h;
    int cy = 0;
    // Takes the icon's offset, the icon and the gap off the height in turn, each limited to what
    // is left. A height of 128 puts the caption at 81 with 47 left; a height of 50 puts it at 50
    // with no room, so no size goes negative.
    for (int step : { 34, 30, 17 })
    {
        const int s = juce::jmin(left, step);
        cy += s;
        left -= s;
    }
    captionBox = { 0, cy, w, juce::jmin(left, (int) soundPageFont(14.0f).getHeight()) };
}

void PadsSoundPage::FileButton::paintButton(juce::Graphics& g, bool, bool down)
{
    // The disabled look replaces the pressed one. Only the export button asks for it; Choose File
    // is built with dim false.
    float alpha = down ? 0.5f : 1.0f;
    if (dimWhenDisabled && ! isEnabled())
        alpha = 0.4f;
    if (icon != nullptr)
        icon->drawWithin(g, iconBox.toFloat(), juce::RectanglePlacement::centred, alpha);
    g.setFont(soundPageFont(14.0f));
    // The cast picks the overload of withAlpha that takes 0 to 255: 0.4 becomes 102.
    g.setColour(paletteColour(64).withAlpha((juce::uint8) juce::roundToInt(alpha * 255.0f)));
    g.drawText(caption, captionBox, juce::Justification::centred, true);
}

PadsSoundPage::ChooseFileButton::ChooseFileButton() : FileButton("pad-choose-file.svg", juce::translate("Choose File"), false)
{
}

PadsSoundPage::ExportButton::ExportButton() : FileButton("pad-export.svg", "Export", true) {}

// ---- play buttons

template <typename T>
PadsSoundPage::PadValueButton<T>::PadValueButton(SvSyncTypes::SoundPads& pads, Property_Base<int>& selected,
                                                 const char* initialArtwork)
    : juce::Button({}), soundPads(pads), selectedPad(selected)
{
    icon = padArtwork(initialArtwork, paletteColour(0), paletteColour(1));
    setOpaque(false);
    caption.setOpaque(false);
    caption.setFont(soundPageFont(19.0f));
    caption.setEditable(false, false, false);
    caption.setWantsKeyboardFocus(false);
    caption.setColour(juce::Label::textColourId, paletteColour(64));
    caption.setJustificationType(juce::Justification::centred);
    caption.setAccessible(false);
    addAndMakeVisible(caption);
    // The first SetPad is left to the derived constructors, because it needs property() and
    // look(), which are theirs and cannot be reached while this base is being built.
    padConnection = selectedPad.changed.connect([this](int i) { SetPad(i); });
}

template <typename T>
PadsSoundPage::PadValueButton<T>::~PadValueButton()
{
    // The pad's listener is already off by now: each derived destructor removes it, since
    // property() is out of reach here.
    padConnection.disconnect();
}

// Reads selectedPad instead of its argument. With no pad the button keeps its last look, and the
// click handlers check for null. The closing valueChanged shows the new pad's value straight away.
template <typename T>
void PadsSoundPage::PadValueButton<T>::SetPad(int)
{
    if (pad != nullptr)
        property(*pad).removeListener(this);
    pad = soundPads.get(selectedPad.get());
    if (pad == nullptr)
        return;
    property(*pad).addListener(this);
    valueChanged(property(*pad));
}

template <typename T>
void PadsSoundPage::PadValueButton<T>::valueChanged(SyncPropertyBase<T>& p)
{
    const char* artwork = nullptr;
    const char* text = nullptr;
    bool recolour = false;
    // When look returns false the value is unknown, and the icon and caption stay as they were.
    if (look(p.get(), artwork, recolour, text))
    {
        icon = recolour ? padArtwork(artwork, paletteColour(0), paletteColour(1)) : padArtwork(artwork);
        caption.setText(juce::translate(text), juce::dontSendNotification);
    }
    // Spoken only while the button is on screen. SetPad comes through here as well, so choosing
    // another pad announces its values too.
    if (isShowing())
        platform::announcer().announce(juce::translate(caption.getText() + suffix()),
                                       platform::Announcer::Priority::medium);
    setDescription(juce::translate(prefix() + caption.getText()));
    // The size is unchanged, but LoopButton computes its icon box from the drawable and the loop
    // state, both of which may just have changed.
    resized();
    repaint();
}

template <typename T>
void PadsSoundPage::PadValueButton<T>::resized()
{
    const int w = getWidth(), h = getHeight();
    // The caption takes a strip at the bottom as high as its font, or the whole button if that is
    // lower. The icon gets the rest, inset by margin() times the shorter side.
    const int c = juce::jmin(h, (int) std::ceil(caption.getFont().getHeight()));
    caption.setBounds(0, h - c, w, c);
    const int a = h - c;
    const int m = (int) std::floor(juce::jmin(a, w) * margin());
    iconBox = { m, m, juce::jmax(0, w - 2 * m), juce::jmax(0, a - 2 * m) };
}

template <typename T>
void PadsSoundPage::PadValueButton<T>::paintButton(juce::Graphics& g, bool, bool)
{
    if (icon != nullptr)
        icon->drawWithin(g, iconBox.toFloat(), juce::RectanglePlacement::centred, isEnabled() ? 1.0f : 0.4f);
}

// The template's bodies live in this file, so the two types in use are instantiated here: PlayMode
// for the hold button, bool for loop and replay.
template class PadsSoundPage::PadValueButton<PlayMode>;
template class PadsSoundPage::PadValueButton<bool>;

PadsSoundPage::HoldButton::HoldButton(SvSyncTypes::SoundPads& pads, Property_Base<int>& selected)
    : PadValueButton(pads, selected, "pad-hold.svg")
{
    onClick = [this] {
        if (pad == nullptr)
            return;
        const int m = (int) pad->padPlayMode.get();
        // Steps through the three modes by number, 0 to 1 to 2 and back to 0. A value outside that
        // range also goes to 0.
        const auto next = (PlayMode) (m >= 0 && m < 2 ? m + 1 : 0);
        pad->padPlayMode.setAsync(next);
        // The page enables the replay button only in Toggle mode, so replay is switched on when
        // the mode becomes another one; the user could not do it there.
        if (next != PlayMode::Toggle && ! pad->padReplay.get())
            pad->padReplay.setAsync(true);
    };
    SetPad(selectedPad.get());
}

// The listener comes off here because the base destructor can no longer call this class's
// property().
PadsSoundPage::HoldButton::~HoldButton()
{
    if (pad != nullptr)
        pad->padPlayMode.removeListener(this);
}

SyncPropertyBase<PlayMode>& PadsSoundPage::HoldButton::property(SvSyncTypes::Pad& p)
{
    return p.padPlayMode;
}

// Fills the three outputs only for a known mode. The text is a key that valueChanged translates.
// With recolour set, the artwork is loaded in palette colours instead of its own.
bool PadsSoundPage::HoldButton::look(const PlayMode& v, const char*& artwork, bool& recolour, const char*& text)
{
    switch (v)
    {
        case PlayMode::Toggle: artwork = "pad-toggle.svg", recolour = true, text = "Toggle"; return true;
        case PlayMode::Hold: artwork = "pad-hold.svg", recolour = false, text = "Hold"; return true;
        case PlayMode::OneShot: artwork = "pad-oneshot.svg", recolour = true, text = "One Shot"; return true;
        default: return false;
    }
}

PadsSoundPage::LoopButton::LoopButton(SvSyncTypes::SoundPads& pads, Property_Base<int>& selected)
    : PadValueButton(pads, selected, "pad-loop.svg")
{
    // Writes the opposite of the property's present value; the look changes when the property
    // notifies the button.
    onClick = [this] {
        if (pad != nullptr)
            pad->padLoop.setAsync(! pad->padLoop.get());
    };
    SetPad(selectedPad.get());
}

PadsSoundPage::LoopButton::~LoopButton()
{
    if (pad != nullptr)
        pad->padLoop.removeListener(this);
}

SyncPropertyBase<bool>& PadsSoundPage::LoopButton::property(SvSyncTypes::Pad& p)
{
    return p.padLoop;
}

bool PadsSoundPage::LoopButton::look(const bool& v, const char*& artwork, bool& recolour, const char*& text)
{
    artwork = v ? "pad-loop.svg" : "pad-loop-off.svg";
    // Only the off state is recoloured; the on state keeps the artwork's own colours.
    recolour = ! v;
    text = v ? "Loop" : "Loop Off";
    return true;
}

// Replaces the base layout so that the vertical inset follows the drawable's proportions. At width
// 87 mx is 13; a drawable twice as wide as high gives r 2 and my 6.
void PadsSoundPage::LoopButton::resized()
{
    const int w = getWidth(), h = getHeight();
    const int c = juce::jmin(h, (int) std::ceil(caption.getFont().getHeight()));
    caption.setBounds(0, h - c, w, c);
    const int a = h - c;
    const int mx = (int) (w * 0.15);
    double r = 1.0;
    if (icon != nullptr)
    {
        const auto b = icon->getDrawableBounds();
        // Keeps a drawable without height from dividing by zero; r then stays 1 and both insets
        // are equal.
        if (b.getHeight() > 0.0f)
            r = b.getWidth() / b.getHeight();
    }
    const int my = (int) (mx / r);
    iconBox = { mx, my, juce::jmax(0, w - 2 * mx), juce::jmax(0, a - 2 * my) };
    // The on state moves the box 6 right and down and makes it 6 larger each way: x 13 and width
    // 61 become 19 and 67, so the right edge goes from 74 to 86. valueChanged calls resized for
    // this reason.
    if (pad != nullptr && pad->padLoop.get())
        iconBox = { iconBox.getX() + 6, iconBox.getY() + 6, iconBox.getWidth() + 6, iconBox.getHeight() + 6 };
}

PadsSoundPage::ReplayButton::ReplayButton(SvSyncTypes::SoundPads& pads, Property_Base<int>& selected)
    : PadValueButton(pads, selected, "pad-replay.svg")
{
    // Reachable only in Toggle mode, as UpdateButtons disables the button otherwise. HoldButton
    // also writes this property when it leaves that mode.
    onClick = [this] {
        if (pad != nullptr)
            pad->padReplay.setAsync(! pad->padReplay.get());
    };
    SetPad(selectedPad.get());
}

PadsSoundPage::ReplayButton::~ReplayButton()
{
    if (pad != nullptr)
        pad->padReplay.removeListener(this);
}

SyncPropertyBase<bool>& PadsSoundPage::ReplayButton::property(SvSyncTypes::Pad& p)
{
    return p.padReplay;
}

bool PadsSoundPage::ReplayButton::look(const bool& v, const char*& artwork, bool& recolour, const char*& text)
{
    artwork = v ? "pad-replay.svg" : "pad-continue.svg";
    recolour = ! v;
    text = v ? "Replay" : "Continue";
    return true;
}

// ---- the page

PadsSoundPage::PadsSoundPage(SvSyncTypes::SoundPads& pads, Property_Base<int>& selected, juce::AudioFormatManager& f,
                             Session& s, Property_Base<BaseSessionInfo::UID>& device, PadAssigner& a,
                             sigslot::signal_st<std::function<void()>>& replace, Property_Base<bool>& dropsEnabled,
                             Property_Base<int>& importIndex)
    : lastExportFolder(documentsFolder().getFullPathName()), soundPads(pads), selectedPad(selected), formats(f), deviceSession(s), currentDevice(device), assigner(a),
      replaceRequested(replace), padViewsFlag(dropsEnabled), importingPad(importIndex)
{
    // The chooser is given alive along with the page, the same flag the destructor sets to false.
    chooseFile = PadFileChooser::system(alive, this);
    chooseFileButton = std::make_unique<ChooseFileButton>();
    exportButton = std::make_unique<ExportButton>();
    holdButton = std::make_unique<HoldButton>(soundPads, selectedPad);
    loopButton = std::make_unique<LoopButton>(soundPads, selectedPad);
    replayButton = std::make_unique<ReplayButton>(soundPads, selectedPad);
    dropArtwork = padArtwork("pad-drop.svg");

    setOpaque(false);
    chooseFileButton->addListener(this);
    chooseFileButton->setDescription(juce::translate("Choose file"));
    exportButton->addListener(this);
    exportButton->setDescription(juce::translate("Export sound"));
    for (juce::Component* c : { (juce::Component*) chooseFileButton.get(), (juce::Component*) exportButton.get(),
                                (juce::Component*) holdButton.get(), (juce::Component*) loopButton.get(),
                                (juce::Component*) replayButton.get() })
        addAndMakeVisible(c);

    dropLabel.setFont(soundPageFont(14.0f));
    dropLabel.setOpaque(false);
    dropLabel.setColour(juce::Label::textColourId, paletteColour(64));
    dropLabel.setText(juce::translate("Drag & Drop"), juce::dontSendNotification);
    dropLabel.setJustificationType(juce::Justification::centred);
    // The label lies on the drop area, so the pointer is let through to the page.
    dropLabel.setInterceptsMouseClicks(false, false);
    dropLabel.setDescription(juce::translate("Drag and Drop an audio file to the Sound Pad Page or directly to a Sound Pad."));
    addAndMakeVisible(dropLabel);

    padConnection = selectedPad.changed.connect([this](int i) { SetPad(i); });
    draggingConnection = dragging.changed.connect([this](bool d) { OnDraggingChanged(d); });
    // The connections report later changes only, so the present selection is applied by hand, as
    // is the drag state below.
    SetPad(selectedPad.get());
    showChildren(! dragging.get());
    resized();
    repaint();
}

PadsSoundPage::~PadsSoundPage()
{
    *alive = false;
    // The pad is shared and may live on, so it must not keep a pointer to this page.
    if (pad != nullptr)
    {
        pad->padPlayMode.removeListener(this);
        pad->padFilePath.removeListener(this);
    }
    padConnection.disconnect();
    draggingConnection.disconnect();
}

// Moves both listeners from the old pad to the new one. A null pad is allowed: UpdateButtons then
// disables everything but Choose File.
void PadsSoundPage::SetPad(int index)
{
    if (pad != nullptr)
    {
        pad->padPlayMode.removeListener(this);
        pad->padFilePath.removeListener(this);
    }
    pad = soundPads.get(index);
    if (pad != nullptr)
    {
        pad->padPlayMode.addListener(this);
        pad->padFilePath.addListener(this);
    }
    UpdateButtons();
}

void PadsSoundPage::UpdateButtons()
{
    // Export and hold need a sound, loop also needs a mode other than OneShot, and replay needs
    // Toggle. A pad with a sound in Hold mode thus has all but replay. Without a pad hasSound is
    // false, so the fallback mode has no effect. Choose File is left enabled, as it is how an
    // empty pad gets its sound.
    const bool hasSound = pad != nullptr && pad->padFilePath.get().isNotEmpty();
    const auto mode = pad != nullptr ? pad->padPlayMode.get() : PlayMode::Hold;
    exportButton->setEnabled(hasSound);
    holdButton->setEnabled(hasSound);
    loopButton->setEnabled(hasSound && mode != PlayMode::OneShot);
    replayButton->setEnabled(hasSound && mode == PlayMode::Toggle);
}

void PadsSoundPage::valueChanged(SyncPropertyBase<PlayMode>&)
{
    UpdateButtons();
}

void PadsSoundPage::valueChanged(SyncPropertyBase<juce::String>&)
{
    UpdateButtons();
}

void PadsSoundPage::showChildren(bool show)
{
    for (juce::Component* c : { (juce::Component*) chooseFileButton.get(), (juce::Component*) exportButton.get(),
                                (juce::Component*) holdButton.get(), (juce::Component*) loopButton.get(),
                                (juce::Component*) replayButton.get(), (juce::Component*) &dropLabel })
        c->setVisible(show);
}

void PadsSoundPage::OnDraggingChanged(bool d)
{
    showChildren(! d);
    // iconBox serves both views, so it must be computed again for the one now showing.
    resized();
    repaint();
}

void PadsSoundPage::resized()
{
    const int w = getWidth(), h = getHeight();
    if (dragging.get())
    {
        // In the drop view the artwork sits above the middle and the file name below it. The child
        // components are hidden, so their bounds are left alone until the drag ends and resized
        // runs again.
        iconBox = { w / 2 - 30, h / 2 - 111, 60, 74 };
        const int h19 = (int) soundPageFont(19.0f).getHeight();
        nameBox = { 0, h / 2 + h19 - h19 / 2, w, h19 };
        return;
    }
    // The box is 499 wide, or 500 when the page's width is even, since the odd pixel goes into it:
    // width 640 gives x 70 and 640 - 140 = 500.
    const int x = (w - 499) / 2;
    const int y = juce::jmin(h, 132);
    dropBox = { x, y, w - 2 * x, juce::jmax(0, juce::jmin(h - 132, 128)) };
    // The box has three columns: choose, drop, export. The last takes the rounding remainder, so
    // 500 gives 166, 166 and 168.
    const int t = dropBox.getWidth() / 3;
    chooseFileButton->setBounds(dropBox.getX(), dropBox.getY(), t, dropBox.getHeight());
    exportButton->setBounds(dropBox.getX() + 2 * t, dropBox.getY(), dropBox.getWidth() - 2 * t, dropBox.getHeight());
    // Follows the rule in FileButton::resized so that the drop icon matches its neighbour: in a
    // column of 166, 129 is odd and the icon is 38 wide.
    const int iw = (t - 37) % 2 != 0 ? 38 : 37;
    iconBox = { dropBox.getX() + t + (t - 37) / 2, dropBox.getY() + juce::jmin(dropBox.getHeight(), 34), iw,
                juce::jmax(0, juce::jmin(dropBox.getHeight() - 34, 30)) };
    // 81 is the 34 + 30 + 17 of FileButton::resized, which puts this label level with the captions
    // of the file buttons. Change them together.
    const int labelY = dropBox.getY() + juce::jmin(dropBox.getHeight(), 81);
    dropLabel.setBounds(dropBox.getX() + t, labelY, t,
                        juce::jmax(0, juce::jmin(dropBox.getBottom() - labelY, (int) dropLabel.getFont().getHeight())));

    const int rowY = juce::jmin(h, dropBox.getBottom() + 39);
    const int rowH = juce::jmax(0, juce::jmin(h - rowY, 75));
    // Leaves 174 on each side and shares what the three 87 wide buttons do not use between two
    // gaps. Width 640 gives r 292 and g 15, so the buttons start at 174, 276 and 378.
    const int r = w - 348;
    const int g = (r - 261) / 2;
    holdButton->setBounds(174, rowY, 87, rowH);
    loopButton->setBounds(174 + 87 + g, rowY, 87, rowH);
    replayButton->setBounds(174 + 174 + 2 * g, rowY, 87, rowH);
}

void PadsSoundPage::paint(juce::Graphics& g)
{
    // During a drag the whole page is the drop area, so the gradient spans the page instead of the
    // box.
    const auto box = dragging.get() ? getLocalBounds() : dropBox;
    g.setGradientFill(juce::ColourGradient(paletteColour(132).withAlpha((juce::uint8) 0x4C), 0, (float) box.getY(),
                                           paletteColour(133).withAlpha((juce::uint8) 0x4C), 0, (float) box.getBottom(),
                                           false));
    g.fillRoundedRectangle(box.toFloat(), 4.0f);
    // Painted by the page and not a child component, so showChildren does not hide it and it
    // appears in both views.
    if (dropArtwork != nullptr)
        dropArtwork->drawWithin(g, iconBox.toFloat(), juce::RectanglePlacement::centred, 1.0f);
    if (dragging.get())
    {
        g.setFont(soundPageFont(14.0f));
        g.setColour(paletteColour(64));
        g.drawText(draggedFileName, nameBox, juce::Justification::centred, true);
    }
}

bool PadsSoundPage::isInterestedInFileDrag(const juce::StringArray& files)
{
    // Refuses drags while the assigner is busy, so that no drop can start a second import.
    return assigner.getState() == PadAssigner::Idle
           && acceptsPadSound(files, padViewsFlag.get(), deviceSession, currentDevice.get(), formats);
}

void PadsSoundPage::fileDragEnter(const juce::StringArray& files, int, int)
{
    // The name must be set first, because setting dragging repaints the page and paint draws the
    // name.
    draggedFileName = draggedName(files);
    dragging.set(true);
}

void PadsSoundPage::fileDragExit(const juce::StringArray&)
{
    draggedFileName = {};
    dragging.set(false);
}

void PadsSoundPage::filesDropped(const juce::StringArray& files, int, int)
{
    // Ends the drag view before anything else, so it closes also when the list is empty or the
    // replacement is turned down.
    dragging.set(false);
    if (files.isEmpty())
        return;
    // Only the first file is used, since a pad holds one sound.
    const auto path = files[0];
    if (auto target = soundPads.get(selectedPad.get()); target != nullptr && target->padFilePath.get().isNotEmpty())
    {
        // Nothing is imported at this point. The import is wrapped in a function that holds its
        // own copy of the path, and it happens only if a receiver of the signal runs it.
        replaceRequested([this, path] {
            importingPad.set(selectedPad.get());
            assigner.importPadSound(currentDevice.get(), selectedPad.get(), path);
        });
        return;
    }
    // Set before the import starts, so that the index is in place by the time the assigner begins.
    importingPad.set(selectedPad.get());
    assigner.importPadSound(currentDevice.get(), selectedPad.get(), path);
}

void PadsSoundPage::buttonClicked(juce::Button* b)
{
    if (b == exportButton.get())
        ChooseAndExport();
    else if (b == chooseFileButton.get())
        ChooseAndImport();
}

void PadsSoundPage::ChooseAndImport()
{
    // Off while the chooser is open. isInterestedInFileDrag passes this flag on when judging a
    // drag, and the chooser's answer turns it on again, also when no file was picked.
    padViewsFlag.set(false);
    // The callback holds only a weak pointer, which expires with the page. Locking it first tells
    // the callback whether this may still be used.
    std::weak_ptr<bool> self = alive;
    chooseFile(juce::translate("Please select a file to import"), documentsFolder(), formats.getWildcardForAllFormats(),
               false, [this, self](const juce::File& file) {
                   if (self.lock() == nullptr)
                       return;
                   // Whatever is there and is no folder goes to the assigner, which looks at it
                   // off this thread and says why when it refuses it (no storage, no sound).
                   if (file != juce::File() && assigner.getState() == PadAssigner::Idle && isChosenSound(file))
                   {
                       // The checks above are made when the answer arrives, not when the button
                       // was pressed, as the assigner may have started work in the meantime. The
                       // pad and device are also those current now.
                       importingPad.set(selectedPad.get());
                       assigner.importPadSound(currentDevice.get(), selectedPad.get(), file.getFullPathName());
                   }
                   padViewsFlag.set(true);
               });
}

juce::File PadsSoundPage::exportTarget(const juce::File& folder, const juce::String& padName,
                                       const juce::String& extension, int padIndex)
{
    // Separators and the characters file systems refuse go, and so do control characters.
    juce::String clean;
    // Copies the name without control characters; 0x7f is the one that lies above the space
    // character and so needs its own test.
    for (auto c : juce::File::createLegalFileName(padName))
        if (c >= 0x20 && c != 0x7f)
            clean += juce::String::charToString(c);
    auto name = clean.trim();
    // Nor may the name be "." or "..", or hide the file.
    while (name.startsWith("."))
        name = name.substring(1);
    // A name such as "..." is empty by now, and the pad's number counted from one takes its place:
    // index 2 gives "Pad 3".
    if (name.isEmpty())
        name = "Pad " + juce::String(padIndex + 1);
    auto target = folder.getChildFile(name + extension);
    // Goes on until a name is free, so an existing file is not chosen as the target. "Kick"
    // becomes "Kick1" and then "Kick2", "Take-3" becomes "Take-4", and "Pad 09" becomes "Pad 10".
    while (target.exists())
    {
        const auto [n, digits] = trailingNumber(name);
        juce::int64 k = 1;
        // Zero stands for no number as well as for a real 0, so nothing is dropped in that case
        // and "Take 0" becomes "Take 01".
        if (n != 0)
        {
            name = name.dropLastCharacters(digits);
            // The sign is ignored, since the "-" stays in the name as a separator and only the
            // digits are replaced.
            k = std::abs(n) + 1;
        }
        name += juce::String(k);
        target = folder.getChildFile(name + extension);
    }
    // Last check that the file lies directly in the chosen folder; otherwise an empty File is
    // returned.
    return target.getParentDirectory() == folder ? target : juce::File();
}

void PadsSoundPage::ChooseAndExport()
{
    padViewsFlag.set(false);
    // The last folder while it is still one, else the documents folder: the chooser's one look
    // decides, so that a file system that does not answer holds this thread no longer than one
    // patience, and is not started in.
    ChooserStart start;
    if (lastExportFolder.isNotEmpty() && juce::File::isAbsolutePath(lastExportFolder))
        start.orElse(juce::File(lastExportFolder), ChooserStart::Want::folder);
    // Without an earlier usable choice this is the only start; otherwise it is the fallback.
    start.orElse(documentsFolder());
    std::weak_ptr<bool> self = alive;
    chooseFile(juce::translate("EXPORT_DIRECTORY_CHOOSER"), start, "*", true, [this, self](const juce::File& folder) {
        if (self.lock() == nullptr)
            return;
        if (folder != juce::File())
        {
            // Looked at when the next export starts.
            lastExportFolder = folder.getFullPathName();
            // Index and device are read once here, so that the pad looked up, the name and the
            // export all refer to the same selection.
            const int index = selectedPad.get();
            const auto device = currentDevice.get();
            auto target = soundPads.get(index);
            // The sound keeps the extension of its name on the console. The assigner looks for it
            // on the pad storage, off this thread; one it cannot reach (a link there) still goes
            // to it, so that the export says why it did not happen. The chosen folder, and the
            // names taken in it, are looked at there too: a folder that is not one, or that does
            // not answer, fails the export or holds only the assigner.
            const auto onConsole = target != nullptr ? target->padFilePath.get().fromLastOccurrenceOf("/", false, false)
                                                     : juce::String();
            // The extension includes its dot: "kick.v2.wav" gives ".wav". The test for a dot is
            // needed because fromLastOccurrenceOf returns the whole string when it finds none,
            // which would turn "kick" into an extension.
            const auto extension = onConsole.containsChar('.') ? onConsole.fromLastOccurrenceOf(".", true, false)
                                                               : juce::String();
            // The function captures copies of the folder, name, extension and index and nothing of
            // the page, so it can run on the assigner's thread, even after the page is gone.
            if (assigner.getState() == PadAssigner::Idle && target != nullptr && onConsole.isNotEmpty())
                assigner.exportPadSound(device, index, [folder, name = target->padName.get(), extension, index] {
                    return folder.isDirectory() ? exportTarget(folder, name, extension, index) : juce::File();
                });
        }
        // Reached also when no folder was picked or nothing was exported, so the flag does not
        // stay off.
        padViewsFlag.set(true);
    });
}
