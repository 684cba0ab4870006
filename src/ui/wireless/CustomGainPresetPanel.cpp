/*
 * Keeps the editable fields of a preset and the state of the editor's third button in step.
 * Typing, a finished label edit and a new level arrive through separate callbacks, and each ends
 * in UpdateThirdButton, which decides whether the button is enabled. In the level control the
 * property is the one source of the step: a click only writes it, and its changed signal then
 * updates the number and buttons and informs the surrounding panel. FillPreset reads the fields at
 * the moment it is called, even in the middle of an edit.
 */
#include "ui/wireless/CustomGainPresetPanel.h"

#include "ui/kit/Artwork.h"
#include "ui/kit/Fonts.h"
#include "ui/kit/Palette.h"
#include "ui/wireless/WirelessGainButtons.h"

namespace {

juce::Font presetFont(int weight, float height)
{
    return makeAppFont(weight, 1.0f).withPointHeight(height);
}

} // namespace

// ---- Level control -----------------------------------------------------------------------------

PresetLevelPanel::PresetLevelPanel()
{
    setOpaque(true);
    for (auto* b : { &plusButton, &minusButton })
    {
        b->repeatWhileHeld.set(true);
        b->addListener(this);
        addAndMakeVisible(*b);
    }
    plusButton.setDescription(juce::translate("Level Plus"));
    minusButton.setDescription(juce::translate("Level Minus"));
    levelLabel.setFont(presetFont(0, 16.0f));
    levelLabel.setJustificationType(juce::Justification::centred);
    addAndMakeVisible(levelLabel);
    // The direct call below shows the starting step of 6 without waiting for a change. The
    // connection is declared after the property and the label, so it is destroyed before them and
    // its handler cannot run on dead members.
    levelConnection = level.changed.connect([this](WirelessDevice::OutputFineGain l) { OnLevelChanged(l); });
    OnLevelChanged(level.get());
    lookAndFeelChanged();
}

PresetLevelPanel::~PresetLevelPanel() = default;

// Writes the property and leaves the display to OnLevelChanged. The tests keep the step within 0
// to 10 on their own, whatever the enabled states are: plus at 9 gives 10, plus at 10 and minus at
// 0 do nothing.
void PresetLevelPanel::buttonClicked(juce::Button* b)
{
    const int l = (int) level.get();
    if (b == &plusButton && l <= 9)
        level.set(WirelessDevice::OutputFineGain(l + 1));
    else if (b == &minusButton && l > 0)
        level.set(WirelessDevice::OutputFineGain(l - 1));
}

void PresetLevelPanel::OnLevelChanged(WirelessDevice::OutputFineGain v)
{
    const int l = (int) v;
    levelLabel.setText(gainStepText(l), juce::dontSendNotification);
    // These limits must match the tests in buttonClicked: at 10 only minus can be pressed, at 0
    // only plus.
    plusButton.setEnabled(l < 10);
    minusButton.setEnabled(l > 0);
}

void PresetLevelPanel::paint(juce::Graphics& g)
{
    g.fillAll(paletteColour(28));
    g.setColour(paletteColour(29));
    // The strip is one pixel wider than the label on both sides and so reaches under the inner
    // edges of the buttons, which are children and paint over it.
    g.fillRect(levelLabel.getBounds().expanded(1, 0));
}

void PresetLevelPanel::resized()
{
    // Minus takes its width first, then plus, and the label gets what remains, so no width goes
    // below zero. At 90 wide the buttons take 16 each and the label 58; at 20 wide they take 16
    // and 4 and the label none.
    const int w = getWidth(), h = getHeight();
    const int a = std::min(w, 16);
    minusButton.setBounds(0, 0, a, h);
    const int b = std::min(w - a, 16);
    plusButton.setBounds(w - b, 0, b, h);
    levelLabel.setBounds(a, 0, w - a - b, h);
}

