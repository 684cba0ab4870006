// The gain control of an input on the audio processing page: "GAIN", the value in a black box
// with "dB" under it, and a minus and a plus button that step the gain by 1 dB within `range`
// (held, they repeat). The shown number is gain + displayOffset. It knows no console: the page
// links `gain` and `range` to the input it edits.
#pragma once

#include "core/Property_Base.h"
#include "ui/kit/ColouredDrawableButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <utility>
#include <vector>

class InputLevelPanel : public juce::Component, public juce::Button::Listener
{
public:
    // `holdOpen` is the processing page's flag; it must outlive the panel.
    explicit InputLevelPanel(Property_Base<bool>& holdOpen);
    ~InputLevelPanel() override;

    Property_Base<int> gain { 0 };
    Property_Base<int> displayOffset { 0 };
    // (min, max) the buttons may reach.
    Property_Base<std::pair<int, int>> range { std::pair<int, int>(0, 0) };

    void paint(juce::Graphics&) override;
    void resized() override;
    void buttonClicked(juce::Button*) override;

    ColouredDrawableButton minusButton { ColouredDrawableButton::roundedRectangle };
    ColouredDrawableButton plusButton { ColouredDrawableButton::roundedRectangle };

private:
    void updateEnablement();

    Property_Base<bool>& holdOpen;
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(InputLevelPanel)
};
