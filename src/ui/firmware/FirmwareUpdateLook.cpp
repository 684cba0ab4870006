#include "ui/firmware/FirmwareUpdateLook.h"

#include "ui/kit/Fonts.h"
#include "ui/kit/WindowPlacement.h"

namespace {

void styleWarningButton(juce::TextButton& button, juce::uint32 colour, juce::Colour text)
{
    button.setColour(juce::TextButton::buttonColourId, juce::Colour(colour));
    button.setColour(juce::TextButton::buttonOnColourId, juce::Colour(colour));
    button.setColour(juce::TextButton::textColourOffId, text);
    button.setColour(juce::TextButton::textColourOnId, text);
}

bool disabledHere(const juce::Component& c)
{
    for (auto* p = &c; p != nullptr; p = p->getParentComponent())
        if (! p->isEnabled())
            return true;
    return false;
}

// Three wireless devices side by side, standing in for a photograph (446 × 129).
void drawWarningDevices(juce::Graphics& g, juce::Rectangle<float> area)
{
    juce::Path devices;
    devices.addRoundedRectangle(juce::Rectangle<float>(120.0f, 24.0f, 50.0f, 84.0f), 10.0f);
    devices.addRoundedRectangle(juce::Rectangle<float>(198.0f, 14.0f, 50.0f, 94.0f), 10.0f);
    devices.addRoundedRectangle(juce::Rectangle<float>(276.0f, 24.0f, 50.0f, 84.0f), 10.0f);
    const auto fit = juce::RectanglePlacement(juce::RectanglePlacement::centred)
                         .getTransformToFit(juce::Rectangle<float>(0, 0, 446, 129), area);
    g.setColour(juce::Colour(0xff3a3a3a));
    g.fillPath(devices, fit);
}

// A yellow rounded triangle with a black exclamation mark (59 × 52).
void drawWarningSymbol(juce::Graphics& g, juce::Rectangle<float> area)
{
    juce::Path triangle;
    triangle.addTriangle(29.5f, 2.0f, 2.0f, 50.0f, 57.0f, 50.0f);
    triangle = triangle.createPathWithRoundedCorners(5.0f);
    juce::Path mark;
    mark.addRoundedRectangle(26.5f, 16.0f, 6.0f, 21.0f, 3.0f);
    mark.addEllipse(26.5f, 40.0f, 6.0f, 6.0f);
    const auto fit = juce::RectanglePlacement(juce::RectanglePlacement::centred)
                         .getTransformToFit(juce::Rectangle<float>(0, 0, 59, 52), area);
    g.setColour(juce::Colour(0xffffb800));
    g.fillPath(triangle, fit);
    g.setColour(juce::Colours::black);
    g.fillPath(mark, fit);
}

} // namespace

//==============================================================================
// The wireless warning

FirmwareUpdateComponent::WirelessWarning::WirelessWarning()
{
    styleWarningButton(ready, buttonBlue, juce::Colours::white);
    styleWarningButton(notAll, buttonGrey, juce::Colours::white);
    styleWarningButton(goBack, buttonGrey, juce::Colours::black);
    styleWarningButton(continueAnyway, 0xffc20000, juce::Colours::white);
    for (auto* b : { &ready, &notAll, &goBack, &continueAnyway })
    {
        b->addListener(this);
        addChildComponent(b);
    }
    links.emplace_back(mode.changed.connect([this](ModeType m) { OnModeChanged(m); }));
    links.emplace_back(visible.changed.connect([this](bool v) { OnVisibleChanged(v); }));
    OnModeChanged(mode.get());
    setVisible(false);
}

FirmwareUpdateComponent::WirelessWarning::~WirelessWarning()
{
    links.clear();
}

void FirmwareUpdateComponent::WirelessWarning::buttonClicked(juce::Button* button)
{
    if (button == &ready || button == &continueAnyway)
        proceed();
    else if (button == &notAll)
        mode.set(ModeType::NotAllReady);
    else if (button == &goBack)
        visible.set(false);
}

void FirmwareUpdateComponent::WirelessWarning::OnModeChanged(ModeType m)
{
    const bool ask = m == ModeType::Ask;
    ready.setVisible(ask);
    notAll.setVisible(ask);
    goBack.setVisible(! ask);
    continueAnyway.setVisible(! ask);
    repaint();
}

void FirmwareUpdateComponent::WirelessWarning::OnVisibleChanged(bool v)
{
    if (v)
        mode.set(ModeType::Ask);
    setVisible(v);
    if (v)
        toFront(false);
}

void FirmwareUpdateComponent::WirelessWarning::paint(juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    g.fillAll(juce::Colour(backgroundGrey));
    drawWarningDevices(g, juce::Rectangle<float>(0.0f, 0.0f, (float) w, (float) std::min(h, 127)));
    g.setColour(juce::Colours::black);
    if (mode.get() == ModeType::Ask)
    {
        g.setFont(makeAppFont(0, 14.0f));
        g.drawMultiLineText(
            TRANS("All QUOR wireless devices will need to be on the latest firmware versions to work correctly together."),
            (w - 400) / 2, 167, 400, juce::Justification::centred, 0.0f);
        g.drawText(TRANS("You may connect them all now, or update them all individually."), 0, 199, w, 32,
                   juce::Justification::centred, true);
        return;
    }
    drawWarningSymbol(g, { 39.0f, 161.0f, 57.0f, 50.0f });
    g.setFont(makeAppFont(1, 14.0f));
    g.drawText(TRANS("This may cause compatibility problems"), 127, 148, w - 166, 20, juce::Justification::centredLeft, true);
    g.setFont(makeAppFont(0, 12.0f));
    g.drawMultiLineText(
        TRANS("Wireless devices that are not all updated to the latest firmware version may cause unexpected behaviour."), 127,
        191, w - 166, juce::Justification::left, 3.0f);
}

