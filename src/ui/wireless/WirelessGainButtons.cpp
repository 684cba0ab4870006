/*
 * Turns presses, held repeats and screen reader input into one clamped gain step, and redraws the
 * control from that step. A press lands on the composite, is handed to the minus or plus child,
 * and the child's click comes back through buttonClicked to SetStep, which writes `value`. The
 * change signal then runs OnValueChanged, so a step copied in by the page updates labels, buttons
 * and description just as a click does.
 */
#include "ui/wireless/WirelessGainButtons.h"

#include "platform/Announcer.h"
#include "ui/kit/AccessibleControl.h"
#include "ui/kit/Artwork.h"
#include "ui/kit/Fonts.h"
#include "ui/kit/Palette.h"

#include <cmath>

// Entry i of the table is -30 + 3 * i, so step 4 gives "-18". The range check comes before the
// index, since another step would read outside the table.
juce::String gainStepText(int step)
{
    static const char* const texts[] = { "-30", "-27", "-24", "-21", "-18", "-15", "-12", "-9", "-6", "-3", "0" };
    return step >= 0 && step <= 10 ? juce::String(texts[step]) : juce::String();
}

namespace {

// Palette 24 with red, green and blue each times 5/7, truncated.
juce::Colour pressedBlue()
{
    const auto c = paletteColour(24);
    // The product is worked out as an int, so it does not wrap at 255 before the division: a
    // channel of 205 becomes 1025 / 7 = 146.
    return juce::Colour((juce::uint8) (c.getRed() * 5 / 7), (juce::uint8) (c.getGreen() * 5 / 7),
                        (juce::uint8) (c.getBlue() * 5 / 7));
}

} // namespace

// ---- Fine gain ---------------------------------------------------------------------------------

WirelessFineGainButton::WirelessFineGainButton()
{
    minusSignLabel.setText("-", juce::dontSendNotification);
    unitLabel.setText("dB", juce::dontSendNotification);
    for (auto* l : { &valueLabel, &minusSignLabel, &unitLabel })
    {
        l->setColour(juce::Label::textColourId, paletteColour(24));
        l->setInterceptsMouseClicks(false, false);
        l->setAccessible(false);
        addAndMakeVisible(*l);
    }
    valueLabel.setFont(makeAppFont(0, 1.0f).withPointHeight(20.0f));
    minusSignLabel.setFont(makeAppFont(0, 1.0f).withPointHeight(20.0f));
    unitLabel.setFont(makeAppFont(0, 1.0f).withPointHeight(10.0f));
    valueLabel.setJustificationType(juce::Justification::centred);
    unitLabel.setJustificationType(juce::Justification::centred);
    minusSignLabel.setJustificationType(juce::Justification::centredRight);

    for (auto* b : { &minusButton, &plusButton })
    {
        b->repeatWhileHeld.set(true);
        // The composite hands its presses on: the left half is minus, the right half plus.
        b->setInterceptsMouseClicks(false, false);
        b->addListener(this);
        addAndMakeVisible(*b);
    }
    minusButton.setDescription(juce::translate("Fine Gain Minus"));
    plusButton.setDescription(juce::translate("Fine Gain Plus"));

    valueConnection = value.changed.connect([this](WirelessDevice::OutputFineGain s) { OnValueChanged(s); });
    // Connecting reports nothing about the present value, so the starting step 10 is drawn by
    // hand: "0" without a sign, plus disabled. Nothing is announced, as the control is not showing
    // yet.
    OnValueChanged(value.get());
    lookAndFeelChanged();
}

WirelessFineGainButton::~WirelessFineGainButton() = default;

// At a width of 60, x up to 30 goes to minus and 31 onwards to plus. The child is called directly,
// so the event has to be moved into its coordinates first.
void WirelessFineGainButton::mouseDown(const juce::MouseEvent& e)
{
    auto& button = e.x <= getWidth() / 2 ? minusButton : plusButton;
    button.mouseDown(e.getEventRelativeTo(&button));
}

// Both children get the release, because the pointer may have crossed the middle while held;
// choosing by position here could leave the pressed one down.
void WirelessFineGainButton::mouseUp(const juce::MouseEvent& e)
{
    minusButton.mouseUp(e.getEventRelativeTo(&minusButton));
    plusButton.mouseUp(e.getEventRelativeTo(&plusButton));
}

void WirelessFineGainButton::buttonClicked(juce::Button* b)
{
    const int step = b == &minusButton ? -1 : b == &plusButton ? 1 : 0;
    SetStep((int) value.get() + step);
}

// Clamping makes the ends stick: plus at step 10 stays at 10, and a screen reader's value of 14
// also becomes 10.
void WirelessFineGainButton::SetStep(int s)
{
    value.set(WirelessDevice::OutputFineGain(std::clamp(s, 0, 10)));
}

