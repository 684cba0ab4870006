#include "app/MainComponent.h"

#include "app/TessivEngine.h"
#include "ui/kit/Fonts.h"
#include "ui/kit/ResetDeviceLockout.h"

MainComponent::MainComponent(TessivEngine& e, ApplicationSettings&, OutputDeviceWatcher&, Property_Base<bool>& d,
                             sigslot::signal_st<>&, Property_Base<juce::Colour>&)
    : engine(e), dimmed(d)
{
    noDevice.setText(TRANS("NO_DEVICE_CONNECTED"), juce::dontSendNotification);
    noDevice.setJustificationType(juce::Justification::centred);
    noDevice.setFont(makeAppFont(0, 1.0f).withPointHeight(20.0f));
    noDevice.setColour(juce::Label::textColourId, juce::Colours::white.withAlpha(0.7f));
    addAndMakeVisible(noDevice);
    connections.emplace_back(dimmed.changed.connect([this](bool) { repaint(); }));

    resetLockout = std::make_unique<ResetDeviceLockout>(*engine.session, engine.currentDevice,
                                                        engine.views->systemUpdate->updateResetDeviceRequested);
    connections.emplace_back(resetLockout->resetting.connect([this](bool shown) {
        if (shown)
            resetLockout->setBounds(getTopLevelComponent()->getScreenBounds());
    }));
    setSize(width, height);
}

MainComponent::~MainComponent()
{
    connections.clear();
    resetLockout.reset();
}

void MainComponent::paint(juce::Graphics& g)
{
    g.fillAll(getLookAndFeel().findColour(juce::ResizableWindow::backgroundColourId));
}

void MainComponent::paintOverChildren(juce::Graphics& g)
{
    if (dimmed.get())
        g.fillAll(juce::Colour(0x99000000));
}

void MainComponent::resized()
{
    noDevice.setBounds(getLocalBounds());
}
