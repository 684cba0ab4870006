/*
 * Runs the gain preset editor and the array changes behind it. The window's two Show methods have
 * the editor prepare its controls for a new or an existing preset, then put the window on the
 * desktop. From there buttonClicked turns a click into an add, a save or a removal. Such a change
 * copies the receiver's preset array out of its session record, alters the copy, writes it back
 * and then sets the active index. Last the editor emits closeRequest, on which the window emits
 * closed and hides, ready for the next opening.
 */
#include "ui/wireless/LumoGainPresetsWindow.h"

#include "core/DeviceText.h"
#include "session/TessivSession.h"
#include "ui/kit/Fonts.h"
#include "ui/kit/Palette.h"

namespace {

constexpr juce::uint32 cancelGrey = 0xFFC4C4C4;
constexpr juce::uint32 cancelText = 0xFF080808;
constexpr juce::uint32 destructiveRed = 0xFFD61616;

const LumoCameraPresets& cameraTableOf(TessivSession& session)
{
    static const LumoCameraPresets none;
    return session.cameraPresets != nullptr ? *session.cameraPresets : none;
}

juce::String customText()
{
    return juce::translate("Custom");
}

} // namespace

// Callers also take the count as the index of the first free entry, which holds as long as the
// used entries come first without a gap: with entries 0 to 2 in use the count is 3 and entry 3 is
// free.
int gainPresetsInUse(const WirelessGainPresets::GainPresetArray& presets)
{
    int n = 0;
    for (const auto& p : presets)
        n += p.used ? 1 : 0;
    return n;
}

// Works on a copy and writes it back whole, so observers do not see a half-shifted list. With four
// presets in use, preset 3 active and index 1 removed, the old entries 2 and 3 land at 1 and 2,
// and the active index becomes 2.
void removeGainPreset(Session& session, BaseSessionInfo::UID uid, int index)
{
    auto& info = session.FindDevice(uid).info;
    auto presets = info.gainPresets.get();
    const int inUse = gainPresetsInUse(presets);
    const int active = (int) info.outputPresetGain.get();
    int nextActive = active;
    // An index outside the presets in use leaves the array alone, but the active index is still
    // written and announced below, raised to 0 if it was negative.
    if (index >= 0 && index <= 9 && index < inUse)
    {
        if (inUse == 1)
        {
            // The list must not end up empty, so removing the only preset rebuilds the defaults.
            // The description is set after the call, so it replaces whatever the defaults put
            // there.
            makeDefaultPresets(presets, uid.type >= 10 && uid.type <= 13);
            presets[0].description = "This is the default preset";
            nextActive = 0;
        }
        else
        {
            // The loop ends at 8 because it reads the entry after i. A full array then holds its
            // old last preset twice, at 8 and 9, so entry 9 has to be marked free below or the
            // count would stay at ten.
            for (int i = index; i < 9; ++i)
                presets[(size_t) i] = presets[(size_t) i + 1];
            presets[9].used = false;
            presets[9].gain = 10;
            presets[9].name.clear();
            // The same preset stays active: one that came after the removed one moved down a
            // place; when the active one itself went, the one before it takes over.
            if (active > index)
                nextActive = active - 1;
            else if (active == index)
                nextActive = std::max(index - 1, 0);
        }
    }
    // The array goes in before the index: LumoSettings::OnPresetGainChanged looks the name up in
    // the array by the active index, and the other order would have it read the old list with the
    // new index.
    if (presets != info.gainPresets.get())
        info.gainPresets.set(presets);
    info.outputPresetGain.setAlways(WirelessDevice::OutputPresetGain(std::max(nextActive, 0)));
}

// ---- Editor ------------------------------------------------------------------------------------

