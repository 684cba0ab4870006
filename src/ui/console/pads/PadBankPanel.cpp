/*
 * Shows one bank of pads in two columns, with controls for the selected pad above and the bank
 * switch below. A change of bank or of the pad list ends in Update, which rebuilds the pad buttons
 * and lays the panel out again. The model variants set presentationMode before the shared Update
 * reads it, and run the first OnBankChanged from their own constructors. Edits are written to the
 * console's properties, and the bank display follows when the property reports back. Layout runs
 * in a fixed order, because LayoutControls computes the areas that the later steps divide up.
 */
#include "ui/console/pads/PadBankPanel.h"

#include "core/DeviceText.h"
#include "ui/console/pads/PadArtwork.h"
#include "ui/kit/Fonts.h"
#include "ui/kit/Palette.h"

#include <cmath>

namespace {

juce::Font bankFont(float height)
{
    return makeAppFont(0, 1.0f).withPointHeight(height);
}

// The second picture is the same chevron at 40 percent opacity. If the artwork cannot be loaded,
// the button is left without pictures.
void setChevron(juce::DrawableButton& button, const char* artwork)
{
    auto off = padArtwork(artwork);
    if (off == nullptr)
        return;
    auto on = off->createCopy();
    on->setAlpha(0.4f);
    setButtonImagesRecoloured(button, off, on, juce::Colours::transparentBlack, juce::Colours::transparentBlack,
                              juce::Colours::transparentBlack);
}

} // namespace

PadBankPanel::EditPadButton::EditPadButton() : juce::Button({})
{
    caption.setFont(bankFont(12.0f));
    caption.setColour(juce::Label::textColourId, paletteColour(64));
    caption.setJustificationType(juce::Justification::centred);
    caption.setEditable(false, false, false);
    // Lets clicks on the caption through to the button beneath it.
    caption.setInterceptsMouseClicks(false, false);
    caption.setText("Clear", juce::dontSendNotification);
    addAndMakeVisible(caption);
    icon = padArtwork("pad-eraser.svg");
    setDescription(caption.getText());
}

PadBankPanel::EditPadButton::~EditPadButton() = default;

void PadBankPanel::EditPadButton::resized()
{
    const int w = getWidth(), h = getHeight();
    // The caption takes its font's height plus 2 at the bottom, and the 30 by 26 icon is centred
    // in what is left. With a caption 16 high in a button 46 high, the icon starts at 2.
    const int c = juce::jmin(h, (int) (caption.getFont().getHeight() + 2.0f));
    caption.setBounds(0, h - c, w, c);
    iconBox = { w / 2 - 15, (h - c) / 2 - 13, 30, 26 };
}

void PadBankPanel::EditPadButton::paintButton(juce::Graphics& g, bool, bool down)
{
    const float opacity = down || ! isEnabled() ? 0.4f : 1.0f;
    if (icon != nullptr)
        icon->drawWithin(g, iconBox.toFloat(), juce::RectanglePlacement::centred, opacity);
    // The cast selects the overload that takes alpha from 0 to 255, so 0.4 becomes 102. The
    // caption is a child and is painted after the button, so it shows the new colour in the same
    // pass.
    caption.setColour(juce::Label::textColourId, juce::Colours::white.withAlpha((juce::uint8) (opacity * 255.0f)));
}

