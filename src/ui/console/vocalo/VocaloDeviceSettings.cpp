#include "ui/console/vocalo/VocaloDeviceSettings.h"

#include "ui/kit/Fonts.h"

namespace {

// Two white rounded triangles, one pointing left and one right, on a 33 x 19 ground.
const char* const vocaloArrowsSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="33" height="19" viewBox="0 0 33 19">)"
    R"(<path fill="#ffffff" stroke="#ffffff" stroke-linejoin="round" stroke-width="1.2" d="M13.5 2.1L1.4 9.25L13.5 16.4Z"/>)"
    R"(<path fill="#ffffff" stroke="#ffffff" stroke-linejoin="round" stroke-width="1.2" d="M19.1 2.1L31.1 9.25L19.1 16.4Z"/>)"
    R"(</svg>)";

void setBlockAccessible(juce::Component& block, bool accessible)
{
    block.setAccessible(accessible);
}

} // namespace

VocaloDeviceSettings::SettingsButton::SettingsButton(const juce::String& text) : juce::Button({})
{
    label.setFont(makeAppFont(0, 1.0f).withPointHeight(16.0f));
    label.setJustificationType(juce::Justification::centred);
    label.setInterceptsMouseClicks(false, false);
    label.setColour(juce::Label::textColourId, juce::Colour(0xffffffff));
    label.setText(text, juce::dontSendNotification);
    label.setAccessible(false);
    addAndMakeVisible(label);
    setDescription(text);
    setOpaque(false);
}

void VocaloDeviceSettings::SettingsButton::paintButton(juce::Graphics& g, bool highlighted, bool)
{
    g.setColour(highlighted ? juce::Colour(0xff414141) : juce::Colour(0xff2d2d2d));
    g.fillRoundedRectangle(getLocalBounds().toFloat().reduced(1.0f), 4.0f);
}

void VocaloDeviceSettings::SettingsButton::resized()
{
    label.setBounds(getLocalBounds());
}

VocaloDeviceSettings::VocaloDeviceSettings(sigslot::signal_st<bool>& reset, sigslot::signal_st<bool>& info,
                                           SvSyncTypes::Brightness& view, Property_Base<bool>& accessibleProperty)
    : resetDeviceSignal(reset), deviceInfoSignal(info), brightness(view),
      dimAfter(std::make_unique<DimAfterComponent>(view)),
      buttonBrightness(std::make_unique<ButtonBrightnessComponent>(view))
{
    if (const auto xml = juce::parseXML(juce::String(vocaloArrowsSvg)))
        icon = juce::Drawable::createFromSVG(*xml);
    resetButton = std::make_unique<SettingsButton>(juce::translate("Reset Device"));
    infoButton = std::make_unique<SettingsButton>(juce::translate("Device Information"));
    setOpaque(false);
    addAndMakeVisible(*buttonBrightness);

    brightness.inactiveButtonsBrightness.addListener(this);
    brightness.activeButtonsBrightness.addListener(this);

    SetupRow(heading, juce::translate("Device Configuration | Vocalo"), 1, juce::Justification::centredLeft, 28.0f);
    SetupRow(presentationLabel, juce::translate("Presentation"), 0, juce::Justification::centred, 16.0f);
    SetupRow(modeLabel, juce::translate("Mode"), 0, juce::Justification::centred, 16.0f);
    heading.setAccessible(true);

    resetButton->onClick = [this] { resetDeviceSignal(true); };
    infoButton->onClick = [this] { deviceInfoSignal(true); };
    addAndMakeVisible(*resetButton);
    addAndMakeVisible(*infoButton);

    accessibleConnection = accessibleProperty.changed.connect([this](bool on) { setBlockAccessible(*this, on); });

    valueChanged(brightness.inactiveButtonsBrightness);
    valueChanged(brightness.activeButtonsBrightness);
}

VocaloDeviceSettings::~VocaloDeviceSettings()
{
    accessibleConnection.disconnect();
    brightness.activeButtonsBrightness.removeListener(this);
    brightness.inactiveButtonsBrightness.removeListener(this);
}

void VocaloDeviceSettings::SetupRow(juce::Label& label, const juce::String& text, int weight,
                                    juce::Justification justification, float pointHeight)
{
    label.setFont(makeAppFont(weight, 1.0f).withPointHeight(pointHeight));
    label.setEditable(false);
    label.setOpaque(false);
    label.setAccessible(false);
    label.setColour(juce::Label::textColourId, juce::Colour(0xffffffff));
    label.setJustificationType(justification);
    label.setText(text, juce::dontSendNotification);
    addAndMakeVisible(label);
}

void VocaloDeviceSettings::valueChanged(SyncPropertyBase<int>& property)
{
    if (&property == &brightness.inactiveButtonsBrightness)
        buttonBrightness->inactiveLevel.set(property.get());
    else if (&property == &brightness.activeButtonsBrightness)
        buttonBrightness->activeLevel.set(property.get());
}

void VocaloDeviceSettings::paint(juce::Graphics& g)
{
    g.setGradientFill(juce::ColourGradient::vertical(juce::Colour(0xff212121), 0.0f, juce::Colour(0xff000000),
                                                     (float) getHeight()));
    g.fillAll();
    if (icon != nullptr && layout[8] > 0)
        icon->drawWithin(g, juce::Rectangle<int>(layout[6], layout[7], layout[8], layout[9]).toFloat(),
                         juce::RectanglePlacement::centred, 1.0f);
}

void VocaloDeviceSettings::resized()
{
    // The heading over a card: the presentation mode row (label, arrows, mode) beside the
    // button brightness, then the two buttons.
    auto area = getLocalBounds().reduced(36, 0);
    heading.setBounds(area.removeFromTop(juce::jmin(area.getHeight(), 100)));
    auto card = area.removeFromTop(juce::jmin(area.getHeight(), 160));
    auto presentation = card.removeFromLeft(card.getWidth() / 3);
    presentationLabel.setBounds(presentation.removeFromTop(presentation.getHeight() / 2));
    const auto iconArea = presentation.withSizeKeepingCentre(33, 19);
    layout = { presentation.getX(), presentation.getY(), presentation.getWidth(), presentation.getHeight(),
               card.getX(), card.getY(), iconArea.getX(), iconArea.getY(), iconArea.getWidth(), iconArea.getHeight() };
    modeLabel.setBounds(presentation.removeFromBottom(presentation.getHeight() / 2));
    buttonBrightness->setBounds(card);
    area.removeFromTop(juce::jmin(area.getHeight(), 20));
    auto buttons = area.removeFromTop(juce::jmin(area.getHeight(), 40));
    resetButton->setBounds(buttons.removeFromLeft(juce::jmin(buttons.getWidth(), 220)));
    buttons.removeFromLeft(juce::jmin(buttons.getWidth(), 20));
    infoButton->setBounds(buttons.removeFromLeft(juce::jmin(buttons.getWidth(), 220)));
}
