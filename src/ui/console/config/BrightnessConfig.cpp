/*
 * Lays out the brightness page and passes the console's values on to its controls. A click on the
 * switch writes the opposite value to autoBrightness; the change then comes back through the
 * listeners, where the switch moves its knob and the page enables or disables the display slider.
 * The three level properties are handed to the blocks in the same way. The constructor creates the
 * child components before it registers or calls these handlers, because they use the children
 * without a null check.
 */
#include "ui/console/config/BrightnessConfig.h"

#include "platform/Announcer.h"
#include "ui/kit/Fonts.h"
#include "ui/kit/Palette.h"

BrightnessConfig::AutoBrightSwitch::AutoBrightSwitch(SvSyncTypes::Brightness& b)
    : OwnerToggledButton<juce::Button>({}), brightness(b)
{
    brightness.autoBrightness.addListener(this);
    setOpaque(false);
    // A click just notifies the listeners; the toggle state changes when the property does.
    setClickingTogglesState(false);
    setToggleState(brightness.autoBrightness.get(), juce::dontSendNotification);
    setDescription(juce::translate("Automatic brightness"));
}

BrightnessConfig::AutoBrightSwitch::~AutoBrightSwitch()
{
    brightness.autoBrightness.removeListener(this);
}

void BrightnessConfig::AutoBrightSwitch::valueChanged(SyncPropertyBase<bool>& property)
{
    const bool on = property.get();
    setToggleState(on, juce::dontSendNotification);
    if (isShowing())
        platform::announcer().announce(getDescription() + (on ? " on" : " off"), platform::Announcer::Priority::medium);
    // The knob's place depends on the toggle state and the bounds have not changed, so the
    // geometry has to be worked out again by hand; otherwise the knob would stay on its old side.
    resized();
    repaint();
}

void BrightnessConfig::AutoBrightSwitch::resized()
{
    // Two 26-pixel circles and the bar between them form a pill of 49 x 26 around the centre. In a
    // button of 146 x 26 it spans x 48.5 to 97.5, with the knob centred at 84 when on and at 62
    // when off.
    const float cx = (float) getWidth() / 2.0f, cy = (float) getHeight() / 2.0f;
    track = { cx - 11.5f, cy - 13.0f, 23.0f, 26.0f };
    leftEnd = { cx - 24.5f, cy - 13.0f, 26.0f, 26.0f };
    rightEnd = { cx - 1.5f, cy - 13.0f, 26.0f, 26.0f };
    const float knobX = getToggleState() ? cx + 11.0f : cx - 11.0f;
    knob = { knobX - 11.0f, cy - 11.0f, 22.0f, 22.0f };
}

void BrightnessConfig::AutoBrightSwitch::paintButton(juce::Graphics& g, bool, bool)
{
    const auto white = paletteColour(64);
    // Off is the same colour at 62.5% of its red, green and blue, with alpha kept: a component of
    // 255 becomes 159.
    const auto colour = getToggleState()
                            ? white
                            : juce::Colour::fromRGBA((juce::uint8) (white.getRed() * 0.625f),
                                                     (juce::uint8) (white.getGreen() * 0.625f),
                                                     (juce::uint8) (white.getBlue() * 0.625f), white.getAlpha());
    g.setColour(colour);
    g.fillRect(track);
    g.fillEllipse(leftEnd);
    g.fillEllipse(rightEnd);
    g.setColour(paletteColour(0));
    g.fillEllipse(knob);
}

