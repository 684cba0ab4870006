/*
 * Holds one whole number, shows it and steps it by mouse or sets it for a screen reader. The box
 * takes the presses itself and hands them to one of its two buttons, whose clicks come back
 * through buttonClicked() and write `value`; its change signal then runs OnValueChanged(), which
 * refreshes the text and the buttons. Limits and steps come from the domain, which is held by
 * reference and so must outlive the box.
 */
#include "ui/wireless/WirelessVolumeButton.h"

#include "ui/kit/AccessibleControl.h"
#include "ui/kit/Fonts.h"

#include <cstring>

namespace {

constexpr juce::uint32 stepperBlue = 0xFF4681CD;
constexpr juce::uint32 stepperRim = 0xFF656565;
constexpr juce::uint32 stepperFace = 0xFF444548;

// The steppers' pictures on a 492 x 492 view box, drawn in the template black.
const char* const minusPicture =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="492" height="492" viewBox="0 0 492 492">)"
    R"(<rect x="0" y="196" width="492" height="100" rx="30" fill="#000000"/></svg>)";
const char* const plusPicture =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="492" height="492" viewBox="0 0 492 492">)"
    R"(<rect x="0" y="196" width="492" height="100" rx="30" fill="#000000"/>)"
    R"(<rect x="196" y="0" width="100" height="492" rx="30" fill="#000000"/></svg>)";

std::unique_ptr<juce::Drawable> pictureOf(const char* svg)
{
    return juce::Drawable::createFromImageData(svg, std::strlen(svg));
}

void setUpStepper(ColouredDrawableButton& button, const char* svg, const juce::String& description,
                  juce::Button::Listener& listener)
{
    // The picture is made twice because the button's off and on states each take a drawable of
    // their own.
    auto off = pictureOf(svg);
    auto on = pictureOf(svg);
    const auto blue = juce::Colour(stepperBlue);
    // Five sevenths of each channel, in whole numbers: 70, 129, 205 becomes 50, 92, 146. The
    // products are worked out as int, so they do not overflow a byte before the division.
    const auto pressed = juce::Colour((juce::uint8) (blue.getRed() * 5 / 7), (juce::uint8) (blue.getGreen() * 5 / 7),
                                      (juce::uint8) (blue.getBlue() * 5 / 7));
    // A picture that cannot be made leaves the button without images; the rest of the set-up still
    // takes place.
    if (off != nullptr && on != nullptr)
        setButtonImagesRecoloured(button, off, on, blue, blue, pressed);
    button.repeatWhileHeld.set(true);
    // The button must not catch the mouse itself: the press has to reach the box, which makes the
    // whole half of it live.
    button.setInterceptsMouseClicks(false, false);
    button.addListener(&listener);
    button.setDescription(description);
}

} // namespace

WirelessVolumeButton::WirelessVolumeButton(const juce::String& unit, const ValueDomain& d) : domain(d)
{
    unitLabel.setText(unit, juce::dontSendNotification);

    // The labels let clicks through for the same reason, and are hidden from screen readers so
    // that the box reads as a single value.
    auto setUpLabel = [this](juce::Label& label, float pointHeight) {
        label.setFont(makeAppFont(0, 1.0f).withPointHeight(pointHeight));
        label.setColour(juce::Label::textColourId, juce::Colour(stepperBlue));
        label.setJustificationType(juce::Justification::centred);
        label.setInterceptsMouseClicks(false, false);
        label.setAccessible(false);
        addAndMakeVisible(label);
    };
    setUpLabel(valueLabel, 20.0f);
    setUpLabel(unitLabel, 10.0f);

    setUpStepper(minusButton, minusPicture, "Minus", *this);
    setUpStepper(plusButton, plusPicture, "Plus", *this);
    addAndMakeVisible(minusButton);
    addAndMakeVisible(plusButton);

    valueConnection = value.changed.connect([this](int v) { OnValueChanged(v); });
    // Connecting sends no signal, so the first value is drawn by hand.
    OnValueChanged(value.get());
}