LumoGainPresetComponent::LumoGainPresetComponent(TessivSession& s, Property_Base<BaseSessionInfo::UID>& t,
                                                 sigslot::signal_st<>& close)
    : session(s), target(t), closeRequest(close), cameraTable(cameraTableOf(s))
{
    manufacturerBox.setTextWhenNothingSelected(juce::translate("Select a manufacturer..."));
    manufacturerBox.addListener(this);
    // (A screen reader names a box by its choice, none until one is made, or else by its
    // description: the box has no label of its own.)
    manufacturerBox.setDescription(juce::translate("Manufacturer"));
    addAndMakeVisible(manufacturerBox);
    addChildComponent(modelLink);
    addChildComponent(modelList);
    promptLabel.setFont(makeAppFont(0, 1.0f).withPointHeight(14.0f));
    promptLabel.setText(juce::translate("Select a manufacturer to get started"), juce::dontSendNotification);
    addAndMakeVisible(promptLabel);
    addChildComponent(customPanel);
    SetButton(firstButton, "Cancel", juce::Colour(cancelGrey), juce::Colour(cancelText));
    SetButton(secondButton, "Cancel", juce::Colour(cancelGrey), juce::Colour(cancelText));
    SetButton(thirdButton, "Next", paletteColour(43), paletteColour(1));
    thirdButton.setEnabled(false);
    for (auto* b : { &firstButton, &secondButton, &thirdButton })
    {
        b->setComponentID(regularFontStyle);
        b->addListener(this);
        addAndMakeVisible(*b);
    }
    firstButton.setVisible(false);
    titleLabel.setFont(makeAppFont(1, 1.0f).withPointHeight(16.0f));
    addChildComponent(titleLabel);
    headingLabel.setFont(makeAppFont(1, 1.0f).withPointHeight(16.0f));
    headingLabel.setJustificationType(juce::Justification::centredLeft);
    headingLabel.setText(juce::translate("Custom Preset"), juce::dontSendNotification);
    addChildComponent(headingLabel);
    lookAndFeelChanged();
    setSize(424, 283);
}

LumoGainPresetComponent::~LumoGainPresetComponent() = default;

// Callers pass the untranslated text. buttonClicked compares the text this leaves on the button,
// so a label changed at a call has to be changed there too.
void LumoGainPresetComponent::SetButton(juce::TextButton& b, const juce::String& text, juce::Colour colour,
                                        juce::Colour textOn)
{
    if (b.getButtonText() != juce::translate(text))
    {
        b.setButtonText(juce::translate(text));
        b.repaint();
    }
    b.setColour(juce::TextButton::buttonColourId, colour);
    b.setColour(juce::TextButton::textColourOnId, textOn);
}

void LumoGainPresetComponent::lookAndFeelChanged()
{
    manufacturerBox.setColour(juce::ComboBox::backgroundColourId, paletteColour(29));
    manufacturerBox.setColour(juce::ComboBox::buttonColourId, paletteColour(43));
    manufacturerBox.setColour(juce::ComboBox::arrowColourId, paletteColour(29));
    manufacturerBox.setColour(juce::ComboBox::outlineColourId, paletteColour(28));
    promptLabel.setColour(juce::Label::textColourId, juce::Colour(0xFFC4C4C4));
    firstButton.setColour(juce::TextButton::buttonColourId, juce::Colour(cancelGrey));
    firstButton.setColour(juce::TextButton::textColourOnId, juce::Colour(cancelText));
    for (auto* l : { &titleLabel, &headingLabel })
        l->setColour(juce::Label::textColourId, juce::Colours::white);
}

void LumoGainPresetComponent::paint(juce::Graphics& g)
{
    g.fillAll(paletteColour(28));
}

void LumoGainPresetComponent::resized()
{
    const int w = getWidth(), h = getHeight();
    manufacturerBox.setBounds(45, 26, 333, 22);
    modelList.setBounds(45, 62, 333, 146);
    modelLink.setBounds(50, 65, w - 100, 150);
    promptLabel.setBounds(101, 121, 223, 20);
    titleLabel.setBounds(45, 34, w - 90, 18);
    headingLabel.setBounds(52, 22, w - 52, 18);
    customPanel.setBounds(0, 0, w, h);
    // At 424 by 283 the row lies at y 223 and the buttons start at x 62, 171 and 280. At a height
    // of 400 they start at 312, 421 and 530, so the last one ends at 630 and needs a wider editor.
    const int y = h == 400 ? 355 : h - 60;
    const int x0 = h == 400 ? 312 : 62;
    firstButton.setBounds(x0, y, 100, 25);
    secondButton.setBounds(x0 + 109, y, 100, 25);
    thirdButton.setBounds(x0 + 218, y, 100, 25);
}

