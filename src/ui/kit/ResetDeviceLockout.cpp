#include "ui/kit/ResetDeviceLockout.h"

ResetDeviceLockout::ResetDeviceLockout(Session& session, Property_Base<BaseSessionInfo::UID>& currentDevice,
                                       SyncPropertyBase<bool>& flag)
    : juce::DialogWindow({}, juce::Colour(0x00000000u), true, false), watched(flag)
{
    // No title bar and no close button over the window it covers: only "Done!" takes it down.
    setTitleBarButtonsRequired(0, false);
    setTitleBarHeight(0);
    visibleConnection = resetting.connect([this](bool show) { setVisible(show); });
    panel = std::make_unique<ResetDeviceComp>(session, currentDevice, resetting);
    setOpaque(false);
    setResizable(false, false);
    setContentNonOwned(panel.get(), false);
    // On the desktop once it is see-through: a window made before setOpaque(false) is made again.
    juce::TopLevelWindow::addToDesktop();
    watched.addListener(this);
    // A reset already under way shows at once.
    valueChanged(watched);
}

ResetDeviceLockout::~ResetDeviceLockout()
{
    watched.removeListener(this);
    visibleConnection.disconnect();
    clearContentComponent();
    panel.reset();
}

void ResetDeviceLockout::valueChanged(SyncPropertyBase<bool>& property)
{
    if (&property != &watched)
        return;
    // Falling back to false leaves the cover up: only "Done!" takes it down.
    if (watched.get())
        resetting(true);
}

void ResetDeviceLockout::closeButtonPressed()
{
}

bool ResetDeviceLockout::escapeKeyPressed()
{
    closeButtonPressed();
    return true;
}

void ResetDeviceLockout::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(0x80000000u));
}

void ResetDeviceLockout::resized()
{
    juce::DialogWindow::resized();
    if (panel != nullptr)
        panel->setBounds(juce::Rectangle<int>(468, 206).withCentre(getLocalBounds().getCentre()));
}
