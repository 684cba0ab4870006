// The gain control of an input on the audio processing page: "GAIN", the value in a black box
// with "dB" under it, and a minus and a plus button that step the gain by 1 dB within `range`
// (held, they repeat). It knows no console: the page links `gain` and `range` to the input it
// edits, and gives the domain of the gains the console reports.
//
// The gain is drawn within the range (and the domain): a console's 999 shows the range's top. A
// step starts from what is drawn and stays within the range, and a + never lowers the gain nor a
// - raises it: from 999, + writes nothing and - writes the top less 1. The shown number is the
// drawn gain + displayOffset.
#pragma once

#include "core/Property_Base.h"
#include "core/ValueDomain.h"
#include "ui/kit/ColouredDrawableButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <utility>
#include <vector>

class InputLevelPanel : public juce::Component, public juce::Button::Listener
{
public:
    // `holdOpen` is the processing page's flag; it must outlive the panel, as `domain` must.
    InputLevelPanel(Property_Base<bool>& holdOpen, const Domain<int>& domain);
    ~InputLevelPanel() override;

    Property_Base<int> gain { 0 };
    Property_Base<int> displayOffset { 0 };
    // (min, max) the buttons may reach.
    Property_Base<std::pair<int, int>> range { std::pair<int, int>(0, 0) };

    void paint(juce::Graphics&) override;
    void resized() override;
    void buttonClicked(juce::Button*) override;

    // The gain as the box shows it, before the offset.
    int drawnGain() const;

    ColouredDrawableButton minusButton { ColouredDrawableButton::roundedRectangle };
    ColouredDrawableButton plusButton { ColouredDrawableButton::roundedRectangle };

private:
    void updateEnablement();
    Domain<int> within() const;

    Property_Base<bool>& holdOpen;
    const Domain<int>& domain;
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(InputLevelPanel)
};