PadBankPanel::PadBankPanel(SvSyncTypes::SoundPads& p, Property_Base<int>& selected, sigslot::signal_st<bool>& clear,
                           SyncProperty<int>& bank, Session& s, Property_Base<BaseSessionInfo::UID>& device,
                           juce::AudioFormatManager& f, sigslot::signal_st<std::pair<int, juce::String>>& dropped,
                           Property_Base<bool>& dropsEnabled, Property_Base<int>& importIndex,
                           SvSyncTypes::MiscSystem& sys, sigslot::signal_st<bool>& lockout, int count, int perBank,
                           int banks)
    : padCount(count), padsPerBank(perBank), bankCount(banks), system(sys), pads(p), selectedPad(selected),
      clearRequested(clear), selectedBank(bank), session(s), currentDevice(device), formats(f), soundDropped(dropped),
      fileDropEnabled(dropsEnabled), importPadIndex(importIndex)
{
    nameLabel.setFont(bankFont(18.0f));
    nameLabel.addListener(this);
    nameLabel.setJustificationType(juce::Justification::centred);
    addAndMakeVisible(nameLabel);

    sliderLook = std::make_unique<ColorsSliderLookAndFeel>();
    colourSlider.setSliderStyle(juce::Slider::LinearHorizontal);
    // Each of the twelve colours covers one unit of the track, and the whole part of the value is
    // the colour index.
    colourSlider.setRange(0.0, 12.0, 0.1);
    colourSlider.setTextBoxStyle(juce::Slider::NoTextBox, false, 0, 0);
    colourSlider.addListener(this);
    colourSlider.setLookAndFeel(sliderLook.get());
    colourSlider.setDescription(juce::translate("Pad color selector"));
    addAndMakeVisible(colourSlider);

    renameButton = std::make_unique<ColouredDrawableButton>(0);
    if (auto pencil = padArtwork("pad-pencil.svg"))
        renameButton->setImages(pencil.get());
    renameButton->setButtonStyle(juce::DrawableButton::ImageOnButtonBackground);
    renameButton->addListener(this);
    // Added hidden; it appears once a pad with a type is selected.
    addChildComponent(*renameButton);

    clearButton = std::make_unique<EditPadButton>();
    clearButton->addListener(this);
    addAndMakeVisible(*clearButton);

    bankDownButton = std::make_unique<ColouredDrawableButton>(0);
    setChevron(*bankDownButton, "bank-down.svg");
    bankDownButton->setButtonStyle(juce::DrawableButton::ImageOnButtonBackground);
    bankDownButton->addListener(this);
    bankDownButton->setDescription(juce::translate("Decrement sound bank"));
    addAndMakeVisible(*bankDownButton);

    bankUpButton = std::make_unique<ColouredDrawableButton>(0);
    setChevron(*bankUpButton, "bank-up.svg");
    bankUpButton->setButtonStyle(juce::DrawableButton::ImageOnButtonBackground);
    bankUpButton->addListener(this);
    bankUpButton->setDescription(juce::translate("Increment sound bank"));
    addAndMakeVisible(*bankUpButton);

    bankLabel.setFont(bankFont(18.0f));
    bankLabel.setJustificationType(juce::Justification::centred);
    bankLabel.setColour(juce::Label::textColourId, paletteColour(64));
    addAndMakeVisible(bankLabel);

    // The console's bank enters only when it is one of this console's banks, so every pad the
    // grid shows, and a click can make, is one of its pads.
    selectedBank.acceptOnly(0, juce::jmax(0, bankCount - 1));
    pads.addListener(this);
    selectedBank.addListener(this);

    selectionConnection = selectedPad.changed.connect([this](int i) { OnSelectedPadChanged(i); });
    // A lockout disables the whole panel, including the controls in it.
    lockoutConnection = lockout.connect([this](bool v) { setEnabled(! v); });
    nameConnection = padNameChanged.connect([this](const juce::String&) { UpdateNameLabel(); });
    colourConnection = padColourChanged.connect([this](int c) { OnPadColourChanged(c); });

    OnSelectedPadChanged(selectedPad.get());
    // The variant's Update and layout run from its own constructor (OnBankChanged).
}

PadBankPanel::~PadBankPanel()
{
    selectionConnection.disconnect();
    lockoutConnection.disconnect();
    // The slider must let go of sliderLook while that object still exists.
    colourSlider.setLookAndFeel(nullptr);
    pads.removeListener(this);
    selectedBank.removeListener(this);
    padButtons.clear();
}

void PadBankPanel::SetPresentationSelector(std::unique_ptr<PresentationSelector> selector)
{
    // The host adds it to the grid where the model shows it.
    presentationSelector = std::move(selector);
    resized();
}

