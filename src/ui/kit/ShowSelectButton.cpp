/*
 * Keeps a child label and the button's accessibility description in step with the show name by
 * listening to the property. The constructor registers the listener and then reads the current
 * value through ShowName, the path later changes take as well. The button paints nothing itself,
 * so what is seen is the label. The destructor undoes the listener and the menu's look.
 */
#include "ui/kit/ShowSelectButton.h"

#include "core/DeviceText.h"
#include "ui/kit/Fonts.h"
#include "ui/kit/Palette.h"

ShowSelectButton::ShowSelectButton(SyncPropertyBase<juce::String>& name) : juce::Button("Current Show"), showName(name)
{
    label.setColour(juce::Label::textColourId, paletteColour(1));
    label.setJustificationType(juce::Justification::centredLeft);
    label.setEditable(false);
    // Clicks on the label have to reach the button beneath it.
    label.setInterceptsMouseClicks(false, false);
    label.setAccessible(false);
    addAndMakeVisible(label);
    setClickingTogglesState(true);
    setToggleState(false, juce::dontSendNotification);

    menuLook = std::make_unique<BravixLookAndFeel>();
    menuLook->sizeSetting2 = 14.0f;
    menu.setLookAndFeel(menuLook.get());
    menu.addItem(1, juce::translate("EDIT_SHOW"));
    menu.addSeparator();
    menu.addItem(2, juce::translate("CHANGE_SHOW") + "...");
    menu.addSeparator();
    menu.addItem(3, juce::translate("MANAGE_SHOWS"));

    showName.addListener(this);
    // A show already known when the button is made is shown at once.
    ShowName(showName.get());
}

ShowSelectButton::~ShowSelectButton()
{
    showName.removeListener(this);
    // menuLook is declared after menu and so destroyed first; the menu must let go of it here.
    menu.setLookAndFeel(nullptr);
}

void ShowSelectButton::ShowName(const juce::String& name)
{
    // The console's name for its show, on the button's one line.
    const auto shown = oneLineText(name);
    label.setText(shown, juce::dontSendNotification);
    setDescription("Current Show " + shown);
}

void ShowSelectButton::valueChanged(SyncPropertyBase<juce::String>& property)
{
    if (&property != &showName)
        return;
    ShowName(showName.get());
}

void ShowSelectButton::resized()
{
    const int w = getWidth(), h = getHeight();
    // 200 wide gives d = 10 and a label 190 wide.
    const int d = std::min((int) (0.05 * w), w);
    label.setBounds(0, 0, w - d, h);
    label.setFont(makeAppFont(0, 1.0f).withPointHeight(0.7f * (float) h));
}

void ShowSelectButton::paintButton(juce::Graphics&, bool, bool)
{
}
