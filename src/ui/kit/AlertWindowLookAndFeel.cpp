/*
 * Builds alerts that carry a picture above the text, with button widths and colours chosen by the
 * button text. createAlertWindow sets this look on the alert before it adds anything, because JUCE
 * asks the look for widths and heights while the buttons go in. The picture belongs to the look,
 * not to an alert, so it moves from one alert to the next.
 */
#include "ui/kit/AlertWindowLookAndFeel.h"

#include "ui/kit/AlertFocus.h"
#include "ui/kit/Fonts.h"
#include "ui/kit/Palette.h"
#include "ui/kit/WindowPlacement.h"

AlertWindowLookAndFeel::AlertWindowLookAndFeel(std::unique_ptr<juce::Drawable> picture, int w, int h)
    : iconWidth(w), iconHeight(h), icon(std::move(picture))
{
    // A null picture is allowed: the alert then keeps the space for it but draws nothing there.
    if (icon.drawable != nullptr)
        icon.drawable->replaceColour(juce::Colour(0xffffdf37u), juce::Colour(0xffff0055u));
    // AlertWindow leaves room for a custom component by its size, so the size has to be set before
    // the picture is added to an alert.
    icon.setSize(w, h);
    icon.setInterceptsMouseClicks(false, false);
}

AlertWindowLookAndFeel::~AlertWindowLookAndFeel()
{
    if (auto* parent = icon.getParentComponent())
        parent->removeChildComponent(&icon);
}

void AlertWindowLookAndFeel::IconHolder::paint(juce::Graphics& g)
{
    if (drawable != nullptr)
        drawable->drawWithin(g, getLocalBounds().toFloat(), juce::RectanglePlacement::centred, 1.0f);
}

juce::AlertWindow* AlertWindowLookAndFeel::createAlertWindow(const juce::String& title, const juce::String& message,
                                                             const juce::String& button1, const juce::String& button2,
                                                             const juce::String& button3,
                                                             juce::MessageBoxIconType iconType, int numButtons,
                                                             juce::Component* associatedComponent)
{
    // The alert is drawn and laid out by this look, which gives its buttons their widths.
    auto* alert = new juce::AlertWindow(title, message, iconType, associatedComponent);
    alert->setLookAndFeel(this);

    // A component has one parent, so a new alert takes the picture from an earlier one that still
    // holds it.
    if (auto* previous = icon.getParentComponent())
        previous->removeChildComponent(&icon);
    alert->addCustomComponent(&icon);

    const juce::KeyPress escape(juce::KeyPress::escapeKey), enter(juce::KeyPress::returnKey);
    if (numButtons == 1)
    {
        alert->addButton(button1, 1, escape, enter);
    }
    else if (numButtons == 2)
    {
        alert->addButton(button1, 0, escape);
        alert->addButton(button2, 1, enter);
    }
    else if (numButtons == 3)
    {
        // Not used with pictures; made as the base look makes them.
        delete alert;
        // The deleted alert has let go of the picture, so the one returned here comes without it.
        return TessivLookAndFeel::createAlertWindow(title, message, button1, button2, button3, iconType, numButtons,
                                                    associatedComponent);
    }

    focusReturnButtonFirst(*alert);
    // Placed after the last button, because each added button lays the alert out again and moves
    // the picture. It is centred across the alert and in a band up to 60 high that starts 15 below
    // the top: a 40 x 40 picture in a 400 x 200 alert lands at x 180, y 25.
    const int m = std::min(alert->getHeight(), 15);
    icon.setBounds((alert->getWidth() - iconWidth) / 2, m + (std::min(alert->getHeight() - m, 60) - iconHeight) / 2,
                   iconWidth, iconHeight);
    remakeWindowAsLaidOut(*alert);
    return alert;
}

void AlertWindowLookAndFeel::drawAlertBox(juce::Graphics& g, juce::AlertWindow& alert,
                                          const juce::Rectangle<int>& textArea, juce::TextLayout& layout)
{
    // The text sits lower, below the picture.
    TessivLookAndFeel::drawAlertBox(g, alert, textArea.translated(0, 15), layout);
}

// JUCE asks for the widths at each layout, so this runs several times for the same button; setting
// the ID and colours again changes nothing.
juce::Array<int> AlertWindowLookAndFeel::getWidthsForTextButtons(juce::AlertWindow&,
                                                                 const juce::Array<juce::TextButton*>& buttons)
{
    juce::Array<int> widths;
    for (auto* button : buttons)
    {
        button->setComponentID(diagnosticsStyle);

        // The texts as the alert shows them, in the user's language; compared exactly.
        const auto text = button->getButtonText();
        // A default colour is fully transparent, which marks a text that matched none of the cases
        // below.
        juce::Colour face;
        int width = alertButtonWidth; // any other text keeps its colours and the usual width
        // Two buttons of 172 take 344 together, about as much as a single one of 350.
        if (text == juce::translate("Cancel"))
            face = juce::Colour(0xff5a5a5au), width = 172;
        else if (text == juce::translate("Continue") || text == juce::translate("Download"))
            face = paletteColour(43), width = 172;
        else if (text == juce::translate("Dismiss"))
            face = juce::Colour(0xffff0055u), width = 350;
        else if (text == juce::translate("OK"))
            face = juce::Colour(0xff308fffu), width = 350;

        if (! face.isTransparent())
        {
            button->setColour(juce::TextButton::buttonColourId, face);
            button->setColour(juce::TextButton::buttonOnColourId, face);
            button->setColour(juce::TextButton::textColourOffId, juce::Colour(0xffffffffu));
            button->setColour(juce::TextButton::textColourOnId, juce::Colour(0xffffffffu));
        }
        // The widths are matched to the buttons by index, so each button adds exactly one.
        widths.add(width);
    }
    return widths;
}

int AlertWindowLookAndFeel::getAlertWindowButtonHeight()
{
    return 42;
}

juce::Font AlertWindowLookAndFeel::getAlertWindowMessageFont()
{
    // withPointHeight sets the final size in place of the height the font was made with.
    return makeAppFont(1, 1.0f).withPointHeight(16.0f);
}
