// What the progress panel shows: texts, fonts, colours, its one button and what a click does.
// The owner sets a whole record into the overlay's `info`.
#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>

struct ProgressLookAndFeel
{
    // Empty hides the title (and the message) rather than leaving an empty row.
    juce::String title;
    juce::Font titleFont;
    juce::Colour titleColour;
    juce::String message;
    juce::Font messageFont;
    juce::Colour messageColour;
    juce::Colour barBackgroundColour;
    juce::Colour barForegroundColour;
    // The panel's face; corners are square when cornerSize is 0.
    juce::Colour backgroundColour;
    float cornerSize = 0.0f;
    bool showButton = false;
    juce::String buttonText;
    juce::Colour buttonTextColour;
    juce::Colour buttonColour;
    std::function<void()> onButtonClicked;
    // Called on every mouse-up over the panel outside its button.
    std::function<void()> onPanelClicked;

    // Records are compared field by field. Callbacks cannot be compared, so a record that
    // carries one never equals another: setting it always installs its callbacks (a record
    // equal to the current one but for its callbacks would otherwise leave the old job's
    // callbacks behind).
    bool operator==(const ProgressLookAndFeel& o) const
    {
        if (onButtonClicked || onPanelClicked || o.onButtonClicked || o.onPanelClicked)
            return false;
        return title == o.title && titleFont == o.titleFont && titleColour == o.titleColour && message == o.message
               && messageFont == o.messageFont && messageColour == o.messageColour
               && barBackgroundColour == o.barBackgroundColour && barForegroundColour == o.barForegroundColour
               && backgroundColour == o.backgroundColour && cornerSize == o.cornerSize && showButton == o.showButton
               && buttonText == o.buttonText && buttonTextColour == o.buttonTextColour
               && buttonColour == o.buttonColour;
    }
    bool operator!=(const ProgressLookAndFeel& o) const { return ! (*this == o); }
};