BrightnessConfig::BrightnessConfig(SvSyncTypes::Brightness& b) : brightness(b)
{
    autoSwitch = std::make_unique<AutoBrightSwitch>(brightness);
    dimAfter = std::make_unique<DimAfterComponent>(brightness);
    buttonBrightness = std::make_unique<ButtonBrightnessComponent>(brightness);
    displayBrightness = std::make_unique<DisplayBrightnessComponent>(brightness);

    setOpaque(false);
    brightness.autoBrightness.addListener(this);
    brightness.screenBrightness.addListener(this);
    brightness.inactiveButtonsBrightness.addListener(this);
    brightness.activeButtonsBrightness.addListener(this);

    title.setFont(makeAppFont(1, 1.0f).withPointHeight(18.0f));
    title.setInterceptsMouseClicks(false, false);
    title.setJustificationType(juce::Justification::centredLeft);
    title.setColour(juce::Label::textColourId, paletteColour(64));
    title.setText(juce::translate("Automatic Brightness"), juce::dontSendNotification);
    title.setAccessible(false);
    addAndMakeVisible(title);

    autoSwitch->addListener(this);
    addAndMakeVisible(*autoSwitch);
    addAndMakeVisible(*dimAfter);
    addAndMakeVisible(*buttonBrightness);
    addAndMakeVisible(*displayBrightness);

    // These calls fill the blocks with the values already held, since the listeners report later
    // changes.
    valueChanged(brightness.screenBrightness);
    valueChanged(brightness.inactiveButtonsBrightness);
    valueChanged(brightness.activeButtonsBrightness);
    // The display slider stays unusable until the console has told whether its brightness is
    // automatic; a console already mirrored has.
    if (brightness.autoBrightness.isBound())
        displayBrightness->sliderEnabled.set(! brightness.autoBrightness.get());
}

BrightnessConfig::~BrightnessConfig()
{
    // Taken off before the members are destroyed, so that no change can reach a page whose
    // children are gone; the switch removes its own property listener.
    autoSwitch->removeListener(this);
    brightness.autoBrightness.removeListener(this);
    brightness.screenBrightness.removeListener(this);
    brightness.inactiveButtonsBrightness.removeListener(this);
    brightness.activeButtonsBrightness.removeListener(this);
}

void BrightnessConfig::buttonClicked(juce::Button* button)
{
    // The click has not altered the toggle state, so its opposite is the wanted value: a switch
    // that is off writes true. If the button toggled itself, this would write the old value back.
    if (button == autoSwitch.get())
        brightness.autoBrightness.set(! autoSwitch->getToggleState());
}

void BrightnessConfig::valueChanged(SyncPropertyBase<bool>& property)
{
    // Automatic brightness and the manual display slider exclude each other, so on means disabled.
    if (&property == &brightness.autoBrightness)
        displayBrightness->sliderEnabled.set(! property.get());
}

void BrightnessConfig::valueChanged(SyncPropertyBase<int>& property)
{
    // One handler serves three properties, told apart by address, not by value, as two of them may
    // hold the same number.
    if (&property == &brightness.screenBrightness)
        displayBrightness->displayLevel.set(property.get());
    else if (&property == &brightness.inactiveButtonsBrightness)
        buttonBrightness->inactiveLevel.set(property.get());
    else if (&property == &brightness.activeButtonsBrightness)
        buttonBrightness->activeLevel.set(property.get());
}

void BrightnessConfig::resized()
{
    const int w = getWidth(), h = getHeight();
    int y = std::min(h, 48);
    // Hands out the next n rows from the top as position and height, cut to what is left, so a
    // short page gets zero heights rather than negative ones. The calls must follow the order on
    // screen. Display starts at 124, the buttons at 224 and dim-after at 333, ending at 388; with
    // a height of 300 dim-after gets no rows.
    auto take = [&](int n) {
        const int rows = std::max(0, std::min(h - y, n));
        const int top = y;
        y += rows;
        return std::pair<int, int>(top, rows);
    };
    const auto [rowTop, rowH] = take(26);
    // The same width as the caption column in BrightnessBlock::layOut, which lines the switch up
    // with the captions below.
    const int s = std::min(w, 146);
    autoSwitch->setBounds(0, rowTop, s, rowH);
    title.setBounds(s, rowTop, w - s, rowH);
    take(50);
    const auto [displayTop, displayH] = take(71);
    displayBrightness->setBounds(0, displayTop, w, displayH);
    take(29);
    const auto [buttonsTop, buttonsH] = take(73);
    buttonBrightness->setBounds(0, buttonsTop, w, buttonsH);
    take(36);
    const auto [dimTop, dimH] = take(55);
    dimAfter->setBounds(0, dimTop, w, dimH);
}