// Destroys all pad buttons and makes new ones, so no pointer to a button may be kept across a
// call. The rename button is shown only for a pad whose type is not None; without a selected pad
// it is left as it was.
void PadBankPanel::Update()
{
    for (auto* c : { (juce::Component*) &nameLabel, (juce::Component*) &colourSlider, (juce::Component*) clearButton.get(),
                     (juce::Component*) bankDownButton.get(), (juce::Component*) bankUpButton.get(),
                     (juce::Component*) &bankLabel })
        c->setVisible(! presentationMode);
    if (presentationMode)
        renameButton->setVisible(false);
    else if (auto pad = pads.get(selectedPad.get()))
        renameButton->setVisible(pad->padType.get() != SvSyncTypes::Pad::PadTypeIds::None);

    for (auto& b : padButtons)
        removeChildComponent(b.get());
    padButtons.clear();

    const int b = selectedBank.get();
    // The index counts through all banks: bank 2 with 8 pads per bank covers 16 to 23. A slot
    // without a pad still gets a button, made with a null pad.
    for (int i = b * padsPerBank; i < (b + 1) * padsPerBank; ++i)
    {
        auto button = std::make_unique<PadButton>(pads.get(i), selectedPad, padNameChanged, padColourChanged, session,
                                                  currentDevice, formats, soundDropped, fileDropEnabled,
                                                  importPadIndex, i, presentationMode);
        // In presentation mode the buttons get no click handler, so they do not report padClicked.
        if (! presentationMode)
            button->onClick = [this, i] { padClicked(i); };
        addAndMakeVisible(*button);
        padButtons.push_back(std::move(button));
    }
    // Must come after the buttons are made, since LayoutControls computes pad sizes only when
    // there are some.
    resized();
}

void PadBankPanel::resized()
{
    LayoutControls();
    LayoutPads();
}

// The variant that follows the presenter mode registers for this; the mode changes which controls
// are shown, so everything is rebuilt.
void PadBankPanel::valueChanged(SyncPropertyBase<bool>&)
{
    Update();
}

void PadBankPanel::valueChanged(SyncPropertyBase<int>&)
{
    OnBankChanged();
}

void PadBankPanel::arrayChanged(SyncArray::Indexed<SvSyncTypes::Pad>&)
{
    Update();
}

bool PadBankPanel::bankHasPads(int bank) const
{
    if (padsPerBank <= 0 || pads.size() == 0)
        return false;
    for (int i = bank * padsPerBank; i < bank * padsPerBank + padsPerBank; ++i)
        if (pads.get(i) != nullptr)
            return true;
    return false;
}

// Searches from the top down and answers 0 when no higher bank has pads, even if bank 0 is empty
// too.
int PadBankPanel::lastBankWithPads() const
{
    for (int k = bankCount - 1; k >= 1; --k)
        if (bankHasPads(k))
            return k;
    return 0;
}

// Goes one bank past the last one with pads, so an empty bank can be reached and filled, and then
// wraps to 0. With 8 banks and pads up to bank 2 the order is 0, 1, 2, 3, 0. If bank 7 has pads, 7
// wraps to 0. A current bank out of range also gives 0.
int PadBankPanel::bankAfterUp() const
{
    const int last = lastBankWithPads();
    const int b = selectedBank.get();
    if (b < 0 || b >= bankCount)
        return 0;
    return b <= last && b + 1 < bankCount ? b + 1 : 0;
}

// The reverse of bankAfterUp: with 8 banks and pads up to bank 2, 0 goes to 3, then 2, 1, 0. If
// the last bank has pads, 0 goes to that bank. From further out, where even the next lower bank
// lies beyond the first empty one, it jumps to 0: bank 6 goes to 0, while bank 4 goes to 3.
int PadBankPanel::bankAfterDown() const
{
    const int last = lastBankWithPads();
    const int b = selectedBank.get();
    if (b < 0 || b >= bankCount)
        return 0;
    if (b == 0)
        return last + 1 >= bankCount ? last : last + 1;
    return b - 1 > last + 1 ? 0 : b - 1;
}