// Ids start at 1 because a ComboBox keeps 0 for no selection. Rows with the makers A, B, an empty
// one, A and C give A id 1, B id 2 and C id 4; the empty maker uses up 3, and "Custom" gets 5.
void LumoGainPresetComponent::PopulateManufacturers()
{
    manufacturerBox.clear(juce::dontSendNotification);
    juce::StringArray added;
    int id = 1;
    bool emptyTaken = false;
    for (const auto& row : cameraTable.getRows())
    {
        const auto maker = row[0];
        if (maker.isEmpty())
        {
            // An empty maker takes an id once but is not listed.
            if (! emptyTaken)
                ++id;
            emptyTaken = true;
            continue;
        }
        if (added.contains(maker))
            continue;
        added.add(maker);
        manufacturerBox.addItem(maker, id++);
    }
    manufacturerBox.addItem("Custom", id);
}

// The editor is kept between openings, so the buttons, the visible children, the custom fields and
// the size left by an earlier add or edit are put back here.
void LumoGainPresetComponent::PrepareNewPreset()
{
    PopulateManufacturers();
    SetButton(secondButton, "Cancel", juce::Colour(cancelGrey), juce::Colour(cancelText));
    secondButton.setEnabled(true);
    SetButton(thirdButton, "Next", paletteColour(43), paletteColour(1));
    thirdButton.setEnabled(false);
    manufacturerBox.setSelectedId(0, juce::dontSendNotification);
    manufacturerBox.setVisible(true);
    promptLabel.setVisible(true);
    for (juce::Component* c : { (juce::Component*) &modelLink, (juce::Component*) &modelList,
                                (juce::Component*) &titleLabel, (juce::Component*) &customPanel,
                                (juce::Component*) &headingLabel, (juce::Component*) &firstButton })
        c->setVisible(false);
    customPanel.nameLabel.setText({}, juce::dontSendNotification);
    customPanel.descriptionLabel.setText({}, juce::dontSendNotification);
    customPanel.levelPanel.level.set(WirelessDevice::OutputFineGain(6));
    setSize(424, 283);
}

// Looks the preset's name and gain up in the camera table to choose between two layouts: a match
// gives the camera link with Cancel and Remove, no match gives the fields with Cancel, Delete and
// Save. The kind is worked out anew at each opening, so a user preset for which the lookup finds a
// row opens as a camera preset.
void LumoGainPresetComponent::PrepareEditPreset(int index)
{
    PopulateManufacturers();
    editedIndex = index;
    const auto presets = session.FindDevice(target.get()).info.gainPresets.get();
    const auto entry = index >= 0 && index < WirelessGainPresets::presetCount ? presets[(size_t) index]
                                                                              : WirelessGainPresets::GainPreset {};
    const auto* row = findPresetByName(cameraTable, entry.name, entry.gain);
    const bool camera = row != nullptr;
    if (! camera)
    {
        setSize(424, 283);
        customPanel.startLevel = entry.gain;
        // The receiver's texts on their fields' one line; what the fields start with is what a
        // save compares against, so showing them so is no change to save.
        customPanel.startName = oneLineText(entry.name);
        customPanel.startDescription = oneLineText(entry.description);
        customPanel.levelPanel.level.set(WirelessDevice::OutputFineGain(entry.gain));
        customPanel.nameLabel.setText(customPanel.startName, juce::dontSendNotification);
        customPanel.descriptionLabel.setText(customPanel.startDescription, juce::dontSendNotification);
        SetButton(secondButton, "Delete", juce::Colour(destructiveRed), paletteColour(1));
        // The only preset cannot be deleted in this layout. The camera layout has no such limit:
        // its Remove takes the only preset too, and removeGainPreset then brings the defaults
        // back.
        secondButton.setEnabled(gainPresetsInUse(presets) >= 2);
        SetButton(thirdButton, "Save", paletteColour(43), paletteColour(1));
        // Comes after the fields are filled, so the button starts disabled whatever filling them
        // did to it.
        thirdButton.setEnabled(false);
    }
    else
    {
        modelLink.SetCamera((*row)[0], (*row)[1]);
        titleLabel.setText((*row)[0] + " - " + (*row)[1], juce::dontSendNotification);
        SetButton(secondButton, "Cancel", juce::Colour(cancelGrey), juce::Colour(cancelText));
        secondButton.setEnabled(true);
        SetButton(thirdButton, "Remove", juce::Colour(destructiveRed), paletteColour(1));
        thirdButton.setEnabled(true);
    }
    manufacturerBox.setVisible(false);
    promptLabel.setVisible(false);
    modelList.setVisible(false);
    titleLabel.setVisible(camera);
    modelLink.setVisible(camera);
    customPanel.setVisible(! camera);
    headingLabel.setVisible(! camera);
    firstButton.setVisible(! camera);
    repaint();
}

