/*
 * Shows a device's gain presets in a call-out, with a button below them for adding one. Rebuild
 * sizes the popover for the presets in use and puts it into a new call-out box; a click on a row
 * writes that row's index to the device as the active preset. A row's small button and the add
 * button open the shared editor window and dismiss the call-out, and the window's `closed` signal
 * calls Rebuild again at the last place. Rows and counts are read from the session through
 * `target` when needed, so they follow the device it names at that moment.
 */
#include "ui/wireless/LumoGainPresetsPopover.h"

#include "session/TessivSession.h"
#include "ui/console/config/FillComponent.h"
#include "ui/kit/Artwork.h"
#include "ui/kit/CallOut.h"
#include "ui/kit/Fonts.h"
#include "core/DeviceText.h"
#include "ui/kit/Palette.h"
#include "ui/wireless/WirelessGainButtons.h"

#include <algorithm>
#include <cmath>

namespace {

juce::Font presetRowFont(int weight, float height)
{
    return makeAppFont(weight, 1.0f).withPointHeight(height);
}

// The width `l` needs to draw `text` on one line: the text's and the label's border.
int labelTextWidth(const juce::Label& l, const juce::String& text)
{
    return (int) std::ceil(l.getFont().getStringWidthFloat(text)) + l.getBorderSize().getLeftAndRight();
}

} // namespace

// ---- Row ---------------------------------------------------------------------------------------

LumoGainPresetListEntry::LumoGainPresetListEntry(SessionInfo& r, int index, LumoGainPresetsWindow* w)
    : record(&r), row(index), window(w)
{
    const auto presets = record->gainPresets.get();
    // An index outside the preset array yields an empty preset instead of a read past its end.
    const auto entry = row >= 0 && row < WirelessGainPresets::presetCount ? presets[(size_t) row]
                                                                          : WirelessGainPresets::GainPreset {};
    nameLabel.setFont(presetRowFont(1, 14.0f));
    nameLabel.setText(oneLineText(entry.name), juce::dontSendNotification);
    descriptionLabel.setFont(presetRowFont(0, 12.0f));
    descriptionLabel.setText(oneLineText(entry.description), juce::dontSendNotification);
    levelLabel.setFont(presetRowFont(1, 14.0f));
    levelLabel.setText(gainStepText(entry.gain), juce::dontSendNotification);
    levelLabel.setJustificationType(juce::Justification::right);
    unitLabel.setFont(presetRowFont(1, 8.0f));
    unitLabel.setText("dB", juce::dontSendNotification);
    for (auto* l : { &nameLabel, &descriptionLabel, &levelLabel, &unitLabel })
    {
        // The labels let clicks through, or a click on the text would stop at the label and not
        // select the row.
        l->setInterceptsMouseClicks(false, false);
        addAndMakeVisible(*l);
    }
    ApplyButtonColours();
    moreButton.setDescription(juce::translate("Edit") + " " + oneLineText(entry.name));
    moreButton.addListener(this);
    addAndMakeVisible(moreButton);
    // A click beside the button reaches the list, which makes the row's preset active.
    setInterceptsMouseClicks(false, true);
    lookAndFeelChanged();
}

LumoGainPresetListEntry::~LumoGainPresetListEntry() = default;

bool LumoGainPresetListEntry::IsActive() const
{
    // Asked afresh at each use and not stored, so a repaint is enough to move the mark from one
    // row to another.
    return (int) record->outputPresetGain.get() == row;
}

void LumoGainPresetListEntry::ApplyButtonColours()
{
    const auto colour = paletteColour(IsActive() ? 12 : 11);
    moreButton.setColour(juce::TextButton::buttonColourId, colour);
    moreButton.setColour(juce::TextButton::buttonOnColourId, colour);
    moreButton.setColour(juce::TextButton::textColourOffId, paletteColour(64));
    moreButton.setColour(juce::TextButton::textColourOnId, paletteColour(64));
}

void LumoGainPresetListEntry::lookAndFeelChanged()
{
    nameLabel.setColour(juce::Label::textColourId, paletteColour(64));
    descriptionLabel.setColour(juce::Label::textColourId, paletteColour(64));
    levelLabel.setColour(juce::Label::textColourId, paletteColour(24));
    unitLabel.setColour(juce::Label::textColourId, paletteColour(24));
}

void LumoGainPresetListEntry::paint(juce::Graphics& g)
{
    g.fillAll(paletteColour(IsActive() ? 12 : 11));
    g.setColour(paletteColour(22));
    // The line is centred on the bottom edge, so only its upper half falls inside the row.
    g.drawLine(0.0f, (float) getHeight(), (float) getWidth(), (float) getHeight(), 1.0f);
    // The active preset may have changed since the last paint, and the button's background has to
    // match the row's. JUCE repaints a component only when setColour brings a new value, so this
    // does not cause endless repainting.
    ApplyButtonColours();
}