// The bank buttons only write the property; label and grid change in OnBankChanged when it reports
// the new value. Clearing is only requested here, and whoever is connected to the signal carries
// it out.
void PadBankPanel::buttonClicked(juce::Button* b)
{
    if (b == bankDownButton.get())
        selectedBank.setAsync(bankAfterDown());
    else if (b == bankUpButton.get())
        selectedBank.setAsync(bankAfterUp());
    else if (b == renameButton.get())
        nameLabel.showEditor();
    else if (b == clearButton.get())
        clearRequested(true);
}

void PadBankPanel::sliderValueChanged(juce::Slider* s)
{
    if (s != &colourSlider)
        return;
    // The right end of the track is 12.0, which would give index 12, so it is limited to 11.
    const int colour = juce::jlimit(0, 11, (int) colourSlider.getValue());
    // A move made by FollowColour arrives here as well and must not be written to the pad. The
    // mark holds for one notification only: after it is cleared, a drag to 7.3 writes colour 7.
    const bool followed = followedColour == colour;
    followedColour.reset();
    if (! followed)
        if (auto pad = pads.get(selectedPad.get()))
            pad->padColourIndex.setAsync(colour);
    repaint();
}

void PadBankPanel::editorShown(juce::Label*, juce::TextEditor& editor)
{
    editor.setJustification(juce::Justification::centred);
    // A screen reader says what the editor edits.
    editor.setTitle(juce::translate("Pad name"));
}

// Reads the editor and not the label, because the label takes over the text only after this
// callback. Without a selected pad the text is dropped.
void PadBankPanel::editorHidden(juce::Label*, juce::TextEditor& editor)
{
    if (auto pad = pads.get(selectedPad.get()))
    {
        pad->padName.setAsync(editor.getText());
        resized();
    }
}

void PadBankPanel::OnBankChanged()
{
    // Banks count from 0 but are shown from 1.
    bankLabel.setText(juce::String(selectedBank.get() + 1), juce::dontSendNotification);
    bankLabel.setDescription(juce::translate("Current bank"));
    Update();
}

void PadBankPanel::OnSelectedPadChanged(int index)
{
    auto pad = pads.get(index);
    if (pad != nullptr)
    {
        UpdateNameLabel();
        nameLabel.setEditable(false, true, false);
        renameButton->setVisible(pad->padType.get() != SvSyncTypes::Pad::PadTypeIds::None);
        // The name label is as wide as its text, so a new name needs a new layout.
        resized();
        const int colour = pad->padColourIndex.get();
        // Compares whole colours, so a thumb that the user left at 4.2 stays there when the pad
        // has colour 4.
        if (colour != (int) colourSlider.getValue())
            FollowColour(colour);
    }
    else
    {
        UpdateNameLabel();
        renameButton->setVisible(false);
    }
    clearButton->setEnabled(pad != nullptr);
    colourSlider.setEnabled(pad != nullptr);
    colourSlider.setAlpha(pad != nullptr ? 1.0f : 0.5f);
    repaint();
}

void PadBankPanel::UpdateNameLabel()
{
    auto pad = pads.get(selectedPad.get());
    // Set without a notification, so that showing a name does not look like an edit. The
    // descriptions below read the label and must come after this.
    nameLabel.setText(pad != nullptr ? oneLineText(pad->padName.get()) : juce::String(), juce::dontSendNotification);
    nameLabel.setDescription(juce::translate("Pad name ") + nameLabel.getText());
    renameButton->setDescription(juce::translate("Rename ") + nameLabel.getText() + juce::translate(" pad"));
    repaint();
}

void PadBankPanel::OnPadColourChanged(int c)
{
    if (c != (int) colourSlider.getValue())
        FollowColour(c);
}