void PresetLevelPanel::lookAndFeelChanged()
{
    levelLabel.setColour(juce::Label::textColourId, juce::Colours::white);
    auto set = [](ColouredDrawableButton& button, const char* name) {
        auto off = createArtworkDrawable(name);
        // Without the artwork the button is left entirely as it was, its colours included.
        if (off == nullptr)
            return;
        off->replaceColour(juce::Colours::black, juce::Colour(0xFF565656));
        // Both states use the same picture; only offColour and onColour tell them apart.
        auto on = off->createCopy();
        setButtonImagesRecoloured(button, off, on, {}, {}, {});
        button.offColour = juce::Colour(0xFFECECEC);
        button.onColour = juce::Colour(0xFFC4C4C4);
        button.borderColour = paletteColour(22);
        button.fillColour = paletteColour(28);
        button.repaint();
    };
    set(plusButton, "level-plus.svg");
    set(minusButton, "level-minus.svg");
}

// ---- Fields ------------------------------------------------------------------------------------

CustomGainPresetPanel::CustomGainPresetPanel(juce::Button* third) : thirdButton(third)
{
    auto caption = [this](juce::Label& l, const juce::String& text, const juce::Font& font, juce::Justification j) {
        l.setText(text, juce::dontSendNotification);
        l.setFont(font);
        l.setJustificationType(j);
        addAndMakeVisible(l);
    };
    caption(labelCaption, juce::translate("Label"), presetFont(0, 14.0f), juce::Justification::centredRight);
    caption(nameLabel, {}, presetFont(1, 16.0f), juce::Justification::centred);
    caption(displayCaption, juce::translate("Shown on Rx display"), presetFont(0, 12.0f),
            juce::Justification::centredLeft);
    caption(gainCaption, juce::translate("Gain"), presetFont(0, 14.0f), juce::Justification::centredRight);
    addAndMakeVisible(levelPanel);
    caption(descriptionCaption, juce::translate("Description"), presetFont(0, 14.0f),
            juce::Justification::centredRight);
    // Passing the label's own justification back in lets it go through the shared helper without
    // changing its alignment.
    caption(descriptionLabel, {}, presetFont(0, 14.0f), descriptionLabel.getJustificationType());
    for (auto* l : { &nameLabel, &descriptionLabel })
    {
        // A single click opens the editor, a double click has no role of its own, and losing the
        // focus keeps what was typed instead of discarding it.
        l->setEditable(true, false, false);
        l->addListener(this);
    }
    nameLabel.setDescription(labelCaption.getText());
    descriptionLabel.setDescription(descriptionCaption.getText());
    // This comes on top of the level control's own connection to the same signal: that one redraws
    // the step, this one re-evaluates the third button.
    levelConnection = levelPanel.level.changed.connect([this](WirelessDevice::OutputFineGain l) { OnLevelChanged(l); });
    lookAndFeelChanged();
}

CustomGainPresetPanel::~CustomGainPresetPanel()
{
    // The name editor's filter belongs to this panel: no editor may keep it.
    nameLabel.hideEditor(true);
    // Passing true discards the open text, so no labelTextChanged is sent from the destructor.
    // Closing has to happen here because members die in reverse order: nameRestriction goes before
    // nameLabel, whose editor would still point at it.
    descriptionLabel.hideEditor(true);
}

juce::String CustomGainPresetPanel::NameText() const
{
    // During an edit the label still holds the text from before it, so the open editor has to be
    // asked first.
    if (auto* editor = nameLabel.getCurrentTextEditor())
        return editor->getText();
    return nameLabel.getText();
}

juce::String CustomGainPresetPanel::DescriptionText() const
{
    if (auto* editor = descriptionLabel.getCurrentTextEditor())
        return editor->getText();
    return descriptionLabel.getText();
}

// Leaves open editors open and sets just these four members of the entry. An empty name is written
// as it is; the test for one is in UpdateThirdButton.
void CustomGainPresetPanel::FillPreset(WirelessGainPresets::GainPreset& entry) const
{
    entry.gain = (int) levelPanel.level.get();
    entry.name = NameText().toUpperCase();
    entry.used = true;
    const auto description = DescriptionText();
    entry.description = description.isEmpty() ? juce::String("User-created preset") : description;
}

