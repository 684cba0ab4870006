#include "ui/console/vocalo/VocaloQuickSetup.h"

#include "ui/kit/Fonts.h"

namespace {

const char* const mixProfileNames[] = { "Streaming", "Presentation", "Video Call", "Gaming" };

void paintQuickSetupFace(juce::Graphics& g, juce::Rectangle<float> area, bool on)
{
    g.setColour(on ? juce::Colour(0xff5a5a5a) : juce::Colour(0xff2d2d2d));
    g.fillRoundedRectangle(area.reduced(1.0f), 6.0f);
    g.setColour(on ? juce::Colour(0xffd6d6d6) : juce::Colour(0xff414141));
    g.drawRoundedRectangle(area.reduced(1.0f), 6.0f, 1.5f);
}

void setUpButtonLabel(juce::Button& button, juce::Label& label, const juce::String& text, float pointHeight)
{
    label.setFont(makeAppFont(0, 1.0f).withPointHeight(pointHeight));
    label.setEditable(false);
    label.setInterceptsMouseClicks(false, false);
    label.setAccessible(false);
    label.setJustificationType(juce::Justification::centred);
    label.setColour(juce::Label::textColourId, juce::Colour(0xffffffff));
    label.setText(text, juce::dontSendNotification);
    button.addAndMakeVisible(label);
    button.setDescription(text);
}

} // namespace

MixProfileButton::MixProfileButton(int i) : juce::Button({}), index(i)
{
    setOpaque(false);
    setUpButtonLabel(*this, label, i >= 0 && i < 4 ? mixProfileNames[i] : "", 13.0f);
}

void MixProfileButton::paintButton(juce::Graphics& g, bool, bool)
{
    paintQuickSetupFace(g, getLocalBounds().toFloat(), getToggleState());
}

void MixProfileButton::resized()
{
    label.setBounds(getLocalBounds());
}

VocaloInfoButton::VocaloInfoButton() : juce::Button({})
{
    setDescription("Presentation Mode information");
}

void VocaloInfoButton::paintButton(juce::Graphics& g, bool, bool)
{
    const auto area = getLocalBounds().toFloat().reduced(1.0f);
    g.setColour(juce::Colour(0xffd6d6d6));
    g.drawEllipse(area, 1.5f);
    g.setFont(makeAppFont(1, 1.0f).withHeight(area.getHeight() * 0.7f));
    g.drawText("i", area, juce::Justification::centred);
}

PresentationOnOffButton::PresentationOnOffButton(int onValue) : juce::Button({}), on(onValue != 0)
{
    setDescription(on ? "Presentation Mode On" : "Presentation Mode Off");
}

void PresentationOnOffButton::paintButton(juce::Graphics& g, bool, bool)
{
    paintQuickSetupFace(g, getLocalBounds().toFloat(), getToggleState());
    g.setColour(juce::Colours::white);
    g.setFont(makeAppFont(0, 1.0f).withPointHeight(13.0f));
    g.drawText(on ? "On" : "Off", getLocalBounds(), juce::Justification::centred);
}

VocaloQuickSetup::CustomButton::CustomButton() : juce::Button({})
{
    setOpaque(false);
    setUpButtonLabel(*this, label, "Custom", 13.0f);
    setDescription(label.getText());
}

void VocaloQuickSetup::CustomButton::paintButton(juce::Graphics& g, bool, bool)
{
    paintQuickSetupFace(g, getLocalBounds().toFloat(), getToggleState());
}

void VocaloQuickSetup::CustomButton::resized()
{
    label.setBounds(getLocalBounds());
}

VocaloQuickSetup::ModeDescriptor::ModeDescriptor(int t) : type(t)
{
    setOpaque(false);
}