// Moves the slider to the middle of the colour's unit, so 4 becomes 4.5. The notification comes
// later, which is why the colour is remembered in a field. A slider that already has the value
// sends none, and the mark would then swallow a later move to that colour, so callers must keep
// checking that the colour differs.
void PadBankPanel::FollowColour(int c)
{
    followedColour = juce::jlimit(0, 11, c);
    colourSlider.setValue(juce::jlimit(0.0, 11.9, c + 0.5), juce::sendNotificationAsync);
}

// Splits the panel into controls of up to 141 at the top, a bank row of up to 36 at the bottom,
// and the pad area between. At 300 by 700 the pad area is 222 by 457 at (39, 174). Its size is
// nominally 221 by 457; odd remainders go into the area, so that the margins match.
void PadBankPanel::LayoutControls()
{
    const int w = getWidth(), h = getHeight();
    const int top = juce::jmin(h, 141);
    const int row = juce::jmin(h - top, 36);
    bankRow = { 0, h - row, w, row };
    const juce::Rectangle<int> middle { 0, top, w, juce::jmax(0, h - top - row) };
    const int dx = (w - 221) / 2, dy = (middle.getHeight() - 457) / 2;
    padArea = { middle.getX() + dx, middle.getY() + dy, middle.getWidth() - 2 * dx, middle.getHeight() - 2 * dy };

    const int nameRow = juce::jmin(h, 42);
    const int sliderRow = juce::jmin(top - nameRow, 20);
    const int rest = top - nameRow - sliderRow;
    // The limit of w - 50 keeps 25 pixels free on both sides: at width 300 the longest name ends
    // at 275, and the rename button, 25 wide, just fits.
    int lw = juce::jmin((int) std::ceil(nameLabel.getFont().getStringWidthFloat(nameLabel.getText())), w - 50);
    if (lw < 118)
        lw = 117;
    nameLabel.setBounds(w / 2 - lw / 2, 0, lw, nameRow);
    renameButton->setBounds(nameLabel.getRight(), nameRow / 2 - 12, 25, 25);
    colourSlider.setBounds(26, nameRow, juce::jmax(w - 52, 0), sliderRow);
    const int third = padArea.getWidth() / 3;
    // Makes the button 47 high when the space left over would be odd. With 79 available this gives
    // 16 above and below.
    const int ch = 46 + ((rest - 46) % 2 != 0 ? 1 : 0);
    clearButton->setBounds(padArea.getX() + third, nameRow + sliderRow + (rest - ch) / 2, padArea.getWidth() - 2 * third,
                           ch);
    if (! padButtons.empty())
    {
        // Four rows with three gaps of 14, and two columns with one gap: 457 gives pads 103 high,
        // and 222 gives pads 104 wide.
        padHeight = (padArea.getHeight() - 42) / 4;
        padWidth = (padArea.getWidth() - 14) / 2;
    }
}

// Cuts half a pad from the top and a whole pad from the bottom of padArea: 457 with pads of 103
// leaves 303. It must run between LayoutControls, which sets the area afresh, and LayoutPads; run
// twice, it would cut twice. The space is taken even without a selector.
void PadBankPanel::LayoutPresentationSelector()
{
    padArea.removeFromTop(juce::jmin(padArea.getHeight(), padHeight / 2));
    auto bottom = padArea.removeFromBottom(juce::jmin(padArea.getHeight(), padHeight));
    if (presentationSelector != nullptr)
        presentationSelector->setBounds(bottom);
}

