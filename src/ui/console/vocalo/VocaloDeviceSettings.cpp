/*
 * Lays out and paints a page with two push buttons and a pair of brightness levels, and relays
 * between them and objects owned elsewhere. Level changes arrive through valueChanged, which
 * copies them into the child component; clicks leave as signals carrying true. The signals and the
 * brightness node are held by reference, so they must outlive the page. Painting depends on
 * resized, which computes the panel rectangle that paint fills.
 */
#include "ui/console/vocalo/VocaloDeviceSettings.h"

#include "ui/kit/Fonts.h"
#include "ui/kit/Palette.h"

VocaloDeviceSettings::SettingsButton::SettingsButton(const juce::String& text) : juce::Button(text)
{
    setOpaque(false);
    label.setFont(makeAppFont(0, 16.0f));
    label.setJustificationType(juce::Justification::centred);
    // The label covers the whole button, so it must let the mouse through or the button would
    // never see a press.
    label.setInterceptsMouseClicks(false, false);
    label.setColour(juce::Label::textColourId, paletteColour(64));
    label.setText(text, juce::dontSendNotification);
    // Keeps screen readers on the button itself, which already carries the same text as its name.
    label.setAccessible(false);
    addAndMakeVisible(label);
    setDescription(text);
}

void VocaloDeviceSettings::SettingsButton::paintButton(juce::Graphics& g, bool, bool down)
{
    auto top = paletteColour(136), bottom = paletteColour(137);
    if (down)
    {
        // Scales each colour channel by 0.714 and drops the fraction, so 200 becomes 142; alpha is
        // kept.
        const auto darker = [](juce::Colour c) {
            return juce::Colour((juce::uint8) (c.getRed() * 0.714f), (juce::uint8) (c.getGreen() * 0.714f),
                                (juce::uint8) (c.getBlue() * 0.714f), c.getAlpha());
        };
        top = darker(top);
        bottom = darker(bottom);
    }
    g.setGradientFill(juce::ColourGradient::vertical(top, 0.0f, bottom, (float) getHeight()));
    g.fillRoundedRectangle(getLocalBounds().toFloat(), 5.0f);
}

void VocaloDeviceSettings::SettingsButton::resized()
{
    label.setBounds(getLocalBounds());
}

VocaloDeviceSettings::VocaloDeviceSettings(sigslot::signal_st<bool>& reset, sigslot::signal_st<bool>& info,
                                           SvSyncTypes::Brightness& view, Property_Base<bool>& pagesAccessible)
    : resetDeviceSignal(reset), deviceInfoSignal(info), brightness(view),
      buttonBrightness(std::make_unique<ButtonBrightnessComponent>(view))
{
    setOpaque(false);
    heading.setFont(makeAppFont(1, 28.0f));
    heading.setColour(juce::Label::textColourId, paletteColour(64));
    heading.setJustificationType(juce::Justification::centredLeft);
    heading.setText(juce::translate("Device Configuration | Vocalo"), juce::dontSendNotification);
    addAndMakeVisible(heading);
    addAndMakeVisible(*buttonBrightness);

    resetButton = std::make_unique<SettingsButton>(juce::translate("Reset Device"));
    infoButton = std::make_unique<SettingsButton>(juce::translate("Device Information"));
    resetButton->onClick = [this] { resetDeviceSignal(true); };
    infoButton->onClick = [this] { deviceInfoSignal(true); };
    addAndMakeVisible(*resetButton);
    addAndMakeVisible(*infoButton);

    accessibleConnection = pagesAccessible.changed.connect([this](bool on) { SetAccessible(on); });

    brightness.inactiveButtonsBrightness.addListener(this);
    brightness.activeButtonsBrightness.addListener(this);
    // Listeners hear only later changes, so the current levels are pushed through the same path
    // once by hand. buttonBrightness already exists here, being built in the initialiser list.
    valueChanged(brightness.inactiveButtonsBrightness);
    valueChanged(brightness.activeButtonsBrightness);
}

VocaloDeviceSettings::~VocaloDeviceSettings()
{
    accessibleConnection.disconnect();
    // The node keeps plain pointers to its listeners and outlives the page, so both registrations
    // must be undone here.
    brightness.activeButtonsBrightness.removeListener(this);
    brightness.inactiveButtonsBrightness.removeListener(this);
}

void VocaloDeviceSettings::SetAccessible(bool accessible)
{
    setAccessible(accessible);
}

void VocaloDeviceSettings::valueChanged(SyncPropertyBase<int>& property)
{
    // Both levels share one type and one callback; the property's address tells them apart.
    if (&property == &brightness.inactiveButtonsBrightness)
        buttonBrightness->inactiveLevel.set(property.get());
    else if (&property == &brightness.activeButtonsBrightness)
        buttonBrightness->activeLevel.set(property.get());
}

void VocaloDeviceSettings::paint(juce::Graphics& g)
{
    // The gradient runs in the page's coordinates, hence from the panel's top to its bottom rather
    // than from 0.
    g.setGradientFill(juce::ColourGradient::vertical(paletteColour(136), (float) panel.getY(), paletteColour(137),
                                                     (float) panel.getBottom()));
    g.fillRect(panel);
}

void VocaloDeviceSettings::resized()
{
    const int w = getWidth(), h = getHeight();
    // Height is handed out from the top: heading up to 104, then panel up to 382, then the
    // buttons. With h = 600 the panel spans 104 to 486 and the buttons start at 510.
    const int c = juce::jmin(h, 104);
    const int p = juce::jmin(h - c, 382);
    heading.setBounds(37, 0, juce::jmax(0, w - 37), c);
    panel = { 0, c, w, p };
    // Centres the 73 px row with 40 px above and below (153 in all): p = 382 gives offset 114, so
    // the row starts 154 below the panel's top. From p = 80 down the offset stays at -36, which
    // holds the row 4 px below that top.
    const int offset = p <= 80 ? -73 / 2 : (p - 153) / 2;
    buttonBrightness->setBounds(100, c + offset + 40, juce::jmax(0, w - 200), 73);
    const int buttonsY = c + p + juce::jmin(juce::jmax(0, h - c - p), 24);
    // The two buttons sit either side of the centre line with 10 px between them.
    resetButton->setBounds(w / 2 - 5 - 228, buttonsY, 228, 47);
    infoButton->setBounds(w / 2 + 5, buttonsY, 228, 47);
}