WirelessVolumeButton::~WirelessVolumeButton()
{
    valueConnection.disconnect();
}

void WirelessVolumeButton::OnValueChanged(int v)
{
    // `v` may lie outside the domain and is not corrected here. With a domain of 0 to 10 and a
    // value of 12 the box shows 10, plus is disabled, and minus leads to 9.
    const auto s = domain.withinWhole(v);
    valueLabel.setText(juce::String(s), juce::dontSendNotification);
    minusButton.setEnabled(domain.steppedWhole(v, -1).has_value());
    plusButton.setEnabled(domain.steppedWhole(v, +1).has_value());
    setDescription("Volume " + juce::String(s));
    AccessibleControl::changed(*this);
}

void WirelessVolumeButton::mouseDown(const juce::MouseEvent& e)
{
    // The exact middle counts as left: in a box 56 wide, x = 28 steps down and x = 29 steps up.
    // The event is converted to the button's own coordinates and may lie outside its bounds.
    auto& button = e.x > getWidth() / 2.0f ? plusButton : minusButton;
    button.mouseDown(e.getEventRelativeTo(&button));
}

void WirelessVolumeButton::mouseUp(const juce::MouseEvent& e)
{
    // Both buttons get the release, since the pointer may have been dragged into the other half;
    // the one that was pressed has to end its hold.
    minusButton.mouseUp(e.getEventRelativeTo(&minusButton));
    plusButton.mouseUp(e.getEventRelativeTo(&plusButton));
}

void WirelessVolumeButton::enablementChanged()
{
    const bool enabled = isEnabled();
    // Hiding the children leaves just the frame that paint() draws.
    for (juce::Component* c : { (juce::Component*) &valueLabel, (juce::Component*) &unitLabel,
                                (juce::Component*) &minusButton, (juce::Component*) &plusButton })
        c->setVisible(enabled);
}

void WirelessVolumeButton::paint(juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    const float corner = 0.08f * (float) getHeight();
    g.setColour(juce::Colour(stepperRim));
    g.fillRoundedRectangle(bounds, corner);
    g.setColour(juce::Colour(stepperFace));
    // The face is laid over the filled rim one pixel further in, which leaves a one-pixel border.
    g.fillRoundedRectangle(bounds.reduced(1.0f), corner);
}

void WirelessVolumeButton::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    valueLabel.setBounds(0, 12, w, 18);
    unitLabel.setBounds(0, 32, w, 12);
    // The steppers are at most 10 pixels square and shrink to nothing in a tiny box. At 56 x 56
    // they sit at x = 3 and x = 43, each 3 pixels from its side and from the bottom.
    const int side = std::max(0, std::min({ 10, h - 6, w - 6 }));
    minusButton.setBounds(3, h - 13, side, side);
    plusButton.setBounds(w - 13, h - 13, side, side);
}

void WirelessVolumeButton::buttonClicked(juce::Button* b)
{
    const int by = b == &minusButton ? -1 : b == &plusButton ? 1 : 0;
    // At an end there is no next value and nothing is written, so the owner gets no signal, even
    // while a held button goes on repeating.
    if (const auto next = domain.steppedWhole(value.get(), by))
        value.set((int) *next);
}

void WirelessVolumeButton::SetValue(int v)
{
    value.set((int) domain.withinWhole(v));
}

std::unique_ptr<juce::AccessibilityHandler> WirelessVolumeButton::createAccessibilityHandler()
{
    // The reader is given shown() and not the raw value, so that the number lies within the range
    // reported beside it. A value set from there is rounded, 4.6 to 5, then brought into the
    // domain by SetValue(); a disabled box ignores it.
    return AccessibleControl { .role = juce::AccessibilityRole::slider,
                               .range = [this] { return AccessibleControl::Range { (double) domain.least, (double) domain.most, 1.0 }; },
                               .value = [this] { return (double) shown(); },
                               .setValue = [this](double v) {
                                   if (isEnabled())
                                       SetValue(juce::roundToInt(v));
                               } }
        .handlerFor(*this);
}
