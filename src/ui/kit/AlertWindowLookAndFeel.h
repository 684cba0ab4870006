// The look of alerts that show a picture above their text (most of them a warning triangle),
// with wide coloured buttons. Pages that show such alerts own the look; it must outlive them.
#pragma once

#include "ui/kit/TessivLookAndFeel.h"

#include <memory>

class AlertWindowLookAndFeel : public TessivLookAndFeel
{
public:
    // Takes the picture, drawn iconWidth x iconHeight; its warning yellow (ffffdf37) is drawn in
    // ffff0055 instead.
    AlertWindowLookAndFeel(std::unique_ptr<juce::Drawable> icon, int iconWidth, int iconHeight);
    [[gnu::noinline]] ~AlertWindowLookAndFeel() override; // see TessivLookAndFeel.h

    juce::AlertWindow* createAlertWindow(const juce::String& title, const juce::String& message,
                                         const juce::String& button1, const juce::String& button2,
                                         const juce::String& button3, juce::MessageBoxIconType iconType,
                                         int numButtons, juce::Component* associatedComponent) override;
    void drawAlertBox(juce::Graphics&, juce::AlertWindow&, const juce::Rectangle<int>& textArea,
                      juce::TextLayout&) override;
    juce::Array<int> getWidthsForTextButtons(juce::AlertWindow&, const juce::Array<juce::TextButton*>&) override;
    int getAlertWindowButtonHeight() override;
    juce::Font getAlertWindowMessageFont() override;

    const int iconWidth;
    const int iconHeight;

private:
    // Draws the picture scaled into its bounds; one alert at a time holds it.
    class IconHolder : public juce::Component
    {
    public:
        explicit IconHolder(std::unique_ptr<juce::Drawable> d) : drawable(std::move(d)) {}
        void paint(juce::Graphics&) override;
        std::unique_ptr<juce::Drawable> drawable;
    };

    IconHolder icon;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(AlertWindowLookAndFeel)
};
