/*
 * Keeps a combo box and the `type` property in step in both directions. Item ids are the type code
 * plus 1, because a JUCE combo box uses id 0 for no selection. Changes of either property update
 * the box silently, and a pick by the user comes back through comboBoxChanged.
 */
#include "ui/videoconsole/audio/InputComboTypeSelector.h"

juce::String InputComboTypeSelector::typeName(int value)
{
    static const char* const names[] = { "Line-in", "Instrument", "Dynamic", "Condenser", "Casko",   "Aldro",
                                         "Drevo",   "Feldo",      "Feldo-A", "RE20",      "SM7B",    "Wireless" };
    if (value < 0 || value > 11)
        return {};
    return juce::translate(names[value]).toUpperCase();
}

InputComboTypeSelector::InputComboTypeSelector()
{
    comboBox.setJustificationType(juce::Justification::centredLeft);
    comboBox.setColour(juce::ComboBox::backgroundColourId, juce::Colour(0xff414141u));
    comboBox.setColour(juce::ComboBox::arrowColourId, juce::Colour(0xffb7b7b7u));
    comboBox.getProperties().set("fontSizeKey", 14.0);
    comboBox.addListener(this);
    addAndMakeVisible(comboBox);
    connections.emplace_back(type.changed.connect([this](InputComboType t) { OnTypeChanged(t); }));
    connections.emplace_back(highestType.changed.connect([this](InputComboType t) { OnMaxTypeChanged(t); }));
    OnMaxTypeChanged(highestType.get());
}

InputComboTypeSelector::~InputComboTypeSelector()
{
    connections.clear();
    comboBox.removeListener(this);
}

// Clearing the list also loses the selection, so it is set again from `type`. A highest type of 3
// gives the ids 1 to 4; a `type` above the highest keeps its value while the box shows blank.
void InputComboTypeSelector::OnMaxTypeChanged(InputComboType m)
{
    comboBox.clear(juce::dontSendNotification);
    for (int i = 0; i <= static_cast<int>(m); ++i)
        comboBox.addItem(typeName(i), i + 1);
    comboBox.setSelectedId(static_cast<int>(type.get()) + 1, juce::dontSendNotification);
}

void InputComboTypeSelector::OnTypeChanged(InputComboType v)
{
    // Without dontSendNotification this would return through comboBoxChanged as if the user had
    // picked it.
    comboBox.setSelectedId(static_cast<int>(v) + 1, juce::dontSendNotification);
}

void InputComboTypeSelector::resized()
{
    comboBox.setBounds(getLocalBounds());
}

void InputComboTypeSelector::comboBoxChanged(juce::ComboBox*)
{
    // Nothing picked (the list was cleared) writes nothing.
    if (comboBox.getSelectedId() > 0)
        type.set(static_cast<InputComboType>(comboBox.getSelectedId() - 1));
}