void LumoGainPresetComponent::comboBoxChanged(juce::ComboBox*)
{
    if (manufacturerBox.getSelectedId() == 0)
    {
        customPanel.setVisible(false);
        modelList.setVisible(false);
        return;
    }
    const auto maker = manufacturerBox.getText();
    if (maker == customText())
    {
        SetButton(thirdButton, "Add", paletteColour(43), paletteColour(1));
        // A name is needed before a user preset can be added.
        thirdButton.setEnabled(customPanel.NameText().isNotEmpty());
        customPanel.setVisible(true);
        modelList.setVisible(false);
        promptLabel.setVisible(false);
        return;
    }
    SetButton(thirdButton, "Next", paletteColour(43), paletteColour(1));
    modelList.manufacturer = maker;
    // A model chosen under another maker must not survive the switch, because AddPreset would
    // write it into the description beside the new maker.
    modelList.selectedModel.clear();
    modelList.models.clear();
    for (const auto& row : cameraTable.getRows())
        if (row[0] == maker)
            modelList.models.add(row[1]);
    thirdButton.setEnabled(false);
    // updateContent makes the list box take in the new row count. The repaint covers two makers
    // with equally many models, where the count does not change but the names do.
    modelList.listBox.updateContent();
    modelList.listBox.repaint();
    customPanel.setVisible(false);
    modelList.setVisible(true);
    promptLabel.setVisible(false);
}

// The second and third buttons change roles, so their text picks the action. The preset is written
// before closeRequest, because the popover lists the presets again once the window reports closed.
void LumoGainPresetComponent::buttonClicked(juce::Button* b)
{
    if (b == &firstButton)
    {
        closeRequest();
        return;
    }
    const auto text = b->getButtonText();
    if (b == &secondButton)
    {
        if (text == "Delete")
            removeGainPreset(session, target.get(), editedIndex);
        if (text == "Cancel" || text == "Delete")
            closeRequest();
        return;
    }
    if (b != &thirdButton)
        return;
    if (text == "Next")
    {
        // The same button now adds, so a camera takes two clicks, Next and then Add. The maker box
        // and the model list are hidden but keep their choice, which AddPreset reads back.
        SetButton(thirdButton, "Add", paletteColour(43), paletteColour(1));
        manufacturerBox.setVisible(false);
        modelList.setVisible(false);
        const auto maker = manufacturerBox.getText();
        modelLink.SetCamera(maker, modelList.selectedModel);
        modelLink.setVisible(true);
        titleLabel.setText(maker + " - " + modelList.selectedModel, juce::dontSendNotification);
        titleLabel.setVisible(true);
    }
    else if (text == "Add")
    {
        AddPreset();
        closeRequest();
    }
    else if (text == "Save")
    {
        SavePreset();
        closeRequest();
    }
    else if (text == "Remove")
    {
        removeGainPreset(session, target.get(), editedIndex);
        closeRequest();
    }
}