// Fills the left column from the top and then the right one, so with 8 pads 0 to 3 are on the left
// and 4 to 7 on the right. It cuts up a copy, which leaves padArea unchanged. When space runs out,
// slots shrink down to nothing.
void PadBankPanel::LayoutPads()
{
    auto area = padArea;
    auto left = area.removeFromLeft(juce::jmin(area.getWidth(), padWidth));
    auto right = area.removeFromRight(juce::jmin(area.getWidth(), padWidth));
    const int half = padsPerBank / 2;
    for (int position = 0; position < padsPerBank; ++position)
    {
        auto& column = position < half ? left : right;
        const bool lastInColumn = position == half - 1 || position == padsPerBank - 1;
        auto slot = column.removeFromTop(juce::jmin(padHeight, column.getHeight()));
        if (! lastInColumn)
            column.removeFromTop(juce::jmin(14, column.getHeight()));
        if (position < (int) padButtons.size())
            padButtons[(size_t) position]->setBounds(slot);
    }
    auto nav = bankRow.withSizeKeepingCentre(90, 25);
    // An odd margin is evened out by one extra pixel: a row 301 wide gives 91, and a row 36 high
    // gives 26. The label in the middle takes what the two buttons leave.
    if ((bankRow.getWidth() - 90) % 2 != 0)
        nav.setWidth(91);
    if ((bankRow.getHeight() - 25) % 2 != 0)
        nav.setHeight(26);
    const int third = nav.getWidth() / 3;
    bankDownButton->setBounds(nav.removeFromLeft(third));
    bankUpButton->setBounds(nav.removeFromRight(third));
    bankLabel.setBounds(nav);
}

#define TESSIV_BANK_ARGS                                                                                             \
    SvSyncTypes::SoundPads &p, Property_Base<int> &s, sigslot::signal_st<bool> &c, SyncProperty<int> &b, Session &se, \
        Property_Base<BaseSessionInfo::UID> &d, juce::AudioFormatManager &f,                                       \
        sigslot::signal_st<std::pair<int, juce::String>> &dr, Property_Base<bool> &e, Property_Base<int> &ii,       \
        SvSyncTypes::MiscSystem &sy, sigslot::signal_st<bool> &l, int count, int perBank, int banks

PadBankPanelBravix::PadBankPanelBravix(TESSIV_BANK_ARGS) : PadBankPanel(p, s, c, b, se, d, f, dr, e, ii, sy, l, count, perBank, banks)
{
    // Called here and not in the base constructor, where virtual calls would not yet reach this
    // class's Update and resized.
    OnBankChanged();
}

void PadBankPanelBravix::Update()
{
    presentationMode = false;
    PadBankPanel::Update();
}

void PadBankPanelBravix::resized()
{
    LayoutControls();
    LayoutPads();
}

PadBankPanelTamlo::PadBankPanelTamlo(TESSIV_BANK_ARGS) : PadBankPanel(p, s, c, b, se, d, f, dr, e, ii, sy, l, count, perBank, banks)
{
    OnBankChanged();
}

void PadBankPanelTamlo::Update()
{
    presentationMode = false;
    PadBankPanel::Update();
}

void PadBankPanelTamlo::resized()
{
    LayoutControls();
    LayoutPads();
}

PadBankPanelVocalo::PadBankPanelVocalo(TESSIV_BANK_ARGS)
    : PadBankPanel(p, s, c, b, se, d, f, dr, e, ii, sy, l, count, perBank, banks)
{
    // Changes of the mode arrive at valueChanged for bool and end in Update.
    system.presenterMode.addListener(this);
    OnBankChanged();
}

PadBankPanelVocalo::~PadBankPanelVocalo()
{
    // The base destructor does not know of this registration, so it has to be undone here.
    system.presenterMode.removeListener(this);
}

void PadBankPanelVocalo::Update()
{
    // Read afresh on each rebuild, and before the base uses it to choose which controls to show.
    presentationMode = system.presenterMode.get();
    PadBankPanel::Update();
}

void PadBankPanelVocalo::resized()
{
    LayoutControls();
    LayoutPresentationSelector();
    LayoutPads();
}

// Adds no behaviour: the parent's constructor has already run OnBankChanged. An override of Update
// added here would miss that first call and would need its own.
PadBankPanelVocalo_Legacy::PadBankPanelVocalo_Legacy(TESSIV_BANK_ARGS)
    : PadBankPanelVocalo(p, s, c, b, se, d, f, dr, e, ii, sy, l, count, perBank, banks)
{
}

#undef TESSIV_BANK_ARGS
