// The input type list of the audio processing page: a combo box of the types 0 up to
// `highestType` ("LINE-IN" ... "WIRELESS"), showing `type` and writing it when the user picks one.
#pragma once

#include "console/InputComboType.h"
#include "core/Property_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

class InputComboTypeSelector : public juce::Component, public juce::ComboBox::Listener
{
public:
    InputComboTypeSelector();
    ~InputComboTypeSelector() override;

    // The text of the type with code `value`, translated and upper-cased; empty for a code above
    // 11 or below 0.
    static juce::String typeName(int value);

    Property_Base<InputComboType> type { InputComboType::lineIn };
    Property_Base<InputComboType> highestType { InputComboType::sm7b };

    void OnTypeChanged(InputComboType);
    void OnMaxTypeChanged(InputComboType);

    void resized() override;
    void comboBoxChanged(juce::ComboBox*) override;

    juce::ComboBox comboBox;

private:
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(InputComboTypeSelector)
};
