/*
 * Builds a row of choices over one shared console property. A click only sends the button's
 * seconds to that property; whether a button is lit is decided in refresh, from the property's
 * value, so the buttons need not know of one another. The value 0 stands for never dimming and has
 * its own captions and layout.
 */
#include "ui/console/config/DimAfterComponent.h"

#include "platform/Announcer.h"
#include "ui/console/config/BrightnessBlock.h"
#include "ui/kit/Palette.h"

DimAfterButton::DimAfterButton(SyncProperty<int>& property, int s) : juce::Button({}), dimAfter(property), seconds(s)
{
    BrightnessBlock::setUpCaption(numberLabel, numberText(seconds), 16.0f);
    BrightnessBlock::setUpCaption(unitLabel, juce::translate(unitText(seconds)), 12.0f);
    addAndMakeVisible(numberLabel);
    addAndMakeVisible(unitLabel);
    setDescription(juce::translate(descriptionText(seconds)));
    onClick = [this] { dimAfter.setAsync(seconds); };
    dimAfter.addListener(this);
    // A console already mirrored is shown at once; before that no choice is lit.
    refresh(false);
}

// The property is only referenced here, so the button has to withdraw itself before it goes.
DimAfterButton::~DimAfterButton()
{
    dimAfter.removeListener(this);
}

// From 60 on the number is in whole minutes: 1800 gives 30. Zero has no number, as its unit
// caption already says it all.
juce::String DimAfterButton::numberText(int s)
{
    if (s > 59)
        return juce::String(s / 60);
    if (s > 0)
        return juce::String(s);
    return {};
}

juce::String DimAfterButton::unitText(int s)
{
    if (s > 59)
        return "min";
    if (s > 0)
        return "sec";
    return "Never";
}

// Returns a complete English sentence, number included, which the constructor uses as the
// translation key; each choice therefore needs its own entry in a translation.
juce::String DimAfterButton::descriptionText(int s)
{
    if (s == 0)
        return "Dim after Never";
    if (s <= 59)
        return "Dim after " + juce::String(s) + " seconds";
    if (s == 60)
        return "Dim after 1 minute";
    return "Dim after " + juce::String(s / 60) + " minutes";
}

void DimAfterButton::valueChanged(SyncPropertyBase<int>&)
{
    refresh(true);
}

void DimAfterButton::refresh(bool announce)
{
    // Testing isBound keeps a value held before binding from lighting a button that happens to
    // match it.
    selected = dimAfter.isBound() && dimAfter.get() == seconds;
    const auto colour = paletteColour(selected ? 65 : 64);
    numberLabel.setColour(juce::Label::textColourId, colour);
    unitLabel.setColour(juce::Label::textColourId, colour);
    repaint();
    // Only the button that matches speaks, and only while on screen, so one change gives one
    // announcement.
    if (announce && selected && isShowing())
        platform::announcer().announce(getDescription() + " selected.", platform::Announcer::Priority::medium);
}

void DimAfterButton::resized()
{
    const int w = getWidth(), h = getHeight();
    if (seconds == 0)
    {
        numberLabel.setBounds(0, 0, 0, 0);
        unitLabel.setBounds(0, 0, w, h);
        return;
    }
    // The captions meet at mid-height: in a button 42 high the number spans 7 to 21 and the unit
    // 21 to 42.
    numberLabel.setBounds(0, std::max(0, h / 2 - 14), w, std::min(14, h / 2));
    unitLabel.setBounds(0, h / 2, w, h - h / 2);
}

void DimAfterButton::paintButton(juce::Graphics& g, bool, bool)
{
    const auto area = getLocalBounds().toFloat();
    g.setColour(paletteColour(1));
    g.fillRoundedRectangle(area, 4.0f);
    // When selected, the inner area repeats the outer colour and the button looks solid; otherwise
    // a rim of 2 pixels remains.
    g.setColour(paletteColour(selected ? 1 : 0));
    g.fillRoundedRectangle(area.reduced(2.0f), 4.0f);
}

DimAfterComponent::DimAfterComponent(SvSyncTypes::Brightness& brightness)
{
    for (size_t i = 0; i < buttons.size(); ++i)
    {
        buttons[i] = std::make_unique<DimAfterButton>(brightness.screenDimAfterSeconds, choices[i]);
        addAndMakeVisible(*buttons[i]);
    }
    icon = BrightnessBlock::picture(BrightnessBlock::Picture::clock);
    BrightnessBlock::setUpCaption(label, juce::translate("Dim After"));
    addAndMakeVisible(label);
}

DimAfterComponent::~DimAfterComponent() = default;

void DimAfterComponent::resized()
{
    const int w = getWidth(), h = getHeight();
    const int column = std::min(w, 146);
    iconArea = { (column - 28) / 2, 0, 28, std::min(h, 28) };
    label.setBounds(0, iconArea.getBottom(), column, std::max(0, h - iconArea.getBottom()));
    const int room = w - column - 48;
    // Spreads the six buttons, leaving 48 pixels free on the right. At a width of 700, room is 506
    // and the gap (506 - 342) / 5 = 32, so they start at 146, 235 and so on, and the last ends at
    // 652 - 4 = 648. At 536 or less the gap is 0.
    const int gap = std::max(0, (room - 6 * 57) / 5);
    for (size_t i = 0; i < buttons.size(); ++i)
        buttons[i]->setBounds(column + (int) i * (57 + gap), 0, 57, std::min(h, 42));
}

void DimAfterComponent::paint(juce::Graphics& g)
{
    if (icon != nullptr)
        icon->drawWithin(g, iconArea.toFloat(), juce::RectanglePlacement::centred, 1.0f);
}