void LumoGainPresetListEntry::resized()
{
    auto fontHeight = [](const juce::Label& l) { return (int) std::ceil(l.getFont().getHeight()); };
    nameLabel.setBounds(10, 8, labelTextWidth(nameLabel, nameLabel.getText()), fontHeight(nameLabel));
    descriptionLabel.setBounds(10, 30, getWidth() - 20, fontHeight(descriptionLabel));
    // The level's text takes the room of the widest, from x = 195, and ends where it did.
    levelLabel.setBounds(195 - levelLabel.getBorderSize().getLeft(), 15, labelTextWidth(levelLabel, "-30"), fontHeight(levelLabel));
    unitLabel.setBounds(217, 20, labelTextWidth(unitLabel, unitLabel.getText()), fontHeight(unitLabel));
    moreButton.setBounds(70, 8, 15, 15);
    // Its three dots at a point height that sets them within the button: at the look's size for
    // a button this high (55 % of it) they are twice its width, and showed as "●…".
    const float dots = presetRowFont(0, 10.0f).getStringWidthFloat(moreButton.getButtonText());
    // No text measures 0 and would divide by zero. Otherwise the smaller size wins: for the button
    // of 15 x 15, dots 20 wide at 10 points give min(8.25, 10 * 14 / 20) = 7.
    if (dots > 0.0f)
        moreButton.getProperties().set(fontSizeKey,
                                       std::min(0.55 * moreButton.getHeight(), 10.0 * (moreButton.getWidth() - 1) / dots));
}

namespace {

// The call-out box `c` sits in leaves once the editor is up: left open behind the editor, it took
// the user's first click in the editor to close itself. (The editor's end opens it again.)
void dismissCallOutOf(juce::Component& c)
{
    if (auto* box = c.findParentComponentOfClass<juce::CallOutBox>())
        box->exitModalState(0);
}

} // namespace

void LumoGainPresetListEntry::buttonClicked(juce::Button* b)
{
    if (b == &moreButton && window != nullptr)
    {
        window->ShowEditPreset(this, row);
        dismissCallOutOf(*this);
    }
}

// ---- List --------------------------------------------------------------------------------------

LumoGainPresetList::LumoGainPresetList(TessivSession& s, Property_Base<BaseSessionInfo::UID>& t,
                                       LumoGainPresetsWindow* w)
    : session(s), target(t), window(w)
{
    addAndMakeVisible(listBox);
    // Read by screen readers by the caption of the button that opens it.
    listBox.setTitle(juce::translate("PRESET"));
    listBox.setRowHeight(LumoGainPresetsPopover::rowHeight);
    listBox.getViewport()->setSingleStepSizes(20, LumoGainPresetsPopover::rowHeight);
    listBox.updateContent();
    listBox.setModel(this);
    lookAndFeelChanged();
}

LumoGainPresetList::~LumoGainPresetList()
{
    listBox.setModel(nullptr);
}

int LumoGainPresetList::getNumRows()
{
    // The list box keeps the count from its last updateContent(), so a change in the presets or
    // the target shows only after that call.
    return gainPresetsInUse(session.FindDevice(target.get()).info.gainPresets.get());
}

juce::Component* LumoGainPresetList::refreshComponentForRow(int row, bool, juce::Component* existing)
{
    // JUCE hands over `existing`, which must be returned or deleted. Building a new row each time
    // keeps old text, or the record of an earlier device, from staying on screen; deleting null is
    // harmless.
    delete existing;
    if (row >= getNumRows())
        return nullptr;
    return new LumoGainPresetListEntry(session.FindDevice(target.get()).info, row, window);
}

void LumoGainPresetList::listBoxItemClicked(int row, const juce::MouseEvent&)
{
    // Rows stand in preset order from 0, so the row number is the preset's index: a click on the
    // third row stores 2, the value IsActive() compares with. The repaint then redraws the old and
    // the new active row.
    session.FindDevice(target.get()).info.outputPresetGain.set(WirelessDevice::OutputPresetGain(row));
    listBox.repaint();
}

void LumoGainPresetList::resized()
{
    listBox.setBounds(getLocalBounds());
}

void LumoGainPresetList::lookAndFeelChanged()
{
    listBox.setColour(juce::ListBox::backgroundColourId, paletteColour(29));
    listBox.updateContent();
}

// ---- Popover -----------------------------------------------------------------------------------