std::unique_ptr<juce::AccessibilityHandler> WirelessFineGainButton::createAccessibilityHandler()
{
    return AccessibleControl { .role = juce::AccessibilityRole::slider,
                               .range = [] { return AccessibleControl::Range { 0.0, 10.0, 1.0 }; },
                               .value = [this] { return (double) (int) value.get(); },
                               .valueText = [this] { return gainStepText((int) value.get()) + " dB"; },
                               .setValue = [this](double v) {
                                   // Screen readers set the value without a mouse press, so the
                                   // disabled state has to be checked here.
                                   if (isEnabled())
                                       SetStep(juce::roundToInt(v));
                               } }
        .handlerFor(*this);
}

// Step 4 shows "18" with the sign and both buttons enabled, described as "Output Gain Fine
// Negative 18 decibels"; step 10 shows "0" without a sign and disables plus.
void WirelessFineGainButton::OnValueChanged(WirelessDevice::OutputFineGain v)
{
    const int s = (int) v;
    // The sign is kept out of the number so that the digits alone are centred; resized() puts the
    // sign beside them and so runs again at the end.
    const auto digits = gainStepText(s).removeCharacters("-");
    valueLabel.setText(digits, juce::dontSendNotification);
    minusSignLabel.setVisible(s != 10);
    minusButton.setEnabled(s > 0);
    plusButton.setEnabled(s < 10);

    auto description = juce::translate("Output Gain Fine") + " ";
    if (s != 10)
        description += juce::translate("Negative") + " ";
    description += digits + " " + juce::translate("decibels");
    setDescription(description);
    AccessibleControl::changed(*this);
    if (isShowing())
        platform::announcer().announce(description, platform::Announcer::Priority::medium);
    resized();
}

void WirelessFineGainButton::resized()
{
    const int W = getWidth(), H = getHeight();
    valueLabel.setBounds(0, 12, W, 18);
    unitLabel.setBounds(0, 32, W, 12);
    const int t = (int) std::ceil(valueLabel.getFont().getStringWidthFloat(valueLabel.getText()));
    // With W = 60 and digits 22 wide, the digits start at 19 and this label ends at 24; the extra
    // 5 makes up for the border juce::Label keeps on its right by default.
    minusSignLabel.setBounds(0, 12, (W - t) / 2 + 5, 18);
    const int b = std::min(std::max(H - 6, 0), 10);
    const int a = std::min(std::max(W - 6, 0), 10);
    // Minus takes its width first and plus gets what is left, so they do not overlap in a narrow
    // control: W = 20 leaves 14, giving 10 and 4.
    const int a2 = std::min(std::max(W - 6, 0) - a, 10);
    minusButton.setBounds(3, H - 3 - b, a, b);
    plusButton.setBounds(W - 3 - a2, H - 3 - b, a2, b);
}

void WirelessFineGainButton::paint(juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    const float corner = 0.08f * bounds.getHeight();
    g.setColour(paletteColour(22));
    g.fillRoundedRectangle(bounds, corner);
    g.setColour(paletteColour(14));
    g.fillRoundedRectangle(1.0f, 1.0f, std::max(bounds.getWidth() - 2.0f, 0.0f),
                           std::max(bounds.getHeight() - 2.0f, 0.0f), corner);
}

void WirelessFineGainButton::lookAndFeelChanged()
{
    const auto blue = paletteColour(24);
    auto set = [&](juce::DrawableButton& button, const char* name) {
        auto off = createArtworkDrawable(name);
        if (off == nullptr)
            return;
        auto on = off->createCopy();
        setButtonImagesRecoloured(button, off, on, blue, blue, pressedBlue());
    };
    set(minusButton, "fine-gain-minus.svg");
    set(plusButton, "fine-gain-plus.svg");
}

// ---- Preset gain -------------------------------------------------------------------------------

WirelessPresetGainButton::WirelessPresetGainButton() : ColouredDrawableButton(roundedRectangle) {}

void WirelessPresetGainButton::paintButton(juce::Graphics& g, bool highlighted, bool down)
{
    ColouredDrawableButton::paintButton(g, highlighted, down);
    bool enabled = isEnabled();
    for (auto* p = getParentComponent(); p != nullptr && enabled; p = p->getParentComponent())
        enabled = p->isEnabled();
    const auto font = makeAppFont(0, 1.0f).withPointHeight(10.0f);
    g.setFont(font);
    // The casts pick withAlpha's 8-bit overload; a plain int would be ambiguous between that and
    // the float one.
    g.setColour(juce::Colours::white.withAlpha(enabled ? (juce::uint8) 0xFF : (juce::uint8) 0x80));
    g.drawFittedText(getButtonText(), juce::Rectangle<int>(0, 15, getWidth(), (int) std::ceil(font.getHeight())),
                     juce::Justification::centred, 1);
}

juce::Rectangle<float> WirelessPresetGainButton::getImageBounds() const
{
    return { (float) (getWidth() - 12) / 2.0f, 33.0f, 10.0f, 10.0f };
}
