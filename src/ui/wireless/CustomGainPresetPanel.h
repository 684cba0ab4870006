// The fields of a user's own gain preset in the gain preset editor: the name the receiver shows
// (at most five letters, digits or "-"), the level (a minus / level / plus control over the gain
// steps 0 to 10) and a free description of at most 30 characters. The panel writes them into a
// preset entry and decides when the editor's third button ("Add" or "Save") may be pressed.
// Message thread only.
#pragma once

#include "core/Property_Base.h"
#include "devices/wireless/WirelessDevice.h"
#include "devices/wireless/WirelessGainPresets.h"
#include "ui/kit/ColouredDrawableButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

class PresetLevelPanel : public juce::Component, public juce::Button::Listener
{
public:
    PresetLevelPanel();
    ~PresetLevelPanel() override;

    void buttonClicked(juce::Button*) override;
    void paint(juce::Graphics&) override;
    void resized() override;
    void lookAndFeelChanged() override;

    // The gain step 0 to 10.
    Property_Base<WirelessDevice::OutputFineGain> level { WirelessDevice::OutputFineGain(6) };

    ColouredDrawableButton plusButton { ColouredDrawableButton::roundedRectangle };
    ColouredDrawableButton minusButton { ColouredDrawableButton::roundedRectangle };
    juce::Label levelLabel;

    void OnLevelChanged(WirelessDevice::OutputFineGain);

private:
    sigslot::scoped_connection levelConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PresetLevelPanel)
};

class CustomGainPresetPanel : public juce::Component, public juce::Label::Listener, public juce::TextEditor::Listener
{
public:
    // The characters a preset's name may hold; the receiver shows it in capitals.
    static constexpr const char* nameCharacters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ01234567890-";
    static constexpr int descriptionLength = 30;

    explicit CustomGainPresetPanel(juce::Button* thirdButton);
    ~CustomGainPresetPanel() override;

    // Writes the fields into `entry`: in use, the level, the name in capitals and the
    // description ("User-created preset" when empty).
    void FillPreset(WirelessGainPresets::GainPreset& entry) const;

    void editorShown(juce::Label*, juce::TextEditor&) override;
    void labelTextChanged(juce::Label*) override;
    void textEditorTextChanged(juce::TextEditor&) override;
    void paint(juce::Graphics&) override;
    void resized() override;
    void lookAndFeelChanged() override;

    void OnLevelChanged(WirelessDevice::OutputFineGain);

    // The name or description as typed: the open editor's text, else the label's.
    juce::String NameText() const;
    juce::String DescriptionText() const;

    juce::Label labelCaption;
    juce::Label displayCaption;
    juce::Label nameLabel;
    juce::Label gainCaption;
    PresetLevelPanel levelPanel;
    juce::Label descriptionCaption;
    juce::Label descriptionLabel;
    juce::TextEditor::LengthAndCharacterRestriction nameRestriction { 5, nameCharacters };
    juce::Button* thirdButton;
    // The preset's values when its editing began.
    int startLevel = 0;
    juce::String startName;
    juce::String startDescription;

private:
    // Enables the third button by its text, after a change of the name, the description or
    // the level.
    void UpdateThirdButton(const juce::String* name, const juce::String* description, int level);

    sigslot::scoped_connection levelConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CustomGainPresetPanel)
};
