// The progress panel: a title, a message, a progress bar and one button, as the overlay's
// record says. Clicks on the button and on the rest of the panel go to the record's callbacks; a
// screen reader can press the panel while its record has a callback for that.
#pragma once

#include "core/Property_Base.h"
#include "ui/kit/ProgressLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

class ProgressComponent : public juce::Component, public juce::Button::Listener
{
public:
    // The three properties belong to the overlay, which outlives the panel.
    ProgressComponent(Property_Base<ProgressLookAndFeel>& info, Property_Base<bool>& barVisible,
                      Property_Base<double>& progress);
    ~ProgressComponent() override;

    void SetInfo(const ProgressLookAndFeel& record);

    void paint(juce::Graphics&) override;
    void resized() override;
    void mouseUp(const juce::MouseEvent&) override;
    // A click on the panel: the record's callback, read at that moment.
    void Press();
    void buttonClicked(juce::Button*) override;

    Property_Base<ProgressLookAndFeel>& info;
    Property_Base<bool>& barVisible;
    Property_Base<double>& progress;
    juce::Label titleLabel, messageLabel;
    // The value the bar shows; negative shows JUCE's endless bar.
    double barValue = 0.0;
    juce::ProgressBar bar { barValue };
    juce::TextButton button;

protected:
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

private:
    bool pressable = false;
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ProgressComponent)
};