void LumoGainPresetComponent::AddPreset()
{
    auto& info = session.FindDevice(target.get()).info;
    auto presets = info.gainPresets.get();
    const int n = gainPresetsInUse(presets);
    // Ten presets fill the receiver: nothing more is added, whatever the popover showed.
    if (n >= WirelessGainPresets::presetCount)
        return;
    auto& entry = presets[(size_t) n];
    const auto maker = manufacturerBox.getText();
    if (maker == customText())
        customPanel.FillPreset(entry);
    else
    {
        // Nothing is added for a camera the table does not hold.
        const auto* row = modelLink.row;
        if (row == nullptr)
            return;
        entry.used = true;
        // Name and gain are stored as the table gives them because PrepareEditPreset finds the row
        // again by these two. Altered here, the preset could open as a user preset.
        entry.gain = gainPresetIndexFromText((*row)[4]);
        entry.name = (*row)[2];
        entry.description = maker + " - " + modelList.selectedModel;
    }
    if (presets != info.gainPresets.get())
        info.gainPresets.set(presets);
    info.outputPresetGain.set(WirelessDevice::OutputPresetGain(n));
}

// Saving also makes the edited preset the active one and announces it even if it already was. An
// index outside the array writes nothing.
void LumoGainPresetComponent::SavePreset()
{
    auto& info = session.FindDevice(target.get()).info;
    auto presets = info.gainPresets.get();
    if (editedIndex < 0 || editedIndex >= WirelessGainPresets::presetCount)
        return;
    customPanel.FillPreset(presets[(size_t) editedIndex]);
    if (presets != info.gainPresets.get())
        info.gainPresets.set(presets);
    info.outputPresetGain.setAlways(WirelessDevice::OutputPresetGain(editedIndex));
}

// ---- Window ------------------------------------------------------------------------------------

LumoGainPresetsWindow::LumoGainPresetsWindow(TessivSession& session, Property_Base<BaseSessionInfo::UID>& target)
    : juce::DocumentWindow({}, paletteColour(2), 0, false)
{
    editor = std::make_unique<LumoGainPresetComponent>(session, target, closeRequest);
    setUsingNativeTitleBar(false);
    setTitleBarHeight(21);
    // Its title bar shows no name; a screen reader still names the window.
    setTitle(juce::translate("Gain Preset"));
    setContentNonOwned(editor.get(), true);
    // The click that ends the editor is still being handled when this runs, so the window is
    // hidden and not destroyed. Observers of closed are called while it is still on the desktop.
    closeConnection = closeRequest.connect([this] {
        closed();
        setVisible(false);
        removeFromDesktop();
    });
}

LumoGainPresetsWindow::~LumoGainPresetsWindow()
{
    // The members are destroyed before the base window, so the editor is detached as its content
    // while it still exists.
    closeConnection.disconnect();
    clearContentComponent();
}

int LumoGainPresetsWindow::getDesktopWindowStyleFlags() const
{
    return juce::ComponentPeer::windowAppearsOnTaskbar | juce::ComponentPeer::windowHasDropShadow;
}

void LumoGainPresetsWindow::ShowNewPreset(juce::Component* relativeTo)
{
    // Prepared first, since that can change the size, and Show centres the window by its width and
    // height.
    editor->PrepareNewPreset();
    Show(relativeTo);
}

void LumoGainPresetsWindow::ShowEditPreset(juce::Component* relativeTo, int index)
{
    editor->PrepareEditPreset(index);
    Show(relativeTo);
}

void LumoGainPresetsWindow::Show(juce::Component* relativeTo)
{
    if (! (isVisible() && isOnDesktop()))
    {
        addToDesktop(getDesktopWindowStyleFlags());
        setDropShadowEnabled(true);
        setAlwaysOnTop(true);
        centreAroundComponent(relativeTo, getWidth(), getHeight());
        setVisible(true);
    }
    toFront(true);
}