VocaloQuickSetup::VocaloQuickSetup(SyncMultiClient& client, Property_Base<BravixUIMode>& mode,
                                   sigslot::signal_st<bool>& padsSignal, SvSyncTypes::MiscSystem& system)
    : activePreset(MakeActiveMixPresetProperty(client)), uiMode(mode), miscSystem(system)
{
    for (int i = 0; i < 4; ++i)
        mixProfileButtons.add(new MixProfileButton(i));
    mixProfileTable = std::make_unique<MixProfileTable>(client);
    customButton = std::make_unique<CustomButton>();
    for (int type : { 0, 1, 2, 3, -1 })
        modeDescriptors.add(new ModeDescriptor(type));
    infoButton = std::make_unique<VocaloInfoButton>();
    presentationOnButton = std::make_unique<PresentationOnOffButton>(1);
    presentationOffButton = std::make_unique<PresentationOnOffButton>(0);
    setOpaque(false);

    titleLabel.setFont(makeAppFont(0, 1.0f).withPointHeight(18.0f));
    titleLabel.setEditable(false);
    titleLabel.setOpaque(false);
    titleLabel.setColour(juce::Label::textColourId, juce::Colour(0xffffffff));
    titleLabel.setJustificationType(juce::Justification::centred);
    titleLabel.setText("Quick Setup", juce::dontSendNotification);
    addAndMakeVisible(titleLabel);

    presentationLabel.setFont(makeAppFont(1, 1.0f).withPointHeight(14.0f));
    presentationLabel.setEditable(false);
    presentationLabel.setOpaque(false);
    presentationLabel.setColour(juce::Label::textColourId, juce::Colour(0xffffffff));
    presentationLabel.setJustificationType(juce::Justification::centredLeft);
    presentationLabel.setText("ZOPPA Pad Presentation Mode", juce::dontSendNotification);
    presentationLabel.setBorderSize({});
    addChildComponent(presentationLabel);

    for (auto* button : mixProfileButtons)
        button->onClick = [this, index = button->index] {
            if (activePreset->get() != index)
                activePreset->setAsync(index);
        };
    customButton->onClick = [this] {
        if (activePreset->get() != -1)
            activePreset->setAsync(-1);
        uiMode.set(BravixAudioSetup);
    };
    infoButton->onClick = [&padsSignal] { padsSignal(true); };
    presentationOnButton->onClick = [this] { miscSystem.presenterMode.setAsync(true); };
    presentationOffButton->onClick = [this] { miscSystem.presenterMode.setAsync(false); };

    for (auto* button : mixProfileButtons)
        addAndMakeVisible(button);
    addChildComponent(*mixProfileTable);
    addAndMakeVisible(*customButton);
    for (auto* descriptor : modeDescriptors)
        addChildComponent(descriptor);
    addChildComponent(*infoButton);
    addChildComponent(*presentationOnButton);
    addChildComponent(*presentationOffButton);

    activePreset->addListener(this);
    miscSystem.presenterMode.addListener(this);
    valueChanged(*activePreset);
}

VocaloQuickSetup::~VocaloQuickSetup()
{
    miscSystem.presenterMode.removeListener(this);
    activePreset->removeListener(this);
}

void VocaloQuickSetup::valueChanged(SyncPropertyBase<int>& property)
{
    if (&property != activePreset.get())
        return;
    const int preset = property.get();
    for (auto* button : mixProfileButtons)
        button->setToggleState(button->index == preset, juce::dontSendNotification);
    customButton->setToggleState(preset == -1, juce::dontSendNotification);
}

void VocaloQuickSetup::valueChanged(SyncPropertyBase<bool>& property)
{
    if (&property != &miscSystem.presenterMode)
        return;
    const bool on = property.get();
    presentationOnButton->setToggleState(on, juce::dontSendNotification);
    presentationOffButton->setToggleState(! on, juce::dontSendNotification);
}

void VocaloQuickSetup::resized()
{
    // The title over one row of five equal buttons: the four profiles, then Custom.
    layoutArea = getLocalBounds().reduced(10);
    auto area = layoutArea;
    titleLabel.setBounds(area.removeFromTop(juce::jmin(area.getHeight(), 40)));
    auto row = area.removeFromTop(juce::jmin(area.getHeight(), 90));
    const int gap = 10;
    const int width = juce::jmax(0, (row.getWidth() - 4 * gap) / 5);
    for (auto* button : mixProfileButtons)
    {
        button->setBounds(row.removeFromLeft(width));
        row.removeFromLeft(gap);
    }
    customButton->setBounds(row.removeFromLeft(width));
    mixProfileTable->setBounds(area);
}
