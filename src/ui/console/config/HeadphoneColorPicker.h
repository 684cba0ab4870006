// The colour of one headphone output, chosen on a strip of sixteen colours: a slider drawn by the
// colour-slider look, held in a small window inside the headphone page. Moving it writes the
// colour of the output the page names (`pickerChannel`); a colour the console sends for that
// output moves the slider. Only the user's moves write.
#pragma once

#include "console/DeviceViews.h"
#include "core/Property_Base.h"
#include "ui/kit/ColorsSliderLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class HeadphoneColorPicker : public juce::Component,
                             public juce::Slider::Listener,
                             public SyncPropertyBase<juce::Colour>::Listener
{
public:
    HeadphoneColorPicker(SvSyncTypes::Output& output, Property_Base<int>& pickerChannel);
    ~HeadphoneColorPicker() override;

    void paint(juce::Graphics&) override;
    void resized() override;
    void sliderValueChanged(juce::Slider*) override;
    void valueChanged(SyncPropertyBase<juce::Colour>& property) override;

    // The colours offered, in slider order.
    static const std::array<juce::Colour, 16>& colourList();
    // The list entry equal to `c`, or 0 when none is.
    static int indexOf(juce::Colour c);
    // The cell under a slider value (0 to 16): clamped to 0 … 15.
    static int indexAt(double value);
    // Puts the slider on the middle of `c`'s cell (the first cell for a colour outside the list)
    // without writing anything.
    void ShowColour(juce::Colour c);

    SvSyncTypes::Output& output;
    Property_Base<int>& pickerChannel;
    std::unique_ptr<ColorsSliderLookAndFeel> lookAndFeel;
    juce::Slider slider;

private:
    SyncProperty<juce::Colour>* colourOf(int channel) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(HeadphoneColorPicker)
};

// The window that shows the picker inside the headphone page ("Color Selection Slider"):
// transparent, no title bar of its own, closed by Escape.
class HeadphoneColorPopup : public juce::DialogWindow
{
public:
    HeadphoneColorPopup(SvSyncTypes::Output& output, Property_Base<int>& pickerChannel);
    ~HeadphoneColorPopup() override;

    void resized() override;
    void closeButtonPressed() override;

    HeadphoneColorPicker& picker() { return *content; }

private:
    std::unique_ptr<HeadphoneColorPicker> content;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(HeadphoneColorPopup)
};