LumoGainPresetsPopover::LumoGainPresetsPopover(TessivSession& s, Property_Base<BaseSessionInfo::UID>& t)
    : session(s), target(t), window(std::make_unique<LumoGainPresetsWindow>(s, t)), list(s, t, window.get()),
      separator(std::make_unique<FillComponent>(paletteColour(4), 0, 3.0f))
{
    addAndMakeVisible(*separator);
    addAndMakeVisible(list);
    addButton.addListener(this);
    addButton.setEdgeIndent(16);
    addButton.setDescription(juce::translate("Add Preset"));
    addAndMakeVisible(addButton);
    // Closing the editor brings the popover back. Close() itself asks the window to close, and
    // `busy` keeps a signal sent during that request from starting another Rebuild.
    closedConnection = window->closed.connect([this] {
        if (! busy)
            Rebuild(lastArea);
    });
    lookAndFeelChanged();
}

LumoGainPresetsPopover::~LumoGainPresetsPopover()
{
    // Disconnected before the members go, so that the window closing during destruction cannot
    // rebuild a popover that is half gone.
    closedConnection.disconnect();
}

int LumoGainPresetsPopover::PresetsInUse() const
{
    return gainPresetsInUse(session.FindDevice(target.get()).info.gainPresets.get());
}

void LumoGainPresetsPopover::lookAndFeelChanged()
{
    separator->colour.set(paletteColour(4));
    auto plus = createArtworkDrawable("plus.svg");
    if (plus != nullptr)
    {
        const auto grey = paletteColour(4);
        // The pressed shade divides each channel by 1.1 and drops the fraction, so 200 becomes
        // 181; the disabled one is the same grey at about half opacity.
        const auto down = juce::Colour((juce::uint8) (grey.getRed() / 1.1), (juce::uint8) (grey.getGreen() / 1.1),
                                       (juce::uint8) (grey.getBlue() / 1.1));
        auto coloured = [&](juce::Colour c) {
            auto d = plus->createCopy();
            d->replaceColour(juce::Colours::black, c);
            return d;
        };
        auto normal = coloured(grey), pressed = coloured(down), disabled = coloured(grey.withAlpha((juce::uint8) 0x80));
        // JUCE's button copies the drawables, so these local ones may go at the end of the block.
        // The second four are for the toggled-on state and repeat the first.
        addButton.setImages(normal.get(), normal.get(), pressed.get(), disabled.get(), normal.get(), normal.get(),
                            pressed.get(), disabled.get());
    }
    list.sendLookAndFeelChange();
    // The window is not added as a child here, so it is told of the change directly.
    window->sendLookAndFeelChange();
}

void LumoGainPresetsPopover::resized()
{
    const int w = getWidth(), h = getHeight();
    list.setBounds(0, 0, w, PresetsInUse() * rowHeight);
    // From the bottom up: the button takes 52 pixels, the separator 1. At a height of 200 they
    // start at 148 and 147; at 52 or less the button fills everything and the separator's height
    // is 0.
    const int b = std::min(h, 52);
    addButton.setBounds(0, h - b, w, b);
    const int s = std::min(h - b, 1);
    separator->setBounds(0, h - b - s, w, s);
}

void LumoGainPresetsPopover::buttonClicked(juce::Button* b)
{
    if (b == &addButton)
    {
        window->ShowNewPreset(this);
        dismissCallOutOf(*this);
    }
}

void LumoGainPresetsPopover::Rebuild(juce::Rectangle<int> area)
{
    // The popover must leave its old call-out before it is resized and moved into a new one.
    Close();
    lookAndFeelChanged();
    auto content = std::make_unique<juce::Component>();
    const int n = PresetsInUse();
    // One row height is added for the button: three presets give four, and from nine presets on it
    // stays at ten. When every preset is in use the button is hidden, as there is nothing left to
    // add.
    const int height = (std::min(n, 9) + 1) * rowHeight;
    setSize(width, height);
    content->setSize(width, height);
    addButton.setVisible(n != WirelessGainPresets::presetCount);
    list.listBox.updateContent();
    // setSize() calls resized() only when the size really changes, but the list's height depends
    // on the preset count, so the layout is run in every case.
    resized();
    setVisible(true);
    // The call-out owns `content`, but a JUCE component does not delete its children, so the
    // popover outlives the box and can be shown again.
    content->addAndMakeVisible(this);
    auto& box = launchCallOut(std::move(content), area);
    box.setArrowSize(0.0f);
    lastArea = area;
}

void LumoGainPresetsPopover::Close()
{
    // The earlier value is put back instead of false, so a nested call does not lift the guard of
    // the one around it.
    const bool wasBusy = busy;
    busy = true;
    window->closeRequest();
    busy = wasBusy;
    if (auto* box = findParentComponentOfClass<juce::CallOutBox>())
        box->exitModalState(0);
}