void FirmwareUpdateComponent::WirelessWarning::resized()
{
    const int w = getWidth(), h = getHeight();
    for (auto* b : { &notAll, &goBack })
        b->setBounds(39, h - 55, w - 78, 39);
    for (auto* b : { &ready, &continueAnyway })
        b->setBounds(39, h - 100, w - 78, 39);
}

//==============================================================================
// The look

juce::Colour FirmwareUpdateComponent::LookAndFeel::buttonFill(const juce::Component& button, juce::Colour background,
                                                              bool down)
{
    auto colour = background;
    if (disabledHere(button))
        colour = colour.withAlpha(0.5f);
    if (down)
        colour = juce::Colour((juce::uint8) (int) (colour.getRed() * 0.9090909f),
                              (juce::uint8) (int) (colour.getGreen() * 0.9090909f),
                              (juce::uint8) (int) (colour.getBlue() * 0.9090909f), colour.getAlpha());
    return colour;
}

FirmwareUpdateComponent::LookAndFeel::~LookAndFeel() = default;

void FirmwareUpdateComponent::LookAndFeel::drawScrollbar(juce::Graphics& g, juce::ScrollBar&, int x, int y, int width,
                                                         int height, bool, int thumbStart, int thumbSize, bool, bool)
{
    g.setColour(juce::Colour(0xffd9d9d9));
    g.fillRoundedRectangle(juce::Rectangle<int>(x, y, width, height).toFloat(), 3.0f);
    g.setColour(juce::Colour(0xff747474));
    g.fillRoundedRectangle(juce::Rectangle<int>(x, thumbStart, width, thumbSize).toFloat(), 3.0f);
}

void FirmwareUpdateComponent::LookAndFeel::drawButtonBackground(juce::Graphics& g, juce::Button& button,
                                                                const juce::Colour& background, bool, bool down)
{
    g.setColour(buttonFill(button, background, down));
    g.fillRoundedRectangle(button.getLocalBounds().toFloat(), 4.0f);
}

void FirmwareUpdateComponent::LookAndFeel::drawButtonText(juce::Graphics& g, juce::TextButton& button, bool, bool down)
{
    auto colour = button.findColour(down ? juce::TextButton::textColourOffId : juce::TextButton::textColourOnId);
    if (disabledHere(button))
        colour = colour.withAlpha(0.5f);
    g.setColour(colour);
    g.setFont(makeAppFont(1, std::max(15.0f, (float) button.getHeight() / 2.0f)));
    g.drawFittedText(button.getButtonText(), button.getLocalBounds(), juce::Justification::centred, 1, 1.0f);
}

juce::AlertWindow* FirmwareUpdateComponent::LookAndFeel::createAlertWindow(const juce::String& title,
                                                                           const juce::String& message,
                                                                           const juce::String& button1,
                                                                           const juce::String& button2,
                                                                           const juce::String&,
                                                                           juce::MessageBoxIconType icon, int,
                                                                           juce::Component* associated)
{
    auto* alert = new juce::AlertWindow(title, message, icon, associated);
    alert->setColour(juce::AlertWindow::textColourId, juce::Colours::black);
    alert->setLookAndFeel(this);
    // Always two buttons: the first answers 0 and takes Escape, the second 1 and takes Return.
    alert->addButton(button1, 0, juce::KeyPress(juce::KeyPress::escapeKey));
    alert->addButton(button2, 1, juce::KeyPress(juce::KeyPress::returnKey));
    remakeWindowAsLaidOut(*alert);
    return alert;
}

void FirmwareUpdateComponent::LookAndFeel::drawAlertBox(juce::Graphics& g, juce::AlertWindow& alert,
                                                        const juce::Rectangle<int>&, juce::TextLayout& layout)
{
    g.fillAll(juce::Colour(backgroundGrey));
    const int buttonHeight = getAlertWindowButtonHeight();
    layout.draw(g, juce::Rectangle<int>(0, 10, alert.getWidth(), alert.getHeight() - buttonHeight - 10).toFloat());
}

juce::Array<int> FirmwareUpdateComponent::LookAndFeel::getWidthsForTextButtons(juce::AlertWindow&,
                                                                               const juce::Array<juce::TextButton*>& buttons)
{
    juce::Array<int> widths;
    const auto yes = TRANS("Yes");
    for (auto* button : buttons)
    {
        const auto colour = juce::Colour(button->getButtonText() == yes ? yesRed : buttonGrey);
        button->setColour(juce::TextButton::buttonColourId, colour);
        button->setColour(juce::TextButton::buttonOnColourId, colour);
        button->setColour(juce::TextButton::textColourOffId, juce::Colours::white);
        button->setColour(juce::TextButton::textColourOnId, juce::Colours::white);
        widths.add(112);
    }
    return widths;
}

int FirmwareUpdateComponent::LookAndFeel::getAlertWindowButtonHeight()
{
    return 33;
}

juce::Font FirmwareUpdateComponent::LookAndFeel::getAlertWindowTitleFont()
{
    return makeAppFont(1, 18.0f);
}

juce::Font FirmwareUpdateComponent::LookAndFeel::getAlertWindowMessageFont()
{
    return makeAppFont(0, 18.0f);
}

juce::Font FirmwareUpdateComponent::LookAndFeel::getAlertWindowFont()
{
    return makeAppFont(0, 18.0f);
}