void CustomGainPresetPanel::editorShown(juce::Label* label, juce::TextEditor& editor)
{
    // The label creates a new editor for each edit, so filter and listener have to be set every
    // time. The flag passed with the filter is ownership: nameRestriction is a member and must not
    // be deleted by the editor, while the description's filter is allocated here and is deleted by
    // it.
    if (label == &nameLabel)
    {
        editor.setInputFilter(&nameRestriction, false);
        editor.setJustification(juce::Justification::centred);
    }
    else if (label == &descriptionLabel)
        editor.setInputFilter(new juce::TextEditor::LengthAndCharacterRestriction(descriptionLength, {}), true);
    editor.addListener(this);
}

void CustomGainPresetPanel::textEditorTextChanged(juce::TextEditor& editor)
{
    // One listener serves both editors, so the address tells which one was typed in. The field
    // that did not change is passed as null.
    if (&editor == nameLabel.getCurrentTextEditor())
    {
        const auto name = editor.getText();
        UpdateThirdButton(&name, nullptr, (int) levelPanel.level.get());
    }
    else if (&editor == descriptionLabel.getCurrentTextEditor())
    {
        const auto description = editor.getText();
        UpdateThirdButton(nullptr, &description, (int) levelPanel.level.get());
    }
}

void CustomGainPresetPanel::labelTextChanged(juce::Label* label)
{
    // An edit can end before its last change is announced: focus that leaves the editor closes it
    // at once, and the editor's own notice of what was typed last goes with it. What the label
    // took from it counts then.
    if (label == &nameLabel)
    {
        const auto name = nameLabel.getText();
        UpdateThirdButton(&name, nullptr, (int) levelPanel.level.get());
    }
    else if (label == &descriptionLabel)
    {
        const auto description = descriptionLabel.getText();
        UpdateThirdButton(nullptr, &description, (int) levelPanel.level.get());
    }
}

void CustomGainPresetPanel::OnLevelChanged(WirelessDevice::OutputFineGain level)
{
    UpdateThirdButton(nullptr, nullptr, (int) level);
}

// A null name or description means that this field did not change; its label's text is then used
// where a comparison needs it. The button's text selects the rule, and a button with any other
// text keeps its state.
void CustomGainPresetPanel::UpdateThirdButton(const juce::String* name, const juce::String* description, int level)
{
    if (thirdButton == nullptr)
        return;
    const auto text = thirdButton->getButtonText();
    if (text == "Add")
    {
        // Only the name counts when adding, so a change of level or description, which passes no
        // name, leaves the state alone.
        if (name != nullptr)
            thirdButton->setEnabled(name->isNotEmpty());
    }
    else if (text == "Save")
    {
        // The name is compared in capitals because FillPreset stores it so. With startName "ROOM",
        // typing "room" counts as no change, and the button stays disabled unless the level or the
        // description differs. The description is compared with its case, and an empty name
        // disables the button whatever else changed.
        const auto n = (name != nullptr ? *name : nameLabel.getText()).toUpperCase();
        const auto d = description != nullptr ? *description : descriptionLabel.getText();
        const bool changed = n != startName || level != startLevel || d != startDescription;
        thirdButton->setEnabled(changed && n.isNotEmpty());
    }
}

void CustomGainPresetPanel::paint(juce::Graphics& g)
{
    g.fillAll(paletteColour(28));
}

void CustomGainPresetPanel::resized()
{
    // The columns are fixed: captions end at 127, fields start at 134 after a gap of 7, and the 90
    // wide name field ends at 224, which puts the next caption at 231. Only that caption follows
    // the panel's width.
    const int w = getWidth();
    labelCaption.setBounds(0, 66, 127, 29);
    nameLabel.setBounds(134, 66, 90, 29);
    displayCaption.setBounds(231, 66, w - 231, 29);
    gainCaption.setBounds(0, 114, 127, 29);
    levelPanel.setBounds(134, 114, 90, 29);
    descriptionCaption.setBounds(0, 160, 127, 29);
    descriptionLabel.setBounds(134, 160, 244, 29);
}

void CustomGainPresetPanel::lookAndFeelChanged()
{
    for (auto* l : { &nameLabel, &descriptionLabel })
        l->setColour(juce::Label::backgroundColourId, paletteColour(29));
    for (auto* l : { &labelCaption, &displayCaption, &gainCaption, &descriptionCaption, &nameLabel, &descriptionLabel })
        l->setColour(juce::Label::textColourId, juce::Colours::white);
}
